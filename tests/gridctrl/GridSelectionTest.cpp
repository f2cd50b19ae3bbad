// Selection, focus, the mouse, the keyboard and sorting: ranges selected and unselected
// without a window, then clicks, drags, resizes and keys sent to a grid window, and sorts.
#include "MosaicTest.h"

#include <algorithm>

#include "GridCell.h"
#include "GridTestSupport.h"

namespace
{

const int kChanging = (int)LVN_ITEMCHANGING;
const int kChanged = (int)LVN_ITEMCHANGED;
const int kClick = (int)NM_CLICK;
const int kRClick = (int)NM_RCLICK;

TEST(GridSelection, RangesSelectNonFixedCellsOnlyAndReplaceTheSelection)
{
    // Six rows and five columns with one fixed row and one fixed column: as SelectAllCells shows
    // below, the selectable cells are rows 1 to 5 and columns 1 to 4. Each Rect reads first row,
    // first column, last row, last column.
    CTestGrid grid(6, 5, 1, 1);
    grid.SetSelectedRange(0, 0, 2, 2);
    // The asked range 0..2 by 0..2 takes in the heading row and column, yet only rows 1 to 2,
    // columns 1 to 2 are selected: four cells.
    EXPECT_EQ(Rect(1, 1, 2, 2), SelectedCells(grid)) << "fixed bounds move to the first cells";
    EXPECT_EQ(CCellRange(1, 1, 2, 2), grid.GetSelectedCellRange());
    grid.SetSelectedRange(3, 3, 4, 4);
    EXPECT_EQ(Rect(3, 3, 4, 4), SelectedCells(grid));
    // Four entries, not eight: the second range replaced the first instead of adding to it.
    EXPECT_EQ(4u, grid.SelectionMapSize());

    // With the two trailing FALSE arguments, row 3, columns 3 to 4 are taken out of the 2 by 2
    // selection, which leaves row 4, columns 3 to 4.
    grid.SetSelectedRange(3, 3, 3, 4, FALSE, FALSE);
    EXPECT_EQ(Rect(4, 3, 4, 4), SelectedCells(grid)) << "unselecting keeps the rest";
    grid.SetSelectedRange(-1, -1, -1, -1);
    EXPECT_TRUE(SelectedCells(grid).empty()) << "a negative bound unselects everything";
    // With nothing selected, the reported selected range is an invalid one.
    EXPECT_FALSE(grid.IsValidRange(grid.GetSelectedCellRange()));

    // A range beyond the grid or upside down selects nothing.
    grid.SetSelectedRange(1, 1, 9, 2);
    // Row 9 lies past the last row 5, and here the first row 3 comes after the last row 2.
    grid.SetSelectedRange(3, 1, 2, 2);
    EXPECT_TRUE(SelectedCells(grid).empty());

    grid.SelectAllCells();
    EXPECT_EQ(Rect(1, 1, 5, 4), SelectedCells(grid));
    grid.ResetSelectedRange();
    EXPECT_TRUE(SelectedCells(grid).empty());
    // The reset empties the selection map itself, not only the cells' flags.
    EXPECT_EQ(0u, grid.SelectionMapSize());

    // Row selections may take the fixed columns in.
    grid.SetRowSelectionWithFixedColumns(true);
    // From anchor row 2 to target row 3 gives rows 2 and 3; with the setting on, the columns run 0
    // to 4, fixed column 0 included.
    grid.SetSelectionAnchor(CCellID(2, 1));
    grid.SelectRows(CCellID(3, 2));
    EXPECT_EQ(Rect(2, 0, 3, 4), SelectedCells(grid));

    // Without selection nothing changes.
    grid.ResetSelectedRange();
    grid.EnableSelection(FALSE);
    grid.SetSelectedRange(1, 1, 2, 2);
    // With selection disabled, the call adds nothing to the map.
    EXPECT_EQ(0u, grid.SelectionMapSize());
}

TEST(GridSelection, RowsAndColumnsSpanFromTheAnchor)
{
    CTestGrid grid(6, 5, 1, 1);
    // Anchor at row 2, column 3; SelectColumns to column 1 spans columns 1 to 3 over every
    // non-fixed row.
    grid.SetSelectionAnchor(CCellID(2, 3));
    grid.SelectColumns(CCellID(4, 1));
    EXPECT_EQ(Rect(1, 1, 5, 3), SelectedCells(grid));
    // With single-column selection, only the target's column 1 is taken and the anchor's column is
    // ignored.
    grid.SetSingleColSelection(TRUE);
    grid.SelectColumns(CCellID(4, 1));
    EXPECT_EQ(Rect(1, 1, 5, 1), SelectedCells(grid));
    // SelectRows still spans from the anchor's row 2, set above, so rows 2 to 4 over columns 1 to
    // 4.
    grid.SelectRows(CCellID(4, 2));
    EXPECT_EQ(Rect(2, 1, 4, 4), SelectedCells(grid));
    // In list mode with single-row selection, only the target row 4 is selected.
    grid.SetListMode(TRUE);
    grid.SetSingleRowSelection(TRUE);
    grid.SelectRows(CCellID(4, 2));
    EXPECT_EQ(Rect(4, 1, 4, 4), SelectedCells(grid));
    // SelectCells spans the rectangle from the anchor (2,3) to (3,4).
    grid.SelectCells(CCellID(3, 4));
    EXPECT_EQ(Rect(2, 3, 3, 4), SelectedCells(grid));
    // A fixed cell extends nothing.
    grid.SelectCells(CCellID(0, 4));
    EXPECT_EQ(Rect(2, 3, 3, 4), SelectedCells(grid));
}

TEST(GridSelection, TheFocusStaysOffTheHeadings)
{
    CTestGrid grid(6, 5, 1, 1);
    // SetFocusCell returns the previous focus, which is empty here. Asked for the heading corner
    // (0,0), it focuses the first non-fixed cell (1,1) instead.
    EXPECT_EQ(CCellID(), grid.SetFocusCell(CCellID(0, 0)));
    EXPECT_EQ(CCellID(1, 1), grid.GetFocusCell());
    EXPECT_TRUE(grid.GetCell(1, 1)->IsFocused());
    // The call again returns the cell it replaces. The flags move with it: the old cell loses
    // IsFocused and the new one gains it.
    EXPECT_EQ(CCellID(1, 1), grid.SetFocusCellRowCol(3, 2));
    EXPECT_FALSE(grid.GetCell(1, 1)->IsFocused());
    EXPECT_TRUE(grid.GetCell(3, 2)->IsFocused());
}

// ---- Sorting ---------------------------------------------------------------------------------

TEST(GridSort, TextsCompareCodeUnitByCodeUnit)
{
    CGridCell a, b;
    // "10" comes before "9" because '1' is below '9', so texts are not read as numbers. "a" comes
    // after "B" because 0x61 is above 0x42, so case is not folded. A shorter prefix comes first.
    // Results are exactly -1, 0 or 1.
    const struct
    {
        LPCWSTR sz1, sz2;
        int nResult;
    } cases[] = {
        { L"10", L"9", -1 },    { L"9", L"10", 1 },   { L"ab", L"abc", -1 },
        { L"abc", L"abc", 0 },  { L"", L"", 0 },      { L"a", L"B", 1 },
        // Above 0x7FFF the units count as unsigned.
        { L"\xE9", L"\x8000", -1 }, { L"\xFF01", L"z", 1 },
    };
    for (const auto& c : cases)
    {
        a.SetText(c.sz1);
        b.SetText(c.sz2);
        // Worked: 0xE9 against 0x8000 gives -1, whereas a signed reading of 0x8000 as negative
        // would give 1.
        EXPECT_EQ(c.nResult, CGridCtrl::CompareCellText((LPARAM)&a, (LPARAM)&b, 0))
            << CString(c.sz1) << " / " << CString(c.sz2);
    }
    // A zero first LPARAM gives 0, the same result as equal texts.
    EXPECT_EQ(0, CGridCtrl::CompareCellText(0, (LPARAM)&b, 0));
}

// Texts of one column from the first non-fixed row down, so that a whole column's order is checked
// in one comparison.
std::vector<CString> ColumnTexts(const CGridCtrl& grid, int nCol)
{
    std::vector<CString> texts;
    for (int nRow = grid.GetFixedRowCount(); nRow < grid.GetRowCount(); nRow++)
        texts.push_back(grid.GetItemText(nRow, nCol));
    return texts;
}

TEST(GridSort, RowsMoveWholeWithTheirHeights)
{
    // Seven keys with two pairs of repeats and one empty text. With one fixed row and no fixed
    // column, key i sits in row i + 1.
    const std::vector<CString> keys = { L"9", L"10", L"b", L"a", L"10", L"", L"a" };
    CTestGrid grid((int)keys.size() + 1, 2, 1, 0);
    for (size_t i = 0; i < keys.size(); i++)
    {
        grid.SetItemText((int)i + 1, 0, keys[i]);
        CString strTag;
        strTag.Format(L"%d", (int)i);
        // Column 1 tags each row with its original index, and the row height is 20 + index, so
        // after a sort both show where a row came from.
        grid.SetItemText((int)i + 1, 1, strTag);
        grid.SetRowHeight((int)i + 1, 20 + (int)i);
    }
    // A focus and a selection are set before sorting so that the checks below can show the sort
    // drops them.
    grid.SetFocusCellRowCol(2, 1);
    grid.SetSelectedRange(1, 0, 2, 1);

    ASSERT_TRUE(grid.SortByColumn(0, TRUE));
    // Ascending by code unit: the empty text first, then "10" twice since '1' is below '9', with
    // each pair of repeats side by side.
    std::vector<CString> sorted = { L"", L"10", L"10", L"9", L"a", L"a", L"b" };
    EXPECT_EQ(sorted, ColumnTexts(grid, 0));
    // Each row kept its tag and its height.
    for (int nRow = 1; nRow < grid.GetRowCount(); nRow++)
    {
        // The tags are 0 to 6, one digit each, so the first code unit minus '0' indexes back into
        // keys.
        const int nTag = grid.GetItemText(nRow, 1)[0] - L'0';
        EXPECT_EQ(keys[nTag], grid.GetItemText(nRow, 0));
        EXPECT_EQ(20 + nTag, grid.GetRowHeight(nRow));
    }
    EXPECT_EQ(0, grid.GetSortColumn());
    EXPECT_TRUE(SelectedCells(grid).empty()) << "a sort clears the selection";
    EXPECT_EQ(CCellID(), grid.GetFocusCell());

    ASSERT_TRUE(grid.SortByColumn(0, FALSE));
    // Reversing the ascending list gives the descending one because repeated keys are identical
    // texts.
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ColumnTexts(grid, 0));
    EXPECT_FALSE(grid.GetSortAscending());

    // The first call passes 2 where SortByColumnWith takes the column, past this grid's columns 0
    // and 1, and ends with -1. The second passes 0 there and 3 and 3 as its last two arguments.
    EXPECT_FALSE(grid.SortRowRange(CGridCtrl::CompareCellText, 2, TRUE, 0, 1, -1));
    EXPECT_FALSE(grid.SortRowRange(CGridCtrl::CompareCellText, 0, TRUE, 0, 3, 3));

    // Many rows with many repeats come out in order, each with its own tag.
    CTestGrid big(301, 2, 1, 0);
    for (int nRow = 1; nRow <= 300; nRow++)
    {
        CString strKey, strTag;
        // Each key is a letter a to e from nRow * 7919 mod 5, followed by a number 0 to 12 from
        // nRow * 104729 mod 13. That gives at most 65 distinct keys over 300 rows. Row 1 gets 'a'
        // + 4 and 104729 - 13 * 8056 = 1, so "e1".
        strKey.Format(L"%c%d", L'a' + (nRow * 7919) % 5, (nRow * 104729) % 13);
        // Tags 1 to 300 all differ, so they account for the rows after each sort.
        strTag.Format(L"%d", nRow);
        big.SetItemText(nRow, 0, strKey);
        big.SetItemText(nRow, 1, strTag);
    }
    // Each direction sorts the result of the pass before, so the descending pass starts from
    // ascending order.
    for (BOOL bAscending : { TRUE, FALSE })
    {
        ASSERT_TRUE(big.SortByColumn(0, bAscending));
        std::vector<CString> tags;
        for (int nRow = 1; nRow <= 300; nRow++)
        {
            tags.push_back(big.GetItemText(nRow, 1));
            if (nRow > 1)
            {
                // Every neighbouring pair is checked with the same comparison the sort used, in
                // the direction asked.
                const int nOrder = CGridCtrl::CompareCellText((LPARAM)big.GetCell(nRow - 1, 0),
                                                              (LPARAM)big.GetCell(nRow, 0), 0);
                EXPECT_TRUE(bAscending ? nOrder <= 0 : nOrder >= 0) << "row " << nRow;
            }
        }
        // Once sorted, the tags leave 300 distinct values after unique, so every row survived the
        // sort exactly once, none lost or copied.
        std::sort(tags.begin(), tags.end(),
                  [](const CString& a, const CString& b) { return lstrcmpW(a, b) < 0; });
        EXPECT_EQ(300u, std::unique(tags.begin(), tags.end()) - tags.begin());
    }
}

// Reports every pair of rows as equal.
int CALLBACK CompareAllEqual(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

// Every row has its own height: an exchange would show.
TEST(GridSort, EqualRowsAreNeverExchanged)
{
    // Rows 1 to 8 get heights 1 to 8, the only thing that tells them apart.
    CTestGrid grid(9, 1, 1, 0);
    for (int nRow = 1; nRow < 9; nRow++)
        grid.SetRowHeight(nRow, nRow);
    for (BOOL bAscending : { TRUE, FALSE })
    {
        // After each sort every height still sits on its own row, so rows that compare equal keep
        // their order in both directions.
        ASSERT_TRUE(grid.SortByColumnWith(CompareAllEqual, 0, bAscending));
        for (int nRow = 1; nRow < 9; nRow++)
            EXPECT_EQ(nRow, grid.GetRowHeight(nRow));
    }
}

// ---- The mouse and the keys in a window ------------------------------------------------------

TEST_F(GridInput, AClickFocusesAndSelectsTheCellAndTellsTheOwner)
{
    // Clicking an unfocused cell sends changing, changed and click to the owner, all for (2,2),
    // and leaves the mouse mode at none.
    Click(2, 2);
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());
    EXPECT_EQ(Rect(2, 2, 2, 2), SelectedCells(m_grid));
    EXPECT_EQ(std::vector<int>({ kChanging, kChanged, kClick }), m_owner.Codes());
    for (const auto& n : m_owner.m_notifications)
        EXPECT_EQ(CCellID(2, 2), CCellID(n.nRow, n.nCol));
    EXPECT_EQ(GridMouseNone, m_grid.GetMouseMode());
    EXPECT_FALSE(m_grid.IsItemEditing(2, 2)) << "a first click only focuses";
    // After the pending messages are pumped, the owner's command list holds exactly the one
    // command 1077.
    PumpGridMessages();
    EXPECT_EQ(std::vector<UINT>({ 1077u }), m_owner.m_commands);

    // A press outside the cells is no click.
    m_owner.m_notifications.clear();
    ClickAt(m_grid, CPoint(370, 250));
    EXPECT_TRUE(m_owner.m_notifications.empty());
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());
}

TEST_F(GridInput, CtrlClicksAddAndRemoveCellsAndShiftExtendsFromTheAnchor)
{
    // The plain click sets (2,2), and the Ctrl+click adds (3,3) beside it.
    Click(2, 2);
    Click(3, 3, MK_CONTROL);
    EXPECT_EQ(std::vector<CCellID>({ CCellID(2, 2), CCellID(3, 3) }), SelectedCells(m_grid));
    // A second Ctrl+click on (2,2) takes it out of the selection, yet the focus still moves to the
    // clicked cell.
    Click(2, 2, MK_CONTROL);
    EXPECT_EQ(Rect(3, 3, 3, 3), SelectedCells(m_grid));
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());

    // The plain click anchors at (2,1). Shift+click on (4,3) then selects rows 2 to 4, columns 1
    // to 3, and focuses the clicked cell.
    Click(2, 1);
    Click(4, 3, MK_SHIFT);
    EXPECT_EQ(Rect(2, 1, 4, 3), SelectedCells(m_grid));
    EXPECT_EQ(CCellID(4, 3), m_grid.GetFocusCell());

    // Dragging over the cells selects the rectangle as it goes.
    Send(WM_LBUTTONDOWN, CellCentre(m_grid, 1, 4), MK_LBUTTON);
    // Pressed on (1,4) and moved over (3,3), the drag selects rows 1 to 3, columns 3 to 4. Moving
    // back to (2,2) rebuilds the rectangle from the pressed cell, so row 3 drops out and column 2
    // comes in: rows 1 to 2, columns 2 to 4.
    Send(WM_MOUSEMOVE, CellCentre(m_grid, 3, 3), MK_LBUTTON);
    EXPECT_EQ(Rect(1, 3, 3, 4), SelectedCells(m_grid));
    Send(WM_MOUSEMOVE, CellCentre(m_grid, 2, 2), MK_LBUTTON);
    Send(WM_LBUTTONUP, CellCentre(m_grid, 2, 2), 0);
    EXPECT_EQ(Rect(1, 2, 2, 4), SelectedCells(m_grid));
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());
}

TEST_F(GridInput, HeadingsSelectWholeColumnsAndRowsAndSortOnRequest)
{
    // Cells are (row, column). (0,2) is a column heading and selects column 2 over rows 1 to 5;
    // (3,0) is a row heading and selects row 3 over columns 1 to 4; the corner (0,0) selects every
    // cell.
    Click(0, 2);
    EXPECT_EQ(Rect(1, 2, 5, 2), SelectedCells(m_grid));
    Click(3, 0);
    EXPECT_EQ(Rect(3, 1, 3, 4), SelectedCells(m_grid));
    Click(0, 0);
    EXPECT_EQ(Rect(1, 1, 5, 4), SelectedCells(m_grid));

    // The program's tables select nothing from their headings.
    m_grid.SetFixedRowSelection(FALSE);
    m_grid.SetFixedColumnSelection(FALSE);
    m_grid.ResetSelectedRange();
    Click(0, 2);
    Click(3, 0);
    EXPECT_TRUE(SelectedCells(m_grid).empty());

    // A second click on the same heading sorts the other way.
    m_grid.SetSortOnClick(TRUE);
    // The cells hold "row,col" texts such as "2,2", so column 3 holds "1,3" to "5,3". "0" sorts
    // below them all, reaching row 1 on the ascending click and row 5 on the descending one.
    m_grid.SetItemText(2, 3, L"0");
    Click(0, 3);
    EXPECT_EQ(3, m_grid.GetSortColumn());
    EXPECT_TRUE(m_grid.GetSortAscending());
    EXPECT_EQ(CString(L"0"), m_grid.GetItemText(1, 3));
    Click(0, 3);
    EXPECT_FALSE(m_grid.GetSortAscending());
    EXPECT_EQ(CString(L"0"), m_grid.GetItemText(5, 3));
}

TEST_F(GridInput, DraggingAColumnEdgeSizesTheColumn)
{
    // Column 0 runs from 0 to 39 and column 1 from 40 to 99, so a release at x 130 gives 130 - 40
    // = 90. At x 30, left of the column's start, the width becomes 0 when columns may close and 1
    // when they may not.
    const struct
    {
        BOOL bMayClose;
        int x;
        int nWidth;
    } cases[] = {
        { TRUE, 130, 90 },
        { TRUE, 30, 0 },   // left of the column's start
        { FALSE, 30, 1 },
    };
    for (const auto& c : cases)
    {
        // Each case starts again from a width of 60, since the case before changed it.
        m_grid.SetColumnWidth(1, 60);
        m_grid.SetColumnsMayClose(c.bMayClose);
        // Column 1 runs from 40 to 99: its right edge is under the mouse.
        const CPoint edge(99, 10);
        // Hovering over the edge first sets the over-edge mode. The press turns it into sizing,
        // and the release returns the mode to none.
        Send(WM_MOUSEMOVE, edge, 0);
        EXPECT_EQ(GridMouseOverColumnEdge, m_grid.GetMouseMode());
        Send(WM_LBUTTONDOWN, edge, MK_LBUTTON);
        EXPECT_EQ(GridMouseSizingColumn, m_grid.GetMouseMode());
        Send(WM_MOUSEMOVE, CPoint(c.x, 10), MK_LBUTTON);
        Send(WM_LBUTTONUP, CPoint(c.x, 10), 0);
        EXPECT_EQ(c.nWidth, m_grid.GetColumnWidth(1)) << "to x " << c.x;
        EXPECT_EQ(GridMouseNone, m_grid.GetMouseMode());
    }
    // A row edge in the fixed column sizes the row above it.
    const CPoint rowEdge(10, 59);
    Send(WM_MOUSEMOVE, rowEdge, 0);
    Send(WM_LBUTTONDOWN, rowEdge, MK_LBUTTON);
    // Row 2's bottom edge is at y 59 and its top at 40, so a release at y 75 gives the row 75 - 40
    // = 35.
    Send(WM_LBUTTONUP, CPoint(10, 75), 0);
    EXPECT_EQ(35, m_grid.GetRowHeight(2));

    // A double click on an edge fits the column to its texts.
    m_grid.SetColumnWidth(1, 60);
    m_grid.SetItemText(2, 2, L"A much longer text than the column shows");
    // With column 1 back at 60, column 2 spans 100 to 159, so x 159 is its right edge.
    Send(WM_MOUSEMOVE, CPoint(159, 10), 0);
    Send(WM_LBUTTONDBLCLK, CPoint(159, 10), MK_LBUTTON);
    const int nFitted = m_grid.GetColumnWidth(2);
    EXPECT_GT(nFitted, 120);
    // AutoSizeColumn keeps the width the double click gave, so both fit the column the same way.
    m_grid.AutoSizeColumn(2);
    EXPECT_EQ(nFitted, m_grid.GetColumnWidth(2));
}

TEST_F(GridInput, TheRightButtonFocusesTheCellAndTellsTheOwner)
{
    // Releasing the right button focuses the cell under it. On the heading corner the focus goes
    // to (1,1), as with SetFocusCell, while the notification still carries (0,0).
    Send(WM_RBUTTONUP, CellCentre(m_grid, 3, 2), 0);
    EXPECT_EQ(CCellID(3, 2), m_grid.GetFocusCell());
    Send(WM_RBUTTONUP, CellCentre(m_grid, 0, 0), 0);
    EXPECT_EQ(CCellID(1, 1), m_grid.GetFocusCell());
    Send(WM_RBUTTONUP, CPoint(370, 250), 0);
    // Exactly one notification per release, three in all, even where the focus moved; the release
    // outside the cells carries an empty cell.
    ASSERT_EQ(3u, m_owner.m_notifications.size());
    EXPECT_EQ(kRClick, m_owner.m_notifications[0].nCode);
    EXPECT_EQ(CCellID(3, 2), CCellID(m_owner.m_notifications[0].nRow, m_owner.m_notifications[0].nCol));
    EXPECT_EQ(CCellID(0, 0), CCellID(m_owner.m_notifications[1].nRow, m_owner.m_notifications[1].nCol));
    EXPECT_EQ(CCellID(), CCellID(m_owner.m_notifications[2].nRow, m_owner.m_notifications[2].nCol));
}

TEST_F(GridInput, NavigationKeysMoveOverTheShownCells)
{
    // bHideThird hides row 3 and column 3 with a zero height or width, and moves skip them. A move
    // that would enter the headings or pass an end leaves the focus where it was.
    const struct
    {
        const char* what;
        CCellID from;
        UINT nKey;
        bool bCtrl, bShift, bHideThird;
        CCellID to;
        bool bLeaves = false;   // the dialog is asked for its next (or previous) control
    } cases[] = {
        { "down", CCellID(1, 1), VK_DOWN, false, false, false, CCellID(2, 1) },
        { "down over a hidden row", CCellID(2, 1), VK_DOWN, false, false, true, CCellID(4, 1) },
        { "down on the last row", CCellID(5, 1), VK_DOWN, false, false, false, CCellID(5, 1) },
        { "up into the headings", CCellID(1, 2), VK_UP, false, false, false, CCellID(1, 2) },
        { "right over a hidden column", CCellID(1, 2), VK_RIGHT, false, false, true, CCellID(1, 4) },
        { "left into the headings", CCellID(2, 1), VK_LEFT, false, false, false, CCellID(2, 1) },
        { "tab", CCellID(2, 2), VK_TAB, false, false, false, CCellID(2, 3) },
        { "tab at a row's end", CCellID(2, 4), VK_TAB, false, false, false, CCellID(3, 1) },
        { "tab over a hidden row", CCellID(2, 4), VK_TAB, false, false, true, CCellID(4, 1) },
        { "tab on the last cell", CCellID(5, 4), VK_TAB, false, false, false, CCellID(5, 4), true },
        { "shift+tab at a row's start", CCellID(2, 1), VK_TAB, false, true, false, CCellID(1, 4) },
        { "shift+tab on the first cell", CCellID(1, 1), VK_TAB, false, true, false, CCellID(1, 1), true },
        { "home", CCellID(3, 3), VK_HOME, false, false, false, CCellID(3, 1) },
        { "end", CCellID(3, 2), VK_END, false, false, false, CCellID(3, 4) },
        { "ctrl+home", CCellID(3, 3), VK_HOME, true, false, false, CCellID(1, 1) },
        { "ctrl+end", CCellID(2, 2), VK_END, true, false, false, CCellID(5, 4) },
        // Everything shows: the page cannot move, so the focus goes to the last row.
        { "page down", CCellID(2, 2), VK_NEXT, false, false, false, CCellID(5, 2) },
        { "page up", CCellID(4, 2), VK_PRIOR, false, false, false, CCellID(1, 2) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases share one grid, so the hiding is redone per case, and the height 20 and width
        // 60 are restored otherwise.
        m_grid.SetRowHeight(3, c.bHideThird ? 0 : 20);
        m_grid.SetColumnWidth(3, c.bHideThird ? 0 : 60);
        // The selection and the notifications are cleared so that each case checks only what its
        // own key did.
        m_grid.ResetSelectedRange();
        m_grid.SetFocusCell(c.from);
        m_owner.m_notifications.clear();
        Key(c.nKey, c.bCtrl, c.bShift);
        EXPECT_EQ(c.to, m_grid.GetFocusCell());
        MSG msg;
        // PM_REMOVE takes the message off the queue so that a later case cannot count it.
        const bool bLeft = ::PeekMessageW(&msg, m_owner.m_hWnd, WM_NEXTDLGCTL, WM_NEXTDLGCTL, PM_REMOVE);
        EXPECT_EQ(c.bLeaves, bLeft);
        // wParam 0 asks for the next control and 1 for the previous one, matching whether Shift
        // was held.
        if (bLeft)
            EXPECT_EQ((WPARAM)c.bShift, msg.wParam) << "backwards with Shift";
        // A move selects just the new cell and sends changing, then changed; a key that leaves the
        // focus in place sends nothing.
        if (c.to != c.from)
        {
            EXPECT_EQ(std::vector<CCellID>({ c.to }), SelectedCells(m_grid));
            EXPECT_EQ(std::vector<int>({ kChanging, kChanged }), m_owner.Codes());
        }
        else
        {
            EXPECT_TRUE(m_owner.m_notifications.empty());
        }
    }
}

// Tabbed into without a focus cell, the grid takes its first shown cell, so that the arrows
// have somewhere to start; a click gives the focus the clicked cell, without an edit.
TEST_F(GridInput, TheFocusArrivingFromTheKeyboardTakesTheFirstShownCell)
{
    // With row 1 hidden, the first shown cell is (2,1).
    m_grid.SetRowHeight(1, 0);
    m_grid.SetFocusCell(CCellID());
    // The owner takes the focus first, so the grid's SetFocus is an arrival from elsewhere.
    m_owner.SetFocus();
    m_grid.SetFocus();
    EXPECT_EQ(CCellID(2, 1), m_grid.GetFocusCell());
    Key(VK_RIGHT);
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());

    m_grid.SetFocusCell(CCellID());
    m_owner.SetFocus();
    Click(3, 3);
    EXPECT_EQ(CCellID(3, 3), m_grid.GetFocusCell());
    EXPECT_FALSE(m_grid.IsItemEditing(3, 3));
    // A grid of headings only has no cell to take.
    m_grid.SetFocusCell(CCellID());
    m_owner.SetFocus();
    // Only the fixed heading row remains.
    m_grid.SetRowCount(1);
    m_grid.SetFocus();
    EXPECT_EQ(CCellID(), m_grid.GetFocusCell());
}

TEST_F(GridInput, ShiftExtendsTheSelectionFromTheAnchor)
{
    // The click anchors at (2,2). Shift+Down and Shift+Right extend the selection to (3,3): rows 2
    // to 3, columns 2 to 3.
    Click(2, 2);
    Key(VK_DOWN, false, true);
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(Rect(2, 2, 3, 3), SelectedCells(m_grid));
    EXPECT_EQ(CCellID(3, 3), m_grid.GetFocusCell());
    // An arrow without Shift moves to (3,2) and selects only that cell.
    Key(VK_LEFT);
    EXPECT_EQ(Rect(3, 2, 3, 2), SelectedCells(m_grid));
    // The second argument holds Ctrl, so Ctrl+A selects rows 1 to 5, columns 1 to 4.
    Key('A', true);
    EXPECT_EQ(Rect(1, 1, 5, 4), SelectedCells(m_grid));
}

TEST_F(GridInput, KeysOnTheGridEditClearAndLeave)
{
    Click(2, 2);
    // Escape opens nothing; Enter opens the editor on the text as it is.
    m_grid.SendMessage(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_FALSE(m_grid.IsItemEditing(2, 2));
    m_grid.SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(m_grid.IsItemEditing(2, 2));
    // Giving the focus back to the grid and pumping ends the edit. The text keeps its "2,2"
    // because nothing was typed.
    m_grid.SetFocus();
    PumpGridMessages();
    EXPECT_FALSE(m_grid.IsItemEditing(2, 2));
    EXPECT_EQ(CString(L"2,2"), m_grid.GetItemText(2, 2));

    // Delete empties the selected cells the owner lets go.
    m_grid.SetSelectedRange(2, 2, 3, 3);
    // With GridCellReadOnly added, (3,3) keeps its text through Delete while (2,2) and (2,3) are
    // emptied, and the focus stays on (2,2).
    m_grid.SetItemState(3, 3, m_grid.GetItemState(3, 3) | GridCellReadOnly);
    Key(VK_DELETE);
    EXPECT_EQ(CString(), m_grid.GetItemText(2, 2));
    EXPECT_EQ(CString(), m_grid.GetItemText(2, 3));
    EXPECT_EQ(CString(L"3,3"), m_grid.GetItemText(3, 3));
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());

    // The grid takes Tab from its dialog unless Ctrl is down.
    EXPECT_EQ((LRESULT)(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB),
              m_grid.SendMessage(WM_GETDLGCODE));
    {
        // The braces end ctrl's life right after the one query it is meant for.
        CHeldKeys ctrl(true, false);
        EXPECT_EQ((LRESULT)(DLGC_WANTARROWS | DLGC_WANTCHARS), m_grid.SendMessage(WM_GETDLGCODE));
    }
    // When Tab leaves, the dialog moves on.
    m_grid.SetTabLeaves(true);
    // With Tab set to leave, even (2,2), which is not the last cell, posts WM_NEXTDLGCTL to the
    // owner and keeps its focus cell.
    Key(VK_TAB);
    MSG msg;
    EXPECT_TRUE(::PeekMessageW(&msg, m_owner.m_hWnd, WM_NEXTDLGCTL, WM_NEXTDLGCTL, PM_REMOVE));
    EXPECT_EQ(CCellID(2, 2), m_grid.GetFocusCell());
}

} // namespace
