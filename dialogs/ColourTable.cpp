/*
 * Helpers that the colour tables call: they lay out an empty grid with one heading row and one
 * heading column, fill cells with palette colours the user cannot edit, read the shares typed into
 * other cells, and redraw once cells are marked.
 */
#include "ColourTable.h"

#include "GridCellBase.h"
#include "GridCtrl2.h"
#include "Paving.h"

namespace
{

const int kRowHeight = 35;

}   // namespace

void SetUpColourTable(CGridCtrl& grid, int nRows, int nCols)
{
    // A grid with a window would fit its scroll bars after each change.
    grid.SetRedraw(FALSE);
    grid.DeleteAllItems();
    grid.SetColumnCount(nCols);
    grid.SetRowCount(nRows);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowSelection(FALSE);
    grid.SetFixedColumnSelection(FALSE);
    grid.SetHandleTabKey(TRUE);
    // Every row gets the same 35-pixel height, the heading row included.
    for (int nRow = 0; nRow < nRows; nRow++)
        grid.SetRowHeight(nRow, kRowHeight);
    grid.SetRedraw(TRUE);
}

void CentreCell(CGridCtrl& grid, int nRow, int nCol)
{
    grid.SetItemFormat(nRow, nCol, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void SetColourNameCell(CGridCtrl& grid, int nRow, int nCol, const C2Palette& palette,
                       int nColour)
{
    // The one index nColour picks both the colour from m_colours and its name from m_colourNames.
    const PaletteEntry& entry = palette.m_colours[nColour];
    const COLORREF colour = RGB(entry.peRed, entry.peGreen, entry.peBlue);
    grid.SetItemText(nRow, nCol, palette.m_colourNames[nColour]);
    CentreCell(grid, nRow, nCol);
    grid.SetItemBackColour(nRow, nCol, colour);
    grid.SetItemTextColour(nRow, nCol, ContrastTextColour(colour));
    // The read-only flag is added to the cell's existing state bits, so any other flags stay set.
    grid.SetItemState(nRow, nCol, grid.GetItemState(nRow, nCol) | GridCellReadOnly);
}

BOOL ReadShareCell(const CGridCtrl& grid, int nRow, int nCol, int& nShare)
{
    // 100 is the highest share that ReadWholeNumber is told to accept.
    return ReadWholeNumber(grid.GetItemText(nRow, nCol), 100, nShare);
}

void ShowMarkedCells(CGridCtrl& grid, BOOL bMarked)
{
    if (bMarked)
        grid.ResetSelectedRange();
    // A grid with no window yet has nothing to redraw.
    if (grid.GetSafeHwnd() != NULL)
        grid.Refresh();
}
