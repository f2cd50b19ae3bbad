// Palette chart pages: the tile palette's colours in rows under a heading, each a swatch with
// its symbol beside a line of its name and its red, green and blue values.
#include "VitrolanView.h"

#include <algorithm>

#include "AccessKeys.h"
#include "AfxTime.h"
#include "LangText.h"
#include "Paving.h"
#include "Pdf.h"
#include "TextIds.h"

namespace
{

enum { AlignLeft = 0, AlignCentre = 1, AlignMiddle = 4, AlignBottom = 8 };
const int kTextSize = 14;

}   // namespace

// Draws one chart page, numbered from 1, into the PDF layer. The page lists the tile palette's
// colours from ChartColoursPerPage × (nPage − 1) onward. The device context's brush, pen and font
// are selected here and put back at the end.
void CVitrolanView::DrawPaletteChartPage(CDC* pDC, int nPage)
{
    CVitrolanDoc* pDoc = GetDocument();
    const int W = m_page.width, H = m_page.height, m = m_page.margin, L = m_page.lineHeight;
    const int S = m_page.swatchSize;

    CBrush* pOldBrush = pDC->SelectObject(&m_whiteBrush);
    CPen* pOldPen = pDC->SelectObject(&m_jointPen);
    CFont* pOldFont = pDC->SelectObject(&m_textFont);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    // What the page selects on the layer is put back afterwards, as on the device context.
    CBrush* pOldPdfBrush = m_canvas.SelectBrush(&m_whiteBrush);
    CPen* pOldPdfPen = m_canvas.SelectPen(&m_jointPen);
    CFont* pOldPdfFont = m_canvas.SelectFont(&m_smallTextFont);

    // Page y runs negative downwards. The date sits in the band from 3m − H to 2m − H, near the
    // page's foot, and starts beyond the ruler band.
    const CRect rectDate((3 * m) / 2 + pDoc->m_rulerBand, 3 * m - H, W, 2 * m - H);
    m_canvas.DrawText(kTextSize, CTime::GetCurrentTime().Format(L"%d/%m/%y %H:%M"), rectDate,
                      AlignLeft, AlignBottom);
    m_canvas.SelectFont(&m_textFont);

    const C2Palette& palette = pDoc->m_tilePalette;
    // The menu's title, without the mark of its access key.
    const CString strPalette = WithoutAccessKey(GetLangText(TXT_MENU_PALETTE));
    CString strHeading;
    strHeading.Format(L"%s %s (%d)", (LPCTSTR)strPalette, (LPCTSTR)palette.m_name,
                      pDoc->m_tileColourCount);
    m_canvas.TextOut(RoundHalfAway(m), RoundHalfAway(-L), strHeading);

    const CString strRed = GetLangText(TXT_RED);
    const CString strGreen = GetLangText(TXT_GREEN);
    const CString strBlue = GetLangText(TXT_BLUE);
    // For example, with 10 colours a page, page 3 would start at colour 20. The end is cut at both
    // the document's tile colour count and the palette's size.
    const int nFirst = ChartColoursPerPage * (nPage - 1);
    const int nEnd = std::min(std::min(nFirst + ChartColoursPerPage, pDoc->m_tileColourCount),
                              (int)C2Palette::ColourCount);
    // The first swatch top lies two lines below the heading's baseline.
    int y = -L - 2 * L;
    // A page number below 1 would give a negative start, which is raised to 0.
    for (int i = std::max(nFirst, 0); i < nEnd; i++)
    {
        const PaletteEntry& colour = palette.m_colours[i];
        const COLORREF rgb = RGB(colour.peRed, colour.peGreen, colour.peBlue);
        const CRect rectSwatch(m, y, m + S, y - S);
        // These brushes exist only when CreatePrintObjects ran with m_paletteChartPage set.
        m_canvas.SelectBrush(&m_chartBrushes[i]);
        m_canvas.Rectangle(rectSwatch);

        m_canvas.SetTextColor(ContrastTextColour(rgb));
        m_canvas.SelectFont(&m_chartSymbolFonts[i]);
        m_canvas.DrawText(kTextSize, palette.m_symbols[i], rectSwatch, AlignCentre,
                          AlignMiddle);
        m_canvas.SelectFont(&m_textFont);
        m_canvas.SetTextColor(RGB(0, 0, 0));

        CString strLine;
        strLine.Format(L"%s, [%s = %d, %s = %d, %s = %d]", (LPCTSTR)palette.m_colourNames[i],
                       (LPCTSTR)strRed, colour.peRed, (LPCTSTR)strGreen, colour.peGreen,
                       (LPCTSTR)strBlue, colour.peBlue);
        // The name line starts one swatch width right of the swatch. Its baseline is 0.6 of a
        // swatch below the swatch's top.
        m_canvas.TextOut(m + 2 * S, y - (int)(S * 0.6), strLine);
        // Rows step down 1.5 swatches. For example, metric S = 1000 gives 1500.
        y += (-3 * S) / 2;
    }

    m_canvas.SelectBrush(pOldPdfBrush);
    m_canvas.SelectPen(pOldPdfPen);
    m_canvas.SelectFont(pOldPdfFont);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
}

// m_paletteChartPage stays 1 while the pages are written, so DrawPdfPage draws chart pages. It is
// cleared on every return after it is set. Returns FALSE if the file fails to start or end;
// otherwise returns whether WritePdfPages returned 0.
BOOL CVitrolanView::WritePaletteChart(const CString& strPath)
{
    CVitrolanDoc* pDoc = GetDocument();
    const int nPaper = m_pPdf->SetPaperSize(pDoc->format);
    m_page.currentPage = 0;
    pDoc->m_paletteChartPage = 1;
    if (m_pPdf->StartPdf(pDoc->m_programFolder, strPath, pDoc->m_exportPath,
                         pDoc->m_thumbPath) == PdfStartFailed)
    {
        pDoc->m_paletteChartPage = 0;
        return FALSE;
    }
    // Page metrics are computed only once the PDF is started, since they read its device sizes.
    InitPageMetrics();
    const BOOL bWritten = WritePdfPages(nPaper, CountPalettePages()) == 0;
    pDoc->m_paletteChartPage = 0;
    if (!m_pPdf->EndPdf())
        return FALSE;
    // Reached only when the file ended without failure.
    ReportUnshownTexts();
    return bWritten;
}
