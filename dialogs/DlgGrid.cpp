/*
 * Binds a caller-owned grid to a dialog control and sizes its columns so that their texts show
 * whole where room allows. FitColumnsToTexts first grows each column to its text. It then takes
 * room back from each column in proportion to how far it exceeds its text. Finally it caps every
 * column at the window's width.
 */
#include "DlgGrid.h"

#include <algorithm>
#include <climits>
#include <vector>

void DDX_Grid(CDataExchange* pDX, int nIDC, CGridCtrl* pGrid, int nBar)
{
    // Nothing happens when the dialog reads its controls back.
    if (pGrid == NULL || pDX->m_bSaveAndValidate)
        return;
    DDX_Control(pDX, nIDC, *pGrid);
    pGrid->EnableScrollBars(nBar, TRUE);
    FitColumnsToTexts(*pGrid);
    pGrid->ResetScrollBars();
}

void FitColumnsToTexts(CGridCtrl& grid)
{
    const int nCols = grid.GetColumnCount();
    std::vector<int> widths(nCols), texts(nCols);
    int cxTotal = 0, cxSpare = 0;
    for (int nCol = 0; nCol < nCols; nCol++)
    {
        const int cxGiven = grid.GetColumnWidth(nCol);
        texts[nCol] = cxGiven;
        // A column of width zero stays at zero, since both its text width and its width remain
        // zero.
        if (cxGiven > 0 && grid.AutoSizeColumn(nCol, GridAutoSizeAll, FALSE))
            texts[nCol] = grid.GetColumnWidth(nCol);
        widths[nCol] = std::max(cxGiven, texts[nCol]);
        cxTotal += widths[nCol];
        cxSpare += widths[nCol] - texts[nCol];
    }
    // Without a window, the room is taken as huge, so cxCut is negative and nothing is cut.
    CRect rectClient(0, 0, INT_MAX / 2, 0);
    if (grid.GetSafeHwnd() != NULL)
        grid.GetClientRect(rectClient);
    const int cxRoom = rectClient.Width();
    // The cut spread over the spare room, by running sums so that the parts add up.
    const int cxCut = std::min(cxTotal - cxRoom, cxSpare);
    int cxCutSoFar = 0, cxSpareSoFar = 0;
    for (int nCol = 0; cxCut > 0 && nCol < nCols; nCol++)
    {
        cxSpareSoFar += widths[nCol] - texts[nCol];
        // Example: a cut of 30 over spares of 10 and 20 gives cxUpTo values of 30*10/30 = 10, then
        // 30. The parts, 10 and 20, sum to exactly 30. Because cxCut is at most cxSpare, no column
        // shrinks below its text, and cxSpare is positive whenever the loop runs.
        const int cxUpTo = (int)((long long)cxCut * cxSpareSoFar / cxSpare);
        widths[nCol] -= cxUpTo - cxCutSoFar;
        cxCutSoFar = cxUpTo;
    }
    // A text wider than the table is cut at its edge rather than hidden beyond a scroll.
    int cxFixed = 0;
    for (int nCol = 0; nCol < grid.GetFixedColumnCount(); nCol++)
        cxFixed += widths[nCol];
    for (int nCol = 0; nCol < nCols; nCol++)
    {
        // Fixed columns may take the whole window; the others take only what the fixed columns
        // leave, and never less than zero.
        const int cxMost = nCol < grid.GetFixedColumnCount() ? cxRoom : cxRoom - cxFixed;
        grid.SetColumnWidth(nCol, std::min(widths[nCol], std::max(cxMost, 0)));
    }
}
