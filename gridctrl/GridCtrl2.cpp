/*
 * Keeps the palette rows' swatches and value flags in step with their red, green and blue texts at
 * each paint. OnDraw hands rows 1 to m_nColourRows to SyncColourRow. That method checks each
 * component with ReadColourComponent, which is ReadWholeNumber capped at 255, and flips refused
 * cells through MarkRefusedCell. It repaints the swatch only when GetRowColour reads all three
 * values. Any change asks for a Refresh before the base class paints.
 */
#include "GridCtrl2.h"

CGridCtrl2::CGridCtrl2(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrl(nRows, nCols, nFixedRows, nFixedCols), m_nColourRows(0)
{
}

CGridCtrl2::~CGridCtrl2() {}

BOOL ReadWholeNumber(LPCTSTR szText, int nMax, int& nValue)
{
    CString strText(szText);
    strText.Trim();
    const int nLength = strText.GetLength();
    if (nLength == 0)
        return FALSE;
    // nValue is written as digits are read, so a later refusal leaves a partial value; callers
    // read it only on TRUE.
    nValue = 0;
    for (int i = 0; i < nLength; i++)
    {
        // Trim only strips the ends, so a sign or an inner blank, as in "12 3", is refused.
        if (strText[i] < L'0' || strText[i] > L'9')
            return FALSE;
        nValue = nValue * 10 + (strText[i] - L'0');
        // Checked after every digit so the value stops just past nMax: "300" with nMax 255 goes 3,
        // 30, 300 and is refused, and a long run of digits cannot overflow for a small nMax.
        if (nValue > nMax)
            return FALSE;
    }
    return TRUE;
}

void MarkRefusedCell(CGridCtrl& grid, int nRow, int nCol, BOOL bRefused, COLORREF crAccepted)
{
    grid.SetItemBackColour(nRow, nCol, bRefused ? CGridCtrl2::REFUSED_COLOUR : crAccepted);
    // Black would hardly read on the dark red.
    grid.SetItemTextColour(nRow, nCol, bRefused ? RGB(255, 255, 255) : CLR_DEFAULT);
}

BOOL CGridCtrl2::ReadColourComponent(LPCTSTR szText, int& nValue)
{
    return ReadWholeNumber(szText, 255, nValue);
}

BOOL CGridCtrl2::GetRowColour(int nRow, COLORREF& clr) const
{
    int nRed, nGreen, nBlue;
    if (!ReadColourComponent(GetItemText(nRow, COL_RED), nRed) ||
        !ReadColourComponent(GetItemText(nRow, COL_GREEN), nGreen) ||
        !ReadColourComponent(GetItemText(nRow, COL_BLUE), nBlue))
        return FALSE;
    clr = RGB(nRed, nGreen, nBlue);
    return TRUE;
}

BOOL CGridCtrl2::SyncColourRow(int nRow)
{
    // COL_BLUE is the highest column used here, so checking it also covers COL_SWATCH and the red
    // and green columns.
    if (nRow >= GetRowCount() || COL_BLUE >= GetColumnCount())
        return FALSE;
    BOOL bChanged = FALSE;
    for (int nCol = COL_RED; nCol <= COL_BLUE; nCol++)
    {
        int nValue;
        const BOOL bRefused = !ReadColourComponent(GetItemText(nRow, nCol), nValue);
        // The flag is read back from the cell's own background, so a cell is recoloured only when
        // its state flips and an unchanged row reports nothing.
        const BOOL bFlagged = GetItemBackColour(nRow, nCol) == REFUSED_COLOUR;
        if (bRefused != bFlagged)
        {
            MarkRefusedCell(*this, nRow, nCol, bRefused, CLR_DEFAULT);
            bChanged = TRUE;
        }
    }
    COLORREF clr;
    // A row with any refused value keeps its old swatch; the swatch is only set when it differs,
    // for the same reason as the flags.
    if (GetRowColour(nRow, clr) && GetItemBackColour(nRow, COL_SWATCH) != clr)
    {
        SetItemBackColour(nRow, COL_SWATCH, clr);
        // OR-ing keeps the cell's other state bits while making the swatch read-only.
        SetItemState(nRow, COL_SWATCH, GetItemState(nRow, COL_SWATCH) | GridCellReadOnly);
        bChanged = TRUE;
    }
    return bChanged;
}

void CGridCtrl2::OnDraw(CDC* pDC)
{
    BOOL bChanged = FALSE;
    // Rows past the grid's row count are turned away inside SyncColourRow, so a stale count does
    // no harm.
    for (int nRow = 1; nRow <= m_nColourRows; nRow++)
        bChanged |= SyncColourRow(nRow);
    // The next paint finds everything in step and changes nothing.
    if (bChanged)
        Refresh();
    CGridCtrl::OnDraw(pDC);
}
