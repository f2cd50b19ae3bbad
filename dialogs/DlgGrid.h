// What the program's dialogs with a table share: the grid the caller owns takes the
// dialog's "MosaicGridCtrl" control, with the scroll bars the table needs, and its columns
// show their texts whole.
#pragma once

#include "AfxDDX.h"
#include "GridCtrl.h"

// When the dialog's controls are set up: binds pGrid (when there is one) to control nIDC,
// then shows nBar (SB_VERT or SB_BOTH), fits the columns and the bars to the table.
void DDX_Grid(CDataExchange* pDX, int nIDC, CGridCtrl* pGrid, int nBar);

// Widens each shown column to its widest text, headings included. Where the columns then
// need more room than the table's window has, the columns wider than their texts give back
// their spare room in proportion; no column grows wider than the window shows at once.
void FitColumnsToTexts(CGridCtrl& grid);
