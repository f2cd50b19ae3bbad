/*
 * The information dialog on a mosaic. DoDataExchange shows the counts and sizes the caller set and
 * binds the caller's grid, and OnInitDialog replaces labels with language texts. The static
 * FillCountGrid builds the tile count table from a document: a heading row, one row per colour
 * that has tiles, and a grey totals row. The text file button and the apply-and-close command act
 * on the active document found through the main frame, then close the dialog with IDOK.
 */
#include "InfoMos.h"

#include "AfxDDX.h"
#include "AfxFrame.h"
#include "DlgGrid.h"
#include "DlgTexts.h"
#include "LangText.h"
#include "Paving.h"
#include "TextIds.h"
#include "VitrolanDoc.h"
#include "resource.h"

namespace
{

const int kColumnCount = 7;
// Pixel widths of the seven columns, in the order of kHeadingTexts.
const int kColumnWidths[kColumnCount] = {75, 90, 90, 120, 120, 120, 120};
const UINT kHeadingTexts[kColumnCount] = {TXT_COLUMN_COLOUR,          TXT_COLUMN_SYMBOL,
                                          TXT_WHOLE_TILES,            TXT_COLUMN_DIAGONAL_HALVES,
                                          TXT_COLUMN_HALVES,          TXT_COLUMN_QUARTERS,
                                          TXT_COLUMN_DIAGONAL_QUARTERS};
// The heading row is twice the height of the other rows.
const int kHeadingHeight = 70;
const int kRowHeight = 35;
const DWORD kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const COLORREF kTotalsBack = RGB(128, 128, 128);
const COLORREF kTotalsText = RGB(255, 255, 255);
// In a LOGFONT, a negative height asks for a character height of 16 logical units rather than a
// cell height.
const LONG kSymbolHeight = -16;

CVitrolanDoc* ActiveDocument()
{
    // Yields NULL when there is no frame window or its active document is of another class.
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return pFrame != NULL ? dynamic_cast<CVitrolanDoc*>(pFrame->GetActiveDocument()) : NULL;
}

void SetReadOnlyText(CGridCtrl& grid, int nRow, int nCol, LPCTSTR lpszText, DWORD dwFormat)
{
    grid.SetItemText(nRow, nCol, lpszText);
    grid.SetItemFormat(nRow, nCol, dwFormat);
    // The read-only flag is added to the cell's existing state bits.
    grid.SetItemState(nRow, nCol, grid.GetItemState(nRow, nCol) | GridCellReadOnly);
}

}   // namespace

BEGIN_MESSAGE_MAP(CInfoMos, CDialog)
    ON_BN_CLICKED(IDC_INFO_TEXT_FILE, OnTextFile)
    ON_COMMAND(ID_INFO_APPLY_AND_CLOSE, OnApplyAndClose)
END_MESSAGE_MAP()

CInfoMos::CInfoMos(CWnd* pParent)
    : CDialog(IDD_INFORMATION, pParent), m_colourCount(0), m_cols(0), m_rows(0), m_plateCount(0),
      m_width(0), m_height(0), m_area(0), m_pGrid(NULL), m_units(0)
{
    // The template's table is a control of the grid's class.
    CGridCtrl::RegisterWindowClass();
}

void CInfoMos::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INFO_PALETTE, m_paletteName);
    DDX_Text(pDX, IDC_INFO_COLOUR_COUNT, m_colourCount);
    DDX_Text(pDX, IDC_INFO_COLS, m_cols);
    DDX_Text(pDX, IDC_INFO_ROWS, m_rows);
    DDX_Text(pDX, IDC_INFO_PLATE_COUNT, m_plateCount);
    DDX_Text(pDX, IDC_INFO_WIDTH, m_width);
    DDX_Text(pDX, IDC_INFO_HEIGHT, m_height);
    DDX_Text(pDX, IDC_INFO_AREA, m_area);
    // Binds and fits the grid only while the controls are being filled, and only when the caller
    // set one.
    DDX_Grid(pDX, IDC_INFO_GRID, m_pGrid, SB_VERT);
}

BOOL CInfoMos::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {{IDOK, TXT_OK},
                                    {IDC_INFO_COLOURS_LABEL, TXT_INFO_COLOUR_COUNT},
                                    {IDC_INFO_DIMENSIONS_LABEL, TXT_INFO_DIMENSIONS},
                                    {IDC_INFO_PLATES_LABEL, TXT_INFO_PLATE_COUNT},
                                    {IDC_INFO_SIZE_LABEL, TXT_INFO_WIDTH_HEIGHT},
                                    {IDC_INFO_AREA_LABEL, TXT_INFO_SURFACE},
                                    {IDC_INFO_TILES_LABEL, TXT_INFO_TILES},
                                    {IDC_INFO_TEXT_FILE, TXT_INFO_TEXT_FILE}};
    SetDlgTexts(this, texts);
    // The palette label alone gets a colon added through WithColon.
    SetDlgItemText(IDC_INFO_PALETTE_LABEL, WithColon(GetLangText(TXT_INFO_PALETTE)));
    CString strText;
    CString strUnit = GetLongUnitText(m_units);
    SetDlgItemText(IDC_INFO_LENGTH_UNIT, strUnit);
    // The area unit is the long unit squared, such as m² or ft².
    strText.Format(L"%s²", (LPCWSTR)strUnit);
    SetDlgItemText(IDC_INFO_AREA_UNIT, strText);
    SetWindowText(m_caption.IsEmpty() ? GetLangText(TXT_INFORMATION) : m_caption);
    return bResult;
}

void CInfoMos::OnTextFile()
{
    if (CVitrolanDoc* pDoc = ActiveDocument())
        pDoc->WriteTextSummary();
    // The dialog closes whether or not an active document was found.
    EndDialog(IDOK);
}

void CInfoMos::OnApplyAndClose()
{
    if (CVitrolanDoc* pDoc = ActiveDocument())
        pDoc->PrepareForPrinting();
    EndDialog(IDOK);
}

void CInfoMos::FillCountGrid(CGridCtrl& grid, const CVitrolanDoc& doc)
{
    const int nColours = doc.m_colourCount;
    // Row 0 is the heading, rows 1 to nColours hold the colours, and row nColours + 1 holds the
    // totals. With 3 colours the grid has 5 rows, and the totals sit in row 4.
    const int nTotalsRow = nColours + 1;
    grid.DeleteAllItems();
    grid.SetColumnCount(kColumnCount);
    grid.SetRowCount(nColours + 2);
    grid.SetFixedRowCount(1);
    // There is no heading column, so the colour names are ordinary read-only cells.
    grid.SetFixedColumnCount(0);
    // A heading names its column: a click on it selects nothing.
    grid.SetFixedRowSelection(FALSE);
    grid.SetFixedColumnSelection(FALSE);
    grid.SetHandleTabKey(TRUE);
    for (int nCol = 0; nCol < kColumnCount; nCol++)
    {
        grid.SetColumnWidth(nCol, kColumnWidths[nCol]);
        grid.SetItemText(0, nCol, GetLangText(kHeadingTexts[nCol]));
        grid.SetItemFormat(0, nCol, kCentred);
    }
    grid.SetRowHeight(0, kHeadingHeight);
    for (int nRow = 1; nRow <= nTotalsRow; nRow++)
        grid.SetRowHeight(nRow, kRowHeight);

    const C2Palette& palette = doc.m_imagePalette;
    int nRow = 1;
    // Colours without tiles are skipped. The loop stops once nColours rows are filled, so a colour
    // with tiles beyond that count gets no row. When fewer colours have tiles, the rows just
    // before the totals stay empty.
    for (int nColour = 0; nColour < C2Palette::ColourCount && nRow < nTotalsRow; nColour++)
    {
        if (!doc.HasTiles(nColour))
            continue;
        const PaletteEntry& e = palette.m_colours[nColour];
        const COLORREF colour = RGB(e.peRed, e.peGreen, e.peBlue);
        SetReadOnlyText(grid, nRow, 0, palette.m_colourNames[nColour], kCentred);
        grid.SetItemBackColour(nRow, 0, colour);
        grid.SetItemTextColour(nRow, 0, ContrastTextColour(colour));
        SetReadOnlyText(grid, nRow, 1, doc.GetColourLabel(nColour, TRUE), kCentred);
        // A symbol gets its own font only when impression is 2 and it has text; otherwise column 1
        // keeps the grid's font.
        if (doc.impression == 2 && !palette.m_symbols[nColour].IsEmpty())
        {
            // The symbol's own font at a size the row holds; the palette keeps its own.
            LOGFONT font = palette.m_symbolFonts[nColour];
            font.lfHeight = kSymbolHeight;
            font.lfCharSet = DEFAULT_CHARSET;
            grid.SetItemFont(nRow, 1, &font);
        }
        // The five count columns, 2 to 6, follow kHeadingTexts; k is the first index of
        // m_tileCounts.
        for (int k = 0; k < 5; k++)
        {
            CString strCount;
            strCount.Format(L"%d", doc.m_tileCounts[k][nColour]);
            SetReadOnlyText(grid, nRow, 2 + k, strCount, kCentred);
        }
        nRow++;
    }

    for (int nCol = 0; nCol < kColumnCount; nCol++)
    {
        grid.SetItemBackColour(nTotalsRow, nCol, kTotalsBack);
        // Column 1 keeps its text colour; its totals cell holds no text.
        if (nCol != 1)
            grid.SetItemTextColour(nTotalsRow, nCol, kTotalsText);
    }
    SetReadOnlyText(grid, nTotalsRow, 0, GetLangText(TXT_TOTAL), kCentred);
    SetReadOnlyText(grid, nTotalsRow, 1, L"", kCentred);
    for (int k = 0; k < 5; k++)
    {
        CString strTotal;
        // Totals are floating point and shown with no decimals, so 41.6 shows as 42.
        strTotal.Format(L"%.0f", doc.m_countTotals[k]);
        SetReadOnlyText(grid, nTotalsRow, 2 + k, strTotal, kCentred);
    }
}
