// CGridCtrl: the mouse. A press starts one gesture (selecting, resizing a row or column,
// an edit on release, a drag) that the mouse mode follows until the button comes up.
#include "GridCtrl.h"

#include <algorithm>

namespace
{

// Loads a system cursor by its IDC_ identifier, with a NULL instance, and makes it the current
// cursor.
void SetStandardCursor(LPCWSTR szCursor)
{
    ::SetCursor(::LoadCursorW(NULL, szCursor));
}

} // namespace

// ---- Edges -------------------------------------------------------------------------------------

BOOL CGridCtrl::IsOverEdge(GridAxis axis, CPoint point)
{
    // Column edges are taken in the fixed rows, row edges in the fixed columns.
    const GridAxis across = axis == AxisColumns ? AxisRows : AxisColumns;
    // An edge counts only inside the fixed band that crosses it. For a column edge with fixed rows
    // 20 pixels high, a point at y=25 is refused.
    if ((across == AxisRows ? point.y : point.x) >= FixedExtent(across))
        return FALSE;
    const CCellID cell = GetCellFromPt(point);
    CPoint origin;
    if (!IsValidId(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return FALSE;
    const int nLine = LineOf(axis, cell);
    const int nCoord = axis == AxisColumns ? point.x : point.y;
    const int nStart = axis == AxisColumns ? origin.x : origin.y;
    if (nLine != 0 && nCoord - nStart < m_nResizeCaptureRange)
        return TRUE;
    return nStart + LineSize(axis, nLine) - nCoord < m_nResizeCaptureRange;
}

BOOL CGridCtrl::IsOverColumnEdge(CPoint point)
{
    return IsOverEdge(AxisColumns, point);
}

BOOL CGridCtrl::IsOverRowEdge(CPoint point)
{
    return IsOverEdge(AxisRows, point);
}

// Column edges are tested before row edges. Only a hit changes the cursor and m_nMouseMode; a miss
// leaves the mode as it was for the caller to reset.
BOOL CGridCtrl::HoverOverEdge(CPoint point)
{
    if (m_bAllowColumnResize && IsOverColumnEdge(point))
    {
        SetStandardCursor(IDC_SIZEWE);
        m_nMouseMode = GridMouseOverColumnEdge;
        return TRUE;
    }
    if (m_bAllowRowResize && IsOverRowEdge(point))
    {
        SetStandardCursor(IDC_SIZENS);
        m_nMouseMode = GridMouseOverRowEdge;
        return TRUE;
    }
    return FALSE;
}

BOOL CGridCtrl::IsPointInCellText(CCellID cell, CPoint point)
{
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    CRect rect;
    if (pCell == NULL || !GetCellRect(cell.row, cell.col, rect))
        return FALSE;
    // Narrows the whole cell rectangle to the part that holds the cell's text.
    pCell->GetTextRect(rect);
    // PtInRect excludes the right and bottom borders, so they are widened by one and the last
    // pixel column and row of the text area still count.
    rect.right++;
    rect.bottom++;
    return rect.PtInRect(point);
}

// ---- Resizing ----------------------------------------------------------------------------------

void CGridCtrl::InvertTrackingStrip(GridAxis axis, int nCoord)
{
    // DSTINVERT flips the 2-pixel strip, so drawing twice at one coordinate restores the screen.
    // OnMouseMove relies on this to erase the old strip and draw the new one, and EndResize to
    // erase the last one.
    CDC* pDC = GetDC();
    if (pDC == NULL)
        return;
    const CRect rectClient = GetClientArea();
    if (axis == AxisColumns)
        pDC->PatBlt(nCoord, 0, 2, rectClient.Height(), DSTINVERT);
    else
        pDC->PatBlt(0, nCoord, rectClient.Width(), 2, DSTINVERT);
    ReleaseDC(pDC);
}

BOOL CGridCtrl::BeginResize(GridAxis axis, CPoint point)
{
    const int nLast = LineCount(axis) - 1;
    const int nCoord = axis == AxisColumns ? point.x : point.y;
    // Starts from the line of the cell hit by the press, which OnLButtonDown stores before calling
    // here.
    int nLine = LineOf(axis, m_idButtonDown);
    CRect rectVisible;
    GetVisibleNonFixedCellRange(rectVisible);
    const int nVisibleEnd = axis == AxisColumns ? rectVisible.right : rectVisible.bottom;
    // A last line too narrow to take a press beside its end edge is sized from that edge.
    if (LineSize(axis, nLast) < m_nResizeCaptureRange &&
        std::abs(nCoord - nVisibleEnd) < m_nResizeCaptureRange)
        nLine = nLast;

    // Pixel start of the line, measured with the top-left scrolled cell as reference.
    const int nStart = LineOrigin(axis, nLine, LineOf(axis, GetTopLeftScrollCell()));
    const BOOL bOnStartEdge = nCoord - nStart < m_nResizeCaptureRange;
    const BOOL bNotLast = nLine != nLast;
    // A press on a line's start edge sizes the line before it.
    if (bOnStartEdge && nLine > 0 && (bNotLast || LineSize(axis, nLast) >= m_nResizeCaptureRange))
        nLine--;
    // When hidden lines may be reopened, a zero-size line may itself be chosen for sizing.
    const BOOL bReopen = axis == AxisColumns ? m_bHiddenColUnhide : m_bHiddenRowUnhide;
    if (!bReopen && (bOnStartEdge || bNotLast))
    {
        // Hidden lines stay hidden: the edge belongs to the last shown line before it.
        nLine = NextShownLine(axis, nLine, -1, 0);
        // If no shown line exists, the caller keeps the hover mode, and the release takes
        // OnLButtonUp's default click path.
        if (nLine < 0)
            return FALSE;
    }
    // Kept for EndResize, which sizes this line on release.
    m_nSizingLine = nLine;

    // The first strip is drawn at the press point. OnLButtonDown then stores that point in
    // m_ptLastMouse, so the first move erases this strip.
    InvertTrackingStrip(axis, nCoord);
    // The mouse stays between the line's start and a client's width (height) beyond.
    const int nLineStart = LineOrigin(axis, nLine, LineOf(axis, GetTopLeftScrollCell()));
    // Example: the line starts at x=100, the client is 600 wide and the fixed columns take 40. The
    // cursor is kept between 101 and 661, so the line can grow to the client width less the fixed
    // part.
    CRect rectClip = GetClientArea();
    if (axis == AxisColumns)
    {
        rectClip.left = nLineStart + 1;
        rectClip.right = nLineStart + GetClientArea().Width() - FixedExtent(axis) + 1;
    }
    else
    {
        rectClip.top = nLineStart + 1;
        rectClip.bottom = nLineStart + GetClientArea().Height() - FixedExtent(axis) + 1;
    }
    // ClipCursor takes screen coordinates. OnLButtonUp releases the clip with ClipCursor(NULL).
    ClientToScreen(rectClip);
    ::ClipCursor(rectClip);
    return TRUE;
}

void CGridCtrl::EndResize(GridAxis axis, CPoint point)
{
    const int nCoord = axis == AxisColumns ? point.x : point.y;
    const int nLast = axis == AxisColumns ? m_ptLastMouse.x : m_ptLastMouse.y;
    // m_ptLastMouse holds the last strip drawn, so this erases it before anything else happens.
    InvertTrackingStrip(axis, nLast);
    // A release at the press point, at (0,0), or with a sizing line out of range erases the strip
    // and leaves every size unchanged.
    if (point == m_ptButtonDown || (point.x == 0 && point.y == 0) || m_nSizingLine < 0 ||
        m_nSizingLine >= LineCount(axis))
        return;
    const int nStart = LineOrigin(axis, m_nSizingLine, LineOf(axis, GetTopLeftScrollCell()));
    const BOOL bMayClose = axis == AxisColumns ? m_bAllowColHide : m_bAllowRowHide;
    // The new size is the distance from the line's start to the release. Start 100 and release 160
    // give 60. A release at 95 gives -5, which becomes 0 if the line may be hidden and 1 if not.
    const int nSize = std::max(nCoord - nStart, bMayClose ? 0 : 1);
    if (axis == AxisColumns)
        SetColumnWidth(m_nSizingLine, nSize);
    else
        SetRowHeight(m_nSizingLine, nSize);
    // The scroll bars are recomputed for the new total size before the grid repaints.
    ResetScrollBars();
    Invalidate();
}

// ---- Messages ----------------------------------------------------------------------------------

void CGridCtrl::HideTitleTip()
{
    m_TitleTip.Hide();
}

void CGridCtrl::OnDestroy()
{
    // An open editor hands its text back while the grid can still take it.
    EndEditing();
    // The tip is a window of its own: it goes with the grid's window.
    if (m_TitleTip.GetSafeHwnd() != NULL)
        m_TitleTip.DestroyWindow();
    CWnd::OnDestroy();
}

void CGridCtrl::OnHover(CPoint point)
{
    // A virtual grid without title tips skips even the cell's OnMouseOver notice.
    if (m_bVirtualMode && !m_bTitleTips)
        return;
    const CCellID cell = GetCellFromPt(point);
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    if (pCell == NULL)
        return;
    pCell->OnMouseOver();
    CRect rectCell;
    // The tip shows only when tips are on, the cell is not being edited, it has tip text and its
    // rectangle is found.
    if (!m_bTitleTips || pCell->IsEditing() || *pCell->GetTipText() == 0 ||
        !GetCellRect(cell.row, cell.col, rectCell))
        return;
    CRect rectText = rectCell;
    pCell->GetTipTextRect(rectText);
    m_TitleTip.SetParentWnd(this);
    m_TitleTip.Show(rectText, pCell->GetTipText(), 0, rectCell, pCell->GetFont(),
                    m_crTTipTextColour, m_crTTipBackColour, pCell->GetFormat());
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Known before the focus comes, so that the focus does not pick a cell of its own.
    m_bLMouseButtonDown = TRUE;
    SetFocus();
    // Set again only by SelectOnPress, when column drag is on and the press is on a fixed row.
    m_nDragColumn = -1;
    m_ptButtonDown = point;
    m_idButtonDown = GetCellFromPt(point);
    // A press outside the cells returns before capture is taken. OnLButtonUp then sees an invalid
    // m_idButtonDown and treats the release as no click.
    if (!IsValidId(m_idButtonDown))
        return;
    m_nDragRow = m_idButtonDown.row;

    // Without Shift each press moves the anchor. With Shift it stays, and falls back to the
    // current cell when it is unset.
    if ((nFlags & MK_SHIFT) == 0)
        m_idSelectionAnchor = m_idButtonDown;
    else if (!IsValidId(m_idSelectionAnchor))
        m_idSelectionAnchor = m_idCurrentCell;

    // An open editor is closed before the cell handles the press.
    EndEditing();
    BOOL bInText = FALSE;
    if (CGridCellBase* pCell = GetCell(m_idButtonDown.row, m_idButtonDown.col))
    {
        pCell->OnClickDown(PointInCell(m_idButtonDown.row, m_idButtonDown.col, point));
        bInText = IsPointInCellText(m_idButtonDown, point);
    }

    const BOOL bCtrl = (nFlags & MK_CONTROL) != 0;
    const BOOL bFixed = m_idButtonDown.row < m_nFixedRows || m_idButtonDown.col < m_nFixedCols;
    // A plain press on the text of the already focused, editable cell only prepares an edit.
    // OnLButtonUp opens the editor unless a move first turns the press into a drag.
    if (!bCtrl && bInText && m_idButtonDown == m_idCurrentCell &&
        IsCellEditableId(m_idButtonDown))
    {
        m_nMouseMode = GridMousePrepareEdit;
        return;
    }
    // A press on a selected cell keeps the selection. Ctrl removes the cell and returns before
    // capture, and otherwise a drag may be prepared.
    if (IsCellSelectedId(m_idButtonDown))
    {
        SetFocusCell(m_idButtonDown);
        if (bCtrl)
        {
            // Ctrl+click on a selected cell takes it (its row in list mode) out.
            const CCellID& cell = m_idButtonDown;
            if (m_bListMode)
                SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, TRUE, FALSE);
            else
                SetSelectedRange(cell.row, cell.col, cell.row, cell.col, TRUE, FALSE);
            return;
        }
        if (m_bAllowDragAndDrop)
            m_nMouseMode = GridMousePrepareDrag;
    }
    else if (m_nMouseMode != GridMouseOverColumnEdge && m_nMouseMode != GridMouseOverRowEdge)
    {
        SetFocusCell(bFixed ? CCellID() : m_idButtonDown);
    }

    // Capture sends moves and the release to the grid even when the mouse leaves it.
    SetCapture();
    // If no move has run hover detection yet, an edge under the press is found here.
    if (m_nMouseMode == GridMouseNone)
        HoverOverEdge(point);

    if (m_nMouseMode == GridMouseOverColumnEdge || m_nMouseMode == GridMouseOverRowEdge)
    {
        const GridAxis axis = m_nMouseMode == GridMouseOverColumnEdge ? AxisColumns : AxisRows;
        if (BeginResize(axis, point))
            m_nMouseMode = axis == AxisColumns ? GridMouseSizingColumn : GridMouseSizingRow;
    }
    else if (m_nMouseMode != GridMousePrepareDrag)
    {
        SelectOnPress(nFlags);
    }
    // Stored for OnMouseMove and EndResize, which erase the strip drawn at this point.
    m_ptLastMouse = point;
}

void CGridCtrl::SelectOnPress(UINT nFlags)
{
    // The owner hears of the coming change before the selection is touched.
    NotifyOwner(m_idButtonDown.row, m_idButtonDown.col, LVN_ITEMCHANGING);
    // A Ctrl+click adds to what is selected.
    m_PrevSelectedCellMap.clear();
    if ((nFlags & MK_CONTROL) != 0)
        m_PrevSelectedCellMap = m_SelectedCellMap;

    CCellID cell = m_idButtonDown;
    // A fixed-row press is a header click. With column drag on a non-fixed column, it also clears
    // the selection and makes the next move start a column drag, through m_nDragColumn.
    if (cell.row < m_nFixedRows)
    {
        OnFixedRowClick(cell);
        if (m_bColumnDrag && cell.col >= m_nFixedCols)
        {
            ResetSelectedRange();
            m_nDragColumn = cell.col;
            m_nMouseMode = GridMousePrepareDrag;
        }
    }
    else if (cell.col < m_nFixedCols)
    {
        OnFixedColumnClick(cell);
    }
    else
    {
        // List mode selects whole rows. Otherwise single cells are selected.
        m_nMouseMode = m_bListMode ? GridMouseSelectRows : GridMouseSelectCells;
        ExtendSelection(cell);
    }
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const CRect rectClient = GetClientArea();
    // Moves outside the client area are ignored, except during a drag, which must follow the mouse
    // anywhere.
    if (!rectClient.PtInRect(point) && m_nMouseMode != GridMouseDragging)
        return;

    if (!m_bLMouseButtonDown || m_nMouseMode == GridMouseNone)
    {
        // Leaving an edge restores the arrow and ends the hover mode. Hover handling then runs for
        // the cell under the mouse.
        if (!HoverOverEdge(point) && m_nMouseMode != GridMouseNone)
        {
            SetStandardCursor(IDC_ARROW);
            m_nMouseMode = GridMouseNone;
        }
        OnHover(point);
    }
    else if (IsValidId(m_idButtonDown))
    {
        switch (m_nMouseMode)
        {
        case GridMouseSelectColumns:
        case GridMouseSelectRows:
        case GridMouseSelectCells:
        {
            const CCellID cell = GetCellFromPt(point);
            // The selection grows only when the mouse reaches a new cell. In cell mode the focus
            // follows only onto non-fixed cells. In row or column mode it follows onto any cell.
            if (IsValidId(cell) && cell != m_idCurrentCell)
            {
                ExtendSelection(cell);
                if ((cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) ||
                    m_nMouseMode != GridMouseSelectCells)
                    SetFocusCell(cell);
            }
            break;
        }
        case GridMouseSizingRow:
            // Erases the strip at the previous position, then draws it at the new one.
            InvertTrackingStrip(AxisRows, m_ptLastMouse.y);
            InvertTrackingStrip(AxisRows, point.y);
            break;
        case GridMouseSizingColumn:
            InvertTrackingStrip(AxisColumns, m_ptLastMouse.x);
            InvertTrackingStrip(AxisColumns, point.x);
            break;
        case GridMousePrepareEdit:
        case GridMousePrepareDrag:
            // Without drag and drop a press stays a click, however the mouse trembles.
            if (m_bAllowDragAndDrop || m_nDragColumn >= 0)
            {
                m_nMouseMode = GridMousePrepareDrag;
                OnBeginDrag();
            }
            break;
        default:
            break;
        }
    }
    // Updated after the strips are redrawn, so the next move erases the strip just drawn.
    m_ptLastMouse = point;
    (void)nFlags;
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    // A release whose press was elsewhere, or outside the cells, is no click.
    const BOOL bPressed = m_bLMouseButtonDown && IsValidId(m_idButtonDown);
    // Each release ends the gesture. The cursor clip set by BeginResize and the capture taken on
    // the press are released whether or not the press counted.
    m_bLMouseButtonDown = FALSE;
    ::ClipCursor(NULL);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();

    if (!bPressed)
    {
        m_nMouseMode = GridMouseNone;
        return;
    }
    // The actions below use the focus cell, which the press may have changed, not necessarily the
    // pressed cell.
    const CCellID idFocus = m_idCurrentCell;
    CGridCellBase* pFocusCell = GetCell(idFocus.row, idFocus.col);
    const CPoint pointInFocus = PointInCell(idFocus.row, idFocus.col, point);
    switch (m_nMouseMode)
    {
    case GridMousePrepareEdit:
        m_nMouseMode = GridMouseNone;
        BeginCellEdit(idFocus.row, idFocus.col, pointInFocus, GRID_EDIT_BY_MOUSE);
        break;
    case GridMousePrepareDrag:
        // No drag happened: the press was a click on the selection.
        if (pFocusCell != NULL)
            pFocusCell->OnClick(pointInFocus);
        NotifyOwner(m_idButtonDown.row, m_idButtonDown.col, NM_CLICK);
        NotifyOwner(m_idButtonDown.row, m_idButtonDown.col, LVN_ITEMCHANGING);
        // The selection is cleared only here, when a press on a selected cell ends without a drag.
        ResetSelectedRange();
        NotifyOwner(m_idCurrentCell.row, m_idCurrentCell.col, LVN_ITEMCHANGED);
        break;
    case GridMouseSizingColumn:
        EndResize(AxisColumns, point);
        break;
    case GridMouseSizingRow:
        EndResize(AxisRows, point);
        break;
    // Selecting gestures, and presses whose resize could not start, end here as a plain click on
    // the focus cell.
    default:
        NotifyOwner(idFocus.row, idFocus.col, LVN_ITEMCHANGED);
        if (pFocusCell != NULL)
            pFocusCell->OnClick(pointInFocus);
        NotifyOwner(m_idButtonDown.row, m_idButtonDown.col, NM_CLICK);
        break;
    }
    m_nMouseMode = GridMouseNone;
    SetStandardCursor(IDC_ARROW);

    // The owner gets a WM_COMMAND with the control ID and code 0. It is posted, so it runs after
    // this handler returns.
    if (GetSafeHwnd() != NULL)
    {
        CWnd* pOwner = GetOwner();
        if (pOwner->GetSafeHwnd() != NULL)
            pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)m_hWnd);
    }
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    if (IsValidId(cell))
    {
        // A double click on an edge auto-sizes the line that edge belongs to. With capture range 3
        // and a click 1 pixel past a column's start, the column before it is sized.
        if (m_nMouseMode == GridMouseOverColumnEdge || m_nMouseMode == GridMouseOverRowEdge)
        {
            const GridAxis axis =
                m_nMouseMode == GridMouseOverColumnEdge ? AxisColumns : AxisRows;
            CPoint origin;
            GetCellOrigin(cell.row, cell.col, &origin);
            int nLine = LineOf(axis, cell);
            const int nOffset = axis == AxisColumns ? point.x - origin.x : point.y - origin.y;
            if (nOffset < m_nResizeCaptureRange)
                nLine--;
            // Hidden lines are passed over, as in BeginResize, and nothing is sized if no shown
            // line is found.
            nLine = NextShownLine(axis, nLine, -1, 0);
            if (nLine >= 0)
            {
                if (axis == AxisColumns)
                    AutoSizeColumn(nLine, m_nAutoSizeScope, TRUE);
                else
                    AutoSizeRow(nLine, TRUE);
                Invalidate();
            }
        }
        else if (m_nMouseMode == GridMouseNone)
        {
            // The second press of a double click: its release is a click like the first's.
            m_bLMouseButtonDown = TRUE;
            m_ptButtonDown = point;
            m_idButtonDown = cell;
            // The editor opens only for a non-fixed cell, and only when the click is on its text.
            if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols &&
                IsPointInCellText(cell, point))
                BeginCellEdit(cell.row, cell.col, point, GRID_EDIT_BY_MOUSE);
            if (CGridCellBase* pCell = GetCell(cell.row, cell.col))
                pCell->OnDblClick(PointInCell(cell.row, cell.col, point));
            NotifyOwner(cell.row, cell.col, NM_DBLCLK);
        }
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    EndEditing();
    const CCellID cell = GetCellFromPt(point);
    // A right click outside the cells is still reported, with row and column -1.
    if (!IsValidId(cell))
    {
        NotifyOwner(-1, -1, NM_RCLICK);
        return;
    }
    // The focus is cleared, then set with the cell moved into the non-fixed area. With one fixed
    // row and column, a right click on (0,3) focuses (1,3), while the cell's OnRClick still gets
    // (0,3).
    SetFocusCell(CCellID());
    SetFocusCell(CCellID(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols)));
    if (CGridCellBase* pCell = GetCell(cell.row, cell.col))
        pCell->OnRClick(PointInCell(cell.row, cell.col, point));
    NotifyOwner(cell.row, cell.col, NM_RCLICK);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Hits outside the client area get the standard cursor handling.
    if (nHitTest != HTCLIENT)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    switch (m_nMouseMode)
    {
    // The sizing shape stays while the edge is dragged.
    case GridMouseOverRowEdge:
    case GridMouseSizingRow:
        SetStandardCursor(IDC_SIZENS);
        break;
    case GridMouseOverColumnEdge:
    case GridMouseSizingColumn:
        SetStandardCursor(IDC_SIZEWE);
        break;
    // A drag keeps whatever cursor it set. Returning TRUE stops the base class from replacing it.
    case GridMouseDragging:
        break;
    default:
    {
        CGridCellBase* pCell = NULL;
        if (!m_bVirtualMode)
        {
            // GetMessagePos gives screen coordinates. The casts to short keep negative values on
            // monitors left of or above the primary one.
            const DWORD dwPos = ::GetMessagePos();
            CPoint point((short)LOWORD(dwPos), (short)HIWORD(dwPos));
            ScreenToClient(&point);
            const CCellID cell = GetCellFromPt(point);
            pCell = GetCell(cell.row, cell.col);
        }
        // A cell may set its own cursor. Otherwise, or in virtual mode where no cell is looked up,
        // the arrow is used.
        if (pCell == NULL || !pCell->OnSetCursor())
            SetStandardCursor(IDC_ARROW);
        break;
    }
    }
    return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Capture taken by another window ends a drag. Nothing else is reset here.
    if (pWnd->GetSafeHwnd() != m_hWnd && m_nMouseMode == GridMouseDragging)
        m_nMouseMode = GridMouseNone;
    CWnd::OnCaptureChanged(pWnd);
}
