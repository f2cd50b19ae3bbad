// CGridCtrl: the keyboard. Navigation keys move the focus over the shown rows and
// columns and select the cell they reach; characters open the focus cell's editor.
#include "GridCtrl.h"

#include <algorithm>

// Steps from nFrom towards nLimit, inclusive, and returns the first line inside the grid whose
// size is above zero, or -1. Zero-size lines are skipped, and a start outside the grid such as -1
// is allowed. Example: rows 3 to 5 with row 3 sized 0 gives 4.
int CGridCtrl::NextShownLine(GridAxis axis, int nFrom, int nStep, int nLimit) const
{
    for (int nLine = nFrom; nStep > 0 ? nLine <= nLimit : nLine >= nLimit; nLine += nStep)
    {
        if (nLine >= 0 && nLine < LineCount(axis) && LineSize(axis, nLine) > 0)
            return nLine;
    }
    return -1;
}

// Works out the target cell for a navigation key without moving anything. Up, Left, Shift+Tab and
// Home stop at the first non-fixed line, so the focus never lands in fixed rows or columns. When
// there is nowhere to go, the current cell comes back. nWrap tells MoveFocusByKey that Tab crossed
// a row: 1 forwards, -1 backwards.
CCellID CGridCtrl::NextCellForKey(UINT nChar, BOOL bShift, BOOL bCtrl, int& nWrap) const
{
    nWrap = 0;
    CCellID cell = m_idCurrentCell;
    const int nLastRow = m_nRows - 1;
    const int nLastCol = m_nCols - 1;
    // The line found, or the one the focus is on when there is none.
    auto orStay = [](int nFound, int nNow) { return nFound >= 0 ? nFound : nNow; };

    switch (nChar)
    {
    case VK_DOWN:
        // Example: focus on row 4, row 5 hidden, row 6 shown gives row 6; with no shown row below,
        // the row stays 4.
        cell.row = orStay(NextShownLine(AxisRows, cell.row + 1, 1, nLastRow), cell.row);
        break;
    case VK_UP:
        cell.row = orStay(NextShownLine(AxisRows, cell.row - 1, -1, m_nFixedRows), cell.row);
        break;
    case VK_RIGHT:
        cell.col = orStay(NextShownLine(AxisColumns, cell.col + 1, 1, nLastCol), cell.col);
        break;
    case VK_LEFT:
        cell.col = orStay(NextShownLine(AxisColumns, cell.col - 1, -1, m_nFixedCols), cell.col);
        break;
    case VK_TAB:
        if (!bShift)
        {
            const int nCol = NextShownLine(AxisColumns, cell.col + 1, 1, nLastCol);
            const int nRow = NextShownLine(AxisRows, cell.row + 1, 1, nLastRow);
            const int nFirstCol = NextShownLine(AxisColumns, m_nFixedCols, 1, nLastCol);
            // Forward Tab takes the next shown column on this row, else the first shown non-fixed
            // column of the next shown row. With neither, the cell is unchanged, which OnKeyDown
            // reads as leaving the table.
            if (nCol >= 0)
                cell.col = nCol;
            else if (nRow >= 0 && nFirstCol >= 0)
            {
                cell = CCellID(nRow, nFirstCol);
                nWrap = 1;
            }
        }
        else
        {
            const int nCol = NextShownLine(AxisColumns, cell.col - 1, -1, m_nFixedCols);
            const int nRow = NextShownLine(AxisRows, cell.row - 1, -1, m_nFixedRows);
            const int nLastShownCol = NextShownLine(AxisColumns, nLastCol, -1, m_nFixedCols);
            // Shift+Tab mirrors forward Tab and wraps to the last shown column of the previous
            // shown row.
            if (nCol >= 0)
                cell.col = nCol;
            else if (nRow >= 0 && nLastShownCol >= 0)
            {
                cell = CCellID(nRow, nLastShownCol);
                nWrap = -1;
            }
        }
        break;
    case VK_END:
        // End goes to the last shown column; with Ctrl it also goes to the last shown row.
        cell.col = orStay(NextShownLine(AxisColumns, nLastCol, -1, m_nFixedCols), cell.col);
        if (bCtrl)
            cell.row = orStay(NextShownLine(AxisRows, nLastRow, -1, m_nFixedRows), cell.row);
        break;
    case VK_HOME:
        cell.col = orStay(NextShownLine(AxisColumns, m_nFixedCols, 1, nLastCol), cell.col);
        if (bCtrl)
            cell.row = orStay(NextShownLine(AxisRows, m_nFixedRows, 1, nLastRow), cell.row);
        break;
    default:
        break;
    }
    return cell;
}

// Scrolls a page first, then moves the focus by as many rows as the top row moved. Example: the
// top goes from 10 to 25, so focus row 12 becomes 27, clamped to the last row. Hidden rows are not
// skipped here.
CCellID CGridCtrl::NextCellForPage(UINT nChar)
{
    CCellID cell = m_idCurrentCell;
    const int nTopBefore = GetTopLeftScrollCell().row;
    SendMessage(WM_VSCROLL, MAKEWPARAM(nChar == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP, 0), 0);
    const int nMoved = GetTopLeftScrollCell().row - nTopBefore;
    // Where the view could not move, the focus goes to the end.
    if (nChar == VK_NEXT)
        cell.row = nMoved != 0 ? std::min(cell.row + nMoved, m_nRows - 1) : m_nRows - 1;
    else
        cell.row = nMoved != 0 ? std::max(cell.row + nMoved, m_nFixedRows) : m_nFixedRows;
    return cell;
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Without a valid focus cell there is nothing to move from, so the key gets default handling.
    if (!IsValidId(m_idCurrentCell))
    {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const BOOL bCtrl = IsKeyDown(VK_CONTROL);
    const BOOL bShift = IsKeyDown(VK_SHIFT);
    // There is no return after these shortcuts. 'C', 'X', 'V' and 'A' then reach the default case
    // below and go on to CWnd::OnKeyDown. Ctrl with a navigation key still moves the focus.
    if (bCtrl)
    {
        switch (nChar)
        {
        case 'C':
        case VK_INSERT:
            OnEditCopy();
            break;
        case 'X':
            OnEditCut();
            break;
        case 'V':
            OnEditPaste();
            break;
        case 'A':
            OnEditSelectAll();
            break;
        case VK_ADD:
            AutoSizeColumns();
            Invalidate();
            break;
        default:
            break;
        }
    }
    if (bShift && nChar == VK_INSERT)
    {
        OnEditPaste();
        return;
    }

    CCellID cellNew = m_idCurrentCell;
    int nWrap = 0;
    switch (nChar)
    {
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
        cellNew = NextCellForKey(nChar, bShift, bCtrl, nWrap);
        break;
    case VK_TAB:
        // With m_bTabLeaves, a forward Tab always leaves the table, while Shift+Tab still moves
        // within it.
        if (m_bTabLeaves && !bShift)
        {
            LeaveByTab(FALSE);
            return;
        }
        cellNew = NextCellForKey(nChar, bShift, bCtrl, nWrap);
        // Past the last cell (or before the first) Tab goes on through the dialog, so that a
        // keyboard user is never held in the table.
        if (cellNew == m_idCurrentCell)
        {
            LeaveByTab(bShift);
            return;
        }
        break;
    case VK_NEXT:
    case VK_PRIOR:
        cellNew = NextCellForPage(nChar);
        break;
    case VK_END:
    case VK_HOME:
        // Home and End scroll the view themselves, so MoveFocusByKey then only has to fine-tune.
        SendMessage(WM_HSCROLL, MAKEWPARAM(nChar == VK_END ? SB_RIGHT : SB_LEFT, 0), 0);
        if (bCtrl)
            SendMessage(WM_VSCROLL, MAKEWPARAM(nChar == VK_END ? SB_BOTTOM : SB_TOP, 0), 0);
        cellNew = NextCellForKey(nChar, bShift, bCtrl, nWrap);
        break;
    case VK_DELETE:
        ClearSelectedText();
        break;
    case VK_F2:
        // A point of (-1, -1) with GRID_EDIT_BY_MOUSE opens the editor without a typed character
        // to start it.
        BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1),
                      GRID_EDIT_BY_MOUSE);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // MoveFocusByKey runs only when the target differs, so keys with no move, such as Delete,
    // leave the selection alone.
    if (cellNew != m_idCurrentCell)
        MoveFocusByKey(nChar, cellNew, nWrap, bShift);
}

void CGridCtrl::MoveFocusByKey(UINT nChar, CCellID cellNew, int nWrap, BOOL bShift)
{
    // Outside a mouse drag, the selection mode is entered briefly so that ExtendSelection selects
    // from the anchor to the new cell. The owner is told before and after. Shift keeps the anchor,
    // so the selection grows; plain keys and Tab reset it to the new cell.
    if (m_nMouseMode == GridMouseNone)
    {
        m_PrevSelectedCellMap.clear();
        m_nMouseMode = m_bListMode ? GridMouseSelectRows : GridMouseSelectCells;
        if (!bShift || nChar == VK_TAB)
            m_idSelectionAnchor = cellNew;
        NotifyOwner(cellNew.row, cellNew.col, LVN_ITEMCHANGING);
        ExtendSelection(cellNew);
        NotifyOwner(cellNew.row, cellNew.col, LVN_ITEMCHANGED);
        m_nMouseMode = GridMouseNone;
    }

    SetFocusCell(cellNew);
    // SetFocusCell may run without a window, so scrolling is done only when one exists.
    if (GetSafeHwnd() == NULL)
        return;
    // These keys already scrolled in OnKeyDown or NextCellForPage, so they still need their
    // SB_ENDSCROLL below.
    BOOL bHScrolled = nChar == VK_HOME || nChar == VK_END;
    BOOL bVScrolled =
        nChar == VK_NEXT || nChar == VK_PRIOR || (bHScrolled && IsKeyDown(VK_CONTROL));
    if (!IsCellVisibleId(cellNew))
    {
        // One line towards the cell first, so that it comes in from the side it lies on.
        auto scroll = [this](UINT nMessage, UINT nCode) {
            SendMessage(nMessage, MAKEWPARAM(nCode, 0), 0);
        };
        if (nWrap > 0)
        {
            scroll(WM_VSCROLL, SB_LINEDOWN);
            // A forward wrap lands in the first shown column, so the horizontal bar goes back to
            // its start.
            SetScrollPos32(SB_HORZ, 0);
            bVScrolled = bHScrolled = TRUE;
        }
        else if (nWrap < 0)
        {
            scroll(WM_VSCROLL, SB_LINEUP);
            SetScrollPos32(SB_HORZ, GetScrollMax(SB_HORZ));
            bVScrolled = bHScrolled = TRUE;
        }
        else if (nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_TAB)
        {
            // Shift+Tab moves left, so it scrolls the same way as VK_LEFT.
            const BOOL bLeft = nChar == VK_LEFT || IsKeyDown(VK_SHIFT);
            scroll(WM_HSCROLL, bLeft ? SB_LINELEFT : SB_LINERIGHT);
            bHScrolled = TRUE;
        }
        else if (nChar == VK_UP || nChar == VK_DOWN)
        {
            scroll(WM_VSCROLL, nChar == VK_UP ? SB_LINEUP : SB_LINEDOWN);
            bVScrolled = TRUE;
        }
        EnsureVisible(cellNew);
        Invalidate();
    }
    // Also applied when the cell was already visible, which brings a partly cut cell fully in.
    EnsureVisible(cellNew);
    // SB_ENDSCROLL is sent once for each bar that was moved.
    if (bHScrolled)
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (bVScrolled)
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void CGridCtrl::LeaveByTab(BOOL bBackwards)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_NEXTDLGCTL, bBackwards, 0);
}

void CGridCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // Nothing is picked while a focus cell exists or while the left button is down.
    if (IsValidId(m_idCurrentCell) || m_bLMouseButtonDown)
        return;
    // Reached by Tab without a focus cell, the arrows would have nothing to move from.
    const int nRow = NextShownLine(AxisRows, m_nFixedRows, 1, m_nRows - 1);
    const int nCol = NextShownLine(AxisColumns, m_nFixedCols, 1, m_nCols - 1);
    if (nRow >= 0 && nCol >= 0)
        SetFocusCell(CCellID(nRow, nCol));
}

UINT CGridCtrl::OnGetDlgCode()
{
    UINT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Ctrl+Tab is never claimed, so it always reaches the dialog.
    if (m_bHandleTabKey && !IsKeyDown(VK_CONTROL))
        nCode |= DLGC_WANTTAB;
    return nCode;
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The typed character is passed to BeginCellEdit. Ctrl chords, keys during a mouse mode,
    // Escape, and a Tab the grid handles do not open an editor.
    if (!IsKeyDown(VK_CONTROL) && m_nMouseMode == GridMouseNone && nChar != VK_ESCAPE &&
        !(nChar == VK_TAB && m_bHandleTabKey))
        BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wParam, LPARAM)
{
    // IME characters open the editor under the same rules, except that Tab is not excluded.
    if (!IsKeyDown(VK_CONTROL) && m_nMouseMode == GridMouseNone && wParam != VK_ESCAPE)
        BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), (UINT)wParam);
    return 0;
}

void CGridCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}
