// The outlines of every cell kind in every paving pattern, and the operations that draw one
// tile of a laying-plan page with them.
#include "TileOutlines.h"

#include <math.h>

#include <algorithm>

#include "Paving.h"
#include "Pdf.h"
#include "RasterImage.h"
#include "TilePalette.h"
#include "TileRenderer.h"

namespace
{

// The outline tables are written as they are drawn, in the tile box's own coordinates: x from
// the left and y downwards, a number n standing for n eighths of the pitch, k for the length
// that puts a point on the inscribed circle at 45 degrees. Each cell kind lists its parts in
// drawing order, separated by '/'; a part is its primitives, separated by ';', then after '|'
// the rectangle of its label ("exact" computes that rectangle from the eighths unrounded).
//   poly p1 p2 ...      a polygon
//   rect p1 p2          a rectangle from corner to corner
//   circle p1 p2        the circle in that box
//   pie p1 p2 s e       the arc in the box p1-p2 from s to e, with both radii
//   arc p1 p2 s e       the arc alone
//   line s e
// A kind-0 entry's label rectangle lies inside the tile: numbers and symbols alike go there.
enum Geometry
{
    // Each geometry is one row of kOutlines. Triangle pavings take two rows, chosen per row by
    // whether its triangles point down. GeometryCount sizes both kOutlines and OutlineTable.
    GeometrySquares,
    GeometryDiamonds,
    GeometryCircles,
    GeometryTrianglesDown,
    GeometryTrianglesUp,
    GeometryHexagons,
    GeometryScales1,
    GeometryScales2,
    GeometryCount
};

// Indexed by geometry, then cell kind. In the squares row, kind 0 is the whole box, kinds 1 and 2
// split it along a diagonal, 3 and 4 into halves, 5 into four quarters and 6 into four triangles
// meeting at the centre. In "poly 0,0 8,0 4,4 | 3,0 5,3", the first triangle of kind 6 runs from
// the top corners to the centre, and its label rectangle spans 3/8 to 5/8 across and 0 to 3/8
// down.
const char* const kOutlines[GeometryCount][CellTriangles + 1] = {
    {
        "rect 0,0 8,8 | 0,0 8,8",
        "poly 8,0 8,8 0,8 | 4,4 8,8 / poly 0,0 8,0 0,8 | 0,0 4,4",
        "poly 0,0 8,0 8,8 | 4,0 8,4 / poly 0,0 0,8 8,8 | 0,4 4,8",
        "rect 0,4 8,8 | 0,4 8,8 / rect 0,0 8,4 | 0,0 8,4",
        "rect 4,0 8,8 | 4,0 8,8 / rect 0,0 4,8 | 0,0 4,8",
        "rect 4,0 8,4 | 4,0 8,4 / rect 4,4 8,8 | 4,4 8,8 / rect 0,4 4,8 | 0,4 4,8"
        " / rect 0,0 4,4 | 0,0 4,4",
        "poly 0,0 8,0 4,4 | 3,0 5,3 / poly 4,4 8,0 8,8 | 5,3 8,5 / poly 0,8 8,8 4,4 | 3,6 5,8"
        " / poly 0,0 0,8 4,4 | 0,3 2,5",
    },
    {
        "poly 4,0 8,4 4,8 0,4 | 2,2 6,6",
        "poly 2,6 6,2 8,4 4,8 | 4,4 6,6 / poly 0,4 4,0 6,2 2,6 | 2,2 4,4",
        "poly 2,2 4,0 8,4 6,6 | 4,2 6,4 / poly 0,4 2,2 6,6 4,8 | 2,4 4,6",
        "poly 0,4 8,4 4,8 | 2,4 6,6 / poly 0,4 8,4 4,0 | 2,2 6,4",
        "poly 4,0 4,8 8,4 | 5,2 7,6 / poly 4,0 4,8 0,4 | 1,2 4,6",
        "poly 4,0 8,4 4,4 | 4,2 6,4 / poly 4,4 8,4 4,8 | 4,4 6,6 / poly 0,4 4,4 4,8 | 2,4 4,6"
        " / poly 0,4 4,4 4,0 | 2,2 4,4",
        "poly 2,2 4,0 6,2 4,4 | 3,1 5,3 / poly 4,4 6,2 8,4 6,6 | 5,3 7,5"
        " / poly 4,4 6,6 4,8 2,6 | 3,5 5,7 / poly 0,4 2,2 4,4 2,6 | 1,3 3,5",
    },
    {
        "circle 0,0 8,8 | 4-k,4-k 4+k,4+k",
        "pie 0,0 8,8 4-k,4+k 4+k,4-k | 4,4 4+k,4+k / pie 0,0 8,8 4+k,4-k 4-k,4+k | 4-k,4-k 4,4",
        "pie 0,0 8,8 4+k,4+k 4-k,4-k | 4,4-k 4+k,4 / pie 0,0 8,8 4-k,4-k 4+k,4+k | 4-k,4 4,4+k",
        "pie 0,0 8,8 0,4 8,4 | 4-k,4 4+k,4+k / pie 0,0 8,8 8,4 0,4 | 4-k,4-k 4+k,4",
        "pie 0,0 8,8 4,8 4,0 | 4,4-k 4+k,4+k / pie 0,0 8,8 4,0 4,8 | 4-k,4-k 4,4+k",
        "pie 0,0 8,8 8,4 4,0 | 4,4-k 4+k,4 / pie 0,0 8,8 4,8 8,4 | 4,4 4+k,4+k"
        " / pie 0,0 8,8 0,4 4,8 | 4-k,4 4,4+k / pie 0,0 8,8 4,0 0,4 | 4-k,4-k 4,4",
        "pie 0,0 8,8 4+k,4-k 4-k,4-k | 3,1 5,3 / pie 0,0 8,8 4+k,4+k 4+k,4-k | 5,3 7,5"
        " / pie 0,0 8,8 4-k,4+k 4+k,4+k | 3,5 5,7 / pie 0,0 8,8 4-k,4-k 4-k,4+k | 1,3 3,5",
    },
    {
        "poly 0,0 8,0 4,8 | 2,0 6,4",
        "poly 4,8 2,4 8,0 | 3,4 5,6 / poly 0,0 8,0 2,4 | 2,0 4,2",
        "poly 0,0 8,0 6,4 | 4,0 6,2 / poly 0,0 6,4 4,8 | 3,4 5,6",
        "poly 2,4 6,4 4,8 | 3,4 5,6 / poly 0,0 8,0 6,4 2,4 | 2,0 6,4",
        "poly 4,0 8,0 4,8 | 4,0 6,4 / poly 0,0 4,0 4,8 | 2,0 4,4",
        "poly 4,0 8,0 6,4 4,4 | 4,0 5,2 / poly 4,4 6,4 4,8 | 4,4 5,5 / poly 2,4 4,4 4,8 | 2,4 4,5"
        " / poly 0,0 4,0 4,4 2,4 | 2,0 4,2",
        "poly 0,0 8,0 4,2 | 3,0 5,2 / poly 4,2 8,0 6,4 | 5,2 6,3 / poly 2,4 4,2 6,4 4,8 | 3,4 5,6"
        " / poly 0,0 4,2 2,4 | 2,2 3,3",
    },
    {
        "poly 4,0 8,8 0,8 | 2,4 6,8",
        "poly 0,8 6,4 8,8 | 4,6 6,8 / poly 0,8 4,0 6,4 | 3,2 5,4",
        "poly 2,4 4,0 8,8 | 3,2 5,4 / poly 0,8 2,4 8,8 | 2,6 4,8",
        "poly 0,8 2,4 6,4 8,8 | 2,4 6,8 / poly 2,4 4,0 6,4 | 3,2 5,4",
        "poly 4,0 8,8 4,8 | 4,4 6,8 / poly 4,0 4,8 0,8 | 2,4 4,8",
        "poly 4,0 4,4 6,4 | 4,3 5,4 / poly 4,4 6,4 8,8 4,8 | 4,6 6,8 / poly 0,8 2,4 4,4 4,8 | 3,6 4,8"
        " / poly 2,4 4,0 4,4 | 2,3 4,4",
        "poly 2,4 4,0 6,4 4,6 | 3,1 5,2 / poly 4,6 6,4 8,8 | 5,5 6,6 / poly 0,8 4,6 8,8 | 3,6 5,8"
        " / poly 0,8 2,4 4,6 | 2,5 3,6",
    },
    {
        "poly 4,0 8,2 8,6 4,8 0,6 0,2 | 0,2 8,6",
        "poly 6,1 8,2 8,6 4,8 2,7 | 4,4 7,6 / poly 4,0 6,1 2,7 0,6 0,2 | 2,2 4,4",
        "poly 2,1 4,0 8,2 8,6 6,7 | 4,2 8,4 / poly 2,1 6,7 4,8 0,6 0,2 | 0,4 4,6",
        "poly 0,4 8,4 8,6 4,8 0,6 | 0,4 8,6 / poly 0,4 8,4 8,2 4,0 0,2 | 0,2 8,4",
        "poly 4,0 8,2 8,6 4,8 | 4,2 8,6 / poly 4,0 4,8 0,6 0,2 | 0,2 4,6",
        "poly 4,0 8,2 8,4 4,4 | 4,2 6,4 / poly 4,4 4,8 8,6 8,4 | 4,4 6,6"
        " / poly 0,4 4,4 4,8 0,6 | 2,4 4,6 / poly 0,4 4,4 4,0 0,2 | 2,2 4,4",
        "poly 2,1 4,0 6,1 4,4 | 3,1 5,3 / poly 4,4 6,1 8,2 8,6 6,7 | 6,3 8,5"
        " / poly 4,4 6,7 4,8 2,7 | 3,5 5,7 / poly 0,2 2,1 4,4 2,7 0,6 | 0,3 2,5",
    },
    {
        "arc 0,0 8,8 0,4 8,4; arc 4,-4 12,4 4,0 8,4; arc -4,-4 4,4 0,4 4,0 | 4-k,4 4+k,6",
        "arc 0,0 8,8 4-k,4+k 8,4; arc 4,-4 12,4 8-k,k 8,4; line 8-k,k 4-k,4+k | 4,4 4+k,6"
        " / arc 0,0 8,8 0,4 4-k,4+k; arc 4,-4 12,4 4,0 8-k,k; arc -4,-4 4,4 0,4 4,0;"
        " line 8-k,k 4-k,4+k | 1,3 3,6",
        "arc 0,0 8,8 4+k,4+k 8,4; arc 4,-4 12,4 4,0 8,4; arc -4,-4 4,4 k,k 4,0;"
        " line k,k 4+k,4+k | 5,4 7,6"
        " / arc 0,0 8,8 0,4 4+k,4+k; arc -4,-4 4,4 0,4 k,k; line k,k 4+k,4+k | 4-k,4 4,6",
        "arc 0,0 8,8 0,4 8,4; line 0,4 8,4 | 4-k,4 4+k,6"
        " / arc 4,-4 12,4 4,0 8,4; arc -4,-4 4,4 0,4 4,0; line 0,4 8,4 | 3,2 5,4",
        "arc 0,0 8,8 4,8 8,4; arc 4,-4 12,4 4,0 8,4; line 4,0 4,8 | 4,4 4+k,6"
        " / arc 0,0 8,8 0,4 4,8; arc -4,-4 4,4 0,4 4,0; line 4,0 4,8 | 4-k,4 4,6",
        "arc 4,-4 12,4 4,0 8,4; line 4,4 8,4; line 4,4 4,0 | 4,3 5,4"
        " / arc 0,0 8,8 4,8 8,4; line 4,4 8,4; line 4,4 4,8 | 4,4 4+k,6"
        " / arc 0,0 8,8 0,4 4,8; line 4,4 0,4; line 4,4 4,8 | 4-k,4 4,6"
        " / arc -4,-4 4,4 0,4 4,0; line 4,4 4,0; line 4,4 0,4 | 2,3 4,4",
        "arc -4,-4 4,4 k,k 4,0; arc 4,-4 12,4 4,0 8-k,k; line 4,4 k,k; line 4,4 8-k,k | 3,2 5,4"
        " / arc 4,-4 12,4 8-k,k 8,4; arc 0,0 8,8 4+k,4+k 8,4; line 4,4 8-k,k;"
        " line 4,4 4+k,4+k | 5,4 7,6"
        " / arc 0,0 8,8 4-k,4+k 4+k,4+k; line 4,4 4+k,4+k; line 4,4 4-k,4+k | 3,5 5,7"
        " / arc 0,0 8,8 0,4 4-k,4+k; arc -4,-4 4,4 0,4 k,k; line 4,4 k,k;"
        " line 4,4 4-k,4+k | 1,4 3,6",
    },
    {
        "arc 0,0 8,8 8,4 0,4; arc 4,4 12,12 8,4 4,8; arc -4,4 4,12 4,8 0,4 | 4-k,2 4+k,4",
        "arc 0,0 8,8 8,4 4+k,4-k; arc 4,4 12,12 8,4 4,8; arc -4,4 4,12 4,8 k,8-k;"
        " line 4+k,4-k k,8-k | 5,3 7,4"
        " / arc 0,0 8,8 4+k,4-k 0,4; arc -4,4 4,12 k,8-k 0,4; line 4+k,4-k k,8-k | 4-k,2 4,4",
        "arc 0,0 8,8 8,4 4-k,4-k; arc 4,4 12,12 8,4 8-k,8-k; line 4-k,4-k 8-k,8-k | 4,2 4+k,4"
        " / arc 0,0 8,8 4-k,4-k 0,4; arc 4,4 12,12 8-k,8-k 4,8; arc -4,4 4,12 4,8 0,4;"
        " line 4-k,4-k 8-k,8-k | 0,2 3,4",
        "arc 4,4 12,12 8,4 4,8; arc -4,4 4,12 4,8 0,4; line 0,4 8,4 | exact 3,4 5,6"
        " / arc 0,0 8,8 8,4 0,4; line 0,4 8,4 | 4-k,2 4+k,4",
        "arc 0,0 8,8 8,4 4,0; arc 4,4 12,12 8,4 4,8; line 4,0 4,8 | 4,2 4+k,4"
        " / arc 0,0 8,8 4,0 0,4; arc -4,4 4,12 4,8 0,4; line 4,0 4,8 | 4-k,2 4,4",
        "arc 0,0 8,8 8,4 4,0; line 4,4 8,4; line 4,4 4,0 | 4,2 4+k,4"
        " / arc 4,4 12,12 8,4 4,8; line 4,4 8,4; line 4,4 4,8 | 4,4 5,5"
        " / arc -4,4 4,12 4,8 0,4; line 4,4 0,4; line 4,4 4,8 | 2,4 4,5"
        " / arc 0,0 8,8 4,0 0,4; line 4,4 4,0; line 4,4 0,4 | 4-k,2 4,4",
        "arc 0,0 8,8 4+k,4-k 4-k,4-k; line 4,4 4-k,4-k; line 4,4 4+k,4-k | 3,1 5,3"
        " / arc 0,0 8,8 8,4 4+k,4-k; arc 4,4 12,12 8,4 8-k,8-k; line 4,4 4+k,4-k;"
        " line 4,4 8-k,8-k | 5,2 7,4"
        " / arc 4,4 12,12 8-k,8-k 4,8; arc -4,4 4,12 4,8 k,8-k; line 4,4 8-k,8-k;"
        " line 4,4 k,8-k | 3,5 5,6"
        " / arc -4,4 4,12 k,8-k 0,4; arc 0,0 8,8 4-k,4-k 0,4; line 4,4 4-k,4-k;"
        " line 4,4 k,8-k | 1,2 3,4",
    },
};

// Colour (0 A to 3 D) of each part, in drawing order.
const int kPartColours[CellTriangles + 1][4] = {
    {0}, {0, 1}, {0, 1}, {1, 0}, {0, 1}, {3, 2, 0, 1}, {2, 0, 1, 3},
};

// A coordinate of the tables: eighths of the pitch plus a multiple of k.
struct Coord
{
    // A coordinate lies at eighths × pitch / 8 + k × pitch / (2√2) from the box edge; "4-k" reads
    // as eighths 4 and k −1.
    int eighths;
    int k;
};

// Both axes stay in table units; TileBox turns them into page points only when a tile is drawn, so
// one parsed table serves every pitch and position.
struct TablePoint
{
    Coord x;
    Coord y;
};

// Pie and Arc share their four points. AddOutline turns a Pie into an ArcTo op and an Arc into an
// Arc op. PartSegments adds the two radii only for a Pie.
enum PrimitiveKind
{
    PrimitivePolygon,
    PrimitiveRectangle,
    PrimitiveCircle,
    PrimitivePie,
    PrimitiveArc,
    PrimitiveLine
};

struct Primitive
{
    PrimitiveKind kind;
    // Two points for rectangles, circles and lines; four for pies and arcs (the box corners, then
    // start and end); three or more for polygons, as ParsePrimitive checks.
    std::vector<TablePoint> points;
};

struct PartOutline
{
    std::vector<Primitive> primitives;
    // Two opposite corners of the label rectangle in table coordinates, read after the '|'.
    TablePoint label[2];
    // Set by the word "exact". TileBox::ExactRect then places the rectangle from unrounded eighths
    // and ignores any k terms.
    bool exactLabel;
};

// The parts of one cell kind in drawing order. OutlineTable keeps at most four, matching the four
// colour slots of a cell.
typedef std::vector<PartOutline> CellOutline;

// Reads one kOutlines string by recursive descent. m_p advances only over accepted text, and a
// failed point read rewinds it, so the separators ';', '|' and '/' remain for the caller to see.
class OutlineParser
{
public:
    explicit OutlineParser(const char* text) : m_p(text) {}

    // FALSE on any text that is not an outline. The tables are fixed: a cell that does not
    // read draws nothing, and the tests draw every cell.
    BOOL Parse(CellOutline& cell)
    {
        do
        {
            PartOutline part;
            if (!ParsePart(part))
                return FALSE;
            cell.push_back(part);
        } while (Accept('/'));
        // Anything left after the last part other than blanks fails the whole cell, rather than
        // being ignored.
        SkipBlanks();
        return *m_p == 0;
    }

private:
    // Primitives are read until no ';' follows. The '|' and both label corners are required, so a
    // part without a label rectangle fails.
    BOOL ParsePart(PartOutline& part)
    {
        do
        {
            Primitive primitive;
            if (!ParsePrimitive(primitive))
                return FALSE;
            part.primitives.push_back(primitive);
        } while (Accept(';'));
        if (!Accept('|'))
            return FALSE;
        // "exact" is optional; when it is absent, AcceptWord leaves m_p in place, so the first
        // corner is read from the same position.
        part.exactLabel = AcceptWord("exact") != FALSE;
        return ParsePoint(part.label[0]) && ParsePoint(part.label[1]);
    }

    // Each keyword is tried in turn. AcceptWord needs a space right after the word, so a word only
    // matches whole.
    BOOL ParsePrimitive(Primitive& primitive)
    {
        static const struct
        {
            const char* word;
            PrimitiveKind kind;
            int points;           // 0: three or more
        } kWords[] = {
            {"poly", PrimitivePolygon, 0}, {"rect", PrimitiveRectangle, 2},
            {"circle", PrimitiveCircle, 2}, {"pie", PrimitivePie, 4},
            {"arc", PrimitiveArc, 4},       {"line", PrimitiveLine, 2},
        };
        for (const auto& word : kWords)
        {
            if (!AcceptWord(word.word))
                continue;
            primitive.kind = word.kind;
            TablePoint point;
            // Points are read until one fails to parse; that failure rewinds to the following
            // separator or the end, which the callers handle.
            while (ParsePoint(point))
                primitive.points.push_back(point);
            const size_t count = primitive.points.size();
            // The point count decides validity: "rect 0,0 8,8 4,4" reads three points and fails,
            // and "poly 0,0 8,0" fails the three-point minimum.
            return word.points == 0 ? count >= 3 : count == (size_t)word.points;
        }
        return FALSE;
    }

    BOOL ParsePoint(TablePoint& point)
    {
        SkipBlanks();
        const char* start = m_p;
        // No blanks may stand around the comma: in "4, 4" the y read fails, m_p rewinds to the 4,
        // and the point list ends there.
        if (ParseCoord(point.x) && *m_p == ',' && (++m_p, ParseCoord(point.y)))
            return TRUE;
        m_p = start;
        return FALSE;
    }

    // n, -n, k, n+k, n-k.
    BOOL ParseCoord(Coord& coord)
    {
        // Both fields are zeroed first, so a coordinate with a single term leaves the other field
        // at 0.
        coord.eighths = 0;
        coord.k = 0;
        // Term 0 takes an optional '-' but no '+'. Term 1 exists only when '+' or '-' follows;
        // otherwise the coordinate ends. "4-k" gives eighths 4 and k −1; "-4" gives eighths −4 and
        // stops at the comma; "k" gives k 1.
        for (int term = 0; term < 2; term++)
        {
            int sign = 1;
            if (*m_p == '-')
                sign = -1;
            if (*m_p == '-' || (term == 1 && *m_p == '+'))
                m_p++;
            else if (term == 1)
                return TRUE;
            if (*m_p == 'k')
            {
                coord.k += sign;
                m_p++;
            }
            else if (*m_p >= '0' && *m_p <= '9')
            {
                int n = 0;
                while (*m_p >= '0' && *m_p <= '9')
                    n = n * 10 + (*m_p++ - '0');
                coord.eighths += sign * n;
            }
            else
                return FALSE;
        }
        return TRUE;
    }

    // Blanks are skipped first, so separators may have spaces on either side. On a mismatch, only
    // those blanks are consumed.
    BOOL Accept(char c)
    {
        SkipBlanks();
        if (*m_p != c)
            return FALSE;
        m_p++;
        return TRUE;
    }

    // The word must match in full and be followed by a space, which is left for the next
    // SkipBlanks. A keyword at the very end of the string does not match.
    BOOL AcceptWord(const char* word)
    {
        SkipBlanks();
        size_t n = 0;
        while (word[n] != 0 && m_p[n] == word[n])
            n++;
        if (word[n] != 0 || m_p[n] != ' ')
            return FALSE;
        m_p += n;
        return TRUE;
    }

    void SkipBlanks()
    {
        while (*m_p == ' ')
            m_p++;
    }

    const char* m_p;
};

struct OutlineTable
{
    CellOutline cells[GeometryCount][CellTriangles + 1];

    OutlineTable()
    {
        for (int g = 0; g < GeometryCount; g++)
            for (int kind = 0; kind <= CellTriangles; kind++)
            {
                OutlineParser parser(kOutlines[g][kind]);
                CellOutline& cell = cells[g][kind];
                // A cell that fails to read, or has more than four parts, is left empty. BuildCell
                // then draws nothing for it, and FitLabelInPart returns its untested default.
                if (!parser.Parse(cell) || cell.size() > 4)
                    cell.clear();
            }
    }
};

// Built on the first call, so each string is parsed only once, and only when an outline or label
// fit first needs the table.
const OutlineTable& Outlines()
{
    static const OutlineTable table;
    return table;
}

int GeometryOf(int pavingType, BOOL pointsDown)
{
    switch (pavingType)
    {
    // Square outlines serve both PavingSquares and PavingCrossedJoints. Any paving without a case
    // gives −1, and BuildCell returns without drawing.
    case PavingSquares:
    case PavingCrossedJoints:
        return GeometrySquares;
    case PavingDiamonds:
        return GeometryDiamonds;
    case PavingCircles:
        return GeometryCircles;
    case PavingTriangles:
        return pointsDown ? GeometryTrianglesDown : GeometryTrianglesUp;
    case PavingHexagons:
        return GeometryHexagons;
    case PavingScales1:
        return GeometryScales1;
    case PavingScales2:
        return GeometryScales2;
    default:
        return -1;
    }
}

BOOL IsScales(int pavingType)
{
    return pavingType == PavingScales1 || pavingType == PavingScales2;
}

// Places the table's coordinates in one tile box on the page (y grows upwards there).
class TileBox
{
public:
    // m_k is how far, along each axis, a point at 45 degrees on the inscribed circle lies from the
    // centre: half the pitch over √2. With a pitch of 800 it is 282.84, so "4+k" lies 400 + 282.84
    // from the box's left edge and is drawn at 683.
    TileBox(int x0, int y0, int pitch)
        : m_x0(x0), m_y0(y0), m_pitch(pitch), m_k(pitch * 0.5 / sqrt(2.0))
    {
    }

    POINT Point(const TablePoint& point) const
    {
        POINT result = {X(point.x), Y(point.y)};
        return result;
    }

    // Corners map straight to left, top, right and bottom without normalizing. For the usual
    // upper-left first corner, top holds the larger page y, since y grows upwards.
    RECT Rect(const TablePoint& corner1, const TablePoint& corner2) const
    {
        RECT result = {X(corner1.x), Y(corner1.y), X(corner2.x), Y(corner2.y)};
        return result;
    }

    // The same rectangle with every side at its unrounded eighths.
    RECT ExactRect(const TablePoint& corner1, const TablePoint& corner2) const
    {
        // With pitch 100, 3 eighths give 37.5, which is rounded here but truncated to 37 by
        // Eighths. The k part of each corner is not used.
        RECT result = {RoundHalfAway(m_x0 + corner1.x.eighths * m_pitch / 8.0),
                       RoundHalfAway(m_y0 - corner1.y.eighths * m_pitch / 8.0),
                       RoundHalfAway(m_x0 + corner2.x.eighths * m_pitch / 8.0),
                       RoundHalfAway(m_y0 - corner2.y.eighths * m_pitch / 8.0)};
        return result;
    }

private:
    // n eighths of the pitch, truncated toward zero.
    int Eighths(int n) const { return (int)((long long)n * m_pitch / 8); }

    // Whole eighths stay in integer arithmetic. Only a k term brings in m_k and rounding, added
    // after the truncated eighths.
    int X(const Coord& c) const
    {
        if (c.k == 0)
            return m_x0 + Eighths(c.eighths);
        return RoundHalfAway(m_x0 + Eighths(c.eighths) + c.k * m_k);
    }

    // Mirrors X: table y grows downwards from m_y0, so both terms are subtracted.
    int Y(const Coord& c) const
    {
        if (c.k == 0)
            return m_y0 - Eighths(c.eighths);
        return RoundHalfAway(m_y0 - Eighths(c.eighths) - c.k * m_k);
    }

    int m_x0;
    int m_y0;
    int m_pitch;
    double m_k;
};

// Every field is set here. colour stays −1 on every op except the label ops, whose colour
// BuildCell sets.
TileOp MakeOp(TileOpCode code, int value = 0)
{
    TileOp op;
    op.code = code;
    op.value = value;
    op.rect = RECT();
    op.start = POINT();
    op.end = POINT();
    op.hAlign = 0;
    op.vAlign = 0;
    op.colour = -1;
    op.countTable = 0;
    op.labelShape = 0;
    return op;
}

// Outline parts whose first primitive is filled when a brush is selected; arcs never are.
BOOL IsFilled(const PartOutline& part)
{
    // front() needs at least one primitive, which ParsePart guarantees for every stored part. Only
    // the first primitive counts, so a scale part that starts with an arc is unfilled even if
    // lines follow.
    const PrimitiveKind kind = part.primitives.front().kind;
    return kind == PrimitivePolygon || kind == PrimitiveRectangle || kind == PrimitiveCircle;
}

// Appends one op per primitive in table order (two for a line), with points placed in this tile's
// box.
void AddOutline(const PartOutline& part, const TileBox& box, TileOpList& ops)
{
    for (const Primitive& primitive : part.primitives)
    {
        const std::vector<TablePoint>& p = primitive.points;
        TileOp op;
        switch (primitive.kind)
        {
        case PrimitivePolygon:
            op = MakeOp(TileOpPolygon);
            for (const TablePoint& point : p)
                op.points.push_back(box.Point(point));
            // The PDF layer strokes a polygon open.
            op.points.push_back(op.points.front());
            break;
        case PrimitiveRectangle:
        case PrimitiveCircle:
            op = MakeOp(primitive.kind == PrimitiveRectangle ? TileOpRectangle : TileOpEllipse);
            op.rect = box.Rect(p[0], p[1]);
            break;
        case PrimitivePie:
        case PrimitiveArc:
            op = MakeOp(primitive.kind == PrimitivePie ? TileOpArcTo : TileOpArc);
            op.rect = box.Rect(p[0], p[1]);
            op.start = box.Point(p[2]);
            op.end = box.Point(p[3]);
            break;
        // A line becomes a MoveTo then a LineTo. The MoveTo is pushed here and the LineTo by the
        // push after the switch.
        case PrimitiveLine:
            op = MakeOp(TileOpMoveTo);
            op.start = box.Point(p[0]);
            ops.push_back(op);
            op = MakeOp(TileOpLineTo);
            op.start = box.Point(p[1]);
            break;
        }
        ops.push_back(op);
    }
}

// A label's part: its pattern, cell kind and place among the kind's parts.
int LabelShape(int geometry, int kind, int part)
{
    // Packs three indexes into one int that a label op carries: geometry g, kind k and position p
    // give (g × (CellTriangles + 1) + k) × 4 + p. FitLabelInPart undoes this with % 4 and / 4,
    // which holds because OutlineTable keeps at most four parts.
    return (geometry * (CellTriangles + 1) + kind) * 4 + part;
}

// A stroke of an outline, arcs and circles as short chords.
struct Segment
{
    double x1, y1, x2, y2;
};

// Anticlockwise on the page from start to end, as the PDF layer strokes it.
void AddArcSegments(const RECT& rect, POINT start, POINT end, std::vector<Segment>& out)
{
    const double pi = 3.14159265358979323846;
    const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
    // The radius comes from the box's width alone, so the box is taken as square. Angles are
    // measured with y upwards, as on the page.
    const double radius = (rect.right - rect.left) / 2.0;
    const double a1 = atan2(start.y - cy, start.x - cx);
    double sweep = atan2(end.y - cy, end.x - cx) - a1;
    // A sweep of zero or less gains a full turn, so the sweep lies in (0, 2π] and a start equal to
    // the end traces a whole circle. From angle 0 to π/2, the sweep is π/2 and each of the 24
    // chords spans 3.75 degrees.
    while (sweep <= 0)
        sweep += 2 * pi;
    const int steps = 24;
    double x = start.x, y = start.y;
    for (int i = 1; i <= steps; i++)
    {
        const double a = a1 + sweep * i / steps;
        // The last chord ends on the given end point itself, which may be off the circle after
        // rounding, so the next stroke joins without a gap.
        const double nx = i == steps ? end.x : cx + radius * cos(a);
        const double ny = i == steps ? end.y : cy + radius * sin(a);
        out.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    }
}

// Traces a part as the closed strokes InsideStrokes tests against, in this box's page coordinates.
// Unlike AddOutline's ops, polygons close through the modulo, and circles become two half arcs
// through their leftmost and rightmost points.
std::vector<Segment> PartSegments(const PartOutline& part, const TileBox& box)
{
    std::vector<Segment> out;
    for (const Primitive& primitive : part.primitives)
    {
        const std::vector<TablePoint>& p = primitive.points;
        switch (primitive.kind)
        {
        case PrimitivePolygon:
            for (size_t i = 0; i < p.size(); i++)
            {
                const POINT a = box.Point(p[i]), b = box.Point(p[(i + 1) % p.size()]);
                out.push_back({(double)a.x, (double)a.y, (double)b.x, (double)b.y});
            }
            break;
        case PrimitiveRectangle:
        {
            const RECT r = box.Rect(p[0], p[1]);
            const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                                      {r.left, r.bottom}};
            for (int i = 0; i < 4; i++)
                out.push_back({(double)corners[i].x, (double)corners[i].y,
                               (double)corners[(i + 1) % 4].x, (double)corners[(i + 1) % 4].y});
            break;
        }
        case PrimitiveCircle:
        {
            const RECT r = box.Rect(p[0], p[1]);
            const LONG cy = (r.top + r.bottom) / 2;
            AddArcSegments(r, {r.right, cy}, {r.left, cy}, out);
            AddArcSegments(r, {r.left, cy}, {r.right, cy}, out);
            break;
        }
        case PrimitivePie:
        case PrimitiveArc:
        {
            const RECT r = box.Rect(p[0], p[1]);
            const POINT start = box.Point(p[2]), end = box.Point(p[3]);
            // A pie's wedge closes through the centre: both radii are added, so the ray test sees
            // a closed outline.
            if (primitive.kind == PrimitivePie)
            {
                const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
                out.push_back({cx, cy, (double)start.x, (double)start.y});
                out.push_back({cx, cy, (double)end.x, (double)end.y});
            }
            AddArcSegments(r, start, end, out);
            break;
        }
        case PrimitiveLine:
        {
            const POINT a = box.Point(p[0]), b = box.Point(p[1]);
            out.push_back({(double)a.x, (double)a.y, (double)b.x, (double)b.y});
            break;
        }
        }
    }
    return out;
}

// Whether the point lies inside the strokes: they cross a ray from it an odd number of times.
bool InsideStrokes(const std::vector<Segment>& strokes, double x, double y)
{
    bool inside = false;
    // Casts an even-odd ray towards +x. A stroke counts when it straddles y, taken half-open so a
    // shared end point counts once. A horizontal stroke never straddles, so the division never
    // meets a zero height.
    for (const Segment& s : strokes)
        if ((s.y1 > y) != (s.y2 > y) && x < s.x1 + (y - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1))
            inside = !inside;
    return inside;
}

// Whether the box lies inside the strokes: its corners and the middles of its sides are
// inside, and no corner of the outline pokes into it.
bool BoxInsideStrokes(const std::vector<Segment>& strokes, double left, double bottom,
                      double right, double top)
{
    // The probes are the four corners and four side midpoints; the centre pair is skipped.
    const double xs[3] = {left, (left + right) / 2, right};
    const double ys[3] = {bottom, (bottom + top) / 2, top};
    for (double x : xs)
        for (double y : ys)
            if ((x != xs[1] || y != ys[1]) && !InsideStrokes(strokes, x, y))
                return false;
    // The probes can miss a thin spike of the outline between them, so any stroke starting
    // strictly inside the box also rejects it. Every polygon corner and every inner arc chord
    // point starts some stroke.
    for (const Segment& s : strokes)
        if (s.x1 > left && s.x1 < right && s.y1 > bottom && s.y1 < top)
            return false;
    return true;
}

} // namespace

// Defaults are square paving, colour-index labels, no filling or mirroring and text size 14.
// m_pitch starts at 0, which puts every point of a tile at the box origin until a pitch is given.
CTileOutlines::CTileOutlines()
    : m_pavingType(PavingSquares), m_pitch(0), m_labelMode(LabelColourIndex),
      m_fillColours(FALSE), m_mirrored(FALSE), m_textSize(14), m_pImagePalette(NULL),
      m_pTilePalette(NULL)
{
}

int CTileOutlines::SourceColumn(int column, double plateLeft, double plateRight) const
{
    if (!m_mirrored)
        return column;
    // A mirrored plate reads the map from the other end: with plate edges 10 and 20, column 10
    // reads column 19 and column 19 reads column 10.
    return RoundHalfAway(plateLeft) + RoundHalfAway(plateRight) - 1 - column;
}

int CTileOutlines::RowOffset(int rows, int row) const
{
    // Pavings numbered before PavingDiamonds, and values past the last, get no shift; the others
    // move by half a pitch on alternate rows.
    if (m_pavingType < PavingDiamonds || m_pavingType >= PavingTypeCount)
        return 0;
    // The rows the screen shifts left lie to the left here; mirrored, to the right.
    const BOOL unshifted = !IsShiftedRow(m_pavingType, rows, row);
    // Unmirrored, unshifted rows move right; mirrored, the shifted rows move instead. With pitch
    // 100, an unshifted row of an unmirrored plate gets 50 and a shifted one gets 0.
    return unshifted != (m_mirrored != FALSE) ? m_pitch / 2 : 0;
}

BOOL CTileOutlines::PointsDown(int rows, int row)
{
    // Feeds GeometryOf, which only reads it for triangle pavings.
    return !TrianglePointsUp(rows, row);
}

int CTileOutlines::LabelSize(int kind) const
{
    // Sizes derive from m_textSize t. With t = 14: a whole cell gets 14 (13 for scales); kinds
    // numbered below CellQuarters get 11; the rest get 11 for scales, 9 for triangles and 10
    // otherwise.
    const int t = m_textSize;
    const BOOL scales = IsScales(m_pavingType);
    if (kind == CellWhole)
        return scales ? t - 1 : t;
    if (kind < CellQuarters)
        return t - 3;
    if (scales)
        return t - 3;
    return m_pavingType == PavingTriangles ? t - 5 : t - 4;
}

int CTileOutlines::CountTable(int kind)
{
    // The number each label op carries as countTable: 1 for CellHalvesRows and CellHalvesBytes, 2
    // for CellDiagonalB3 and CellDiagonalB0, 3 for quarters, 4 for triangles, 0 for any other
    // kind.
    switch (kind)
    {
    case CellHalvesRows:
    case CellHalvesBytes:
        return 1;
    case CellDiagonalB3:
    case CellDiagonalB0:
        return 2;
    case CellQuarters:
        return 3;
    case CellTriangles:
        return 4;
    default:
        return 0;
    }
}

void CTileOutlines::BuildTile(const CRasterImage& map, int rows, double plateLeft,
                              double plateRight, int column, int row, int x, int y,
                              TileOpList& ops) const
{
    int shape = ShapeHole, kind = CellWhole;
    int colour[4] = {0, 0, 0, 0}, variant[4] = {0, 0, 0, 0};
    // The cell comes from the source column, not the page column, so a mirrored plate takes it
    // from the other end. Its values are then narrowed into the TileCell's bytes.
    map.GetCell(SourceColumn(column, plateLeft, plateRight), row, shape, kind, colour[0],
                colour[1], colour[2], colour[3], variant[0], variant[1], variant[2], variant[3]);
    TileCell cell;
    cell.shape = (BYTE)shape;
    cell.kind = (BYTE)kind;
    for (int i = 0; i < 4; i++)
    {
        cell.colour[i] = (BYTE)colour[i];
        cell.variant[i] = (BYTE)variant[i];
    }
    // x is moved by the row's offset, and the row decides which way triangles point.
    BuildCell(cell, x + RowOffset(rows, row), y, PointsDown(rows, row), ops);
}

void CTileOutlines::BuildCell(const TileCell& read, int x0, int y0, BOOL pointsDown,
                              TileOpList& ops) const
{
    TileCell cell = read;
    // The cell is mirrored in a copy, so the caller's cell stays as read.
    if (m_mirrored)
        MirrorTileCell(1, cell);
    const int geometry = GeometryOf(m_pavingType, pointsDown);
    // Holes, kinds past CellTriangles and pavings without outlines produce no ops at all, not even
    // the font and colour resets at the end.
    if (cell.shape == ShapeHole || cell.kind > CellTriangles || geometry < 0)
        return;

    const int kind = cell.kind;
    const CellOutline& parts = Outlines().cells[geometry][kind];
    const TileBox box(x0, y0, m_pitch);
    // Labels are written only in the three modes from LabelColourIndex to LabelSymbol; any other
    // mode draws outlines alone.
    const BOOL labels = m_labelMode >= LabelColourIndex && m_labelMode <= LabelSymbol;
    // Straight halves and quarters of scales keep the colours already selected.
    const BOOL colours = m_fillColours && !(IsScales(m_pavingType) && kind >= CellHalvesRows);

    // Cells split into parts draw their smaller labels with font 2; the op after the loop restores
    // font 1.
    if (kind != CellWhole && labels)
        ops.push_back(MakeOp(TileOpSelectFont, 2));
    for (size_t i = 0; i < parts.size(); i++)
    {
        // i is the drawing position and part the colour slot: kind 3 draws slot 1 first, then slot
        // 0.
        const int part = kPartColours[kind][i];
        // A shape code lays the same parts here as on the screen and in the tile counts.
        if (!TilePartLaid(kind, cell.shape, part))
            continue;
        const PartOutline& outline = parts[i];
        const int colour = cell.colour[part];
        // Text colour and brush are set before the outline, so this part's fill and its label both
        // follow the part's colour.
        if (colours)
        {
            ops.push_back(MakeOp(TileOpSetTextColor, LabelColour(colour, IsFilled(outline))));
            ops.push_back(MakeOp(TileOpSelectBrush, colour));
        }
        AddOutline(outline, box, ops);
        if (!labels)
            continue;
        // value carries the label's nominal size, which FitLabelInPart takes as the largest size
        // to try.
        TileOp text = MakeOp(TileOpDrawText, LabelSize(kind));
        text.text = LabelText(colour);
        text.colour = colour;
        text.countTable = CountTable(kind);
        // LabelShape gets the drawing position i, not the colour slot, because FitLabelInPart uses
        // it to index the cell's parts.
        text.labelShape = LabelShape(geometry, kind, (int)i);
        // The box origin travels with the label so that FitLabelInPart can rebuild this tile's
        // TileBox for the strokes.
        text.start = {x0, y0};
        // Numbers too go where the part is widest inside its outline: centred in the whole
        // box, they cross the outlines of triangles and scales.
        if (outline.exactLabel)
            text.rect = box.ExactRect(outline.label[0], outline.label[1]);
        else
            text.rect = box.Rect(outline.label[0], outline.label[1]);
        text.hAlign = LabelAlignH;
        text.vAlign = LabelAlignV;
        ops.push_back(text);
    }
    if (kind != CellWhole)
        ops.push_back(MakeOp(TileOpSelectFont, 1));
    // The text colour returns to 0 for whatever is drawn after this cell, even with labels or
    // filling off.
    ops.push_back(MakeOp(TileOpSetTextColor, 0));
}

int CTileOutlines::FitLabel(const TileOp& text, const TextExtent& extent, double dSlack,
                            RECT& rect) const
{
    rect = text.rect;
    // Fits are cached by label shape, extent and slack. The tile's box origin is not in the key,
    // so the offset found for the first tile of a shape is reused for every later tile of it.
    const auto key = std::make_tuple(text.labelShape, extent.left, extent.bottom, extent.width,
                                     extent.height, dSlack);
    auto known = m_labelFits.find(key);
    if (known == m_labelFits.end())
        known = m_labelFits.insert({key, FitLabelInPart(text, extent, dSlack)}).first;
    // Only the cached offset moves this tile's rectangle. The returned size is 0 when nothing from
    // MinLabelSize up fits.
    OffsetRect(&rect, known->second.offset.x, known->second.offset.y);
    return known->second.size;
}

CTileOutlines::LabelFit CTileOutlines::FitLabelInPart(const TileOp& text,
                                                      const TextExtent& extent,
                                                      double dSlack) const
{
    // A value below MinLabelSize is raised to it. A shape with no outline returns this largest
    // size with no offset and no test.
    const int nLargest = std::max(text.value, (int)MinLabelSize);
    LabelFit fit = {nLargest, {0, 0}};
    const int part = text.labelShape % 4;
    const int kind = text.labelShape / 4 % (CellTriangles + 1);
    const int geometry = text.labelShape / 4 / (CellTriangles + 1);
    if (geometry >= GeometryCount || part >= (int)Outlines().cells[geometry][kind].size())
        return fit;
    // The strokes are built in this tile's box, in page coordinates, the same space as the label
    // rectangle.
    const std::vector<Segment> strokes =
        PartSegments(Outlines().cells[geometry][kind][part],
                     TileBox(text.start.x, text.start.y, m_pitch));

    // The PDF layer centres the text's box on the rectangle (y grows upwards) from the point
    // it draws at: a text reaching below its baseline sits that much lower.
    auto fits = [&](double cx, double cy, int nSize) {
        // extent is per point of size. At size 10, the box is 10 × width wide, its centre sits 10
        // × left and 10 × bottom off the place tried, and dSlack widens every side.
        const double x = cx + nSize * extent.left, y = cy + nSize * extent.bottom;
        const double halfWidth = nSize * extent.width / 2 + dSlack;
        const double halfHeight = nSize * extent.height / 2 + dSlack;
        return BoxInsideStrokes(strokes, x - halfWidth, y - halfHeight, x + halfWidth,
                                y + halfHeight);
    };
    // The largest size above nBest that fits centred there; nBest when none does.
    auto largestAt = [&](double cx, double cy, int nBest) {
        // A binary search from nBest + 1 to nLargest, which takes fitting to hold up to some size
        // and fail above it. Testing nBest + 1 first skips the search when even one step up fails.
        if (nBest >= nLargest || !fits(cx, cy, nBest + 1))
            return nBest;
        int nLow = nBest + 1, nHigh = nLargest;
        while (nLow < nHigh)
        {
            // Rounding up makes nLow always move: with nLow 6 and nHigh 7 the middle is 7, and a
            // fit ends the search at 7, a miss at 6.
            const int nMiddle = (nLow + nHigh + 1) / 2;
            if (fits(cx, cy, nMiddle))
                nLow = nMiddle;
            else
                nHigh = nMiddle - 1;
        }
        return nLow;
    };
    const double cx = (text.rect.left + text.rect.right) / 2.0;
    const double cy = (text.rect.top + text.rect.bottom) / 2.0;
    // The search starts from MinLabelSize − 1, so a result below MinLabelSize means no size fits
    // at the rectangle's middle.
    int nBest = largestAt(cx, cy, MinLabelSize - 1);
    if (nBest < nLargest && !strokes.empty())
    {
        // Where a small part has more room than its rectangle's middle: the places of a grid
        // over the part, the nearest to the middle first among those that hold as much.
        double left = strokes[0].x1, right = left, bottom = strokes[0].y1, top = bottom;
        for (const Segment& stroke : strokes)
        {
            left = std::min(left, std::min(stroke.x1, stroke.x2));
            right = std::max(right, std::max(stroke.x1, stroke.x2));
            bottom = std::min(bottom, std::min(stroke.y1, stroke.y2));
            top = std::max(top, std::max(stroke.y1, stroke.y2));
        }
        const int nSteps = 16;
        std::vector<std::pair<double, POINT>> places;
        // 15 × 15 = 225 grid places inside the strokes' bounding box; i and j run from 1 to 15,
        // keeping off the box's edges.
        for (int i = 1; i < nSteps; i++)
            for (int j = 1; j < nSteps; j++)
            {
                const POINT place = {RoundHalfAway(left + (right - left) * i / nSteps),
                                     RoundHalfAway(bottom + (top - bottom) * j / nSteps)};
                places.push_back({hypot(place.x - cx, place.y - cy), place});
            }
        // stable_sort keeps grid order among places at equal distance, so ties are tried in the
        // same order for every shape.
        std::stable_sort(places.begin(), places.end(),
                         [](const std::pair<double, POINT>& a, const std::pair<double, POINT>& b) {
                             return a.first < b.first;
                         });
        for (const auto& place : places)
        {
            const int nSize = largestAt(place.second.x, place.second.y, nBest);
            // Only a strictly larger size replaces the best, so among places that hold the same
            // size, the one nearest the middle wins. Each later search starts above nBest, which
            // keeps it short.
            if (nSize > nBest)
            {
                nBest = nSize;
                fit.offset = {RoundHalfAway(place.second.x - cx), RoundHalfAway(place.second.y - cy)};
            }
        }
    }
    // 0 tells the caller that no size from MinLabelSize up fits, neither at the middle nor at any
    // grid place.
    fit.size = nBest >= MinLabelSize ? nBest : 0;
    return fit;
}

CString CTileOutlines::LabelText(int colour) const
{
    CString text;
    // Colour-index mode writes the colour number. Tile-index mode writes what FindColourIn returns
    // in the tile palette, or −1 when either palette is missing. Symbol mode writes the palette's
    // symbol, and any other mode gives an empty text.
    switch (m_labelMode)
    {
    case LabelColourIndex:
        text.Format(L"%d", colour);
        break;
    case LabelTileIndex:
        text.Format(L"%d", m_pImagePalette != NULL && m_pTilePalette != NULL
                               ? m_pImagePalette->FindColourIn(*m_pTilePalette, colour)
                               : -1);
        break;
    case LabelSymbol:
        if (m_pImagePalette != NULL)
            text = m_pImagePalette->m_symbols[colour];
        break;
    }
    return text;
}

// A label over an unfilled part stands on the white paper.
COLORREF CTileOutlines::LabelColour(int colour, BOOL filled) const
{
    // Black (0) over an unfilled part or without a palette; otherwise ContrastTextColour chooses
    // from the part's palette colour.
    if (!filled || m_pImagePalette == NULL)
        return 0;
    const PaletteEntry& entry = m_pImagePalette->m_colours[colour];
    return ContrastTextColour(RGB(entry.peRed, entry.peGreen, entry.peBlue));
}
