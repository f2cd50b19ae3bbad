/*
 * Helpers for the exported pictures: they derive file extensions and types, base names and pixel
 * sizes, and fit a picture into a square. A picture is written by encoding it in memory and then
 * writing the whole file, and read through the path AfxGetUnixPath gives. Failures show up as
 * FALSE or an empty picture, and ReportUnwritablePicture tells the user through the document's
 * message-box hook, if one is set.
 */
#include "ExportPicture.h"

#include <algorithm>

#include "AfxFileReplacement.h"
#include "AfxImageCodecs.h"
#include "AfxPath.h"
#include "DocPaths.h"
#include "LangText.h"
#include "Paving.h"
#include "TextIds.h"
#include "VitrolanDoc.h"

LPCTSTR ExportExtension(int nType)
{
    static const LPCTSTR extensions[ExportTypeCount] = {L".jpg", L".png", L".webp"};
    // A type outside 0 to ExportTypeCount - 1, such as -1 from ExportTypeOfName, gives ".jpg".
    return nType >= 0 && nType < ExportTypeCount ? extensions[nType] : extensions[0];
}

int ExportTypeOfName(const CString& strName)
{
    static const struct
    {
        LPCWSTR lpszExtension;
        int nType;
    } kTypes[] = {{L".jpg", 0}, {L".jpeg", 0}, {L".jpe", 0}, {L".png", 1}, {L".webp", 2}};
    // The extension is whatever follows the part CutExtension keeps, and case is ignored, so
    // ".JPEG" gives 0.
    const CString strExtension = strName.Mid(CutExtension(strName).GetLength());
    for (const auto& type : kTypes)
        if (strExtension.CompareNoCase(type.lpszExtension) == 0)
            return type.nType;
    return -1;
}

CString ExportPathOfType(const CString& strName, int nType)
{
    // "plan.png" with type 1 stays "plan.png"; with type 0 it becomes "plan.png.jpg".
    return ExportTypeOfName(strName) == nType ? strName : strName + ExportExtension(nType);
}

int ExportZoom(int nTileSize)
{
    // 5 becomes 6 and 8 stays 8, while 2 becomes 4 through the lower limit.
    const int z = nTileSize % 2 != 0 ? nTileSize + 1 : nTileSize;
    return std::max(z, 4);
}

SIZE ExportPictureSize(int nType, int z, int nCols, int nRows)
{
    // Squares and crossed joints end with their last tile; the other pavings reach one
    // pixel into the row after the last, triangles excepted.
    const BOOL bSquare = nType == PavingSquares || nType == PavingCrossedJoints;
    SIZE size;
    size.cx = TileToPixelX(nType, z, nCols, bSquare ? 0 : 1);
    if (bSquare || nType == PavingTriangles)
        size.cy = RowToPixelY(nType, z, nRows, nRows, 0);
    else
        size.cy = RowToPixelY(nType, z, nRows, nRows - 1, 0) + 1;
    return size;
}

CString ExportBaseName(const CString& strPath, int nExportMode)
{
    // Only the first ".ms2" counts, and one at index 0 is not cut. "a.ms2" in mode 2 gives "a_V",
    // and a path without ".ms2" keeps all of it.
    const int nCut = strPath.Find(L".ms2");
    CString strBase = nCut > 0 ? strPath.Left(nCut) : strPath;
    strBase += nExportMode == 2 ? L"_V" : L"_E";
    return strBase;
}

CString FilePartOfPath(const CString& strPath)
{
    // With no backslash, ReverseFind gives -1, so the whole path is returned.
    return strPath.Mid(strPath.ReverseFind(L'\\') + 1);
}

FittedPicture FitPictureInSquare(int w, int h, int nSide)
{
    // Only a picture strictly wider than high is landscape; a square one is fitted as portrait.
    FittedPicture fit = {0, 0, 0, h < w};
    if (w < 1 || h < 1)
        return fit;
    const double dAspect = (double)w / h;
    int t;
    if (fit.bLandscape)
        t = (int)(nSide / dAspect);
    else
        t = (int)(dAspect * nSide);
    // A picture far longer than wide would lose its short side altogether.
    t = std::min(std::max(t, 1), nSide);
    // Half of the unused length, in per cent of nSide.
    fit.marginPercent = (int)((nSide - t) * 0.5 / nSide * 100);
    fit.width = fit.bLandscape ? nSide : t;
    fit.height = fit.bLandscape ? t : nSide;
    return fit;
}

BOOL WriteExportPicture(const CString& strPath, const cv::Mat& picture)
{
    if (picture.empty())
        return FALSE;
    // Encoded in memory in the format of the extension, then written whole or not at all:
    // the encoders do not all notice a write that fails.
    const int nDot = strPath.ReverseFind(L'.');
    // The dot must lie in the file part: "C:\dir.x\name" has no extension and nothing is written.
    if (nDot < 0 || nDot < strPath.ReverseFind(L'\\'))
        return FALSE;
    std::vector<unsigned char> bytes;
    try
    {
        // The extension, dot included, picks the encoder's format.
        if (!AfxImEncode(std::string(CStringA(strPath.Mid(nDot)).GetString()), picture, bytes))
            return FALSE;
    }
    catch (const cv::Exception&)
    {
        return FALSE;
    }
    // TRUE only when the whole-file write reports NO_ERROR.
    return AfxWriteWholeFile(strPath, bytes.data(), bytes.size()) == NO_ERROR;
}

cv::Mat ReadExportPicture(const CString& strPath)
{
    const CStringA strUnixPath = AfxGetUnixPath(strPath);
    // A path that cannot be converted gives an empty picture and is not read.
    if (strUnixPath.GetLength() == 0)
        return cv::Mat();
    try
    {
        return AfxImRead(std::string(strUnixPath.GetString()), cv::IMREAD_COLOR);
    }
    catch (const cv::Exception&)
    {
        return cv::Mat();
    }
}

void ReportUnwritablePicture(const CString& strPath)
{
    // Without the hook, the failure is not shown.
    if (CVitrolanDoc::s_uiHooks.pfnMessageBox == NULL)
        return;
    CString strMessage;
    // The language text must hold one string placeholder, which the path fills.
    strMessage.Format(GetLangText(TXT_MSG_PICTURE_NOT_WRITTEN), (LPCTSTR)strPath);
    CVitrolanDoc::s_uiHooks.pfnMessageBox(strMessage);
}
