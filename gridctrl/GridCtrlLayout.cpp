// CGridCtrl: where the cells lie for the current scroll positions, the scroll bars and the
// scroll messages. Every walk is written once for an axis and serves rows and columns.
#include "GridCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "GridScrollLayout.h"

// ---- Walks along one axis ------------------------------------------------------------------

int CGridCtrl::FirstScrolledLine(GridAxis axis, int nPos) const
{
    // Turns a scroll position in pixels into the first non-fixed line shown. Sizes are summed from
    // the first non-fixed line until the sum reaches nPos. Example: one fixed row and rows of 20:
    // nPos 40 gives row 3, while nPos 45 sums past row 3 and gives row 4. The result never passes
    // the last line.
    const int nLast = LineCount(axis) - 1;
    int nLine = FixedLineCount(axis);
    int nSum = 0;
    while (nSum < nPos && nLine < nLast)
    {
        nSum += LineSize(axis, nLine);
        nLine++;
    }
    return nLine;
}

int CGridCtrl::LineOrigin(GridAxis axis, int nLine, int nTopLeft) const
{
    const int nFixed = FixedLineCount(axis);
    int nFirst = 0;
    int nOrigin = 0;
    if (nLine >= nFixed)
    {
        if (nLine < nTopLeft)
            return -1;
        nFirst = nTopLeft;
        nOrigin = FixedExtent(axis);
    }
    for (int i = nFirst; i < nLine; i++)
        nOrigin += LineSize(axis, i);
    return nOrigin;
}

// The inverse of LineOrigin. Inside the fixed extent, a fixed line is returned only with
// bAllowFixed. A coordinate past the last line gives -1. A zero-size line is never returned,
// because the line before it already met nEnd > nCoord.
int CGridCtrl::LineAt(GridAxis axis, int nCoord, int nTopLeft, BOOL bAllowFixed) const
{
    if (nCoord < 0)
        return -1;
    const int nFixed = FixedLineCount(axis);
    const int nFixedExtent = FixedExtent(axis);
    int nFirst = nTopLeft;
    int nLimit = LineCount(axis);
    int nEnd = nFixedExtent;
    if (nCoord < nFixedExtent)
    {
        if (!bAllowFixed)
            return -1;
        nFirst = 0;
        nLimit = nFixed;
        nEnd = 0;
    }
    for (int i = nFirst; i < nLimit; i++)
    {
        nEnd += LineSize(axis, i);
        if (nEnd > nCoord)
            return i;
    }
    return -1;
}

// Adds line sizes from nStart until the client's end is reached. It returns the line that reaches
// or crosses the end, so a partly shown line counts, and nEnd is clipped to nClientEnd. Example:
// start 30, rows of 20, client end 100: the fourth row reaches 110, so it is returned and nEnd is
// 100. When all lines fit, it returns nLimit - 1 with nEnd at their true end.
int CGridCtrl::LastVisibleLine(GridAxis axis, int nFirst, int nLimit, int nStart, int nClientEnd,
                               int& nEnd) const
{
    nEnd = nStart;
    int i = nFirst;
    for (; i < nLimit; i++)
    {
        nEnd += LineSize(axis, i);
        if (nEnd >= nClientEnd)
        {
            nEnd = nClientEnd;
            break;
        }
    }
    return std::min(i, nLimit - 1);
}

CRect CGridCtrl::GetClientArea() const
{
    // Without a window the area is empty, so every walk over it finds nothing visible.
    CRect rect(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL)
        GetClientRect(rect);
    return rect;
}

// ---- Cell geometry ---------------------------------------------------------------------------

CCellID CGridCtrl::GetTopLeftScrollCell(BOOL bRecompute)
{
    // The bars are brought up to date first, since a reset clears the cached cell and may move the
    // positions the cell is computed from.
    UpdateScrollBars();
    if (m_idTopLeftCell.row == -1 || m_idTopLeftCell.col == -1 || bRecompute)
    {
        m_idTopLeftCell.col = FirstScrolledLine(AxisColumns, GetScrollPos32(SB_HORZ));
        m_idTopLeftCell.row = FirstScrolledLine(AxisRows, GetScrollPos32(SB_VERT));
    }
    return m_idTopLeftCell;
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT pPoint)
{
    if (!IsValid(nRow, nCol))
        return FALSE;
    const CCellID idTopLeft = GetTopLeftScrollCell();
    const int x = LineOrigin(AxisColumns, nCol, idTopLeft.col);
    const int y = LineOrigin(AxisRows, nRow, idTopLeft.row);
    if (x < 0 || y < 0)
        return FALSE;
    pPoint->x = x;
    pPoint->y = y;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
    CPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return FALSE;
    pRect->left = origin.x;
    pRect->top = origin.y;
    // right and bottom are inclusive, hence the -1.
    pRect->right = origin.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

CPoint CGridCtrl::PointInCell(int nRow, int nCol, CPoint point)
{
    CPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return CPoint(0, 0);
    // Gives (0, 0) for a cell that is invalid or scrolled off before the top-left.
    return point - origin;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck)
{
    CCellID cell;
    const CCellID idTopLeft = GetTopLeftScrollCell();
    // Only a fixed-cell check can still find a cell when the top-left is invalid; otherwise the
    // default, invalid cell is returned.
    if (!bAllowFixedCellCheck && !IsValidId(idTopLeft))
        return cell;
    cell.col = LineAt(AxisColumns, point.x, idTopLeft.col, bAllowFixedCellCheck);
    cell.row = LineAt(AxisRows, point.y, idTopLeft.row, bAllowFixedCellCheck);
    return cell;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL bForceRecalculation)
{
    const CRect rect = GetClientArea();
    const CCellID idTopLeft = GetTopLeftScrollCell(bForceRecalculation);
    int nBottom, nRight;
    // pRect receives the extent the visible cells reach, clipped to the client area.
    const int nMaxRow = LastVisibleLine(AxisRows, idTopLeft.row, m_nRows, GetFixedRowHeight(),
                                        rect.bottom, nBottom);
    const int nMaxCol = LastVisibleLine(AxisColumns, idTopLeft.col, m_nCols,
                                        GetFixedColumnWidth(), rect.right, nRight);
    if (pRect != NULL)
        ::SetRect(pRect, 0, 0, nRight, nBottom);
    return CCellRange(idTopLeft.row, idTopLeft.col, nMaxRow, nMaxCol);
}

CCellRange CGridCtrl::GetVisibleFixedCellRange(LPRECT pRect, BOOL bForceRecalculation)
{
    CRect rectCells;
    CCellRange range = GetVisibleNonFixedCellRange(rectCells, bForceRecalculation);
    int nRight;
    range.m_nMinCol = 0;
    // Uses the same rows as the non-fixed range but columns 0 to the last fixed column that fits;
    // with no fixed columns the maximum column is -1.
    range.m_nMaxCol = LastVisibleLine(AxisColumns, 0, m_nFixedCols, 0, GetClientArea().right, nRight);
    if (pRect != NULL)
        ::SetRect(pRect, 0, 0, nRight, rectCells.bottom);
    return range;
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol)
{
    if (GetSafeHwnd() == NULL)
        return FALSE;
    CPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return FALSE;
    const CRect rect = GetClientArea();
    // A cell that is only partly shown counts as visible.
    return origin.x < rect.right && origin.y < rect.bottom;
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (!m_bAllowDraw || GetSafeHwnd() == NULL || !IsValid(nRow, nCol))
        return;
    // Scrolling ends an edit, which may move the focus.
    const HWND hWndFocus = ::GetFocus();
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // Columns are scrolled before rows; both use the visible range taken before any scrolling.
    ScrollLineIntoView(AxisColumns, nCol, visible);
    ScrollLineIntoView(AxisRows, nRow, visible);
    if (hWndFocus != NULL && ::IsWindow(hWndFocus))
        ::SetFocus(hWndFocus);
}

void CGridCtrl::ScrollLineIntoView(GridAxis axis, int nLine, const CCellRange& visible)
{
    const UINT nMessage = axis == AxisColumns ? WM_HSCROLL : WM_VSCROLL;
    const int nBar = ScrollBarOf(axis);
    const int nFirstVisible = axis == AxisColumns ? visible.m_nMinCol : visible.m_nMinRow;
    const int nLastVisible = axis == AxisColumns ? visible.m_nMaxCol : visible.m_nMaxRow;

    // A line per shown line between the visible ones and the target; fixed lines always show.
    for (int i = nLastVisible + 1; i <= nLine; i++)
        if (LineSize(axis, i) > 0)
            SendMessage(nMessage, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    for (int i = std::max(nLine, FixedLineCount(axis)); i < nFirstVisible; i++)
        if (LineSize(axis, i) > 0)
            SendMessage(nMessage, MAKEWPARAM(SB_LINEUP, 0), 0);

    // Then on while the line is cut at the far edge and the bar still moves.
    const int nFixedExtent = FixedExtent(axis);
    const DWORD dwBarStyle = axis == AxisColumns ? WS_HSCROLL : WS_VSCROLL;
    while ((GetStyle() & dwBarStyle) != 0)
    {
        const CRect rect = GetClientArea();
        const int nClientEnd = axis == AxisColumns ? rect.right : rect.bottom;
        const int nStart = LineOrigin(axis, nLine, LineOf(axis, GetTopLeftScrollCell()));
        const int nEnd = nStart + LineSize(axis, nLine) - 1;
        // The loop stops once the line starts at the fixed edge, so a line larger than the view
        // keeps its start in view. A line before the top-left gives a start of -1 and also stops
        // it.
        if (nStart <= nFixedExtent || nEnd < nClientEnd)
            break;
        const int nPos = GetScrollPos32(nBar);
        SendMessage(nMessage, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        // At the end of the range the position stops changing, which ends the loop.
        if (GetScrollPos32(nBar) == nPos)
            break;
    }
}

// ---- Scroll bars -----------------------------------------------------------------------------

void CGridCtrl::SetRedraw(BOOL bAllowDraw)
{
    // Each FALSE adds a hold; each TRUE removes one, and drawing resumes only when the last hold
    // goes. Example: FALSE, FALSE, TRUE still holds, and the second TRUE draws. A TRUE with no
    // holds does nothing.
    if (!bAllowDraw)
    {
        m_nRedrawHolds++;
        m_bAllowDraw = FALSE;
        return;
    }
    if (m_nRedrawHolds == 0 || --m_nRedrawHolds > 0)
        return;
    m_bAllowDraw = TRUE;
    UpdateScrollBars();
    Refresh();
}

namespace
{

// Gives the bar its range and page unless it has them already: setting them redraws the
// bar, even unchanged.
void SetScrollRange32(CWnd& wnd, int nBar, int nMax, int nPage, UINT nFlags, BOOL bForce)
{
    SCROLLINFO si = {};
    if (!bForce && wnd.GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE) && si.nMin == 0 &&
        si.nMax == nMax && si.nPage == (UINT)nPage)
        return;
    si.fMask = SIF_RANGE | SIF_PAGE | nFlags;
    si.nMin = 0;
    si.nMax = nMax;
    si.nPage = (UINT)nPage;
    // The bar is redrawn only when the range or page differs, or when bForce asks because the bar
    // was just shown or hidden.
    wnd.SetScrollInfo(nBar, &si, TRUE);
}

} // namespace

void CGridCtrl::ScrollBarsChanged()
{
    // The cached top-left cell is dropped on every call, but the paint is asked for only on the
    // first call after the bars were last brought up to date.
    m_idTopLeftCell = CCellID();
    if (m_bScrollBarsStale)
        return;
    m_bScrollBarsStale = TRUE;
    // A paint is asked for, with nothing to redraw, so that the bars follow the sizes even
    // when nobody asks about them.
    if (m_bAllowDraw && GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INTERNALPAINT);
}

void CGridCtrl::UpdateScrollBars()
{
    if (m_bScrollBarsStale)
        ResetScrollBars();
}

void CGridCtrl::ResetScrollBars()
{
    m_idTopLeftCell = CCellID();
    // While drawing is held the bars stay stale, so the next UpdateScrollBars after drawing
    // resumes does the work.
    if (!m_bAllowDraw)
    {
        m_bScrollBarsStale = TRUE;
        return;
    }
    m_bScrollBarsStale = FALSE;
    if (GetSafeHwnd() == NULL)
        return;
    const CRect rect = GetClientArea();
    if (rect.IsRectEmpty())
        return;

    const DWORD dwStyle = GetStyle();
    const CSize sizeBars(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
    // Sizes are taken as if no bar were shown, so the layout does not depend on the bars' current
    // state. Example: a client 300 wide with a 17-pixel vertical bar shown counts as 317.
    const CSize sizeNoBars(rect.Width() + ((dwStyle & WS_VSCROLL) != 0 ? sizeBars.cx : 0),
                           rect.Height() + ((dwStyle & WS_HSCROLL) != 0 ? sizeBars.cy : 0));
    const CGridScrollLayout layout(sizeNoBars, CSize(GetFixedColumnWidth(), GetFixedRowHeight()),
                                   CSize(GetVirtualWidth(), GetVirtualHeight()), sizeBars);

    if (layout.m_bHideBoth)
    {
        // Empty ranges bring both positions back to the start.
        const BOOL bToggled = EnableScrollBars(SB_BOTH, FALSE);
        // m_nHScrollMax and m_nVScrollMax are what OnScroll and GetScrollMax read, so they are
        // kept in step with the bars' ranges.
        m_nHScrollMax = m_nVScrollMax = 0;
        SetScrollRange32(*this, SB_HORZ, 0, 0, 0, bToggled);
        SetScrollRange32(*this, SB_VERT, 0, 0, 0, bToggled);
        m_idTopLeftCell = CCellID();
        return;
    }

    // A bar just shown takes its range again: a disabled one must show disabled.
    const BOOL bVertToggled = EnableScrollBars(SB_VERT, TRUE);
    m_nVScrollMax = layout.m_nVertMax;
    const BOOL bHorzToggled = EnableScrollBars(SB_HORZ, layout.m_bHorz);
    m_nHScrollMax = layout.m_nHorzMax;

    SetScrollRange32(*this, SB_HORZ, m_nHScrollMax, layout.m_nHorzPage, 0, bHorzToggled);
    // SIF_DISABLENOSCROLL is given to the vertical bar only, which keeps it shown, though
    // disabled, when nothing scrolls.
    SetScrollRange32(*this, SB_VERT, m_nVScrollMax, layout.m_nVertPage, SIF_DISABLENOSCROLL,
                     bVertToggled);
    // The new ranges may have moved the positions.
    m_idTopLeftCell = CCellID();
}

// Shows or hides the bars that nBar names and reports whether any of them changed. m_nBarState
// keeps bit 1 for the horizontal bar and bit 2 for the vertical one. Without a window it returns
// FALSE and leaves the bits as they are.
BOOL CGridCtrl::EnableScrollBars(int nBar, BOOL bEnable)
{
    if (GetSafeHwnd() == NULL)
        return FALSE;
    BOOL bToggled = FALSE;
    struct
    {
        int nBar;
        DWORD dwStyle;
        int nStateBit;
    } const bars[] = { { SB_HORZ, WS_HSCROLL, 1 }, { SB_VERT, WS_VSCROLL, 2 } };
    for (const auto& bar : bars)
    {
        if (nBar != bar.nBar && nBar != SB_BOTH)
            continue;
        // The window's style says what is shown, whoever showed it.
        const BOOL bShown = (GetStyle() & bar.dwStyle) != 0;
        if (bShown != (bEnable != FALSE))
        {
            ShowScrollBar(bar.nBar, bEnable);
            bToggled = TRUE;
        }
        if (bEnable)
            m_nBarState |= bar.nStateBit;
        else
            m_nBarState &= ~bar.nStateBit;
    }
    return bToggled;
}

BOOL CGridCtrl::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    // Every scroll query in the grid comes through here, so stale bars are updated before any
    // range or position is read.
    UpdateScrollBars();
    return CWnd::GetScrollInfo(nBar, lpScrollInfo, nMask);
}

int CGridCtrl::GetScrollMax(int nBar)
{
    UpdateScrollBars();
    return nBar == SB_HORZ ? m_nHScrollMax : m_nVScrollMax;
}

int CGridCtrl::GetScrollBarState()
{
    UpdateScrollBars();
    return m_nBarState;
}

int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos)
{
    if (GetSafeHwnd() == NULL)
        return 0;
    SCROLLINFO si = {};
    // SCROLLINFO gives the full 32-bit position; SIF_TRACKPOS gives the thumb's place while it is
    // dragged. Any failure reads as 0.
    if (!GetScrollInfo(nBar, &si, bGetTrackPos ? SIF_TRACKPOS : SIF_POS))
        return 0;
    return bGetTrackPos ? si.nTrackPos : si.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    // A position is set within the range the sizes give.
    UpdateScrollBars();
    // A new position shifts the top-left cell, so the cache is dropped.
    m_idTopLeftCell = CCellID();
    if (GetSafeHwnd() == NULL)
        return FALSE;
    SCROLLINFO si = {};
    si.fMask = SIF_POS;
    si.nPos = nPos;
    return SetScrollInfo(nBar, &si, bRedraw);
}

int CGridCtrl::GetMouseScrollLines()
{
    int nScrollLines = 3;
    OSVERSIONINFOW osvi = {};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    // SystemParametersInfo is used except on VER_PLATFORM_WIN32_WINDOWS with minor version 0,
    // which reads the registry instead. The default of 3 stays if either way fails.
    if (::GetVersionExW(&osvi) &&
        !(osvi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && osvi.dwMinorVersion == 0))
    {
        UINT nLines;
        if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0))
            nScrollLines = (int)nLines;
        return nScrollLines;
    }

    HKEY hKey;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE,
                        &hKey) != ERROR_SUCCESS)
        return nScrollLines;
    WCHAR szData[128] = {};
    // One WCHAR is held back so the zero-filled buffer stays terminated.
    DWORD cbData = sizeof(szData) - sizeof(WCHAR);
    if (::RegQueryValueExW(hKey, L"WheelScrollLines", NULL, NULL, (LPBYTE)szData, &cbData) ==
        ERROR_SUCCESS)
    {
        int nValue = 0;
        // Only leading decimal digits are read, so a value that starts with any other character
        // gives 0.
        for (const WCHAR* p = szData; *p >= L'0' && *p <= L'9'; p++)
            nValue = nValue * 10 + (*p - L'0');
        nScrollLines = nValue;
    }
    ::RegCloseKey(hKey);
    return nScrollLines;
}

// ---- Messages --------------------------------------------------------------------------------

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    // The static flag stops re-entry while the bars are reset. It is shared by every grid.
    static BOOL s_bInProcedure = FALSE;
    if (s_bInProcedure || GetSafeHwnd() == NULL)
        return;
    s_bInProcedure = TRUE;
    // The grid is registered again as a drop target and any edit is ended before the new size is
    // laid out.
    m_DropTarget.RegisterGrid(this);
    EndEditing();
    CWnd::OnSize(nType, cx, cy);
    ResetScrollBars();
    s_bInProcedure = FALSE;
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    OnScroll(AxisColumns, nSBCode);
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    OnScroll(AxisRows, nSBCode);
}

void CGridCtrl::OnScroll(GridAxis axis, UINT nSBCode)
{
    // Scrolling first ends an edit and hides the title tip.
    EndEditing();
    HideTitleTip();

    const int nBar = ScrollBarOf(axis);
    const int nPos = GetScrollPos32(nBar);
    const CCellID idTopLeft = GetTopLeftScrollCell();
    const int nTopLeft = LineOf(axis, idTopLeft);
    const CRect rect = GetClientArea();
    const int nFixed = FixedLineCount(axis);
    const int nFixedExtent = FixedExtent(axis);
    const int nMax = axis == AxisColumns ? m_nHScrollMax : m_nVScrollMax;
    // A page is the client extent minus the fixed lines, so one page moves the scrolled part by
    // exactly its visible size.
    const int nPage = (axis == AxisColumns ? rect.Width() : rect.Height()) - nFixedExtent;
    // Scrolling redraws the non-fixed part only.
    CRect rectScroll = rect;
    if (axis == AxisColumns)
        rectScroll.left = nFixedExtent;
    else
        rectScroll.top = nFixedExtent;

    switch (nSBCode)
    {
    case SB_LINEUP:
        if (nPos > 0 && nTopLeft > nFixed)
        {
            int nLine = nTopLeft - 1;
            while (nLine >= nFixed && LineSize(axis, nLine) == 0)
                nLine--;
            if (nLine >= nFixed)
            {
                SetScrollPos32(nBar, std::max(0, nPos - LineSize(axis, nLine)));
                InvalidateRect(rectScroll);
            }
        }
        break;
    case SB_LINEDOWN:
        if (nPos < nMax)
        {
            // Moving on by the top-left line's size makes the next shown line the top-left.
            int nLine = nTopLeft;
            while (nLine < LineCount(axis) && LineSize(axis, nLine) == 0)
                nLine++;
            if (nLine < LineCount(axis))
            {
                SetScrollPos32(nBar, nPos + LineSize(axis, nLine));
                // The bar clamps to its range, so at the end the position may not change, and then
                // nothing is repainted.
                if (GetScrollPos32(nBar) != nPos)
                    InvalidateRect(rectScroll);
            }
        }
        break;
    case SB_PAGEUP:
        if (nPos > 0)
        {
            SetScrollPos32(nBar, std::max(0, nPos - nPage));
            InvalidateRect(rectScroll);
        }
        break;
    case SB_PAGEDOWN:
        if (nPos < nMax)
        {
            SetScrollPos32(nBar, std::min(nMax, nPos + nPage));
            InvalidateRect(rectScroll);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The dragged thumb's position is applied; a repaint is asked only when the top-left cell
        // actually changes.
        SetScrollPos32(nBar, GetScrollPos32(nBar, TRUE));
        if (GetTopLeftScrollCell() != idTopLeft)
            InvalidateRect(rectScroll);
        break;
    case SB_TOP:
        if (nPos > 0)
        {
            SetScrollPos32(nBar, 0);
            // SB_TOP and SB_BOTTOM repaint the whole window, fixed lines included.
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (nPos < nMax)
        {
            SetScrollPos32(nBar, nMax);
            Invalidate();
        }
        break;
    default:
        break;
    }
}

BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    int nCount;
    UINT nCode;
    // m_nRowsPerWheelNotch of -1 scrolls a page per notch. Otherwise the rows are scaled by the
    // delta with integer division. Example: 3 rows and a delta of -240 give -6, so six
    // SB_LINEDOWN. A small delta from a fine wheel truncates to 0 and scrolls nothing.
    if (m_nRowsPerWheelNotch == -1)
    {
        nCount = zDelta / WHEEL_DELTA;
        nCode = nCount > 0 ? SB_PAGEUP : SB_PAGEDOWN;
    }
    else
    {
        nCount = m_nRowsPerWheelNotch * zDelta / WHEEL_DELTA;
        nCode = nCount > 0 ? SB_LINEUP : SB_LINEDOWN;
    }
    for (int i = 0; i < std::abs(nCount); i++)
        PostMessage(WM_VSCROLL, MAKEWPARAM(nCode, 0), 0);
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}
