/*
 * Runs the print preview inside the document's frame. OnFilePrintPreview puts the frame into
 * preview mode through OnSetPreviewMode, which hides the frame's children, swaps the menu and
 * accelerators, and moves the main pane's id aside; it then creates the button bar and a
 * CPreviewView as one more view of the document. The preview view has the printing view draw each
 * page into an enhanced metafile, keeps two of them in slots, and plays them scaled onto sheets in
 * an offscreen bitmap; the zoom state, page count and scroll offset drive all the geometry.
 * OnPreviewClose undoes the frame's mode, reactivates the old view and destroys the preview, whose
 * destructor frees the shared CPrintPreviewState.
 */
#include "AfxPrint.h"

#include <cxxabi.h>

#include "AfxApp.h"
#include "AfxBar.h"
#include "AfxDialog.h"

namespace {

const int kMargin = 8;    // grey around the sheets, in screen pixels
const int kGap = 16;      // between two sheets
const int kShadow = 3;    // the sheets' shadow
const int kLine = 16;     // a scroll bar's line step

// The preview's row of buttons above the pages. The buttons' commands go to the frame,
// which routes them to the preview, the active view; their states follow the preview's
// update handlers at idle time.
class CPreviewBar : public CDialog
{
public:
    // On failure no window exists, and the caller deletes the object itself; once created, the bar
    // frees itself through PostNcDestroy.
    BOOL Create(CFrameWnd* pFrame)
    {
        if (!CDialog::Create(AFX_IDD_PREVIEW_TOOLBAR, pFrame))
            return FALSE;
        ::SetWindowLongPtrW(m_hWnd, GWLP_ID, AFX_IDW_PREVIEW_BAR);
        // The template's height at creation becomes the fixed band that OnSizeParent claims at
        // each layout.
        CRect rect;
        GetWindowRect(&rect);
        m_cyBar = rect.Height();
        return TRUE;
    }

    // Builds one CCmdUI per child control, keyed by its control id, and runs DoUpdate against the
    // frame, so the frame's routing reaches the preview's update handlers; TRUE disables a button
    // that no handler answers.
    void UpdateButtons()
    {
        CWnd* pTarget = GetParent();
        // Without a frame there is nothing to route the updates through.
        if (pTarget == NULL)
            return;
        // The one CCmdUI is reused; only the id and the control change from button to button.
        CCmdUI state;
        for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL;
             hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
        {
            state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
            state.m_pOther = CWnd::FromHandle(hWndChild);
            state.DoUpdate(pTarget, TRUE);
        }
    }

protected:
    // The focus stays with the pages.
    BOOL OnInitDialog() override
    {
        // FALSE tells the dialog code that focus was not set here, so no button takes it at
        // creation.
        CDialog::OnInitDialog();
        return FALSE;
    }
    // No dialog keys: the frame's keys (the preview's) work wherever the focus is.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    // Enter and Escape do nothing, so the bar cannot end itself as a dialog would.
    void OnOK() override {}
    void OnCancel() override {}
    // Any DestroyWindow of the bar also frees this object, so nothing may delete it or touch it
    // after its window goes.
    void PostNcDestroy() override { delete this; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The command may close the preview, and this bar with it: only locals after it.
        HWND hWndBar = m_hWnd;
        // Taken before the send, since afterwards this object may already be deleted.
        HWND hWndFrame = ::GetParent(hWndBar);
        ::SendMessageW(hWndFrame, WM_COMMAND, wParam, lParam);
        // A clicked button took the focus; the pages want it back for their keys.
        if (::IsWindow(hWndBar) && ::IsChild(hWndBar, ::GetFocus()))
        {
            // During a preview the preview view holds the first pane's id, so the focus goes back
            // to the pages.
            HWND hWndPane = ::GetDlgItem(hWndFrame, AFX_IDW_PANE_FIRST);
            if (hWndPane != NULL)
                ::SetFocus(hWndPane);
        }
        // TRUE marks the command handled, so the dialog's own command handling does not also run.
        return TRUE;
    }

    // Claims a band of m_cyBar pixels at the top of what is left of the frame's client area, then
    // shrinks that area so the panes lay out below it: with the area's top at 0 and m_cyBar 30,
    // the bar takes 0 to 30 and the area's top becomes 30.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        AFX_SIZEPARENTPARAMS* pLayout = (AFX_SIZEPARENTPARAMS*)lParam;
        // A hidden bar takes no room.
        if (!(GetStyle() & WS_VISIBLE))
            return 0;
        CRect rect(pLayout->rect);
        rect.bottom = rect.top + m_cyBar;
        AfxRepositionWindow(pLayout, m_hWnd, &rect);
        pLayout->rect.top += m_cyBar;
        pLayout->sizeTotal.cy += m_cyBar;
        return 0;
    }

    // Sent at idle time, so the buttons' states follow the preview without a timer of their own.
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        UpdateButtons();
        return 0;
    }

    int m_cyBar = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewBar, CDialog)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// Closing the frame during a preview closes the preview.
void CALLBACK PreviewCloseProc(CFrameWnd* pFrameWnd)
{
    // Only a window of the preview's class is closed, never a plain view that holds the pane id.
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(pFrameWnd->m_hWnd, AFX_IDW_PANE_FIRST));
    if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)))
        static_cast<CPreviewView*>(pWnd)->OnPreviewClose();
}

} // namespace

// ---- The frame in preview mode ---------------------------------------------------------------

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // Entering records everything it changes in pState; leaving reads the same state back, so both
    // calls must get the same object.
    if (bPreview)
    {
        // A non-null close procedure also marks the frame as being in preview; OnFilePrintPreview
        // refuses a second preview while it is set.
        m_lpfnCloseProc = pState->lpfnCloseProc;

        // Every child in sight but the message line, which shows the page numbers.
        pState->hiddenWindows.RemoveAll();
        // Only windows visible now are recorded, so leaving shows exactly these again and windows
        // hidden before stay hidden.
        for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL;
             hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
        {
            if ((::GetWindowLongPtrW(hWndChild, GWL_STYLE) & WS_VISIBLE) &&
                ::GetDlgCtrlID(hWndChild) != AFX_IDW_STATUS_BAR)
                pState->hiddenWindows.Add(hWndChild);
        }
        for (INT_PTR i = 0; i < pState->hiddenWindows.GetSize(); i++)
            ::ShowWindow(pState->hiddenWindows[i], SW_HIDE);

        // The menu is detached, not destroyed, and set back when the preview ends.
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu != NULL)
            ::SetMenu(m_hWnd, NULL);

        // The frame's table is kept in the state and the slot emptied, so LoadAccelTable puts the
        // preview's keys there.
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = NULL;
        LoadAccelTable(MAKEINTRESOURCEW(AFX_IDR_PREVIEW_ACCEL));

        // The layout gives the first pane's room to the preview, which takes its id.
        HWND hWndPane = ::GetDlgItem(m_hWnd, pState->nIDMainPane);
        if (hWndPane != NULL)
            ::SetWindowLongPtrW(hWndPane, GWLP_ID, AFX_IDW_PANE_SAVE);
    }
    else
    {
        // Clearing it ends the preview mode for the close check and for the next preview.
        m_lpfnCloseProc = NULL;

        // The preview gives up the main id first, so the restored view never shares it with
        // another child.
        HWND hWndSaved = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE);
        if (hWndSaved != NULL)
        {
            HWND hWndPreview = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
            if (hWndPreview != NULL)
                ::SetWindowLongPtrW(hWndPreview, GWLP_ID, AFX_IDW_PANE_SAVE);
            ::SetWindowLongPtrW(hWndSaved, GWLP_ID, pState->nIDMainPane);
        }

        // The saved menu goes back only if one was taken off.
        if (pState->hMenu != NULL)
            ::SetMenu(m_hWnd, pState->hMenu);
        m_hAccelTable = pState->hAccelTable;

        // A recorded window may have been destroyed during the preview, so each is checked before
        // it is shown.
        for (INT_PTR i = 0; i < pState->hiddenWindows.GetSize(); i++)
        {
            if (::IsWindow(pState->hiddenWindows[i]))
                ::ShowWindow(pState->hiddenWindows[i], SW_SHOWNOACTIVATE);
        }
        pState->hiddenWindows.RemoveAll();
        // Relayout puts the restored bars and the main pane back into the room the preview held.
        RecalcLayout();
    }
}

// ---- The preview's start ---------------------------------------------------------------------

void CView::OnFilePrintPreview()
{
    CFrameWnd* pFrame = GetParentFrame();
    // A set close procedure means this frame shows a preview already.
    if (pFrame == NULL || pFrame->m_lpfnCloseProc != NULL)
        return;   // no frame, or a preview shows already

    // Until the preview view takes it over, every failure path below ends the frame's preview mode
    // and deletes the state itself.
    CPrintPreviewState* pState = new CPrintPreviewState;
    pState->lpfnCloseProc = PreviewCloseProc;
    pState->pViewActiveOld = pFrame->GetActiveView();
    pFrame->OnSetPreviewMode(TRUE, pState);

    // Deleted directly only if its window was never created; afterwards DestroyWindow frees it.
    CPreviewBar* pBar = new CPreviewBar;
    if (!pBar->Create(pFrame))
    {
        delete pBar;
        pFrame->OnSetPreviewMode(FALSE, pState);
        delete pState;
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }

    // The preview is one more view of the document, so that changes reach it.
    CCreateContext context;
    // The document in the create context makes the preview one of the document's views, so
    // document updates reach its OnUpdate.
    context.m_pCurrentFrame = pFrame;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    CPreviewView* pView = new CPreviewView;
    pView->m_pOrigView = this;
    pView->m_pToolBar = pBar;
    // Created under AFX_IDW_PANE_FIRST, the id that OnSetPreviewMode has just freed.
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), pFrame,
                       AFX_IDW_PANE_FIRST, &context))
    {
        // The view object went with its failed window.
        pBar->DestroyWindow();
        // Undone in the reverse order of the setup: bar first, then the frame's mode, then the
        // state.
        pFrame->OnSetPreviewMode(FALSE, pState);
        delete pState;
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    // From here the view owns the state; its destructor deletes it.
    pView->m_pPreviewState = pState;

    // SetPrintView fails when the view refuses to prepare printing or no printer DC exists;
    // OnPreviewClose then tears down the bar, the frame's mode and the view in one place.
    if (!pView->SetPrintView(this))
    {
        pView->OnPreviewClose();
        return;
    }
    // Made active so the frame routes the preview's commands and keys to it.
    pFrame->SetActiveView(pView);
    // Buttons get their states at once instead of at the next idle time.
    pBar->UpdateButtons();
    pFrame->RecalcLayout();
    pFrame->UpdateWindow();
}

// ---- CPreviewView ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView()
    : m_pPreviewState(NULL), m_pOrigView(NULL), m_pPrintView(NULL), m_pToolBar(NULL),
      m_pPreviewInfo(NULL), m_nPages(1), m_nCurrentPage(1), m_nZoomState(ZOOM_OUT),
      m_hPages(), m_nPageNumbers(), m_ptScroll(0, 0), m_nWheelDelta(0)
{
}

// ClearPages frees the cached metafiles; the DC is detached because a CDC deletes a DC still
// attached to it when destroyed.
CPreviewView::~CPreviewView()
{
    ClearPages();
    m_dcPrint.Detach();   // the print information's
    delete m_pPreviewInfo;
    // The state dies with the view, which is why OnPreviewClose uses it only before DestroyWindow.
    delete m_pPreviewState;
}

BOOL CPreviewView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    // WS_CLIPCHILDREN keeps this view's painting off any child windows.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

// Order matters: the view prepares printing and supplies the printer DC, the device's measures are
// read, and only then does OnBeginPrinting run. Every FALSE comes before m_pPrintView is set, so
// OnPreviewClose never calls OnEndPrinting without a matching begin.
BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    // The print dialog's DC is NULL when no printer could be opened.
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo) || m_pPreviewInfo->m_pPD->m_pd.hDC == NULL)
        return FALSE;

    m_dcPrint.Attach(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_dcPrint.m_bPrinting = TRUE;
    // All in printer pixels: a Letter sheet at 600 dpi is 5100 by 6600, with a printable area
    // perhaps 4900 by 6400 starting at offset 100, 100.
    m_sizePrinterDpi.cx = m_dcPrint.GetDeviceCaps(LOGPIXELSX);
    m_sizePrinterDpi.cy = m_dcPrint.GetDeviceCaps(LOGPIXELSY);
    m_sizePrintable.cx = m_dcPrint.GetDeviceCaps(HORZRES);
    m_sizePrintable.cy = m_dcPrint.GetDeviceCaps(VERTRES);
    m_sizePaper.cx = m_dcPrint.GetDeviceCaps(PHYSICALWIDTH);
    m_sizePaper.cy = m_dcPrint.GetDeviceCaps(PHYSICALHEIGHT);
    m_ptPrintOffset.x = m_dcPrint.GetDeviceCaps(PHYSICALOFFSETX);
    m_ptPrintOffset.y = m_dcPrint.GetDeviceCaps(PHYSICALOFFSETY);
    // A device that tells nothing of its paper prints on all of it.
    if (m_sizePaper.cx <= 0 || m_sizePaper.cy <= 0)
    {
        // The printable area stands in for the paper, starting at its corner.
        m_sizePaper = m_sizePrintable;
        m_ptPrintOffset = CPoint(0, 0);
    }
    // Zero dots per inch or a zero paper size would divide by zero in FitScale, SheetSize and
    // OnDraw.
    if (m_sizePrinterDpi.cx <= 0 || m_sizePrinterDpi.cy <= 0 || m_sizePaper.cx <= 0 ||
        m_sizePaper.cy <= 0)
        return FALSE;
    // The screen's horizontal density alone sets the zoomed-in scale, the page at its size on
    // paper.
    HDC hdcScreen = ::GetDC(NULL);
    m_nScreenDpi = ::GetDeviceCaps(hdcScreen, LOGPIXELSX);
    ::ReleaseDC(NULL, hdcScreen);

    m_pPrintView = pPrintView;
    pPrintView->OnBeginPrinting(&m_dcPrint, m_pPreviewInfo);

    // Two sheets side by side only when the print information asks for two or more.
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages >= 2 ? 2 : 1;
    m_nZoomState = ZOOM_OUT;
    // SetCurrentPage clamps the starting page into the view's page range and resets the scroll.
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
    return TRUE;
}

void CPreviewView::OnPreviewClose()
{
    CFrameWnd* pFrame = GetParentFrame();
    // Copied because DestroyWindow below deletes this view and the state with it.
    CPrintPreviewState* pState = m_pPreviewState;
    if (m_pToolBar != NULL)
    {
        // The bar frees itself when its window goes, so only the pointer is cleared.
        m_pToolBar->DestroyWindow();
        m_pToolBar = NULL;
    }
    if (m_pPrintView != NULL)
    {
        // The printing view learns the page the preview ended on.
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
        m_pPrintView->OnEndPrinting(&m_dcPrint, m_pPreviewInfo);
        m_pPrintView = NULL;
        // The next preview starts with as many pages side by side.
        if (CWinApp* pApp = AfxGetApp())
            pApp->m_nNumPreviewPages = m_nPages;
    }
    // With no frame or no state there is no frame mode to undo; only the window goes.
    if (pFrame == NULL || pState == NULL)
    {
        DestroyWindow();
        return;
    }
    // The mode is undone first, which gives the old view its pane id back before it is
    // reactivated.
    pFrame->OnSetPreviewMode(FALSE, pState);
    pFrame->SetActiveView(pState->pViewActiveOld);
    DestroyWindow();   // deletes this view and the state
    // Only the local frame pointer is used from here on: the members are gone.
    pFrame->RecalcLayout();
    // Replaces the page numbers in the status line with the idle text.
    pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    pFrame->UpdateWindow();
}

void CPreviewView::OnPreviewPrint()
{
    // The print command is sent only after the preview has ended, through a pointer got fresh from
    // the application.
    OnPreviewClose();   // this view is gone after it
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

// ---- Pages -----------------------------------------------------------------------------------

HENHMETAFILE CPreviewView::GetPage(UINT nPage)
{
    // Two slots cache rendered pages; a hit costs no drawing.
    for (int i = 0; i < 2; i++)
    {
        if (m_hPages[i] != NULL && m_nPageNumbers[i] == nPage)
            return m_hPages[i];
    }
    // Pages outside the view's range, or any page once printing has ended, get NULL.
    if (m_pPrintView == NULL || nPage < m_pPreviewInfo->GetMinPage() ||
        nPage > m_pPreviewInfo->GetMaxPage())
        return NULL;

    // The page is drawn once on a metafile whose reference is the printer: it measures and
    // draws in the printer's units, and plays back at any size.
    CRect rcFrame(0, 0, m_dcPrint.GetDeviceCaps(HORZSIZE) * 100,
                  m_dcPrint.GetDeviceCaps(VERTSIZE) * 100);
    // No file name: the metafile lives in memory. Its frame is in hundredths of a millimetre, so
    // HORZSIZE 203 gives 20300.
    HDC hdcMeta = ::CreateEnhMetaFileW(m_dcPrint.m_hDC, NULL, &rcFrame, NULL);
    if (hdcMeta == NULL)
        return NULL;
    CDC dc;
    dc.Attach(hdcMeta);
    // Marked printing so the view's code treats the metafile DC as a printer.
    dc.m_bPrinting = TRUE;
    // A picture shrunk to the sheet keeps the colours of its pixels: the mode a page plays
    // in by default combines the rows and columns it drops into colours the print never
    // shows. The page sets it first, as playing a page starts from the defaults.
    ::SetStretchBltMode(hdcMeta, COLORONCOLOR);
    BOOL bPage = FALSE;
    try
    {
        // OnPrepareDC may clear m_bContinuePrinting to say the page does not exist; then nothing
        // is printed.
        m_pPreviewInfo->m_nCurPage = nPage;
        m_pPrintView->OnPrepareDC(&dc, m_pPreviewInfo);
        bPage = m_pPreviewInfo->m_bContinuePrinting;
        if (bPage)
        {
            // The printable area in device pixels, turned into the logical units that OnPrepareDC
            // set up.
            m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_sizePrintable.cx, m_sizePrintable.cy);
            dc.DPtoLP(&m_pPreviewInfo->m_rectDraw);
            m_pPrintView->OnPrint(&dc, m_pPreviewInfo);
        }
    }
    catch (...)
    {
        // Detached first so the CDC does not delete the metafile DC; the half-drawn metafile is
        // closed and freed before the exception goes on.
        dc.Detach();
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(hdcMeta));
        throw;
    }
    dc.Detach();
    HENHMETAFILE hPage = ::CloseEnhMetaFile(hdcMeta);
    // A refused page takes no slot.
    if (!bPage)
    {
        ::DeleteEnhMetaFile(hPage);
        return NULL;
    }

    // The slot of a page no longer shown.
    int nSlot = 0;
    // Slot 0 is kept while it holds a page now shown: current page 3 with two shown and slot 0
    // holding 3 writes slot 1; slot 0 holding 1 is overwritten.
    if (m_hPages[0] != NULL && m_nPageNumbers[0] >= m_nCurrentPage &&
        m_nPageNumbers[0] < m_nCurrentPage + PagesShown())
        nSlot = 1;
    if (m_hPages[nSlot] != NULL)
        ::DeleteEnhMetaFile(m_hPages[nSlot]);
    m_hPages[nSlot] = hPage;
    m_nPageNumbers[nSlot] = nPage;
    return hPage;
}

// Answers from the range, then the cached pages, then the probe ring, and only then asks the view
// through OnPrepareDC on the printer DC, without drawing anything.
BOOL CPreviewView::PageExists(UINT nPage)
{
    if (m_pPrintView == NULL || nPage < m_pPreviewInfo->GetMinPage() ||
        nPage > m_pPreviewInfo->GetMaxPage())
        return FALSE;
    for (int i = 0; i < 2; i++)
    {
        if (m_hPages[i] != NULL && m_nPageNumbers[i] == nPage)
            return TRUE;
    }
    for (const PageProbe& probe : m_probes)
    {
        if (probe.nPage == nPage)
            return probe.bExists;
    }
    // Asked at every idle time: the view's answer is kept until the document changes.
    UINT nCurPage = m_pPreviewInfo->m_nCurPage;
    // The current page is lent to the probe and put back, so the print information is as before.
    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPrintView->OnPrepareDC(&m_dcPrint, m_pPreviewInfo);
    BOOL bExists = m_pPreviewInfo->m_bContinuePrinting;
    m_pPreviewInfo->m_nCurPage = nCurPage;
    m_probes[m_nNextProbe].nPage = nPage;
    m_probes[m_nNextProbe].bExists = bExists;
    // The ring wraps, so each new probe overwrites the oldest answer.
    m_nNextProbe = (m_nNextProbe + 1) % ARRAYSIZE(m_probes);
    return bExists;
}

// Called when the document changes and on destruction; zeroed probe pages no longer match any
// request.
void CPreviewView::ClearPages()
{
    for (int i = 0; i < 2; i++)
    {
        if (m_hPages[i] != NULL)
            ::DeleteEnhMetaFile(m_hPages[i]);
        m_hPages[i] = NULL;
        m_nPageNumbers[i] = 0;
    }
    for (PageProbe& probe : m_probes)
        probe.nPage = 0;
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL bClearRatios)
{
    // The maximum is applied before the minimum: with pages 1 to 5, a request for 7 becomes 5 and
    // one for 0 becomes 1.
    if (nPage > m_pPreviewInfo->GetMaxPage())
        nPage = m_pPreviewInfo->GetMaxPage();
    if (nPage < m_pPreviewInfo->GetMinPage())
        nPage = m_pPreviewInfo->GetMinPage();
    m_nCurrentPage = nPage;
    // TRUE puts the scroll back to the top left corner.
    if (bClearRatios)
        m_ptScroll = CPoint(0, 0);
    UpdateScrollBars();
    Invalidate(FALSE);
    ShowPageNumber();
}

void CPreviewView::OnUpdate(CView*, LPARAM, CObject*)
{
    // A changed document voids every rendered page and probe answer; the repaint draws anew.
    ClearPages();
    Invalidate(FALSE);
}

// ---- Geometry --------------------------------------------------------------------------------

UINT CPreviewView::PagesShown() const
{
    // Zoomed in, a single page is shown whatever the two-page setting.
    return m_nZoomState == ZOOM_OUT ? m_nPages : 1;
}

CSize CPreviewView::FullClientSize() const
{
    // As without scroll bars, so that the zoom does not change when they come and go.
    CRect rect;
    GetClientRect(&rect);
    DWORD dwStyle = GetStyle();
    // Adds the bars' room back, so the fit scale stays the same whether the bars are shown or not.
    if (dwStyle & WS_VSCROLL)
        rect.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (dwStyle & WS_HSCROLL)
        rect.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    return rect.Size();
}

// Screen pixels per paper inch that fit nPages sheets with margins, gaps and shadow both ways: an
// 800 by 600 client and 8.5 by 11 inch paper give 781/8.5 = 91.9 across and 581/11 = 52.8 down, so
// 52.8.
double CPreviewView::FitScale(UINT nPages) const
{
    CSize size = FullClientSize();
    double cxInches = (double)m_sizePaper.cx / m_sizePrinterDpi.cx;
    double cyInches = (double)m_sizePaper.cy / m_sizePrinterDpi.cy;
    double cx = size.cx - 2 * kMargin - kShadow - (int)(nPages - 1) * kGap;
    double cy = size.cy - 2 * kMargin - kShadow;
    double dScale = cx / (nPages * cxInches);
    if (cy / cyInches < dScale)
        dScale = cy / cyInches;
    return dScale < 4 ? 4 : dScale;   // a sheet stays visible in the smallest window
}

double CPreviewView::ZoomScale(int nZoomState) const
{
    if (nZoomState == ZOOM_OUT)
        return FitScale(m_nPages);
    // Zoomed in: the page at its size on paper, or twice the window at the least.
    double dFit = FitScale(1);
    // The zoomed-in scale is the larger of the screen's dpi and twice the one-page fit: fit 52.8
    // and 96 dpi give 105.6. A state between the two ends takes the mean, 79.2.
    double dIn = m_nScreenDpi > 2 * dFit ? m_nScreenDpi : 2 * dFit;
    return nZoomState == ZOOM_IN ? dIn : (dFit + dIn) / 2;
}

CSize CPreviewView::SheetSize() const
{
    double dScale = ZoomScale(m_nZoomState);
    // Rounded to whole pixels: 8.5 inches at 52.8 give 449, 11 inches give 581.
    return CSize((int)(dScale * m_sizePaper.cx / m_sizePrinterDpi.cx + 0.5),
                 (int)(dScale * m_sizePaper.cy / m_sizePrinterDpi.cy + 0.5));
}

CSize CPreviewView::ContentSize() const
{
    CSize sizeSheet = SheetSize();
    int nPages = (int)PagesShown();
    // Two 449-pixel sheets need 2 * 449 + 16 + 16 + 3 = 933 pixels across.
    return CSize(nPages * sizeSheet.cx + (nPages - 1) * kGap + 2 * kMargin + kShadow,
                 sizeSheet.cy + 2 * kMargin + kShadow);
}

CRect CPreviewView::SheetRect(UINT nSlot) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CSize sizeContent = ContentSize();
    CSize sizeSheet = SheetSize();
    // Centred while it fits, scrolled otherwise.
    int x = sizeContent.cx <= rcClient.Width() ? (rcClient.Width() - sizeContent.cx) / 2
                                               : -m_ptScroll.x;
    int y = sizeContent.cy <= rcClient.Height() ? (rcClient.Height() - sizeContent.cy) / 2
                                                : -m_ptScroll.y;
    x += kMargin + (int)nSlot * (sizeSheet.cx + kGap);
    y += kMargin;
    return CRect(x, y, x + sizeSheet.cx, y + sizeSheet.cy);
}

void CPreviewView::UpdateScrollBars()
{
    // Two rounds: one bar showing may make the other needed.
    for (int nRound = 0; nRound < 2; nRound++)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        // Zoomed out the content counts as empty, so both bars hide and the scroll falls to 0.
        CSize sizeContent = m_nZoomState == ZOOM_OUT ? CSize(0, 0) : ContentSize();
        int xMax = sizeContent.cx - rcClient.Width();
        int yMax = sizeContent.cy - rcClient.Height();
        // The upper limit is applied before the lower, so a content smaller than the client leaves
        // the scroll at 0, not at a negative limit.
        m_ptScroll.x = m_ptScroll.x > xMax ? xMax : m_ptScroll.x;
        m_ptScroll.y = m_ptScroll.y > yMax ? yMax : m_ptScroll.y;
        m_ptScroll.x = m_ptScroll.x < 0 ? 0 : m_ptScroll.x;
        m_ptScroll.y = m_ptScroll.y < 0 ? 0 : m_ptScroll.y;

        // A page larger than the range hides the bar.
        SCROLLINFO info = {};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // With no content both range and page are 0, and the bar goes away.
        info.nMax = sizeContent.cx > 0 ? sizeContent.cx - 1 : 0;
        info.nPage = sizeContent.cx > 0 ? (UINT)rcClient.Width() : 0;
        info.nPos = m_ptScroll.x;
        SetScrollInfo(SB_HORZ, &info, TRUE);
        info.nMax = sizeContent.cy > 0 ? sizeContent.cy - 1 : 0;
        info.nPage = sizeContent.cy > 0 ? (UINT)rcClient.Height() : 0;
        info.nPos = m_ptScroll.y;
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
}

void CPreviewView::ScrollTo(int x, int y)
{
    // Not clamped here; UpdateScrollBars clamps, so callers may pass any position.
    m_ptScroll = CPoint(x, y);
    UpdateScrollBars();
    Invalidate(FALSE);
}

void CPreviewView::SetZoom(int nZoomState, CPoint point)
{
    // The point of the page under the cursor (or the window's middle) stays where it is,
    // as far as the window allows.
    UINT nSlot = PagesShown() == 2 && SheetRect(1).PtInRect(point) ? 1 : 0;
    CRect rcOld = SheetRect(nSlot);
    // Where the point lies on the old sheet, as a fraction of its size clamped to 0 to 1; a
    // zero-sized sheet counts as 1 pixel.
    double fx = (double)(point.x - rcOld.left) / (rcOld.Width() > 0 ? rcOld.Width() : 1);
    double fy = (double)(point.y - rcOld.top) / (rcOld.Height() > 0 ? rcOld.Height() : 1);
    fx = fx < 0 ? 0 : fx > 1 ? 1 : fx;
    fy = fy < 0 ? 0 : fy > 1 ? 1 : fy;
    // Zooming in on the right sheet makes its page the single one shown.
    if (nSlot == 1 && nZoomState != ZOOM_OUT)
        m_nCurrentPage++;   // the page zoomed into is the one shown

    m_nZoomState = nZoomState;
    m_ptScroll = CPoint(0, 0);
    // The bars are set for the new zoom first, so the client size used by the clamp includes them.
    UpdateScrollBars();
    if (m_nZoomState != ZOOM_OUT)
    {
        CSize sizeSheet = SheetSize();
        // Puts the same fraction of the new sheet back under the point: 0.5 of a 900-pixel sheet
        // at x 400 scrolls to 8 + 450 - 400 = 58.
        ScrollTo(kMargin + (int)(fx * sizeSheet.cx) - point.x,
                 kMargin + (int)(fy * sizeSheet.cy) - point.y);
    }
    Invalidate(FALSE);
    ShowPageNumber();
}

void CPreviewView::ShowPageNumber()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == NULL || m_pPreviewInfo == NULL)
        return;
    // With the last page shown alone, the one-page text is used even in two-page mode.
    BOOL bTwo = PagesShown() == 2 && PageExists(m_nCurrentPage + 1);
    CString strFormat;
    // The description holds the one-page and two-page formats as substrings 0 and 1.
    AfxExtractSubString(strFormat, m_pPreviewInfo->m_strPageDesc, bTwo ? 1 : 0);
    CString strText;
    strText.Format(strFormat, m_nCurrentPage, m_nCurrentPage + 1);
    pFrame->SetMessageText(strText);
}

// ---- Drawing ---------------------------------------------------------------------------------

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    // Drawn aside, then shown at once: no flicker while paging or scrolling.
    CDC dcMem;
    CBitmap bitmap;
    // Without the offscreen DC or bitmap nothing is painted.
    if (!dcMem.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height()))
        return;
    CBitmap* pOldBitmap = dcMem.SelectObject(&bitmap);
    dcMem.FillRect(&rcClient, CBrush::FromHandle(::GetSysColorBrush(COLOR_APPWORKSPACE)));

    // After printing has ended only the grey background is drawn.
    for (UINT nSlot = 0; nSlot < PagesShown() && m_pPrintView != NULL; nSlot++)
    {
        HENHMETAFILE hPage = GetPage(m_nCurrentPage + nSlot);
        if (hPage == NULL)
            continue;
        CRect rcSheet = SheetRect(nSlot);
        CRect rcShadow = rcSheet;
        rcShadow.OffsetRect(kShadow, kShadow);
        dcMem.FillSolidRect(&rcShadow, ::GetSysColor(COLOR_3DDKSHADOW));
        dcMem.FillSolidRect(&rcSheet, RGB(255, 255, 255));
        dcMem.FrameRect(&rcSheet, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));

        // The printable area within the sheet, where the page's pixels go; the metafile's
        // frame is converted as the player converts it.
        double dScale = (double)rcSheet.Width() / m_sizePaper.cx;
        double dScaleY = (double)rcSheet.Height() / m_sizePaper.cy;
        ENHMETAHEADER header = {};
        ::GetEnhMetaFileHeader(hPage, sizeof(header), &header);
        double fx = header.szlMillimeters.cx > 0
                        ? (double)header.szlDevice.cx / (header.szlMillimeters.cx * 100.0)
                        : 0;
        double fy = header.szlMillimeters.cy > 0
                        ? (double)header.szlDevice.cy / (header.szlMillimeters.cy * 100.0)
                        : 0;
        double x0 = rcSheet.left + m_ptPrintOffset.x * dScale;
        double y0 = rcSheet.top + m_ptPrintOffset.y * dScaleY;
        CRect rcPlay((int)(x0 + header.rclFrame.left * fx * dScale + 0.5),
                     (int)(y0 + header.rclFrame.top * fy * dScaleY + 0.5),
                     (int)(x0 + header.rclFrame.right * fx * dScale + 0.5),
                     (int)(y0 + header.rclFrame.bottom * fy * dScaleY + 0.5));
        int nSaved = dcMem.SaveDC();
        // Clipped one pixel inside the sheet so the page never paints over its black border.
        dcMem.IntersectClipRect(rcSheet.left + 1, rcSheet.top + 1, rcSheet.right - 1,
                                rcSheet.bottom - 1);
        ::PlayEnhMetaFile(dcMem.m_hDC, hPage, &rcPlay);
        dcMem.RestoreDC(nSaved);
    }

    // One copy to the screen; the old bitmap is selected back so the bitmap can be deleted when it
    // leaves scope.
    pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(pOldBitmap);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE;   // OnDraw covers everything
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // Scroll bars wait until SetPrintView has read the printer's sizes.
    if (m_pPreviewInfo != NULL)
        UpdateScrollBars();
    Invalidate(FALSE);
}

// ---- Commands and the mouse ------------------------------------------------------------------

void CPreviewView::OnNextPage()
{
    // Moves by one page even when two are shown.
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    // A page below the first is clamped back by SetCurrentPage.
    SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnNumPageChange()
{
    // Toggles between one and two sheets; the button offering this is enabled only when zoomed
    // out.
    m_nPages = m_nPages == 1 ? 2 : 1;
    UpdateScrollBars();
    Invalidate(FALSE);
    ShowPageNumber();
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState >= ZOOM_IN)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Each step goes one zoom state in, around the window's middle.
    SetZoom(m_nZoomState + 1, rcClient.CenterPoint());
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState <= ZOOM_OUT)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    SetZoom(m_nZoomState - 1, rcClient.CenterPoint());
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // Enabled only if the page after those shown exists; the probe ring keeps this cheap at idle.
    pCmdUI->Enable(PageExists(m_nCurrentPage + PagesShown()));
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo != NULL && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // The button offers the other choice.
    CString strText;
    strText.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(strText);
    // The layout can be switched only while zoomed out, as zoomed in shows one page.
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT);
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState < ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState > ZOOM_OUT);
}

void CPreviewView::OnLButtonDown(UINT, CPoint point)
{
    // A click on a page zooms in on that place, step by step, then back out.
    for (UINT nSlot = 0; nSlot < PagesShown(); nSlot++)
    {
        // Only a sheet holding a rendered page reacts; beyond ZOOM_IN a click goes back to
        // ZOOM_OUT.
        if (SheetRect(nSlot).PtInRect(point) && GetPage(m_nCurrentPage + nSlot) != NULL)
        {
            SetZoom(m_nZoomState == ZOOM_IN ? ZOOM_OUT : m_nZoomState + 1, point);
            return;
        }
    }
}

void CPreviewView::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int x = m_ptScroll.x;
    switch (nSBCode)
    {
    case SB_LINELEFT: x -= kLine; break;
    case SB_LINERIGHT: x += kLine; break;
    case SB_PAGELEFT: x -= rcClient.Width(); break;
    case SB_PAGERIGHT: x += rcClient.Width(); break;
    case SB_LEFT: x = 0; break;
    // The content's full width is clamped by ScrollTo to the last position.
    case SB_RIGHT: x = ContentSize().cx; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info;
        // The track position is read from the bar as a full int, not taken from the message's
        // position argument.
        if (GetScrollInfo(SB_HORZ, &info, SIF_TRACKPOS))
            x = info.nTrackPos;
        break;
    }
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
    }
    ScrollTo(x, m_ptScroll.y);
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int y = m_ptScroll.y;
    switch (nSBCode)
    {
    case SB_LINEUP: y -= kLine; break;
    case SB_LINEDOWN: y += kLine; break;
    case SB_PAGEUP: y -= rcClient.Height(); break;
    case SB_PAGEDOWN: y += rcClient.Height(); break;
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = ContentSize().cy; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info;
        if (GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS))
            y = info.nTrackPos;
        break;
    }
    default: return;
    }
    ScrollTo(m_ptScroll.x, y);
}

BOOL CPreviewView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Zoomed, the wheel scrolls the page; otherwise it turns the pages.
    m_nWheelDelta += zDelta;
    // Partial notches are kept for the next message: two deltas of 60 make one notch, and -200
    // gives -1 with -80 kept.
    int nNotches = m_nWheelDelta / WHEEL_DELTA;
    m_nWheelDelta -= nNotches * WHEEL_DELTA;
    if (nNotches == 0)
        return TRUE;
    if (m_nZoomState != ZOOM_OUT)
    {
        // Each notch scrolls three lines, 48 pixels, up for a positive delta.
        ScrollTo(m_ptScroll.x, m_ptScroll.y - nNotches * 3 * kLine);
    }
    else if (nNotches < 0)
    {
        // Toward the user turns one page forward, however many notches arrived together.
        if (PageExists(m_nCurrentPage + PagesShown()))
            OnNextPage();
    }
    else if (m_nCurrentPage > m_pPreviewInfo->GetMinPage())
    {
        OnPrevPage();
    }
    return TRUE;
}
