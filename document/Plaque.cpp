/*
 * Draws a plate's frame and number, either on a device context or into a blue-green-red picture,
 * and works out the frame that both drawings share. GetFrame turns the plate's first and end
 * column and row into pixels for its paving type, holding the end to the grid. Each drawing method
 * calls GetFrame with the arguments it was given, then uses black or the plate's colour.
 * DrawOnImage leaves the number to DrawNumberOnImage, which sizes the text from the zoom and keeps
 * it inside the picture.
 */
#include "Plaque.h"

#include <stdio.h>

#include <algorithm>

#include "AfxArchive.h"
#include "AfxGdi.h"
#include "AfxString.h"
#include "OpenCv.h"
#include "Paving.h"

// Lets a plate be created from its class name when an archive is read, with schema 1.
IMPLEMENT_SERIAL(CPlaque, CObject, 1)

CPlaque::CPlaque()
    : m_number(0), m_colour(255), m_pavingType(0), m_firstPage(0), m_lastPage(0),
      m_endCol(0), m_endRow(0), m_firstCol(0), m_firstRow(0)
{
}

RECT CPlaque::GetFrame(int zoom, int cols, int rows, int originCol, int originRow, int xOffset,
                       int yOffset, int thick, int divisor) const
{
    // A divisor below 1 would scale the frame to nothing or infinity; draw it unscaled.
    const int z = RoundHalfAway((double)zoom / (divisor >= 1 ? divisor : 1));
    // z is the tile size actually drawn. For example, zoom 25 with divisor 2 gives 12.5, which
    // rounds half away from zero to 13.
    const int p = m_pavingType;

    // With a paving (type not 0) the end column is held to the grid's last column, cols - 1. With
    // type 0, m_endCol is used as it stands.
    double rightLimit = m_endCol;
    if (p != 0 && cols - 1 < rightLimit)
        rightLimit = cols - 1;
    double bottomLimit = m_endRow;
    if (p != 0)
    {
        // Triangles and crossed joints let the end row reach rows itself, and other pavings stop
        // at rows - 1. For example, with rows 20 and an end row of 22, the limit is 20 for those
        // two pavings and 19 for the rest.
        const int lastRow = (p == PavingTriangles || p == PavingCrossedJoints) ? rows : rows - 1;
        if (lastRow < bottomLimit)
            bottomLimit = lastRow;
    }

    // Left and top move right and down by the inset and the right edge moves left, so the frame
    // sits inside the tiles it spans.
    const int inset = thick ? 2 : 1;
    RECT frame;
    frame.left = TileToPixelX(p, z, RoundHalfAway(m_firstCol) - originCol, 0) + xOffset + inset;
    frame.right = TileToPixelX(p, z, RoundHalfAway(rightLimit) - originCol, 0) + xOffset - inset;
    // Rows where the paving places them, counted from the one at the top.
    const int top = RowToPixelY(p, z, rows, originRow, 0);
    // Subtracting the origin row's y puts the first visible row at yOffset, so a plate starting
    // there gets top = yOffset + inset.
    frame.top = RowToPixelY(p, z, rows, RoundHalfAway(m_firstRow), 0) - top + yOffset + inset;
    const int bottom = RowToPixelY(p, z, rows, RoundHalfAway(bottomLimit), 0) - top + yOffset;
    // A plate on the grid's last row keeps its bottom edge inside the last tiles.
    const bool lastRow = thick ? bottomLimit >= rows - 1 : bottomLimit == rows - 1;
    // On the last row the bottom edge moves down by the inset instead of up. With thick, any end
    // row at or past rows - 1 counts as the last row; without it only exactly rows - 1 counts, so
    // an end row of rows is inset upward.
    frame.bottom = lastRow ? bottom + inset : bottom - inset;
    return frame;
}

void CPlaque::Draw(CDC* pDC, int zoom, int cols, int rows, int black, int numbers,
                   int originCol, int originRow, int xOffset, int yOffset, int thick,
                   int divisor)
{
    // black overrides the plate's colour for both the frame and the number.
    const COLORREF colour = black ? RGB(0, 0, 0) : m_colour;
    RECT frame = GetFrame(zoom, cols, rows, originCol, originRow, xOffset, yOffset, thick,
                          divisor);

    CPen pen;
    // The pen is 4 wide for thick frames and 2 otherwise. The four LineTo calls trace the frame
    // back to its starting corner.
    pen.CreatePen(PS_SOLID, thick ? 4 : 2, colour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(frame.left, frame.top);
    pDC->LineTo(frame.right, frame.top);
    pDC->LineTo(frame.right, frame.bottom);
    pDC->LineTo(frame.left, frame.bottom);
    pDC->LineTo(frame.left, frame.top);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(TRANSPARENT);

    if (numbers)
    {
        CFont font;
        // The font height is two and a half times the undivided zoom, so zoom 10 gives 25 logical
        // units.
        font.CreateFont(zoom * 5 / 2, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"");
        CFont* pOldFont = pDC->SelectObject(&font);
        CString text;
        text.Format(L"%d", m_number);
        pDC->DrawText(text, &frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        // The old font, and later the old pen, are selected back before their objects are deleted,
        // since a GDI object still selected into a DC cannot be deleted.
        pDC->SelectObject(pOldFont);
        font.DeleteObject();
    }

    pDC->SelectObject(pOldPen);
    // The text colour is left black afterwards rather than restored to what the DC held before.
    pDC->SetTextColor(0);
    pen.DeleteObject();
}

void CPlaque::DrawOnImage(cv::Mat& image, int zoom, int cols, int rows, int black, int numbers,
                          int originCol, int originRow, int xOffset, int yOffset, int thick,
                          int divisor)
{
    const COLORREF colour = black ? RGB(0, 0, 0) : m_colour;
    // The scalar lists blue, green, red because that is the picture's channel order, while
    // COLORREF keeps red first.
    const cv::Scalar scalar(GetBValue(colour), GetGValue(colour), GetRValue(colour), 0);
    const RECT frame = GetFrame(zoom, cols, rows, originCol, originRow, xOffset, yOffset, thick,
                                divisor);
    // The line is 2 pixels wide whatever thick is; here thick only changes the inset through
    // GetFrame.
    cv::rectangle(image, cv::Point(frame.left, frame.top), cv::Point(frame.right, frame.bottom),
                  scalar, 2, 8);
    if (numbers)
        DrawNumberOnImage(image, zoom, cols, rows, black, originCol, originRow, xOffset,
                          yOffset, thick, divisor);
}

void CPlaque::DrawNumberOnImage(cv::Mat& image, int zoom, int cols, int rows, int black,
                                int originCol, int originRow, int xOffset, int yOffset,
                                int thick, int divisor) const
{
    const COLORREF colour = black ? RGB(0, 0, 0) : m_colour;
    const cv::Scalar scalar(GetBValue(colour), GetGValue(colour), GetRValue(colour), 0);
    const RECT frame = GetFrame(zoom, cols, rows, originCol, originRow, xOffset, yOffset, thick,
                                divisor);
    int thickness;
    double scale;
    // Larger tiles get larger, bolder text. For example, zoom 20 falls to the 14 step, which gives
    // scale 1.5 and thickness 2.
    if (zoom >= 48)      { thickness = 3; scale = 3.0; }
    else if (zoom >= 24) { thickness = 2; scale = 2.0; }
    else if (zoom >= 14) { thickness = 2; scale = 1.5; }
    else if (zoom >= 12) { thickness = 2; scale = 1.0; }
    else if (zoom >= 10) { thickness = 2; scale = 0.8; }
    else if (zoom >= 6)  { thickness = 2; scale = 0.7; }
    else if (zoom >= 3)  { thickness = 1; scale = 0.6; }
    else                 { thickness = 1; scale = 0.5; }

    char text[16];
    // Sixteen characters hold any int in decimal with its sign and terminator.
    snprintf(text, sizeof(text), "%d", m_number);
    int baseline = 0;
    // Font 0 is OpenCV's simplex Hershey face, and size is the text's box above the baseline.
    const cv::Size size = cv::getTextSize(text, 0, scale, thickness, &baseline);
    // x centres the text, so a frame from 10 to 110 with text 40 wide gives x = 40. y is the
    // baseline, half the text height below the frame's middle, which centres the text vertically.
    int x = frame.left + (frame.right - frame.left - size.width) / 2;
    int y = frame.top + (frame.bottom - frame.top + size.height) / 2;
    // A plate too short or narrow for its number, as the last ones of the grid may be, has
    // it moved inside the picture rather than cut at its edge. The text's size holds its
    // strokes but for their thickness below the baseline.
    x = std::max(std::min(x, image.cols - size.width), 0);
    // The max is applied last, so in a picture shorter than the text the baseline sits at
    // size.height and the text's top stays in. With thickness 3, y is held at most rows - 3.
    y = std::max(std::min(y, image.rows - 1 - (thickness + 1) / 2), size.height);
    cv::putText(image, text, cv::Point(x, y), 0, scale, scalar, thickness, 8, false);
}
