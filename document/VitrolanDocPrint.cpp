// The laying plan and the colour chart: PDF files written by the view's pages into the
// program's "Plans" folders.
#include "VitrolanDoc.h"

#include "AfxException.h"
#include "AfxFile.h"
#include "DocPaths.h"
#include "LangText.h"
#include "Paving.h"
#include "Plaque.h"
#include "TextIds.h"

namespace
{

// Characters a file name may not hold become '_', and the hyphens go.
CString FileNamePart(const CString& strText)
{
    // The hyphens are removed before the forbidden characters are replaced, and the spaces at
    // either end are trimmed last, so " Sea-Blue/2 " becomes "SeaBlue_2".
    CString strName = strText;
    strName.Remove(L'-');
    static const WCHAR kForbidden[] = L"\\/:*?\"<>|";
    for (int i = 0; kForbidden[i] != 0; i++)
        strName.Replace(kForbidden[i], L'_');
    strName.Trim();
    return strName;
}


// Without a message hook this returns IDOK, so callers that only test for IDCANCEL carry on as if
// the user had agreed.
int ShowMessage(LPCTSTR lpszText)
{
    return CVitrolanDoc::s_uiHooks.pfnMessageBox != NULL
               ? CVitrolanDoc::s_uiHooks.pfnMessageBox(lpszText)
               : IDOK;
}

// The main window is disabled while the plan is made, and enabled again however it ends.
class CMainWindowDisabled
{
public:
    // The window is taken once, at construction, so the destructor enables the same window again
    // on every return that follows the object's creation.
    CMainWindowDisabled() : m_pWnd(AfxGetMainWnd())
    {
        if (m_pWnd != NULL)
            m_pWnd->EnableWindow(FALSE);
    }
    ~CMainWindowDisabled()
    {
        if (m_pWnd != NULL)
            m_pWnd->EnableWindow(TRUE);
    }

private:
    CWnd* m_pWnd;
};

}   // namespace

// The OS error code is turned into a CFileException so that the framework's save-failure report
// can name the cause and the path; the exception is created here and deleted once it has been
// reported.
void CVitrolanDoc::ReportFileNotWritten(const CString& strPath, DWORD dwError)
{
    CFileException* pError = new CFileException(CFileException::OsErrorToException((LONG)dwError),
                                                (LONG)dwError, strPath);
    ReportSaveLoadException(strPath, pError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    pError->Delete();
}

// The name is cut only at a ".pal" found after the first character, so "Sea.pal" gives "Sea",
// while ".pal" on its own is kept whole and then cleaned. A part that is empty after cleaning
// falls back to the palette's name, and then to "Palette".
CString CVitrolanDoc::ChartFileName(const CString& strPaletteFile, const CString& strPaletteName)
{
    CString strName = strPaletteFile;
    const int nPal = strName.Find(L".pal");
    if (nPal > 0)
        strName = strName.Left(nPal);
    strName = FileNamePart(strName);
    if (strName.IsEmpty())
        strName = FileNamePart(strPaletteName);
    if (strName.IsEmpty())
        strName = L"Palette";
    return strName;
}

// Returns TRUE only when the chart was written. A missing writer hook counts as a write fault, and
// every failure is reported with the target path.
BOOL CVitrolanDoc::WriteColourChart()
{
    if (s_uiHooks.pfnSetPrinterPaper != NULL)
        s_uiHooks.pfnSetPrinterPaper(format);
    const CString strFolder = m_programFolder + L"Plans\\ColorCharts\\";
    CString strPath;
    strPath.Format(L"%s%s.pdf", (LPCTSTR)strFolder,
                   (LPCTSTR)ChartFileName(palettefile, m_tilePalette.m_name));

    // When the folder cannot be made, its own error is the one reported, not ERROR_WRITE_FAULT.
    DWORD dwError = EnsureFolder(strFolder);
    if (dwError == NO_ERROR &&
        (s_uiHooks.pfnWritePaletteChart == NULL || !s_uiHooks.pfnWritePaletteChart(strPath)))
        dwError = ERROR_WRITE_FAULT;
    if (dwError == NO_ERROR)
        return TRUE;
    ReportFileNotWritten(strPath, dwError);
    return FALSE;
}

void CVitrolanDoc::ResetPlaquePages()
{
    // The list holds CPlaque objects, and every one of them gets -1 as both its first and its last
    // page.
    POSITION pos = m_plaques.GetHeadPosition();
    while (pos != NULL)
    {
        CPlaque* pPlaque = (CPlaque*)m_plaques.GetNext(pos);
        pPlaque->m_firstPage = -1;
        pPlaque->m_lastPage = -1;
    }
}

// These are the same settling steps as in OnPrintGrids, but without its checks and dialogs; the
// result is always TRUE.
BOOL CVitrolanDoc::PrepareForPrinting()
{
    CommitPendingEdit();
    ResetTools();
    if (!m_plaquesValid)
        BuildPlaques();
    // Each cell takes 4 x 4 entries of the map, so the block copied is 4 * m_cols by 4 * m_rows.
    m_workingMap.CopyBlock(&m_committedMap, 4 * m_cols, 4 * m_rows);
    m_imagePalette.TakeNamesFrom(m_tilePalette);
    SyncPaletteBars();
    m_workingMap.CopyBlock(&m_committedMap, 4 * m_cols, 4 * m_rows);
    if (s_uiHooks.pfnSetPrinterPaper != NULL)
        s_uiHooks.pfnSetPrinterPaper(format);
    return TRUE;
}

// The title is the document's file name without its folder or extension. Each time field is
// zero-padded to a fixed width, so the plans sort by time, and two plans made within the same
// second get the same name.
CString CVitrolanDoc::PlanFileName(const CString& strProgramFolder, const CString& strDocPath,
                                   const SYSTEMTIME& time)
{
    const CString strTitle = CutExtension(strDocPath.Mid(FileNameStart(strDocPath)));
    CString strPath;
    strPath.Format(L"%sPlans\\Plan_%s_%04d%02d%02d_%02d%02d%02d.pdf",
                   (LPCTSTR)strProgramFolder, (LPCTSTR)strTitle, time.wYear, time.wMonth,
                   time.wDay, time.wHour, time.wMinute, time.wSecond);
    return strPath;
}


void CVitrolanDoc::OnPrintGrids()
{
    CommitPendingEdit();
    ResetTools();
    if (!m_plaquesValid)
        BuildPlaques();
    SyncPaletteBars();
    m_workingMap.CopyBlock(&m_committedMap, 4 * m_cols, 4 * m_rows);
    if (s_uiHooks.pfnSetPrinterPaper != NULL)
        s_uiHooks.pfnSetPrinterPaper(format);

    // Triangle plates need an even number of rows. An odd height is lowered by one after the user
    // confirms, so 7 becomes 6; a height of 1 would become 0, so it is refused.
    if (m_pavingType == PavingTriangles && carplaquey % 2 != 0)
    {
        // A grid of triangles cannot be lowered to no row at all.
        if (carplaquey <= 1)
        {
            ShowMessage(GetLangText(TXT_MSG_TRIANGLE_PLATES_TOO_LOW));
            return;
        }
        // Like the notice that follows, it can end the command, before anything changed.
        if (ShowMessage(GetLangText(TXT_MSG_TRIANGLES_EVEN_ROWS)) == IDCANCEL)
            return;
        // The plates are rebuilt at the new height so that m_plaqueCount, read below, counts them.
        carplaquey--;
        // The dialog counts the plates the plan will hold.
        BuildPlaques();
    }

    if (ShowMessage(GetLangText(TXT_MSG_PLAN_AS_PDF)) == IDCANCEL)
        return;
    // The plan holds every plate: the dialog offers no range of its own.
    PlanOptions options = {m_plaqueCount, 1, m_plaqueCount, regles, responsive, imprVignettes};
    const INT_PTR nResult =
        s_uiHooks.pfnAskPlanOptions != NULL ? s_uiHooks.pfnAskPlanOptions(&options) : IDOK;
    if (nResult == IDCANCEL)
        return;
    // The range is taken for any result other than Cancel, but the display settings are taken only
    // on IDOK; m_dirty then makes IsModified report the document as changed.
    m_printFirst = options.firstPlate;
    m_printLast = options.lastPlate;
    if (nResult == IDOK)
    {
        regles = options.rulers;
        responsive = options.onePerPage;
        imprVignettes = options.thumbnails;
        m_dirty = 1;
    }

    CMainWindowDisabled disabled;
    BOOL bNoSymbol = FALSE;
    // Number and symbol labels need a symbol for every colour in use; the loop stops at whichever
    // is smaller, the colour count or the palette's size.
    if (impression == 1 || impression == 2)
        for (int i = 0; i < m_colourCount && i < C2Palette::ColourCount; i++)
            bNoSymbol = bNoSymbol || m_imagePalette.m_symbols[i].IsEmpty();
    // Index 3 is the "no labels" setting, which scale pavings cannot be printed with.
    if ((m_pavingType == PavingScales1 || m_pavingType == PavingScales2) && impression == 3)
    {
        ShowMessage(GetLangText(TXT_MSG_SCALES_NEED_LABELS));
        return;
    }
    if (bNoSymbol)
    {
        ShowMessage(GetLangText(TXT_MSG_COLOUR_WITHOUT_SYMBOL));
        return;
    }

    SYSTEMTIME time;
    GetLocalTime(&time);
    const CString strPath = PlanFileName(m_programFolder, m_path, time);
    // The plates are rebuilt from the current map whatever their earlier state.
    m_plaquesValid = 0;
    BuildPlaques();
    // The plan's picture page and thumbnails read the pictures this writes; one that cannot
    // be written has been reported, and the pages go on without it.
    MakeThumbnail();

    // A folder error wins over the hook: it gives PlanNotWritten with that error's own code, while
    // a missing hook or a failed write is reported as ERROR_WRITE_FAULT.
    DWORD dwError = EnsureFolder(m_programFolder + L"Plans\\");
    const PlanResult result = dwError != NO_ERROR || s_uiHooks.pfnWriteLayingPlan == NULL
                                  ? PlanNotWritten
                                  : s_uiHooks.pfnWriteLayingPlan(strPath);
    // Only these two results are reported; any other result returns without a message.
    if (result == PlanTilesDoNotFit)
        ShowMessage(GetLangText(TXT_MSG_PLAN_TILES_DO_NOT_FIT));
    else if (result == PlanNotWritten)
        ReportFileNotWritten(strPath, dwError != NO_ERROR ? dwError : ERROR_WRITE_FAULT);
}
