/*
 * The main frame of the mosaic editor. It builds two palette bars and the main toolbar, puts its
 * owner-drawn menu bar into the interface language, and handles the palette, help and language
 * commands. The palette bars pull what they draw through callbacks registered in the constructor,
 * which read the active CVitrolanDoc. m_paletteBarMode chooses which bar shows; it is read from
 * the settings on construction and written back on destruction. A button press through
 * PressPaletteButton clears the pressed state of both bars before marking at most one colour, and
 * reports that colour in the status bar. s_pMainFrame holds the frame from a successful OnCreate
 * until OnDestroy.
 */
#include "MainFrm.h"

#include "AccessKeys.h"
#include "AfxApp.h"
#include "AfxDoc.h"
#include "AfxDocTempl.h"
#include "AfxGdi.h"
#include "AfxRes.h"
#include "DlgMessageBox.h"
#include "DocSettings.h"
#include "LangText.h"
#include "MenuTexts.h"
#include "ShellOpen.h"
#include "TextIds.h"
#include "ViewFrameHooks.h"
#include "VitrolanDoc.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CPaintedFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CPaintedFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_PALETTE_SHOW_TILES, OnPaletteTiles)
    ON_UPDATE_COMMAND_UI(ID_PALETTE_SHOW_TILES, OnUpdatePaletteTiles)
    ON_COMMAND(ID_PALETTE_SHOW_IMAGE, OnPaletteImage)
    ON_UPDATE_COMMAND_UI(ID_PALETTE_SHOW_IMAGE, OnUpdatePaletteImage)
    ON_COMMAND(ID_PALETTE_SHOW_NONE, OnPaletteNone)
    ON_UPDATE_COMMAND_UI(ID_PALETTE_SHOW_NONE, OnUpdatePaletteNone)
    ON_COMMAND(ID_PALETTE_OVERLAY_MARKS, OnOverlayMarks)
    ON_UPDATE_COMMAND_UI(ID_PALETTE_OVERLAY_MARKS, OnUpdateOverlayMarks)
    ON_COMMAND_RANGE(ID_IMAGE_BUTTON_FIRST, ID_IMAGE_BUTTON_LAST, OnImagePaletteButton)
    ON_COMMAND_RANGE(ID_TILE_BUTTON_FIRST, ID_TILE_BUTTON_LAST, OnTilePaletteButton)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND_RANGE(ID_LANGUAGE_FRENCH, ID_LANGUAGE_RUSSIAN, OnLanguage)
END_MESSAGE_MAP()

namespace
{

// Settings entry, in the mosaic's settings section, that keeps m_paletteBarMode between runs.
const LPCWSTR kPaletteModeEntry = L"paletteon";
// Given to both palette bars by CreatePaletteBar.
const int kPaletteBarHeight = 32;
const int kToolImageSize = 32;
// Pixels of this colour become transparent when the toolbar bitmaps are added to their image
// lists.
const COLORREF kToolImageMask = RGB(255, 0, 255);
// Compared with ReadLanguageId in OnHelpFinder to pick the French manual.
const int kFrench = 1036;
// The main window's size when it is not maximised.
const int kRestoredWidth = 520;
const int kRestoredHeight = 460;

// Items listed at run time (the palette files) and texts that a language file leaves without
// one get an access key that no other item of their menu has.
void KeyMenuItems(CPaintedMenu* pMenu)
{
    // One entry per item position: separators and items without data get an empty text, so indexes
    // stay aligned with positions.
    CStringArray texts;
    for (int i = 0; i < pMenu->GetItemDataCount(); i++)
    {
        const CPaintedMenuItemData* pData = pMenu->GetItemData(i);
        texts.Add(pData != NULL && !(pData->m_nFlags & MF_SEPARATOR) ? pData->GetText()
                                                                     : CString());
    }
    CStringArray keyed;
    keyed.Copy(texts);
    // When this returns FALSE the menu is left as it is. Otherwise only the items whose text
    // changed are rewritten, by position.
    if (!AddMissingAccessKeys(keyed))
        return;
    for (int i = 0; i < (int)keyed.GetSize(); i++)
        if (keyed[i] != texts[i])
            pMenu->SetMenuText((UINT)i, keyed[i], MF_BYPOSITION);
}

// An item chosen by its key stays highlighted when its menu closes, and would show so beside
// the item the keyboard stands on when the menu opens again.
void ClearHighlights(CMenu* pMenu)
{
    for (int i = 0; i < pMenu->GetMenuItemCount(); i++)
    {
        // cbSize must be set for the call to succeed, and MIIM_STATE limits the read and the write
        // to the item's state, by position.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        if (::GetMenuItemInfoW(*pMenu, (UINT)i, TRUE, &info) && (info.fState & MFS_HILITE))
        {
            info.fState &= ~MFS_HILITE;
            ::SetMenuItemInfoW(*pMenu, (UINT)i, TRUE, &info);
        }
    }
}

// What a palette bar shows, from the mosaic of the frame's active view.
BOOL FillBarData(CMainFrame* pFrame, int nMode, PaletteBarData& data)
{
    CDocument* pDocument = pFrame->GetActiveDocument();
    // A frame with no active document, or with a document that is not a mosaic, returns FALSE and
    // leaves data unfilled.
    CVitrolanDoc* pDoc = dynamic_cast<CVitrolanDoc*>(pDocument);
    if (pDoc == NULL)
        return FALSE;
    data.paletteMode = nMode;
    data.pTilePalette = &pDoc->m_tilePalette;
    data.tileColourCount = pDoc->m_tileColourCount;
    data.pImagePalette = &pDoc->m_imagePalette;
    data.imageColourCount = pDoc->m_colourCount;
    data.labelMode = pDoc->impression;
    data.superpose = pDoc->superpose;
    // Copies the size of the bar's table, so the mosaic's m_colourTable must be at least as large.
    memcpy(data.colourTable, pDoc->m_colourTable, sizeof(data.colourTable));
    // emptyText is set only for the tile bar of a mosaic with no tile colour in use; otherwise it
    // keeps whatever the caller gave.
    if (nMode == PaletteBarData::ModeTilePalette && pDoc->TileColoursInUse() == 0)
        data.emptyText = pDoc->NoTilePaletteText();
    return TRUE;
}

// Adapters for SetDataSource: context is the frame passed in the constructor.
BOOL FillImageBarData(void* context, PaletteBarData& data)
{
    return FillBarData((CMainFrame*)context, PaletteBarData::ModeImagePalette, data);
}

BOOL FillTileBarData(void* context, PaletteBarData& data)
{
    return FillBarData((CMainFrame*)context, PaletteBarData::ModeTilePalette, data);
}

}   // namespace

CMainFrame* CMainFrame::s_pMainFrame = NULL;

CMainFrame* CMainFrame::GetMainFrame()
{
    // Falls back to the frame kept since OnCreate when the application's main window is not a
    // CMainFrame.
    CMainFrame* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return pFrame != NULL ? pFrame : s_pMainFrame;
}

CMainFrame::CMainFrame()
{
    // PaletteTiles when the entry has never been written.
    m_paletteBarMode =
        DocGetProfileInt(CVitrolanDoc::GetSettingsSection(), kPaletteModeEntry, PaletteTiles);
    m_imageBar.SetDataSource(FillImageBarData, this);
    m_tileBar.SetDataSource(FillTileBarData, this);
}

CMainFrame::~CMainFrame()
{
    DocWriteProfileInt(CVitrolanDoc::GetSettingsSection(), kPaletteModeEntry, m_paletteBarMode);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Made at its restored size, at the place the system chooses: it is shown maximised.
    cs.cx = kRestoredWidth;
    cs.cy = kRestoredHeight;
    // The style is removed after the base call because that call can set WS_EX_CLIENTEDGE again.
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The view draws the sunken edge: taking the frame's off only once the view exists would
    // compute the frame's borders and menu bar once more.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

void CMainFrame::ActivateFrame(int nCmdShow)
{
    // The caption names the mosaic from the first showing on, not only once it is shown.
    const BOOL bFirst = !IsWindowVisible();
    // Tested before the base call makes the window visible.
    if (bFirst)
        OnUpdateFrameTitle(TRUE);
    // m_bFirstShowing is TRUE only during the base ActivateFrame call, so OnSize filters only the
    // sizes sent while the frame first shows. (-1, -1) lets the first maximised size through.
    m_bFirstShowing = bFirst;
    m_sizeFirstShown = CSize(-1, -1);
    CPaintedFrameWnd::ActivateFrame(nCmdShow);
    m_bFirstShowing = FALSE;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    // Showing the hidden frame maximised tells it its new size twice: it is laid out once.
    if (m_bFirstShowing && nType == SIZE_MAXIMIZED)
    {
        // A second SIZE_MAXIMIZED of the same size is dropped, while a new size passes and is
        // remembered. Every other size type always passes.
        if (m_sizeFirstShown == CSize(cx, cy))
            return;
        m_sizeFirstShown = CSize(cx, cy);
    }
    CPaintedFrameWnd::OnSize(nType, cx, cy);
}

CVitrolanDoc* CMainFrame::GetMosaic()
{
    return dynamic_cast<CVitrolanDoc*>(GetActiveDocument());
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The document string names no window title: the caption shows the program's name after
    // the document's.
    if (GetTitle().IsEmpty())
        SetTitle(AfxGetAppName());
    // The menu bar was loaded with the window.
    m_systemMenu.LoadMenu(::GetSystemMenu(m_hWnd, FALSE));
    EnableDocking(CBRS_ALIGN_ANY);
    // Each bar would lay the frame out as it comes: it is laid out once they are all there.
    m_bInRecalcLayout = TRUE;
    // && stops at the first bar that fails, and the frame's creation then fails.
    const BOOL bBars =
        CreatePaletteBar(m_imageBar, ID_IMAGE_BAR, IDB_IMAGE_PALETTE_BAR, ID_IMAGE_BUTTON_FIRST) &&
        CreatePaletteBar(m_tileBar, ID_TILE_BAR, IDB_TILE_PALETTE_BAR, ID_TILE_BUTTON_FIRST) &&
        CreateMainToolBar();
    m_bInRecalcLayout = FALSE;
    if (!bBars)
        return -1;
    RecalcLayout();
    // The menus are translated before the listed commands are removed and before s_pMainFrame is
    // set.
    TranslateMenus();
    for (UINT nID : kRemovedCommands)
        m_menuBar.RemoveMenu(nID, MF_BYCOMMAND);
    s_pMainFrame = this;
    return 0;
}

void CMainFrame::OnDestroy()
{
    // Cleared only when it holds this frame.
    if (s_pMainFrame == this)
        s_pMainFrame = NULL;
    // The menus and their item data go with the frame, not with the window.
    ::SetMenu(m_hWnd, NULL);
    m_menuBar.DestroyMenu();
    m_systemMenu.DestroyMenu();
    ::GetSystemMenu(m_hWnd, TRUE);
    CPaintedFrameWnd::OnDestroy();
}

BOOL CMainFrame::CreatePaletteBar(CPaletteBar& bar, UINT nID, UINT nBitmap, UINT nFirstButton)
{
    // Starts on page 0 with nothing pressed, before the bar exists.
    bar.m_nPage = 0;
    bar.ClearPressed();
    if (!bar.Create(this, WS_CHILD | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_TOOLTIPS |
                              CBRS_SIZE_FIXED,
                    nID) ||
        !bar.LoadBitmap(nBitmap))
        return FALSE;
    // Consecutive ids from nFirstButton match the handlers' command ranges, which recover the
    // button as nID minus the first id.
    UINT ids[CPaletteBar::ButtonCount];
    for (int i = 0; i < CPaletteBar::ButtonCount; i++)
        ids[i] = nFirstButton + (UINT)i;
    if (!bar.SetButtons(ids, CPaletteBar::ButtonCount))
        return FALSE;
    // 0 allows no docking side, so the bar stays fixed at the frame's bottom.
    bar.EnableDocking(0);
    bar.SetColumns(CPaletteBar::ButtonCount);
    bar.SetHeight(kPaletteBarHeight);
    return TRUE;
}

BOOL CMainFrame::CreateMainToolBar()
{
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                   CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return FALSE;
    // Set again in OnLanguage when the language changes.
    m_wndToolBar.SetWindowText(GetLangText(TXT_TOOLBAR));
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    struct
    {
        CImageList* pList;
        UINT nBitmap;
    } lists[] = {{&m_toolImages, IDB_TOOLBAR_IMAGES},
                 {&m_toolHotImages, IDB_TOOLBAR_IMAGES},
                 {&m_toolDisabledImages, IDB_TOOLBAR_DISABLED}};
    for (auto& list : lists)
    {
        CBitmap bitmap;
        // Any list that fails to be made or loaded fails the toolbar, and with it the frame's
        // creation.
        if (!list.pList->Create(kToolImageSize, kToolImageSize, ILC_COLORDDB | ILC_MASK, 20, 1) ||
            !bitmap.LoadBitmap(list.nBitmap))
            return FALSE;
        list.pList->Add(&bitmap, kToolImageMask);
    }
    CToolBarCtrl& ctrl = m_wndToolBar.GetToolBarCtrl();
    ctrl.SetImageList(&m_toolImages);
    ctrl.SetHotImageList(&m_toolHotImages);
    ctrl.SetDisabledImageList(&m_toolDisabledImages);
    return TRUE;
}

void CMainFrame::TranslateMenus()
{
    if (m_menuBar.GetSafeHmenu() == NULL)
        return;
    // Item i of the bar takes kBarTexts[i], so that table must follow the order of the bar's
    // top-level menus.
    for (UINT i = 0; i < sizeof(kBarTexts) / sizeof(kBarTexts[0]); i++)
        m_menuBar.SetMenuText(i, GetLangText(kBarTexts[i]), MF_BYPOSITION);
    for (const PopupTitle& title : kPopupTitles)
        if (CPaintedMenu* pPopup =
                CPaintedMenu::FromHandleOwned(::GetSubMenu(m_menuBar, title.nPopup)))
            pPopup->SetMenuText(title.nItem, GetLangText(title.nTextId), MF_BYPOSITION);

    // Toolbar 1 does not exist: the items lose their icons until the icon toolbar below
    // gives them back.
    for (const LanguageCommand& language : kLanguages)
        m_menuBar.ModifyODMenu(GetLangText(language.nID), language.nID, 1);
    for (const TextOfCommand& item : kCommandTexts)
        m_menuBar.ModifyODMenu(GetLangText(item.nTextId), item.nID, 1);

    // The recent-file placeholder, while it shows no file.
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pRecentFileList != NULL)
    {
        CRecentFileList& list = *pApp->m_pRecentFileList;
        // The placeholder text is always localised, but the menu item is rewritten only while the
        // list is empty or its first entry is blank.
        list.m_strOriginal = GetLangText(kEmptyRecentFileText[0].nTextId);
        if (list.GetSize() == 0 || list[0].IsEmpty())
            m_menuBar.ModifyODMenu(list.m_strOriginal, kEmptyRecentFileText[0].nID, 1);
    }
    // Gives back the icons that the rewrites above removed.
    m_menuBar.LoadToolBar(IDR_MENU_ICONS);
    // A hidden frame lays its menu bar out when it shows.
    if (IsWindowVisible())
        DrawMenuBar();
}

void CMainFrame::TranslatePopupCopy(CMenu* pPopup, int nBarPosition)
{
    if (pPopup == NULL || pPopup->GetSafeHmenu() == NULL)
        return;
    for (const PopupTitle& title : kPopupTitles)
    {
        // Only titles of the popup at nBarPosition apply. The submenu handle is passed as the new
        // item's id with MF_POPUP, so the submenu stays attached.
        HMENU hSub = title.nPopup == nBarPosition ? ::GetSubMenu(*pPopup, (int)title.nItem)
                                                  : NULL;
        if (hSub != NULL)
            pPopup->ModifyMenu(title.nItem, MF_BYPOSITION | MF_POPUP | MF_STRING,
                               (UINT_PTR)hSub, GetLangText(title.nTextId));
    }
    // Commands the copy lacks are left alone, as on the bar.
    for (const TextOfCommand& item : kCommandTexts)
        pPopup->ModifyMenu(item.nID, MF_BYCOMMAND | MF_STRING, item.nID,
                           GetLangText(item.nTextId));
    // Without an active mosaic the copy keeps whatever undo text it had.
    if (CVitrolanDoc* pDoc = GetMosaic())
        pPopup->ModifyMenu(ID_UNDO, MF_BYCOMMAND | MF_STRING, ID_UNDO,
                           GetLangText(pDoc->m_undoItemTextId));
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // After the command states, which may have put plain text items back.
    CPaintedMenu::OnInitMenuPopup(m_hWnd, pPopupMenu, nIndex, bSysMenu);
    // Highlight clearing, access keys and ticks apply only to the program's own popups.
    if (bSysMenu || pPopupMenu == NULL)
        return;
    ClearHighlights(pPopupMenu);
    if (CPaintedMenu* pPainted = DYNAMIC_DOWNCAST(CPaintedMenu, pPopupMenu))
        KeyMenuItems(pPainted);
    // Language ticks only in the Language popup, found by its index on the bar.
    if (nIndex != kLanguagePopup)
        return;
    const UINT nShown = LanguageCommandShown();
    // Ticks the one command of the shown language and unticks every other; if LanguageCommandShown
    // returns 0, none is ticked.
    for (const LanguageCommand& language : kLanguages)
        pPopupMenu->CheckMenuItem(language.nID,
                                  MF_BYCOMMAND | (language.nID == nShown ? MF_CHECKED
                                                                         : MF_UNCHECKED));
}

UINT CMainFrame::LanguageCommandShown()
{
    // The texts of a language without its own item, such as French of Canada, are those of
    // its primary language.
    const int nShown = GetShownLanguageId();
    // An exact match returns at once, even after a primary match was recorded; otherwise the first
    // entry sharing the primary language wins. A Canadian French id has no entry of its own and
    // falls to the French command.
    UINT nPrimaryCommand = 0;
    for (const LanguageCommand& language : kLanguages)
    {
        if (language.nLanguageId == nShown)
            return language.nID;
        if (nPrimaryCommand == 0 && PRIMARYLANGID(language.nLanguageId) == PRIMARYLANGID(nShown))
            nPrimaryCommand = language.nID;
    }
    // 0 when no entry shares even the primary language.
    return nPrimaryCommand;
}

// nLanguageId is left untouched when the command is not found.
BOOL CMainFrame::LanguageOfCommand(UINT nID, int& nLanguageId)
{
    for (const LanguageCommand& language : kLanguages)
    {
        if (language.nID == nID)
        {
            nLanguageId = language.nLanguageId;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMainFrame::HasUntitledMosaic()
{
    CVitrolanDoc* pDoc = GetMosaic();
    // A mosaic with a path has been saved or opened, so it is not untitled.
    if (pDoc == NULL || !pDoc->GetPathName().IsEmpty())
        return FALSE;
    CString strUntitled;
    strUntitled.LoadString(AFX_IDS_UNTITLED);
    // Matches either the localised untitled name or the framework's own, whichever the mosaic was
    // given.
    return pDoc->GetTitle() == GetLangText(TXT_UNTITLED) || pDoc->GetTitle() == strUntitled;
}

void CMainFrame::OnLanguage(UINT nID)
{
    int nLanguageId = 0;
    // Ids in the command range with no table entry return here.
    if (!LanguageOfCommand(nID, nLanguageId))
        return;
    // Switching would only show the English texts under another language's tick.
    if (!HasLangTextFile(nLanguageId))
    {
        CDlgMessageBox box(this);
        // Arguments: the language's menu text without its access key, then the file that was
        // looked for.
        box.m_message.Format(GetLangText(TXT_MSG_NO_LANGUAGE_FILE),
                             (LPCTSTR)WithoutAccessKey(GetLangText(nID)),
                             (LPCTSTR)GetLangTextFileName(nLanguageId));
        box.DoModal();
        return;
    }
    // An untitled mosaic takes the new language's name for it too.
    const BOOL bUntitled = HasUntitledMosaic();
    // Both keys, so that the next start reads this language whichever it reads.
    WriteLanguageId(nLanguageId);
    // Every step after ClearLangTexts reads its texts through GetLangText again: the menus, the
    // toolbar caption, the mosaic and its untitled name.
    ClearLangTexts();
    TranslateMenus();
    m_wndToolBar.SetWindowText(GetLangText(TXT_TOOLBAR));
    if (CVitrolanDoc* pDoc = GetMosaic())
    {
        pDoc->OnLanguageChanged();
        if (bUntitled)
            pDoc->SetTitle(GetLangText(TXT_UNTITLED));
    }
    ::InvalidateRect(NULL, NULL, TRUE);
}

// ---- Palette display ----------------------------------------------------------------------

void CMainFrame::ShowTilePalette()
{
    // bDelay is FALSE, so the bars change at once, and RecalcLayout then gives the space to the
    // view.
    m_paletteBarMode = PaletteTiles;
    ShowControlBar(&m_imageBar, FALSE, FALSE);
    ShowControlBar(&m_tileBar, TRUE, FALSE);
    RecalcLayout();
}

// The palette file in use stays checked in the Palette menu whichever bar shows.
void CMainFrame::ShowImagePalette()
{
    m_paletteBarMode = PaletteImage;
    ShowControlBar(&m_imageBar, TRUE, FALSE);
    ShowControlBar(&m_tileBar, FALSE, FALSE);
    RecalcLayout();
}

void CMainFrame::ShowNoPalette()
{
    m_paletteBarMode = PaletteNone;
    ShowControlBar(&m_imageBar, FALSE, FALSE);
    ShowControlBar(&m_tileBar, FALSE, FALSE);
    RecalcLayout();
}

void CMainFrame::ShowPaletteOfMode()
{
    // Any mode other than tiles or image shows no bar.
    switch (m_paletteBarMode)
    {
    case PaletteTiles: ShowTilePalette(); break;
    case PaletteImage: ShowImagePalette(); break;
    default: ShowNoPalette(); break;
    }
}

void CMainFrame::OnPaletteTiles()
{
    ShowTilePalette();
}

void CMainFrame::OnPaletteImage()
{
    ShowImagePalette();
}

void CMainFrame::OnPaletteNone()
{
    ShowNoPalette();
}

void CMainFrame::OnUpdatePaletteTiles(CCmdUI* pCmdUI)
{
    CVitrolanDoc* pDoc = GetMosaic();
    pCmdUI->Enable(pDoc != NULL && pDoc->m_loaded);
    // The tile item also requires the tile mode, while the image item needs only its bar visible.
    pCmdUI->SetCheck(m_tileBar.IsWindowVisible() && m_paletteBarMode == PaletteTiles);
}

void CMainFrame::OnUpdatePaletteImage(CCmdUI* pCmdUI)
{
    CVitrolanDoc* pDoc = GetMosaic();
    pCmdUI->Enable(pDoc != NULL && pDoc->m_loaded);
    pCmdUI->SetCheck(m_imageBar.IsWindowVisible());
}

void CMainFrame::OnUpdatePaletteNone(CCmdUI* pCmdUI)
{
    CVitrolanDoc* pDoc = GetMosaic();
    pCmdUI->Enable(pDoc != NULL && pDoc->m_loaded);
    pCmdUI->SetCheck(!m_imageBar.IsWindowVisible() && !m_tileBar.IsWindowVisible());
}

void CMainFrame::OnOverlayMarks()
{
    CVitrolanDoc* pDoc = GetMosaic();
    if (pDoc == NULL)
        return;
    // Any nonzero value becomes 0, and 0 becomes 1.
    pDoc->superpose = pDoc->superpose ? 0 : 1;
    RecalcLayout();
    m_imageBar.Invalidate();
    m_tileBar.Invalidate();
}

void CMainFrame::OnUpdateOverlayMarks(CCmdUI* pCmdUI)
{
    CVitrolanDoc* pDoc = GetMosaic();
    pCmdUI->Enable(pDoc != NULL && pDoc->m_loaded);
    // Checked only when superpose is exactly 1.
    pCmdUI->SetCheck(pDoc != NULL && pDoc->superpose == 1);
}

// ---- Palette buttons ----------------------------------------------------------------------

void CMainFrame::PressPaletteButton(CPaletteBar& bar, int nButton, int nColourCount)
{
    m_imageBar.ClearPressed();
    m_tileBar.ClearPressed();
    // Colour index across pages: button 3 on page 2 is colour 2 × ColoursPerPage + 3.
    const int nColour = bar.m_nPage * CPaletteBar::ColoursPerPage + nButton;
    // Buttons at or past ColoursPerPage are never marked pressed, nor is a colour past the count
    // or past 255.
    if (nButton < CPaletteBar::ColoursPerPage && nColour < nColourCount && nColour < 256)
        bar.m_pressed[nButton] = 1;
    // The page turns after the pressed flag is set, so a page button leaves nothing pressed.
    if (nButton == CPaletteBar::PreviousButton)
    {
        if (bar.m_nPage == 0)
            SetMessageText(GetLangText(TXT_MSG_FIRST_PALETTE_PAGE));
        else
            bar.m_nPage--;
    }
    else if (nButton == CPaletteBar::NextButton)
    {
        // Never onto a page without colours.
        if (!CPaletteBar::HasNextPage(bar.m_nPage, nColourCount))
            SetMessageText(GetLangText(TXT_MSG_LAST_PALETTE_PAGE));
        else
            bar.m_nPage++;
    }
    m_imageBar.Invalidate();
    m_tileBar.Invalidate();
}

void CMainFrame::OnImagePaletteButton(UINT nID)
{
    CVitrolanDoc* pDoc = GetMosaic();
    if (pDoc == NULL)
        return;
    // Button index as the command's offset in the range registered for the bar.
    const int nButton = (int)(nID - ID_IMAGE_BUTTON_FIRST);
    PressPaletteButton(m_imageBar, nButton, pDoc->m_colourCount);
    // A status message only when a colour was pressed.
    if (nButton >= CPaletteBar::ColoursPerPage || !m_imageBar.m_pressed[nButton])
        return;
    const int b = m_imageBar.m_nPage * CPaletteBar::ColoursPerPage + nButton;
    // The tile colour matching image colour b, or a negative value for none. Then the message
    // numbers the image colour from 1, so b = 0 shows "1".
    const int t = pDoc->m_imagePalette.FindColourIn(pDoc->m_tilePalette, b);
    CString strMessage;
    if (t >= 0)
        strMessage.Format(L"%s (%s)", (LPCTSTR)pDoc->m_tilePalette.m_colourNames[t],
                          (LPCTSTR)pDoc->m_tilePalette.m_symbols[t]);
    else
        strMessage.Format(L"%s %d", (LPCTSTR)GetLangText(TXT_IMAGE_COLOUR), b + 1);
    SetMessageText(strMessage);
}

void CMainFrame::OnTilePaletteButton(UINT nID)
{
    CVitrolanDoc* pDoc = GetMosaic();
    if (pDoc == NULL)
        return;
    const int nButton = (int)(nID - ID_TILE_BUTTON_FIRST);
    PressPaletteButton(m_tileBar, nButton, pDoc->m_tileColourCount);
    if (nButton >= CPaletteBar::ColoursPerPage || !m_tileBar.m_pressed[nButton])
        return;
    // The pressed test above holds t below m_tileColourCount and 256.
    const int t = m_tileBar.m_nPage * CPaletteBar::ColoursPerPage + nButton;
    CString strMessage;
    strMessage.Format(L"%s (%s)", (LPCTSTR)pDoc->m_tilePalette.m_colourNames[t],
                      (LPCTSTR)pDoc->m_tilePalette.m_symbols[t]);
    SetMessageText(strMessage);
}

int CMainFrame::GetCurrentColour() const
{
    // Which bar's selection counts depends on the palette mode.
    return ClickColour(m_paletteBarMode, SelectionOfBar(&m_imageBar), SelectionOfBar(&m_tileBar));
}

void CMainFrame::ResetImageBar()
{
    const CVitrolanDoc* pDoc = GetMosaic();
    int nColour = PressedBarColour(SelectionOfBar(&m_imageBar), 0);
    // A pressed colour that the mosaic no longer has becomes NoToolColour, which leaves the bar
    // with nothing pressed.
    if (pDoc != NULL && nColour >= pDoc->m_colourCount)
        nColour = NoToolColour;
    SelectImageColour(nColour);
    m_imageBar.Refresh();
}

void CMainFrame::RenumberImageBar(const int* newColour)
{
    const int nColour = PressedBarColour(SelectionOfBar(&m_imageBar), 0);
    // newColour maps old colour indexes to new ones. A selection outside 0 to ColourCount − 1 is
    // left as it is.
    if (nColour >= 0 && nColour < C2Palette::ColourCount)
        SelectImageColour(newColour[nColour]);
    m_imageBar.Invalidate();
}

void CMainFrame::SelectImageColour(int nColour)
{
    m_imageBar.ClearPressed();
    // A negative colour leaves the bar on page 0 with nothing pressed. Otherwise BarButtonOfColour
    // sets the page and button that hold the colour.
    m_imageBar.m_nPage = 0;
    if (nColour < 0)
        return;
    int nButton = 0;
    BarButtonOfColour(nColour, m_imageBar.m_nPage, nButton);
    m_imageBar.m_pressed[nButton] = 1;
}

void CMainFrame::PressImageBarButton(int nButton)
{
    m_imageBar.ClearPressed();
    m_tileBar.ClearPressed();
    // Any index outside the colour buttons clears both bars without pressing anything.
    if (nButton >= 0 && nButton < CPaletteBar::ColoursPerPage)
        m_imageBar.m_pressed[nButton] = 1;
    m_imageBar.Invalidate();
    m_tileBar.Invalidate();
}

// ---- Help -----------------------------------------------------------------------------------

void CMainFrame::OnHelpFinder()
{
    CVitrolanDoc* pDoc = GetMosaic();
    CString strFolder;
    // Without an active mosaic the folder is empty and the manual's path is relative.
    if (pDoc != NULL)
        strFolder = pDoc->m_programFolder;
    CString strManual;
    // The folder is joined without a separator, so m_programFolder must end in one.
    strManual.Format(ReadLanguageId() == kFrench ? L"%sDoc\\ManuelVitrolan_2.9.pdf"
                                                 : L"%sDoc\\ManualMosaic_2.9.pdf",
                     (LPCTSTR)strFolder);
    ShellOpenFile(strManual);
}

// Every help request, whatever its arguments, opens the PDF manual.
void CMainFrame::WinHelp(DWORD_PTR, UINT)
{
    OnHelpFinder();
}
