#include "TileNeighbours.h"

#include <math.h>
#include <string.h>

#include "Paving.h"
#include "RasterImage.h"
#include "RegionTools.h"

namespace
{

const double kPi = 3.14159265358979323846;

// Degrees of a round tile's rim read to each side of the point where it touches another.
const double kContactReach = 10;

// One side of a tile in tile units: the tile's box is 1 x 1, v counts up from its bottom.
// The neighbour's box lies dx to the right and dy below (screen rows grow downwards).
struct SideShape
{
    enum Form
    {
        Segment,    // a straight side both tiles share
        SharedArc,  // an arc of a circle about (cu, cv), shared by both tiles
        Contact     // an arc of this round tile facing a round neighbour it touches
    };
    Form form;
    double a0, b0, a1, b1;  // segment from (a0, b0) to (a1, b1); arcs from angle a0 to a1
    double cu, cv;          // centre of the arc
    double dx, dy;          // the neighbour's box against this one's
    int dRow;
};

SideShape Segment(double u0, double v0, double u1, double v1, double dx, double dy, int dRow)
{
    return SideShape{SideShape::Segment, u0, v0, u1, v1, 0, 0, dx, dy, dRow};
}

// Angles in degrees, counter-clockwise from the right.
SideShape Arc(SideShape::Form form, double cu, double cv, double from, double to, double dx,
              double dy, int dRow)
{
    return SideShape{form, from, 0, to, 0, cu, cv, dx, dy, dRow};
}

// Sides of a tile of the pattern on a row that is shifted or not; the count returned. The
// region tools try the sides in this order and go on from the last one's tile first: the
// last leads along the row, or across it to the next tile of the pair of rows that zig-zags
// along it, so that a region is walked in the order the map lies in memory.
int PatternSides(int type, bool shifted, SideShape* sides)
{
    const double root3 = sqrt(3.0) / 2;
    int n = 0;
    switch (type)
    {
    case PavingSquares:
        sides[n++] = Segment(0, 1, 1, 1, 0, -1, -1);
        sides[n++] = Segment(1, 0, 0, 0, 0, 1, 1);
        sides[n++] = Segment(0, 1, 0, 0, -1, 0, 0);
        sides[n++] = Segment(1, 0, 1, 1, 1, 0, 0);
        break;
    case PavingCrossedJoints:
        // Each long side meets two tiles of the next row, half a tile each.
        sides[n++] = Segment(0, 1, 0.5, 1, -0.5, -1, -1);
        sides[n++] = Segment(0.5, 1, 1, 1, 0.5, -1, -1);
        sides[n++] = Segment(0.5, 0, 0, 0, -0.5, 1, 1);
        sides[n++] = Segment(1, 0, 0.5, 0, 0.5, 1, 1);
        sides[n++] = Segment(0, 1, 0, 0, -1, 0, 0);
        sides[n++] = Segment(1, 0, 1, 1, 1, 0, 0);
        break;
    case PavingHexagons:
    {
        // Rows overlap by the corner, a quarter of a tile.
        const double k = 0.25, pitch = 1 - k;
        sides[n++] = Segment(0, 1 - k, 0.5, 1, -0.5, -pitch, -1);
        sides[n++] = Segment(0.5, 1, 1, 1 - k, 0.5, -pitch, -1);
        sides[n++] = Segment(0.5, 0, 0, k, -0.5, pitch, 1);
        sides[n++] = Segment(1, k, 0.5, 0, 0.5, pitch, 1);
        sides[n++] = Segment(0, 1 - k, 0, k, -1, 0, 0);
        sides[n++] = Segment(1, k, 1, 1 - k, 1, 0, 0);
        break;
    }
    case PavingCircles:
    {
        // Each circle touches six others at one point of its rim, read a little to each
        // side: where a split line runs through that point, both parts touch.
        const double d = kContactReach;
        sides[n++] = Arc(SideShape::Contact, 0.5, 0.5, 120 - d, 120 + d, -0.5, -root3, -1);
        sides[n++] = Arc(SideShape::Contact, 0.5, 0.5, 60 - d, 60 + d, 0.5, -root3, -1);
        sides[n++] = Arc(SideShape::Contact, 0.5, 0.5, 240 - d, 240 + d, -0.5, root3, 1);
        sides[n++] = Arc(SideShape::Contact, 0.5, 0.5, 300 - d, 300 + d, 0.5, root3, 1);
        sides[n++] = Arc(SideShape::Contact, 0.5, 0.5, 180 - d, 180 + d, -1, 0, 0);
        sides[n++] = Arc(SideShape::Contact, 0.5, 0.5, -d, d, 1, 0, 0);
        break;
    }
    case PavingDiamonds:
    case PavingScales1:
    case PavingScales2:
    {
        // Four neighbours, half a row up or down: upper left, upper right, lower left,
        // lower right.
        SideShape quarter[4];
        if (type == PavingDiamonds)
        {
            quarter[0] = Segment(0, 0.5, 0.5, 1, -0.5, -0.5, -1);
            quarter[1] = Segment(0.5, 1, 1, 0.5, 0.5, -0.5, -1);
            quarter[2] = Segment(0.5, 0, 0, 0.5, -0.5, 0.5, 1);
            quarter[3] = Segment(1, 0.5, 0.5, 0, 0.5, 0.5, 1);
        }
        else if (type == PavingScales1)
        {
            // Pointed at the top, where the two scales of the row above lie over it; round
            // below.
            quarter[0] = Arc(SideShape::SharedArc, 0, 1, 270, 360, -0.5, -0.5, -1);
            quarter[1] = Arc(SideShape::SharedArc, 1, 1, 180, 270, 0.5, -0.5, -1);
            quarter[2] = Arc(SideShape::SharedArc, 0.5, 0.5, 180, 270, -0.5, 0.5, 1);
            quarter[3] = Arc(SideShape::SharedArc, 0.5, 0.5, 270, 360, 0.5, 0.5, 1);
        }
        else
        {
            // Round at the top; the two scales of the row below lie over its lower corners.
            quarter[0] = Arc(SideShape::SharedArc, 0.5, 0.5, 90, 180, -0.5, -0.5, -1);
            quarter[1] = Arc(SideShape::SharedArc, 0.5, 0.5, 0, 90, 0.5, -0.5, -1);
            quarter[2] = Arc(SideShape::SharedArc, 0, 0, 0, 90, -0.5, 0.5, 1);
            quarter[3] = Arc(SideShape::SharedArc, 1, 0, 90, 180, 0.5, 0.5, 1);
        }
        // Up to the right from a row that is not shifted, down to the right from one that
        // is: along the pair of rows.
        sides[n++] = quarter[0];
        sides[n++] = quarter[2];
        sides[n++] = quarter[shifted ? 1 : 3];
        sides[n++] = quarter[shifted ? 3 : 1];
        break;
    }
    case PavingTriangles:
        // A row pointing up (shifted) shares its band with the row below, which points down;
        // the bases meet the next band's bases, offset by half a tile.
        if (shifted)
        {
            sides[n++] = Segment(0, 0, 0.5, 1, -0.5, 0, 1);
            sides[n++] = Segment(0.5, 0, 0, 0, -0.5, 1, 3);
            sides[n++] = Segment(1, 0, 0.5, 0, 0.5, 1, 3);
            sides[n++] = Segment(0.5, 1, 1, 0, 0.5, 0, 1);
        }
        else
        {
            sides[n++] = Segment(0.5, 0, 0, 1, -0.5, 0, -1);
            sides[n++] = Segment(0, 1, 0.5, 1, -0.5, -1, -3);
            sides[n++] = Segment(0.5, 1, 1, 1, 0.5, -1, -3);
            sides[n++] = Segment(1, 1, 0.5, 0, 0.5, 0, -1);
        }
        break;
    default:
        break;
    }
    return n;
}

// A point a little inside the tile from a point of its outline, so that a side lying on a
// split line is read on the tile's side of it.
void Inward(double& u, double& v)
{
    u += (0.5 - u) * 0.02;
    v += (0.5 - v) * 0.02;
}

void SampleSide(const SideShape& shape, bool alternating, bool shifted,
                CTileNeighbours::Side& side)
{
    // Where rows alternate, the neighbour's row is shifted when this one is not, unless the
    // rows lie an even number apart; its column follows from where its box lies.
    const bool otherShifted = alternating && (shape.dRow & 1) != 0 ? !shifted : shifted;
    const double dCol = shape.dx + ((otherShifted ? 1 : 0) - (shifted ? 1 : 0)) * 0.5;
    side.dCol = (int)floor(dCol + 0.5);
    side.dRow = shape.dRow;
    for (int i = 0; i < CTileNeighbours::Samples; ++i)
    {
        const double t = (i + 0.5) / CTileNeighbours::Samples;
        double u, v;
        if (shape.form == SideShape::Segment)
        {
            u = shape.a0 + (shape.a1 - shape.a0) * t;
            v = shape.b0 + (shape.b1 - shape.b0) * t;
        }
        else
        {
            const double angle = (shape.a0 + (shape.a1 - shape.a0) * t) * kPi / 180;
            u = shape.cu + 0.5 * cos(angle);
            v = shape.cv + 0.5 * sin(angle);
        }
        // The same point in the neighbour's box; on a round neighbour, the point of its rim
        // facing this one across the line on which the two touch.
        double u2 = u, v2 = v;
        if (shape.form == SideShape::Contact)
        {
            const double length = sqrt(shape.dx * shape.dx + shape.dy * shape.dy);
            const double nu = shape.dx / length, nv = -shape.dy / length;
            const double along = (u - 0.5 - shape.dx / 2) * nu + (v - 0.5 + shape.dy / 2) * nv;
            u2 = u - 2 * along * nu;
            v2 = v - 2 * along * nv;
        }
        u2 -= shape.dx;
        v2 += shape.dy;
        side.u[i] = u;
        side.v[i] = v;
        side.u2[i] = u2;
        side.v2[i] = v2;
    }
}

void BuildTable(int type, CTileNeighbours::Table& table)
{
    const int samples = CTileNeighbours::Samples;
    for (int shifted = 0; shifted < 2; ++shifted)
    {
        SideShape shapes[CTileNeighbours::MaxSides];
        table.sideCount = PatternSides(type, shifted != 0, shapes);
        for (int s = 0; s < table.sideCount; ++s)
        {
            CTileNeighbours::Side& side = table.sides[shifted][s];
            SampleSide(shapes[s], type != PavingSquares, shifted != 0, side);
            for (int kind = 0; kind < 7; ++kind)
                for (int i = 0; i < samples; ++i)
                {
                    double u = side.u[i], v = side.v[i], u2 = side.u2[i], v2 = side.v2[i];
                    Inward(u, v);
                    Inward(u2, v2);
                    table.nearPart[shifted][s][kind][i] =
                        (BYTE)CTileNeighbours::PartAtPoint(kind, u, v);
                    table.farPart[shifted][s][kind][i] =
                        (BYTE)CTileNeighbours::PartAtPoint(kind, u2, v2);
                }
            for (int kind = 0; kind < 7; ++kind)
                for (int kind2 = 0; kind2 < 7; ++kind2)
                {
                    unsigned links = 0;
                    for (int i = 0; i < samples; ++i)
                        links |= 1u << (table.nearPart[shifted][s][kind][i] * 4 +
                                        table.farPart[shifted][s][kind2][i]);
                    table.links[shifted][s][kind][kind2] = (unsigned short)links;
                }
        }
    }
    memset(table.laid, 0xFF, sizeof(table.laid));
}

// Built on first use and kept: the tools run on the user-interface thread only.
CTileNeighbours::Table* PatternTable(int type)
{
    static CTileNeighbours::Table tables[PavingTypeCount];
    static bool built[PavingTypeCount];
    if (!built[type])
    {
        BuildTable(type, tables[type]);
        built[type] = true;
    }
    return &tables[type];
}

} // namespace

CTileNeighbours::CTileNeighbours(int pavingType, int cols, int rows)
    : m_type(pavingType >= 0 && pavingType < PavingTypeCount ? pavingType : PavingSquares),
      m_cols(cols),
      m_rows(rows),
      m_table(PatternTable(m_type))
{
    m_sideCount = m_table->sideCount;
    m_shifted[0] = IsShiftedRow(m_type, rows, 0) ? 1 : 0;
    m_shifted[1] = IsShiftedRow(m_type, rows, 1) ? 1 : 0;
}

unsigned CTileNeighbours::InnerLinks(int kind, int part)
{
    switch (kind)
    {
    case CellDiagonalB3:
    case CellDiagonalB0:
    case CellHalvesRows:
    case CellHalvesBytes:
        return part == 0 ? PartB : part == 1 ? PartA : 0;
    case CellQuarters:
    case CellTriangles:
    {
        // Quarters: A bottom left, B top left, C bottom right, D top right. Triangles: A
        // right, B bottom, C top, D left. In both A lies across from D and B from C.
        static const unsigned sharing[4] = {PartB | PartC, PartA | PartD, PartA | PartD,
                                            PartB | PartC};
        return part >= 0 && part < 4 ? sharing[part] : 0;
    }
    default:
        return 0;
    }
}

int CTileNeighbours::PartAtPoint(int kind, double u, double v)
{
    switch (kind)
    {
    case CellDiagonalB3:
        return v < u ? 0 : 1;
    case CellDiagonalB0:
        return v > 1 - u ? 0 : 1;
    case CellHalvesRows:
        return v >= 0.5 ? 0 : 1;
    case CellHalvesBytes:
        return u >= 0.5 ? 0 : 1;
    case CellQuarters:
    case CellTriangles:
    {
        const bool p = kind == CellQuarters ? u < 0.5 : v < u;
        const bool q = kind == CellQuarters ? v < 0.5 : v > 1 - u;
        if (p)
            return q ? 0 : 1;
        return q ? 2 : 3;
    }
    default:
        return 0;
    }
}

unsigned CTileNeighbours::LaidSamples(int col, int row, int shifted, int side,
                                      bool fromNeighbour) const
{
    const unsigned all = (1u << Samples) - 1;
    int kind = 0, shape = 0;
    if (!PavingBorderCell(m_type, m_cols, m_rows, col, row, kind, shape))
        return all;
    if (kind < 0 || kind > 6 || shape < 0 || shape > 16)
        return 0;
    short& laid = m_table->laid[shifted][side][fromNeighbour ? 1 : 0][kind][shape];
    if (laid < 0)
    {
        const int parts = PartsOfShapeCode(kind, shape);
        const BYTE* at = fromNeighbour ? m_table->farPart[shifted][side][kind]
                                       : m_table->nearPart[shifted][side][kind];
        unsigned bits = 0;
        for (int i = 0; i < Samples; ++i)
            if (parts > 0 && (parts & (1 << at[i])) != 0)
                bits |= 1u << i;
        laid = (short)bits;
    }
    return (unsigned)laid;
}

unsigned CTileNeighbours::BorderLinks(int col, int row, int side, int kind, int col2, int row2,
                                      int kind2) const
{
    const int shifted = m_shifted[row & 1];
    const unsigned laid = LaidSamples(col, row, shifted, side, false) &
                          LaidSamples(col2, row2, shifted, side, true);
    if (laid == (1u << Samples) - 1)
        return m_table->links[shifted][side][kind][kind2];
    const BYTE* fromTile = m_table->nearPart[shifted][side][kind];
    const BYTE* fromNeighbour = m_table->farPart[shifted][side][kind2];
    unsigned links = 0;
    for (int i = 0; i < Samples; ++i)
        if ((laid >> i) & 1)
            links |= 1u << (fromTile[i] * 4 + fromNeighbour[i]);
    return links;
}
