// Information pages: the mosaic's data on the first page, then the colours in use in blocks
// of a swatch with its label, a line with the colour's name and lines of its counts.
#include "VitrolanView.h"

#include <math.h>

#include "AfxTime.h"
#include "Paving.h"
#include "Pdf.h"

namespace
{

enum { AlignLeft = 0, AlignCentre = 1, AlignMiddle = 4, AlignBottom = 8 };
const int kTextSize = 14;
// The mosaic's lines on the first page.
const int kInfoLines = 10;
// What a line of text takes from its baseline to the next line's without touching it, in
// ems: the text font's ascent and descent (0.95 and 0.27) with a little room.
const double kLineBoxEm = 1.25;

}   // namespace

CVitrolanView::InfoLayout CVitrolanView::ComputeInfoLayout() const
{
    const CVitrolanDoc* pDoc = GetDocument();
    const int W = m_page.width, H = m_page.height, m = m_page.margin, L = m_page.lineHeight;
    InfoLayout layout;
    layout.lineStep = 2 * L;
    layout.firstLine = -2 * L;
    // On the line after the mosaic's last.
    layout.blockTop[0] = layout.firstLine - kInfoLines * layout.lineStep;
    layout.blockTop[1] = layout.firstLine;
    // A name and two lines of counts.
    layout.blockHeight = 3 * layout.lineStep;
    layout.date = {(3 * m) / 2 + pDoc->m_rulerBand, 3 * m - H, W - m, 2 * m - H};

    // The lowest baseline a block may have keeps one line's box above the date's.
    const double dUnitsPerPoint = (pDoc->unites != 0 ? 1000.0 : 2540.0) / 72;
    const int nLowest = layout.date.bottom + (int)ceil(kLineBoxEm * kTextSize * dUnitsPerPoint);
    const int nLastLine = layout.blockHeight - layout.lineStep;
    for (int i = 0; i < 2; i++)
    {
        const int nRoom = layout.blockTop[i] - nLastLine - nLowest;
        // However small the paper, a page lists a colour: the pages must come to an end.
        layout.coloursPerPage[i] = nRoom < 0 ? 1 : nRoom / layout.blockHeight + 1;
    }
    return layout;
}

void CVitrolanView::InfoPageColours(const InfoLayout& layout, int nPage, int& nFirst, int& nEnd)
{
    nFirst = nPage <= 1 ? 0 : layout.coloursPerPage[0] + (nPage - 2) * layout.coloursPerPage[1];
    nEnd = nFirst + layout.coloursPerPage[nPage <= 1 ? 0 : 1];
}

void CVitrolanView::DrawInfoPage(int nPage)
{
    CVitrolanDoc* pDoc = GetDocument();
    const int m = m_page.margin, S = m_page.swatchSize;
    const InfoLayout layout = ComputeInfoLayout();

    CBrush* pOldBrush = m_canvas.SelectBrush(&m_whiteBrush);
    CPen* pOldPen = m_canvas.SelectPen(&m_jointPen);
    CFont* pOldFont = m_canvas.SelectFont(&m_tileFonts[0]);
    m_canvas.SetTextColor(RGB(0, 0, 0));

    m_canvas.SelectFont(&m_smallTextFont);
    m_canvas.DrawText(kTextSize, CTime::GetCurrentTime().Format(L"%d/%m/%y %H:%M"),
                      layout.date, AlignLeft, AlignBottom);
    m_canvas.SelectFont(&m_textFont);

    if (nPage == 1)
    {
        CStringArray lines;
        pDoc->GetInfoLines(lines);
        int y = layout.firstLine;
        for (int i = 0; i < lines.GetSize(); i++, y -= layout.lineStep)
            m_canvas.TextOut(m, y, lines[i]);
    }

    int nFirst, nEnd;
    InfoPageColours(layout, nPage, nFirst, nEnd);
    int y = layout.blockTop[nPage == 1 ? 0 : 1];
    int nNumber = 0;
    for (int i = 0; i < C2Palette::ColourCount && nNumber < nEnd; i++)
    {
        if (!pDoc->HasTiles(i) || nNumber++ < nFirst)
            continue;
        const PaletteEntry& colour = pDoc->m_imagePalette.m_colours[i];
        const CRect rectSwatch(m, y, m + S, y - S);
        m_canvas.SelectBrush(ColourBrush(i));
        m_canvas.Rectangle(rectSwatch);
        m_canvas.SetTextColor(ContrastTextColour(RGB(colour.peRed, colour.peGreen, colour.peBlue)));
        if (pDoc->impression == 2)
            m_canvas.SelectFont(&m_symbolFonts[0][i]);
        m_canvas.DrawText(kTextSize, pDoc->m_imagePalette.m_symbols[i], rectSwatch, AlignCentre,
                          AlignMiddle);
        if (pDoc->impression == 2)
            m_canvas.SelectFont(&m_textFont);
        m_canvas.SetTextColor(RGB(0, 0, 0));

        CStringArray lines;
        pDoc->GetColourInfoLines(i, lines);
        for (int line = 0; line < lines.GetSize(); line++)
            m_canvas.TextOut(m + 2 * S, y - line * layout.lineStep, lines[line]);
        y -= layout.blockHeight;
    }

    m_canvas.SelectBrush(pOldBrush);
    m_canvas.SelectPen(pOldPen);
    m_canvas.SelectFont(pOldFont);
}
