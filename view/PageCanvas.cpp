/*
 * Forwards each drawing call of the page renderers to the CPdf layer given to Attach. On the way
 * in, every coordinate passes through ToLayer; on the way out, MeasureText divides the measured
 * extent by 2.54 when the document is imperial. Until Attach supplies a layer, drawing calls do
 * nothing, MeasureText returns FALSE and the Select calls hand back the object they were given.
 */
#include "PageCanvas.h"

#include <vector>

#include "Paving.h"
#include "Pdf.h"

// Imperial values are multiplied by 2.54 and rounded with RoundHalfAway: 1000 thousandths of an
// inch become 2540 hundredths of a millimetre, and 3 become 7.62, drawn as 8. Metric values pass
// unchanged.
int CPageCanvas::ToLayer(int v) const
{
    return m_bImperial ? RoundHalfAway(v * 2.54) : v;
}

POINT CPageCanvas::ToLayer(POINT point) const
{
    const POINT result = {ToLayer(point.x), ToLayer(point.y)};
    return result;
}

RECT CPageCanvas::ToLayer(const RECT& rect) const
{
    const RECT result = {ToLayer(rect.left), ToLayer(rect.top), ToLayer(rect.right),
                         ToLayer(rect.bottom)};
    return result;
}

void CPageCanvas::MoveTo(POINT point)
{
    if (m_pPdf != NULL)
        m_pPdf->MoveTo(ToLayer(point));
}

void CPageCanvas::LineTo(POINT point)
{
    if (m_pPdf != NULL)
        m_pPdf->LineTo(ToLayer(point));
}

void CPageCanvas::Line(int x1, int y1, int x2, int y2)
{
    const POINT from = {x1, y1}, to = {x2, y2};
    MoveTo(from);
    LineTo(to);
}

void CPageCanvas::Rectangle(const RECT& rect)
{
    if (m_pPdf != NULL)
        m_pPdf->Rectangle(ToLayer(rect));
}

void CPageCanvas::Ellipse(const RECT& rect)
{
    if (m_pPdf != NULL)
        m_pPdf->Ellipse(ToLayer(rect));
}

void CPageCanvas::Polygon(const POINT* pPoints, int nCount)
{
    if (m_pPdf == NULL || pPoints == NULL || nCount <= 0)
        return;
    // The points are converted in a copy, so the caller's array keeps its page units.
    std::vector<POINT> points(pPoints, pPoints + nCount);
    for (POINT& point : points)
        point = ToLayer(point);
    m_pPdf->Polygon(points.data(), nCount);
}

void CPageCanvas::ArcTo(const RECT& rect, POINT ptStart, POINT ptEnd)
{
    if (m_pPdf != NULL)
        m_pPdf->ArcTo(ToLayer(rect), ToLayer(ptStart), ToLayer(ptEnd));
}

void CPageCanvas::Arc(int nLeft, int nTop, int nRight, int nBottom, int xStart, int yStart,
                      int xEnd, int yEnd)
{
    if (m_pPdf != NULL)
        m_pPdf->Arc(ToLayer(nLeft), ToLayer(nTop), ToLayer(nRight), ToLayer(nBottom),
                    ToLayer(xStart), ToLayer(yStart), ToLayer(xEnd), ToLayer(yEnd));
}

void CPageCanvas::DrawText(int nSize, const CString& strText, const RECT& rect, int nHorzAlign,
                           int nVertAlign)
{
    if (m_pPdf != NULL)
        m_pPdf->DrawText(nSize, strText, ToLayer(rect), nHorzAlign, nVertAlign);
}

BOOL CPageCanvas::MeasureText(const CString& strText, TextExtent& extent)
{
    if (m_pPdf == NULL || !m_pPdf->MeasureText(strText, extent))
        return FALSE;
    // The layer measures in its own units; dividing by 2.54 undoes ToLayer's scaling, so the
    // extent matches the page units callers draw in.
    if (m_bImperial)
    {
        extent.left /= 2.54;
        extent.bottom /= 2.54;
        extent.width /= 2.54;
        extent.height /= 2.54;
        extent.point /= 2.54;
    }
    return TRUE;
}

void CPageCanvas::TextOut(int x, int y, const CString& strText)
{
    if (m_pPdf != NULL)
        m_pPdf->TextOut(ToLayer(x), ToLayer(y), strText);
}

// With no layer the pointer comes back as given, so a caller that reselects the returned object
// afterwards gets back what it passed.
CBrush* CPageCanvas::SelectBrush(CBrush* pBrush)
{
    return m_pPdf != NULL ? m_pPdf->SelectBrush(pBrush) : pBrush;
}

CPen* CPageCanvas::SelectPen(CPen* pPen)
{
    return m_pPdf != NULL ? m_pPdf->SelectPen(pPen) : pPen;
}

CFont* CPageCanvas::SelectFont(CFont* pFont)
{
    return m_pPdf != NULL ? m_pPdf->SelectFont(pFont) : pFont;
}

void CPageCanvas::SetTextColor(COLORREF crColor)
{
    if (m_pPdf != NULL)
        m_pPdf->SetTextColor(crColor);
}
