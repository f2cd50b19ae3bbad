// The tile palette written as a text table, and text tables imported as new palettes.
#include "VitrolanDoc.h"

#include <memory>

#include "AfxDlgs.h"
#include "AfxException.h"
#include "DocPaths.h"
#include "LangText.h"
#include "TextFile.h"
#include "TextIds.h"
#include "TextPalette.h"

namespace
{

// Bytes of the text in UTF-8 up to nStop characters, and in nStop the characters that fit
// in nMost bytes, a surrogate pair kept whole.
int Utf8Bytes(const CString& strText, int nMost, int& nStop)
{
    int nBytes = 0;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength;)
    {
        const WCHAR ch = strText[i];
        const bool bPair = IS_HIGH_SURROGATE(ch) && i + 1 < nLength &&
                           IS_LOW_SURROGATE(strText[i + 1]);
        const int nChar = bPair ? 4 : ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
        if (nBytes + nChar > nMost)
        {
            nStop = i;
            return nBytes;
        }
        nBytes += nChar;
        i += bPair ? 2 : 1;
    }
    nStop = nLength;
    return nBytes;
}

// The file name, cut at a whole character, so that with its extension it takes at most the
// 255 bytes of UTF-8 that the file systems under the program keep of a name: they would cut
// a longer one there themselves, extension and all.
CString FittingFileName(const CString& strName, const CString& strExtension)
{
    const int kMostBytes = 255;
    int nStop = 0;
    const int nExtension = Utf8Bytes(strExtension, kMostBytes, nStop);
    Utf8Bytes(strName, kMostBytes - nExtension, nStop);
    return nStop < strName.GetLength() ? SafeFileName(strName.Left(nStop)) : strName;
}

int ShowMessage(LPCTSTR lpszText)
{
    return CVitrolanDoc::s_uiHooks.pfnMessageBox != NULL
               ? CVitrolanDoc::s_uiHooks.pfnMessageBox(lpszText)
               : IDOK;
}

}   // namespace

CString CVitrolanDoc::PaletteExportPath() const
{
    CString strPath;
    strPath.Format(L"%sPalettes\\%s_Export.csv", (LPCTSTR)m_programFolder,
                   (LPCTSTR)SafeFileName(m_tilePalette.m_name));
    return strPath;
}

BOOL CVitrolanDoc::ExportTilePaletteText()
{
    const CString strPath = PaletteExportPath();
    if (!ConfirmReplaceFile(strPath))
        return FALSE;
    DWORD dwError = EnsureFolder(m_programFolder + L"Palettes");
    if (dwError == NO_ERROR &&
        WriteTextFile(strPath, CTextPalette::Format(m_tilePalette), &dwError))
        return TRUE;
    ReportFileNotWritten(strPath, dwError);
    return FALSE;
}

void CVitrolanDoc::OnExportPalette()
{
    ExportTilePaletteText();
}

void CVitrolanDoc::OnImportTilePalette()
{
    CFileDialog dialog(TRUE, L"txt", NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       GetLangText(TXT_FILTER_TEXT_PALETTE));
    if (dialog.DoModal() == IDOK)
        ImportTilePaletteText(dialog.GetPathName());
    m_paletteMenuStale = 0;
    RelistPaletteFiles();
}

BOOL CVitrolanDoc::ImportTilePaletteText(LPCTSTR lpszPath)
{
    CString strText;
    DWORD dwError = NO_ERROR;
    if (!ReadTextFile(lpszPath, strText, &dwError))
    {
        CFileException* pError = new CFileException(
            CFileException::OsErrorToException((LONG)dwError), (LONG)dwError, lpszPath);
        ReportSaveLoadException(lpszPath, pError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        pError->Delete();
        return FALSE;
    }
    CTextPalette table;
    table.Read(strText);
    // A message about the file's lines tells the whole layout, header lines included: told
    // only the colour lines, a user would write a file whose first two colours go astray.
    const CString strLayout = L"\n\n" + GetLangText(TXT_PALETTE_TEXT_LAYOUT);
    CString strMessage;
    if (table.m_colours.empty())
    {
        strMessage.Format(GetLangText(TXT_MSG_PALETTE_TEXT_EMPTY), lpszPath);
        ShowMessage(strMessage + strLayout);
        return FALSE;
    }

    const CString strName = FittingFileName(SafeFileName(table.GetName()), L".pal");
    const CString strFolder = m_programFolder + L"Palettes\\";
    const CString strPath = strFolder + strName + L".pal";
    if (!MayReplacePaletteFile(strPath))
        return FALSE;
    if (!SaveImportedPalette(table, strFolder, strName, dwError))
    {
        ReportFileNotWritten(strPath, dwError);
        return FALSE;
    }
    table.Fill(m_tilePalette);
    m_tilePalette.m_name = strName;
    // The mosaic names the file it is kept in, which the Palette menu checks.
    palettefile = strName + L".pal";
    // The family rules a save applies to the palette in its file.
    m_tilePalette.m_paletteKind = C2Palette::KindFromName(strName, PaletteKindPlain, TRUE);
    m_tileColourCount = (int)table.m_colours.size();
    NoteTextureNames();
    // It stands in its file as it is: closing has nothing of it to offer for saving.
    m_tilePaletteModified = 0;
    if (s_uiHooks.pfnRefreshTileBar != NULL)
        s_uiHooks.pfnRefreshTileBar();

    if (!table.m_refusedLines.empty())
    {
        strMessage.Format(GetLangText(TXT_MSG_PALETTE_LINES_REFUSED), (LPCTSTR)strName, lpszPath,
                          (LPCTSTR)CTextPalette::DescribeLines(table.m_refusedLines));
        strMessage += strLayout;
    }
    if (!table.m_droppedLines.empty())
    {
        CString strDropped;
        strDropped.Format(GetLangText(TXT_MSG_PALETTE_LINES_BEYOND), (LPCTSTR)strName,
                          (int)CTextPalette::MaxColours,
                          (LPCTSTR)CTextPalette::DescribeLines(table.m_droppedLines));
        strMessage += strMessage.IsEmpty() ? strDropped : L"\n\n" + strDropped;
    }
    if (!strMessage.IsEmpty())
        ShowMessage(strMessage);
    return TRUE;
}

BOOL CVitrolanDoc::SaveImportedPalette(const CTextPalette& table, const CString& strFolder,
                                       const CString& strName, DWORD& dwError)
{
    dwError = EnsureFolder(strFolder);
    if (dwError != NO_ERROR)
        return FALSE;
    std::unique_ptr<C2Palette> pPalette(new C2Palette);
    table.Fill(*pPalette);
    try
    {
        pPalette->SaveToFile(strFolder + strName + L".pal", strName);
    }
    catch (CException* e)
    {
        CFileException* pFileError = dynamic_cast<CFileException*>(e);
        dwError = pFileError != NULL && pFileError->m_lOsError != 0 ? (DWORD)pFileError->m_lOsError
                                                                    : ERROR_WRITE_FAULT;
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
