// The mosaic's figures: the information dialog and the text summary.
#include "VitrolanDoc.h"

#include "AfxApp.h"
#include "AfxCLocale.h"
#include "AfxTime.h"
#include "DocPaths.h"
#include "LangText.h"
#include "Paving.h"
#include "ShellOpen.h"
#include "TextFile.h"
#include "TextIds.h"

namespace
{

// Entry k labels m_countTotals[k] in the summary's totals, and the five kinds are the same five
// that HasTiles checks for each colour.
const UINT kCountTexts[5] = {TXT_WHOLE_TILES, TXT_TOTAL_DIAGONAL_HALVES, TXT_TOTAL_HALVES,
                             TXT_TOTAL_QUARTERS, TXT_TOTAL_DIAGONAL_QUARTERS};

CString Text(UINT nTextId)
{
    return GetLangText(nTextId);
}

}   // namespace

// The pending edit is committed and the committed map is copied into the working map before the
// tiles are counted, so the counts include that edit.
void CVitrolanDoc::SettleForFigures()
{
    CommitPendingEdit();
    ResetTools();
    m_imagePalette.TakeNamesFrom(m_tilePalette);
    SyncPaletteBars();
    m_workingMap.CopyBlock(&m_committedMap, 4 * m_cols, 4 * m_rows);
    // Counted now: the figures are those of the mosaic as it stands, not of its last repaint.
    CountTilesPerColour();
}

// TRUE when any of the five count kinds holds tiles of this colour; nColour indexes the counts
// directly, so it must be within the palette.
BOOL CVitrolanDoc::HasTiles(int nColour) const
{
    for (int k = 0; k < 5; k++)
        if (m_tileCounts[k][nColour] != 0)
            return TRUE;
    return FALSE;
}

// The laid size is narrowed to float for the dialog, and the area unit is the long unit with a
// superscript two appended, so "m" becomes "m²".
void CVitrolanDoc::GetInfoFigures(InfoFigures& figures) const
{
    figures.paletteName = m_tilePalette.m_name;
    figures.colourCount = m_colourCount;
    figures.cols = m_cols;
    figures.rows = m_rows;
    figures.plateCount = m_plaqueCount;
    figures.units = unites;
    const LaidSize size = GetLaidSize();
    figures.width = (float)size.width;
    figures.height = (float)size.height;
    figures.area = (float)size.surface;
    figures.unitText = m_unitTextLong;
    figures.areaUnitText = m_unitTextLong + L"\u00b2";
}

void CVitrolanDoc::OnInformations()
{
    InfoFigures figures;
    {
        // Over before the dialog shows: its own waits, such as the table's on Ctrl+End,
        // would otherwise end on the wait cursor, as would the dialog itself.
        CWaitCursor wait;
        SettleForFigures();
        GetInfoFigures(figures);
    }
    if (s_uiHooks.pfnShowInformation != NULL)
        s_uiHooks.pfnShowInformation(this, figures);
    UpdateAllViews(NULL);
}

// "Sea.ms2" gives "Sea_T.txt".
CString CVitrolanDoc::SummaryFileName(const CString& strTitle)
{
    return CutExtension(strTitle) + L"_T.txt";
}

// With the document at "D:\m\Sea.ms2" and the proposed name accepted, the result is
// "D:\m\Sea_T.txt", named after the file rather than the title. A typed "x.txt" becomes
// "D:\m\x.txt", while "E:\x.txt" or "\\srv\x.txt" is kept as it is. Without a document path the
// folder is empty, so the name is relative to the current folder.
CString CVitrolanDoc::SummaryPath(const CString& strDocPath, const CString& strProposed,
                                  const CString& strChosen)
{
    // Beside the document, named after it; a document without a file has no folder.
    const int nNameStart = FileNameStart(strDocPath);
    const CString strFolder = strDocPath.Left(nNameStart);
    CString strName = strDocPath.IsEmpty()
                          ? strProposed
                          : CutExtension(strDocPath.Mid(nNameStart)) + L"_T.txt";
    if (strChosen == strProposed)
        return strFolder + strName;
    // A name the user typed with its own folder stands as it is.
    const BOOL bFullPath = strChosen.GetLength() >= 2 &&
                           (strChosen[1] == L':' || (strChosen[0] == L'\\' && strChosen[1] == L'\\'));
    return bFullPath ? strChosen : strFolder + strChosen;
}

// Each line has the form "label = value", and the text ends with the totals.
CString CVitrolanDoc::FormatTextSummary(const CString& strDate) const
{
    CCLocaleScope cLocale;
    const CString strTiles = Text(TXT_TILES);
    const LaidSize size = GetLaidSize();

    CString strText = strDate + L"\n";
    strText.AppendFormat(L"%s = %s\n", (LPCTSTR)Text(TXT_TITLE), (LPCTSTR)GetTitle());
    strText.AppendFormat(L"%s = %s\n%s = %d\n", (LPCTSTR)Text(TXT_PALETTE),
                         (LPCTSTR)m_tilePalette.m_name, (LPCTSTR)Text(TXT_COLOUR_COUNT),
                         m_colourCount);
    strText.AppendFormat(L"%s = %d %s\n%s = %d %s\n", (LPCTSTR)Text(TXT_WIDTH), m_cols,
                         (LPCTSTR)strTiles, (LPCTSTR)Text(TXT_HEIGHT), m_rows, (LPCTSTR)strTiles);
    strText.AppendFormat(L"%s = %d\n%s = %d x %d %s\n", (LPCTSTR)Text(TXT_PLATE_COUNT),
                         m_plaqueCount, (LPCTSTR)Text(TXT_PLATE_SIZE), carplaquex, carplaquey,
                         (LPCTSTR)strTiles);
    // To the same three decimals as the information dialog and page.
    strText.AppendFormat(L"%s = %.3f (%s) x %.3f (%s) %s\n%s = %.3f %s\u00b2\n",
                         (LPCTSTR)Text(TXT_DIMENSIONS), size.width,
                         (LPCTSTR)Text(TXT_DIMENSION_WIDTH), size.height,
                         (LPCTSTR)Text(TXT_DIMENSION_HEIGHT), (LPCTSTR)m_unitTextLong,
                         (LPCTSTR)Text(TXT_SURFACE), size.surface, (LPCTSTR)m_unitTextLong);
    // With unites 0 the sizes are divided by 100 and shown to one decimal, so 250 gives "2.5";
    // otherwise they are divided by 1000 and shown to two decimals, giving "0.25".
    if (unites == 0)
        strText.AppendFormat(L"%s %.1f %s\n%s = %.1f %s\n", (LPCTSTR)Text(TXT_TILE_SIZE),
                             (double)(float)taillecar / 100, (LPCTSTR)m_unitText,
                             (LPCTSTR)Text(TXT_JOINT_SIZE), (double)(float)intercar / 100,
                             (LPCTSTR)m_unitText);
    else
        strText.AppendFormat(L"%s %.2f %s\n%s = %.2f %s\n", (LPCTSTR)Text(TXT_TILE_SIZE),
                             (double)(float)taillecar / 1000, (LPCTSTR)m_unitText,
                             (LPCTSTR)Text(TXT_JOINT_SIZE), (double)(float)intercar / 1000,
                             (LPCTSTR)m_unitText);
    // Only a filet of 1 means indirect laying; any other value is written as direct.
    strText += Text(filet == 1 ? TXT_LAYING_INDIRECT : TXT_LAYING_DIRECT) + L"\n";
    static const UINT kLabelTexts[4] = {TXT_LABELS_IMAGE_NUMBERS, TXT_LABELS_TILE_NUMBERS,
                                        TXT_LABELS_SYMBOLS, TXT_LABELS_NONE};
    // A value outside 0..3 writes no label line, but the blank line still follows.
    if (impression >= 0 && impression <= 3)
        strText += Text(kLabelTexts[impression]);
    strText += L"\n\n";

    // Only colours that have tiles are listed, each as a block of lines followed by a blank line.
    for (int nColour = 0; nColour < C2Palette::ColourCount; nColour++)
    {
        if (!HasTiles(nColour))
            continue;
        CStringArray lines;
        GetColourInfoLines(nColour, lines, TRUE);
        for (int line = 0; line < lines.GetSize(); line++)
            strText += lines[line] + L"\n";
        strText += L"\n";
    }
    strText += CString(L'-', 44) + L"\n";
    // The totals are doubles printed without decimals.
    for (int k = 0; k < 5; k++)
        strText.AppendFormat(L"%s %s = %.0f\n", (LPCTSTR)Text(TXT_TOTAL),
                             (LPCTSTR)Text(kCountTexts[k]), m_countTotals[k]);
    return strText;
}

// A file that does not exist is confirmed without asking. Otherwise the question depends on the
// file: the open mosaic's own file is checked first, then the program's file kinds, and anything
// else gets the general question.
BOOL CVitrolanDoc::ConfirmReplaceFile(const CString& strPath)
{
    if (GetFileAttributesW(strPath) == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    UINT nQuestion = TXT_ASK_REPLACE_FILE;
    if (IsSameFile(strPath, m_path) || IsSameFile(strPath, m_ownFile))
        nQuestion = TXT_ASK_REPLACE_OPEN_MOSAIC;
    else if (IsProgramFileKind(strPath))
        nQuestion = TXT_ASK_REPLACE_PROGRAM_FILE;
    CString strQuestion;
    strQuestion.Format(GetLangText(nQuestion), (LPCTSTR)strPath);
    // Nobody to ask: nothing is replaced.
    return s_uiHooks.pfnMessageBox != NULL && s_uiHooks.pfnMessageBox(strQuestion) == IDOK;
}

// Always returns TRUE, whether the user cancels or the write fails; a failed write has already
// been reported.
BOOL CVitrolanDoc::WriteTextSummary()
{
    if (!m_plaquesValid)
        BuildPlaques();
    SettleForFigures();
    // The stamp shape's area is redrawn so that the view matches the settled map.
    if (m_stampShape != NULL && s_uiHooks.pfnGetShapeRect != NULL &&
        s_uiHooks.pfnRedrawViewArea != NULL)
    {
        RECT rect;
        s_uiHooks.pfnGetShapeRect(m_stampShape, &rect);
        s_uiHooks.pfnRedrawViewArea(&rect);
    }

    const CString strProposed = SummaryFileName(GetTitle());
    CString strChosen = strProposed;
    // Any answer other than IDOK ends the command; without the hook, the proposed name is used.
    if (s_uiHooks.pfnAskSummaryName != NULL && s_uiHooks.pfnAskSummaryName(&strChosen) != IDOK)
        return TRUE;
    const CString strPath = SummaryPath(m_path, strProposed, strChosen);
    if (!ConfirmReplaceFile(strPath))
        return TRUE;
    // The date is day/month/two-digit year followed by hours:minutes.
    const CString strDate = CTime::GetCurrentTime().Format(L"%d/%m/%y %H:%M");
    DWORD dwError = NO_ERROR;
    // The summary is opened in the shell only when it was written.
    if (!WriteTextFile(strPath, FormatTextSummary(strDate), &dwError))
        ReportFileNotWritten(strPath, dwError);
    else
        ShellOpenFile(strPath);
    return TRUE;
}
