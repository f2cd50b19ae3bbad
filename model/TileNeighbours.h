// Which tiles of a paving pattern share an edge as the screen shows them, and which parts of
// split tiles meet along it. The region tools follow these links, so that a region is what
// the user sees: on shifted rows a tile touches two tiles of the row above and two of the
// row below, half a tile to each side, and tiles that meet only at a corner (the diamonds of
// one row, the triangles of one row) are not joined. What a pattern lays outside the mosaic
// along its border (the hidden half of a border tile, the cells past the last column) joins
// nothing: a region never runs round the outside of the mosaic.
#pragma once

#include <windows.h>

class CTileNeighbours
{
public:
    enum { MaxSides = 6 };

    CTileNeighbours(int pavingType, int cols, int rows);

    // Sides of every tile, each shared with one neighbour (4 to 6).
    int SideCount() const { return m_sideCount; }

    // Where the tile across side `side` lies from a tile of the row, in columns and rows.
    void Offset(int row, int side, int& dCol, int& dRow) const
    {
        const Side& s = m_table->sides[m_shifted[row & 1]][side];
        dCol = s.dCol;
        dRow = s.dRow;
    }

    // The tile across side `side` of tile (col, row); false when it lies off the map.
    bool Across(int col, int row, int side, int& col2, int& row2) const
    {
        int dCol, dRow;
        Offset(row, side, dCol, dRow);
        col2 = col + dCol;
        row2 = row + dRow;
        return col2 >= 0 && row2 >= 0 && col2 < m_cols && row2 < m_rows;
    }

    // Whether the tile lies along the map's edge, where the pattern may lay part of it or
    // none. Two whole tiles elsewhere that neighbour each other share their whole side.
    bool OnBorder(int col, int row) const
    {
        return col == 0 || row == 0 || col == m_cols - 1 || row == m_rows - 1;
    }

    // The parts that meet across side `side` between tile (col, row) of kind `kind` and its
    // neighbour (col2, row2) of kind `kind2`: bit p x 4 + q is set when part p (0 = A) of the
    // tile shares a stretch of that side with part q of the neighbour, within the mosaic.
    unsigned Links(int col, int row, int side, int kind, int col2, int row2, int kind2) const
    {
        if (kind < 0 || kind > 6 || kind2 < 0 || kind2 > 6)
            return 0;
        if (OnBorder(col, row) || OnBorder(col2, row2))
            return BorderLinks(col, row, side, kind, col2, row2, kind2);
        return m_table->links[m_shifted[row & 1]][side][kind][kind2];
    }

    // The other parts of a tile of the kind that share a split line with part `part`, as bits
    // (A = 1); a corner where four parts meet joins none of them.
    static unsigned InnerLinks(int kind, int part);

    // The part (0 = A) of a tile of the kind that covers the tile-local point (u from the
    // left, v from the bottom, both 0 to 1), as the renderer splits tiles.
    static int PartAtPoint(int kind, double u, double v);

    // Sample points along each side; a stretch shorter than one of them does not join.
    enum { Samples = 8 };

    struct Side
    {
        int dCol;
        int dRow;
        // Tile-local points along the side, as seen from the tile and from its neighbour.
        double u[Samples], v[Samples];
        double u2[Samples], v2[Samples];
    };

    struct Table
    {
        int sideCount;
        Side sides[2][MaxSides];                              // [shifted row][side]
        unsigned short links[2][MaxSides][7][7];              // [shifted][side][kind][kind2]
        // The part of each kind at each sample point, from the tile and from its neighbour.
        BYTE nearPart[2][MaxSides][7][Samples];
        BYTE farPart[2][MaxSides][7][Samples];
        // The sample points that the border's partial tile of each kind and shape code lays,
        // seen from the tile and from its neighbour, as bits; -1 until first asked.
        short laid[2][MaxSides][2][7][17];
    };

private:
    unsigned BorderLinks(int col, int row, int side, int kind, int col2, int row2,
                         int kind2) const;
    // The sample points of the side that the pattern lays of tile (col, row), seen from the
    // tile or from its neighbour across the side, as bits.
    unsigned LaidSamples(int col, int row, int shifted, int side, bool fromNeighbour) const;

    int m_type;
    int m_cols;
    int m_rows;
    int m_sideCount;
    int m_shifted[2];           // whether rows of each parity are shifted
    Table* m_table;
};
