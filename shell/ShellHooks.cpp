/*
 * Connects the document and the view to the shell: it fills the document's static hook table with
 * functions that run the shell's dialogs or reach the main frame's palette bars, then installs the
 * view hooks and the view-frame hooks. Each Ask function loads the caller's values into its
 * dialog, runs it modally, writes them back only on IDOK and returns the dialog's result, so a
 * cancel leaves the caller's values as they were. Each function that reaches the frame's bars or
 * mode looks the frame up at call time and does nothing, or gives a neutral answer, while there is
 * none.
 */
#include "ShellHooks.h"

#include "AfxApp.h"
#include "ConfigurationValues.h"
#include "DialPalette.h"
#include "DlgMessageBox.h"
#include "Export.h"
#include "FTexte.h"
#include "Fusion.h"
#include "GridCtrl.h"
#include "InfoMos.h"
#include "LC.h"
#include "LangText.h"
#include "MainFrm.h"
#include "MosConfig.h"
#include "Melange.h"
#include "Melange2.h"
#include "NewMos.h"
#include "PdfSample.h"
#include "PrintPlaques.h"
#include "ProgOpt.h"
#include "SelCouleurs.h"
#include "TexteDlg.h"
#include "TextIds.h"
#include "VitrolanApp.h"
#include "ViewFrameHooks.h"
#include "ViewHooks.h"
#include "VitrolanDoc.h"

namespace
{

// The mix confirmation's answers as the document counts them.
const int kKeepMix = 1;
const int kUndoMix = 2;

CMainFrame* MainFrame()
{
    return CMainFrame::GetMainFrame();
}

// Cancel counts as undoing the mix; any other close of the dialog keeps it.
int ConfirmMix()
{
    CMelange2 dialog;
    return dialog.DoModal() == IDCANCEL ? kUndoMix : kKeepMix;
}

// Returns the button that closed the box, as DoModal reports it.
int ShowMessage(LPCTSTR lpszText)
{
    CDlgMessageBox dialog;
    dialog.m_message = lpszText;
    return (int)dialog.DoModal();
}

INT_PTR AskPlanOptions(PlanOptions* pOptions)
{
    CPrintPlaques dialog(AfxGetMainWnd());
    dialog.m_plateCount = pOptions->plateCount;
    dialog.m_firstPlate = pOptions->firstPlate;
    dialog.m_lastPlate = pOptions->lastPlate;
    dialog.m_rulers = pOptions->rulers;
    dialog.m_onePerPage = pOptions->onePerPage;
    dialog.m_thumbnails = pOptions->thumbnails;
    const INT_PTR nResult = dialog.DoModal();
    // The braced list follows PlanOptions' member order, so reordering its fields would put values
    // into the wrong members.
    if (nResult == IDOK)
        *pOptions = {dialog.m_plateCount, dialog.m_firstPlate, dialog.m_lastPlate,
                     dialog.m_rulers,     dialog.m_onePerPage, dialog.m_thumbnails};
    return nResult;
}

// Width and height go in as the dialog's starting size and come back changed only on OK.
INT_PTR AskGridSize(int* pWidth, int* pHeight)
{
    CNewMos dialog;
    dialog.m_width = *pWidth;
    dialog.m_height = *pHeight;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
    {
        *pWidth = dialog.m_width;
        *pHeight = dialog.m_height;
    }
    return nResult;
}

// The units and their text only set up the dialog; only the size and the dimension are written
// back.
INT_PTR AskResize(float* pSize, int* pDimension, int nUnits, LPCTSTR lpszUnitText)
{
    CFusion dialog(AfxGetMainWnd());
    dialog.m_size = *pSize;
    dialog.m_dimension = *pDimension;
    dialog.m_units = nUnits;
    dialog.m_unitText = lpszUnitText;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
    {
        *pSize = dialog.m_size;
        *pDimension = dialog.m_dimension;
    }
    return nResult;
}

// The heading is shown as given; the sides come back whole on OK.
INT_PTR AskRowsColumns(LPCTSTR lpszHeading, GridSides* pSides)
{
    CLC dialog(AfxGetMainWnd());
    dialog.m_heading = lpszHeading;
    dialog.m_sides = *pSides;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
        *pSides = dialog.m_sides;
    return nResult;
}

// Name and file type are both in and out; on cancel the caller keeps its own.
INT_PTR AskExportPicture(CString* pName, int* pType)
{
    CExport dialog(AfxGetMainWnd());
    dialog.m_fileName = *pName;
    dialog.m_fileType = *pType;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
    {
        *pName = dialog.m_fileName;
        *pType = dialog.m_fileType;
    }
    return nResult;
}

INT_PTR AskStampText(CString* pText)
{
    CTexteDlg dialog(AfxGetMainWnd());
    dialog.m_text = *pText;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
        *pText = dialog.m_text;
    return nResult;
}

void ShowInformation(CVitrolanDoc* pDoc, const InfoFigures& figures)
{
    // The count grid lives on this stack frame and the dialog keeps a pointer to it, so it has to
    // outlive DoModal, which it does here.
    CGridCtrl grid;
    CInfoMos::FillCountGrid(grid, *pDoc);
    CInfoMos dialog(AfxGetMainWnd());
    dialog.m_paletteName = figures.paletteName;
    dialog.m_colourCount = figures.colourCount;
    dialog.m_cols = figures.cols;
    dialog.m_rows = figures.rows;
    dialog.m_plateCount = figures.plateCount;
    dialog.m_units = figures.units;
    dialog.m_width = figures.width;
    dialog.m_height = figures.height;
    dialog.m_area = figures.area;
    dialog.m_unitText = figures.unitText;
    dialog.m_areaUnitText = figures.areaUnitText;
    dialog.m_pGrid = &grid;
    // The caption is the language's information text, one space, then the document's title.
    dialog.m_caption.Format(L"%s %s", (LPCTSTR)GetLangText(TXT_INFORMATION),
                            (LPCTSTR)pDoc->GetTitle());
    dialog.DoModal();
}

INT_PTR AskSummaryName(CString* pName)
{
    CFTexte dialog(AfxGetMainWnd());
    dialog.m_fileName = *pName;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
        *pName = dialog.m_fileName;
    return nResult;
}

// These bar calls do nothing while no main frame exists.
void RefreshImageBar()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->m_imageBar.Refresh();
}

void PressImageBarButton(int nButton)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->PressImageBarButton(nButton);
}

void ResetImageBar()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->ResetImageBar();
}

void RenumberImageBar(const int* newColour)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->RenumberImageBar(newColour);
}

void RefreshTileBar()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->m_tileBar.Refresh();
}

void ShowPaletteBars()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->ShowPaletteOfMode();
}

void ShowTilePaletteBar()
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == NULL)
        return;
    pFrame->ShowTilePalette();
    // The tile bar starts again at its first page with no button pressed, so no tile button stays
    // pressed from before; Invalidate has it repainted.
    pFrame->m_tileBar.m_nPage = 0;
    pFrame->m_tileBar.ClearPressed();
    pFrame->m_tileBar.Invalidate();
}

// pDoc is dereferenced at once, so it must not be NULL; the dialog shows the document's own
// palette grid.
void ShowTilePaletteDialog(CVitrolanDoc* pDoc)
{
    CDialPalette dialog(AfxGetMainWnd());
    dialog.m_pDoc = pDoc;
    dialog.m_pGrid = pDoc->m_paletteGrid;
    dialog.m_caption.Format(L"%s %s", (LPCTSTR)GetLangText(TXT_PALETTE),
                            (LPCTSTR)pDoc->m_tilePalette.m_name);
    dialog.DoModal();
}

INT_PTR AskConfiguration(ConfigurationValues* pValues)
{
    CMosConfig dialog(AfxGetMainWnd());
    dialog.SetValues(*pValues);
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
        dialog.GetValues(*pValues);
    return nResult;
}

INT_PTR AskPreferences(int* pUnits, int* pFormat)
{
    CProgOpt dialog(AfxGetMainWnd());
    dialog.m_units = *pUnits;
    dialog.m_paper = *pFormat;
    const INT_PTR nResult = dialog.DoModal();
    if (nResult == IDOK)
    {
        *pUnits = dialog.m_units;
        *pFormat = dialog.m_paper;
    }
    return nResult;
}

void SetPrinterPaper(int nFormat)
{
    // If the application object is not a CVitrolanApp, or there is none, the paper is left alone.
    if (CVitrolanApp* pApp = dynamic_cast<CVitrolanApp*>(AfxGetApp()))
        pApp->SetPrinterPaperSize(nFormat);
}

int PaletteBarMode()
{
    CMainFrame* pFrame = MainFrame();
    // With no frame the mode reads as no palette shown.
    return pFrame != NULL ? pFrame->m_paletteBarMode : CMainFrame::PaletteNone;
}

CPaletteBarState* ImageBar()
{
    CMainFrame* pFrame = MainFrame();
    // NULL without a frame; the view has to check before it reads the bar.
    return pFrame != NULL ? &pFrame->m_imageBar : NULL;
}

CPaletteBarState* TileBar()
{
    CMainFrame* pFrame = MainFrame();
    return pFrame != NULL ? &pFrame->m_tileBar : NULL;
}

void TranslateMenuCopy(CMenu* pPopup, int nBarPosition)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->TranslatePopupCopy(pPopup, nBarPosition);
}

CVitrolanDoc* ActiveMosaic()
{
    CMainFrame* pFrame = MainFrame();
    // NULL both when there is no frame and when the active document is not a mosaic.
    return pFrame != NULL ? dynamic_cast<CVitrolanDoc*>(pFrame->GetActiveDocument()) : NULL;
}

// The mix fill's questions, on the document of the main frame.
BOOL SelectColours()
{
    // Without an open mosaic nothing is asked and FALSE is returned.
    CVitrolanDoc* pDoc = ActiveMosaic();
    if (pDoc == NULL)
        return FALSE;
    CGridCtrl grid;
    CSelCouleurs dialog(MainFrame());
    dialog.m_pGrid = &grid;
    dialog.FillGrid(*pDoc);
    // Cancel leaves the document untouched; only OK applies the chosen colours to it.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.ApplyChoice(*pDoc);
    return TRUE;
}

BOOL RunMixDialog()
{
    CVitrolanDoc* pDoc = ActiveMosaic();
    if (pDoc == NULL)
        return FALSE;
    // The grid lives on this stack frame for the dialog's modal run; the result is TRUE only when
    // the dialog closes with OK.
    CGridCtrl grid;
    CMelange dialog(MainFrame());
    dialog.m_pGrid = &grid;
    dialog.m_pDoc = pDoc;
    dialog.FillGrid();
    return dialog.DoModal() == IDOK;
}

}   // namespace

void InstallShellHooks()
{
    // The table is static, so these pointers stay in force for every document; a second call just
    // sets them again.
    DocUiHooks& hooks = CVitrolanDoc::s_uiHooks;
    hooks.pfnConfirmMix = ConfirmMix;
    hooks.pfnRefreshImageBar = RefreshImageBar;
    hooks.pfnPressImageBarButton = PressImageBarButton;
    hooks.pfnMessageBox = ShowMessage;
    hooks.pfnAskPlanOptions = AskPlanOptions;
    hooks.pfnAskGridSize = AskGridSize;
    hooks.pfnResetImageBar = ResetImageBar;
    hooks.pfnRenumberImageBar = RenumberImageBar;
    hooks.pfnRefreshTileBar = RefreshTileBar;
    hooks.pfnShowPaletteBars = ShowPaletteBars;
    hooks.pfnShowTilePaletteDialog = ShowTilePaletteDialog;
    hooks.pfnShowTilePaletteBar = ShowTilePaletteBar;
    hooks.pfnSetPrinterPaper = SetPrinterPaper;
    hooks.pfnAskResize = AskResize;
    hooks.pfnAskRowsColumns = AskRowsColumns;
    hooks.pfnAskStampText = AskStampText;
    hooks.pfnAskExportPicture = AskExportPicture;
    hooks.pfnShowInformation = ShowInformation;
    hooks.pfnAskSummaryName = AskSummaryName;
    hooks.pfnAskConfiguration = AskConfiguration;
    hooks.pfnAskPreferences = AskPreferences;
    // The sample PDF page of the developers' command.
    hooks.pfnWritePdfSample = WritePdfSample;
    hooks.pfnSelectColours = SelectColours;
    hooks.pfnRunMixDialog = RunMixDialog;
    // The selection shapes and the scroll origin belong to the view.
    InstallViewHooks();
    // The view's tools take their colour from the frame's palette bars.
    ViewFrameHooks frameHooks;
    // Only these four hooks are set on the frame side; the view reads the palette mode and the
    // bars and translates its copy of the Edit menu through them.
    frameHooks.pfnPaletteBarMode = PaletteBarMode;
    frameHooks.pfnImageBar = ImageBar;
    frameHooks.pfnTileBar = TileBar;
    frameHooks.pfnTranslateMenu = TranslateMenuCopy;
    InstallViewFrameHooks(frameHooks);
}
