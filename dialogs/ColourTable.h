// What the tables of the colour choice and of the colour mixes share: the layout of a table
// with a heading row and column, the cell that shows a tile colour, the reading of a share
// typed into a cell, and the showing of the cells marked as refused.
#pragma once

#include <windows.h>

#include "GridCtrl.h"
#include "TilePalette.h"

// Empties the grid and gives it nRows x nCols cells: one heading row and one heading column,
// which select nothing when clicked, the Tab key moving within the table, every row 35
// pixels high.
void SetUpColourTable(CGridCtrl& grid, int nRows, int nCols);
// Cell (nRow, nCol) shows tile colour nColour: its name, centred, in black or white over the
// colour. The user cannot edit it.
void SetColourNameCell(CGridCtrl& grid, int nRow, int nCol, const C2Palette& palette,
                       int nColour);
// Centres the cell's text.
void CentreCell(CGridCtrl& grid, int nRow, int nCol);
// The cell's text read as a share: FALSE unless it is, blanks aside, a whole number from 0
// to 100.
BOOL ReadShareCell(const CGridCtrl& grid, int nRow, int nCol, int& nShare);
// Shows the table's cells as last marked. While bMarked, no cell stays selected: the
// selection's colour would hide a mark.
void ShowMarkedCells(CGridCtrl& grid, BOOL bMarked);
