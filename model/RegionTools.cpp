#include "RegionTools.h"

#include <string.h>

#include <algorithm>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "Paving.h"
#include "TileNeighbours.h"

namespace
{

// The parts as the renderer draws them, block row 0 at the top of the tile. Each quarter goes
// to the part that covers most of it; where a diagonal splits a quarter, the part that owns the
// diagonal line wins, so that at 4 pixels a tile every quarter is exactly its one pixel. Kind 1:
// A below the rising diagonal (bottom right). Kind 2: A above the falling one (top right),
// the line included. Kind 6: the diagonal lines go to A and C, so B is the smallest part.
const char kRegionPatterns[7][17] = {
    "AAAAAAAAAAAAAAAA",
    "BBBBBBBABBAABAAA",
    "AAAABAAABBAABBBA",
    "AAAAAAAABBBBBBBB",
    "BBAABBAABBAABBAA",
    "BBDDBBDDAACCAACC",
    "CCCCDCCADDAADBBA",
};

// Shape code of "only A" and "only B" for the two-part kinds 1-4, as the renderer reads them.
const int kOnlyA[5] = {-1, 2, 4, 4, 1};
const int kOnlyB[5] = {-1, 1, 3, 3, 2};

// Kinds 5 and 6: the set of parts of codes 1-12.
const int kQuarterSets[13] = {
    PartA | PartB | PartC | PartD,
    PartA | PartB, PartC | PartD, PartA | PartC, PartB | PartD,
    PartA, PartB, PartC, PartD,
    PartB | PartC | PartD, PartA | PartC | PartD, PartA | PartB | PartD, PartA | PartB | PartC,
};

int AllParts(int kind)
{
    return (1 << CellPartCount(kind)) - 1;
}

bool PlaneArea(const CRasterImage* plane, int cols, int rows, int& w, int& h)
{
    if (plane == NULL || plane->data == NULL || plane->type != 0 || cols <= 0 || rows <= 0 ||
        plane->width <= 0 || plane->height <= 0 ||
        (ULONGLONG)plane->width * (ULONGLONG)plane->height > plane->size)
        return false;
    w = (int)((ULONGLONG)cols * CellBlock < (ULONGLONG)plane->width ? cols * CellBlock
                                                                     : plane->width);
    h = (int)((ULONGLONG)rows * CellBlock < (ULONGLONG)plane->height ? rows * CellBlock
                                                                      : plane->height);
    return true;
}

// First index in [from, to) whose byte differs from (equal false) or equals (equal true) v;
// to when there is none. Sixteen bytes a step: the region tools scan whole rows of the plane.
inline __attribute__((always_inline)) int ScanForward(const BYTE* line, int from, int to,
                                                     BYTE v, bool equal)
{
    int i = from;
#ifdef __SSE2__
    const __m128i pattern = _mm_set1_epi8((char)v);
    const unsigned want = equal ? 0u : 0xFFFFu;
    for (; i + 16 <= to; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128((const __m128i*)(line + i));
        const unsigned hits = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)) ^ want;
        if (hits != 0)
            return i + __builtin_ctz(hits);
    }
#endif
    for (; i < to; ++i)
        if ((line[i] == v) == equal)
            return i;
    return to;
}

// Last index in [from, to) whose byte differs from v, going down from to - 1; from - 1 when
// every byte equals v.
inline __attribute__((always_inline)) int ScanBackForOther(const BYTE* line, int from, int to,
                                                          BYTE v)
{
    int i = to;
#ifdef __SSE2__
    const __m128i pattern = _mm_set1_epi8((char)v);
    for (; i - 16 >= from; i -= 16)
    {
        const __m128i bytes = _mm_loadu_si128((const __m128i*)(line + i - 16));
        const unsigned other =
            (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)) ^ 0xFFFFu;
        if (other != 0)
            return i - 16 + 31 - __builtin_clz(other);
    }
#endif
    for (; i > from; --i)
        if (line[i - 1] != v)
            return i - 1;
    return from - 1;
}

// Gives the pixels 4-connected to (x, y) through the value target, within w x h of the plane,
// the value fill (which differs from target), in place: filled pixels no longer match, so
// they need no other mark. Span by span from a stack, linear in the size of the region.
void FloodInPlace(BYTE* data, size_t stride, int w, int h, int x, int y, BYTE target, BYTE fill)
{
    struct Seed
    {
        int x, y;
    };
    std::vector<Seed> stack;
    Seed seed = {x, y};
    for (;;)
    {
        BYTE* line = data + (size_t)seed.y * stride;
        if (line[seed.x] == target)
        {
            const int left = ScanBackForOther(line, 0, seed.x, target) + 1;
            const int right = ScanForward(line, seed.x + 1, w, target, false);
            memset(line + left, fill, (size_t)(right - left));
            for (int ny = seed.y - 1; ny <= seed.y + 1; ny += 2)
            {
                if (ny < 0 || ny >= h)
                    continue;
                const BYTE* next = data + (size_t)ny * stride;
                int i = ScanForward(next, left, right, target, true);
                while (i < right)
                {
                    stack.push_back(Seed{i, ny});
                    const int end = ScanForward(next, i + 1, right, target, false);
                    i = end < right ? ScanForward(next, end + 1, right, target, true) : right;
                }
            }
        }
        if (stack.empty())
            break;
        seed = stack.back();
        stack.pop_back();
    }
}

// Where each part of each kind lies in a cell's block: the bits of its bytes (block row 0
// first) and the first of them.
struct PartAreas
{
    unsigned short bits[7][4];
    BYTE first[7][4];

    PartAreas()
    {
        for (int kind = 0; kind < 7; ++kind)
        {
            const char* pattern = RegionPartPattern(kind);
            for (int p = 0; p < 4; ++p)
            {
                bits[kind][p] = 0;
                first[kind][p] = 0;
                for (int i = CellBlock * CellBlock - 1; i >= 0; --i)
                    if (pattern[i] == 'A' + p)
                    {
                        bits[kind][p] |= (unsigned short)(1u << i);
                        first[kind][p] = (BYTE)i;
                    }
            }
        }
    }
};

const PartAreas& Areas()
{
    static const PartAreas areas;
    return areas;
}

// The flood's lists of parts and tiles still to go, kept from click to click: a region of a
// large mosaic would map them anew each time.
std::vector<unsigned long long>& Stack(int which)
{
    static std::vector<unsigned long long> stacks[3];
    return stacks[which];
}

// Four cells in a row, from their bytes in the map and in the region plane: 1 when all are
// whole tiles of the target, 2 when all are whole tiles of other colours, else 0.
inline int FourPlain(const BYTE* cells, const BYTE* plane, BYTE target)
{
#ifdef __SSE2__
    const __m128i kinds = _mm_loadu_si128((const __m128i*)cells);
    const __m128i bytes = _mm_loadu_si128((const __m128i*)plane);
    const unsigned whole =
        (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(kinds, _mm_setzero_si128())) & 0x2222u;
    if (whole != 0x2222u)
        return 0;
    const unsigned hits =
        (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8((char)target))) &
        0x1111u;
    return hits == 0x1111u ? 1 : hits == 0 ? 2 : 0;
#else
    int all = 0, none = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (cells[i * CellBlock + 1] != CellWhole)
            return 0;
        all += plane[i * CellBlock] == target ? 1 : 0;
        none += plane[i * CellBlock] != target ? 1 : 0;
    }
    return all == 4 ? 1 : none == 4 ? 2 : 0;
#endif
}

// The flood over the parts of the tiles as the paving pattern joins them: a part takes the
// value fill when its area holds target and it shares a split line with a part taken, or an
// edge of a neighbouring tile as the screen shows it. Each part's area is read at its first
// byte and written whole; parts written no longer match, so they need no other mark.
//
// Most of a region is whole tiles away from the border, which share whole sides. Those go
// by runs: along a row where the tiles of a row touch, else zig-zag along a pair of rows (a
// row of diamonds or scales and the row below, a band of triangles), each run painted in
// one pass and its other neighbours seeding the next runs. The parts of split tiles and of
// the border's tiles go one by one.
class PartFlood
{
public:
    PartFlood(BYTE* plane, size_t stride, const CRasterImage& map, int pavingType, int cols,
              int rows, BYTE target, BYTE fill)
        : m_plane(plane), m_stride(stride), m_map(map.data), m_mapStride((size_t)map.width),
          m_cols(cols), m_rows(rows), m_innerCols(cols > 2 ? (unsigned)(cols - 2) : 0),
          m_innerRows(rows > 2 ? (unsigned)(rows - 2) : 0), m_neighbours(pavingType, cols, rows),
          m_target(target), m_fill(fill), m_alongRows(pavingType == PavingSquares ||
                                                     pavingType == PavingCircles ||
                                                     pavingType == PavingHexagons ||
                                                     pavingType == PavingCrossedJoints),
          m_areas(Areas()), m_nodes(Stack(0)), m_seeds(Stack(1)),
          m_laterSeeds(Stack(2))
    {
        m_nodes.clear();
        m_seeds.clear();
        m_laterSeeds.clear();
        for (int parity = 0; parity < 2; ++parity)
        {
            // The row a run of this row's tiles goes on with.
            int partner = 0;
            if (pavingType == PavingTriangles)
                partner = IsShiftedRow(pavingType, rows, parity) ? 1 : -1;
            else if (!m_alongRows)
                partner = parity == 0 ? 1 : -1;
            m_back[parity] = m_ahead[parity] = -1;
            for (int side = 0; side < m_neighbours.SideCount(); ++side)
            {
                Step& step = m_steps[parity][side];
                m_neighbours.Offset(parity, side, step.dCol, step.dRow);
                step.plane = ((ptrdiff_t)step.dRow * (ptrdiff_t)m_stride + step.dCol) * CellBlock;
                step.map = ((ptrdiff_t)step.dRow * (ptrdiff_t)m_mapStride + step.dCol) * CellBlock;
                if (step.dRow != partner)
                    continue;
                // Of the two sides to the partner row, the one further right leads on.
                if (m_back[parity] < 0)
                    m_back[parity] = side;
                else
                    m_ahead[parity] = side;
            }
            if (m_ahead[parity] >= 0 &&
                m_steps[parity][m_ahead[parity]].dCol < m_steps[parity][m_back[parity]].dCol)
                std::swap(m_ahead[parity], m_back[parity]);
            if (m_ahead[parity] < 0)
                m_back[parity] = -1;
            // The other sides, by the row they lead to.
            m_crossRows[parity] = 0;
            for (int side = 0; side < m_neighbours.SideCount(); ++side)
            {
                if (side == m_back[parity] || side == m_ahead[parity])
                    continue;
                const Step& step = m_steps[parity][side];
                int i = 0;
                while (i < m_crossRows[parity] && m_cross[parity][i].dRow != step.dRow)
                    ++i;
                Sides& group = m_cross[parity][i];
                if (i == m_crossRows[parity])
                {
                    ++m_crossRows[parity];
                    group = Sides{0, step.dRow, step.dCol, step.dCol};
                }
                group.bits |= 1u << side;
                group.lowest = std::min(group.lowest, step.dCol);
                group.highest = std::max(group.highest, step.dCol);
            }
        }
    }

    void Run(int x, int y)
    {
        const int col = x / CellBlock, row = y / CellBlock;
        const int kind = Cell(col, row)[1];
        const char* pattern = RegionPartPattern(kind);
        if (pattern == NULL)
            return;
        Take(col, row, kind, pattern[(y % CellBlock) * CellBlock + x % CellBlock] - 'A');
        // The runs go by generations, each in the order its seeds were found: a region that
        // winds along columns is still walked a row at a time, in the order of memory.
        while (!m_nodes.empty() || !m_seeds.empty())
        {
            SpreadFromParts();
            m_laterSeeds.swap(m_seeds);
            m_seeds.clear();
            for (size_t i = 0; i < m_laterSeeds.size(); ++i)
            {
                RunFrom(NodeCol(m_laterSeeds[i]), NodeRow(m_laterSeeds[i]));
                SpreadFromParts();
            }
            m_laterSeeds.clear();
        }
    }

private:
    struct Step
    {
        int dCol;
        int dRow;
        ptrdiff_t plane;
        ptrdiff_t map;
    };

    // The tiles of a zig-zag run: first to last column of each of its two rows, added from
    // left to right.
    struct ZigZag
    {
        int rows[2];
        int first[2];
        int last[2];

        void Add(int row, int col)
        {
            const int i = row == rows[0] ? 0 : 1;
            if (rows[i] < 0)
            {
                rows[i] = row;
                first[i] = col;
            }
            last[i] = col;
        }
    };

    // Sides that lead to one row: their bits, the row's offset and the least and greatest
    // column offset.
    struct Sides
    {
        unsigned bits;
        int dRow;
        int lowest;
        int highest;
    };

    // A part of a tile: its column, row and part (0 = A) packed in one word.
    typedef unsigned long long Node;
    static Node MakeNode(int col, int row, int part)
    {
        return (Node)(unsigned)col | (Node)part << 30 | (Node)(unsigned)row << 32;
    }
    static int NodeCol(Node node) { return (int)(node & 0x3FFFFFFF); }
    static int NodePart(Node node) { return (int)(node >> 30) & 3; }
    static int NodeRow(Node node) { return (int)(node >> 32); }

    const BYTE* Cell(int col, int row) const
    {
        return m_map + (size_t)row * CellBlock * m_mapStride + (size_t)col * CellBlock;
    }

    BYTE* Block(int col, int row) const
    {
        return m_plane + (size_t)row * CellBlock * m_stride + (size_t)col * CellBlock;
    }

    bool OnMap(int col, int row) const
    {
        return (unsigned)col < (unsigned)m_cols && (unsigned)row < (unsigned)m_rows;
    }

    bool Inside(int col, int row) const
    {
        return (unsigned)(col - 1) < m_innerCols && (unsigned)(row - 1) < m_innerRows;
    }

    // A whole tile inside the border: it goes by runs.
    bool Plain(int col, int row, int kind) const
    {
        return kind == CellWhole && Inside(col, row);
    }

    // Paints the part and queues it when its area holds the target; a plain tile is only
    // queued, for its run.
    void Take(int col, int row, int kind, int part)
    {
        if (kind < 0 || kind > 6)
            return;
        BYTE* block = Block(col, row);
        const int first = m_areas.first[kind][part];
        if (block[(first / CellBlock) * m_stride + first % CellBlock] != m_target)
            return;
        if (Plain(col, row, kind))
        {
            m_seeds.push_back(MakeNode(col, row, 0));
            return;
        }
        for (unsigned bits = m_areas.bits[kind][part]; bits != 0; bits &= bits - 1)
        {
            const int i = __builtin_ctz(bits);
            block[(i / CellBlock) * m_stride + i % CellBlock] = m_fill;
        }
        m_nodes.push_back(MakeNode(col, row, part));
    }

    // The parts of tile (c2, r2) of kind k2 that meet part p of tile (c, r) across the side.
    void TakeLinked(int c, int r, int side, int k, int p, int c2, int r2, int k2)
    {
        for (unsigned q = (m_neighbours.Links(c, r, side, k, c2, r2, k2) >> (4 * p)) & 15; q != 0;
             q &= q - 1)
            Take(c2, r2, k2, __builtin_ctz(q));
    }

    // Every part queued, and those they queue in turn.
    void SpreadFromParts()
    {
        while (!m_nodes.empty())
        {
            const Node node = m_nodes.back();
            m_nodes.pop_back();
            SpreadFromPart(NodeCol(node), NodeRow(node), NodePart(node));
        }
    }

    // A part painted one by one: the parts of its tile and of its neighbours it meets.
    void SpreadFromPart(int c, int r, int p)
    {
        const int k = Cell(c, r)[1];
        for (unsigned inner = CTileNeighbours::InnerLinks(k, p); inner != 0; inner &= inner - 1)
            Take(c, r, k, __builtin_ctz(inner));
        const Step* steps = m_steps[r & 1];
        for (int side = 0; side < m_neighbours.SideCount(); ++side)
        {
            const int c2 = c + steps[side].dCol, r2 = r + steps[side].dRow;
            if (OnMap(c2, r2))
                TakeLinked(c, r, side, k, p, c2, r2, Cell(c2, r2)[1]);
        }
    }

    // Whether the tile across the side of plain tile (c, r) is a plain tile of the target.
    bool PlainTarget(int c, int r, const Step& step) const
    {
        const int c2 = c + step.dCol, r2 = r + step.dRow;
        return Inside(c2, r2) && Cell(c, r)[step.map + 1] == CellWhole &&
               Block(c, r)[step.plane] == m_target;
    }

    // The tiles across some sides of the plain tiles first to last of row r, whose run is
    // painted; the sides (bits) all lead to one row. A plain tile of the target is seeded
    // (once for a stretch of them, where the tiles of a row touch), another tile is taken
    // part by part from each of the run's tiles it meets.
    void Across(int r, int first, int last, const Sides& group)
    {
        const Step* steps = m_steps[r & 1];
        const unsigned sides = group.bits;
        const int r2 = r + group.dRow;
        if ((unsigned)r2 >= (unsigned)m_rows)
            return;
        const int lowest = group.lowest, highest = group.highest;
        const bool rowInside = (unsigned)(r2 - 1) < m_innerRows;
        const BYTE* cells = Cell(0, r2);
        const BYTE* bytes = Block(0, r2);
        const BYTE target = m_target;
        const bool alongRows = m_alongRows;
        const int from = std::max(first + lowest, 0), to = std::min(last + highest, m_cols - 1);
        // Plain tiles end before the last column.
        const int plainEnd = rowInside ? std::min(to + 1, m_cols - 1) : 0;
        bool seeded = false;
        for (int c2 = from; c2 <= to; ++c2)
        {
            // Four plain tiles at a time, while they change nothing: all of another colour,
            // or all of the target in a stretch already seeded.
            while (c2 > 0 && c2 + 4 <= plainEnd)
            {
                const int plain = FourPlain(cells + (size_t)c2 * CellBlock,
                                            bytes + (size_t)c2 * CellBlock, target);
                if (plain == 0 || (plain == 1 && !seeded))
                    break;
                seeded = plain == 1;
                c2 += 4;
            }
            if (c2 > to)
                break;
            const int k2 = cells[(size_t)c2 * CellBlock + 1];
            if (k2 == CellWhole && rowInside && (unsigned)(c2 - 1) < m_innerCols)
            {
                const bool isTarget = bytes[(size_t)c2 * CellBlock] == target;
                if (isTarget && !seeded)
                    m_seeds.push_back(MakeNode(c2, r2, 0));
                seeded = isTarget && alongRows;
                continue;
            }
            seeded = false;
            for (unsigned bits = sides; bits != 0; bits &= bits - 1)
            {
                const int side = __builtin_ctz(bits);
                const int c = c2 - steps[side].dCol;
                if (c >= first && c <= last)
                    TakeLinked(c, r, side, CellWhole, 0, c2, r2, k2);
            }
        }
    }

    // What lies across the side of plain tile (c, r) at the end of its run.
    void AcrossEnd(int c, int r, int side)
    {
        if (side < 0)
            return;
        const Step& step = m_steps[r & 1][side];
        const int c2 = c + step.dCol, r2 = r + step.dRow;
        // A plain tile there is of another colour: the run would have taken it.
        if (!OnMap(c2, r2) || Plain(c2, r2, Cell(c, r)[step.map + 1]))
            return;
        TakeLinked(c, r, side, CellWhole, 0, c2, r2, Cell(c2, r2)[1]);
    }

    // The run of plain tiles of the target through (c, r), painted, and what lies around it:
    // the tiles of at most two rows, first to last column of each.
    void RunFrom(int c, int r)
    {
        if (Block(c, r)[0] != m_target)
            return;
        if (m_alongRows)
        {
            RunAlongRow(c, r);
            return;
        }
        // Back to the run's first tile.
        for (int back = m_back[r & 1]; back >= 0; back = m_back[r & 1])
        {
            const Step& step = m_steps[r & 1][back];
            if (!PlainTarget(c, r, step))
                break;
            c += step.dCol;
            r += step.dRow;
        }
        AcrossEnd(c, r, m_back[r & 1]);
        ZigZag run = {{r, -1}, {c, c}, {c, c}};
        for (int ahead = m_ahead[r & 1]; ahead >= 0; ahead = m_ahead[r & 1])
        {
            const Step& step = m_steps[r & 1][ahead];
            const int c2 = c + step.dCol, r2 = r + step.dRow;
            // Two steps on lie one column on in the same row: four such pairs at a time
            // where both rows hold plain tiles of the target.
            if (Inside(c + 4, r) && Inside(c2, r2) && Inside(c2 + 3, r2) &&
                FourPlain(Cell(c + 1, r), Block(c + 1, r), m_target) == 1 &&
                FourPlain(Cell(c2, r2), Block(c2, r2), m_target) == 1)
            {
                run.Add(r2, c2);
                run.Add(r2, c2 + 3);
                run.Add(r, c + 4);
                c += 4;
                continue;
            }
            if (!PlainTarget(c, r, step))
            {
                AcrossEnd(c, r, ahead);
                break;
            }
            c = c2;
            r = r2;
            run.Add(r, c);
        }
        for (int i = 0; i < 2 && run.rows[i] >= 0; ++i)
            PaintRun(run.rows[i], run.first[i], run.last[i]);
    }

    // A run along a row, where the tiles of a row touch: the plain tiles of the target are
    // found a byte of the plane and of the map each.
    void RunAlongRow(int c, int r)
    {
        const BYTE* cells = Cell(0, r);
        const BYTE* bytes = Block(0, r);
        const BYTE target = m_target;
        int first = c, last = c;
        while (first > 1 && cells[(size_t)(first - 1) * CellBlock + 1] == CellWhole &&
               bytes[(size_t)(first - 1) * CellBlock] == target)
            --first;
        while (last + 4 < m_cols - 1 &&
               FourPlain(cells + (size_t)(last + 1) * CellBlock,
                         bytes + (size_t)(last + 1) * CellBlock, target) == 1)
            last += 4;
        while (last < m_cols - 2 && cells[(size_t)(last + 1) * CellBlock + 1] == CellWhole &&
               bytes[(size_t)(last + 1) * CellBlock] == target)
            ++last;
        AcrossEnd(first, r, m_back[r & 1]);
        AcrossEnd(last, r, m_ahead[r & 1]);
        PaintRun(r, first, last);
    }

    // Paints the plain tiles first to last of row r and takes what lies across their sides
    // that the run does not follow.
    void PaintRun(int r, int first, int last)
    {
        const unsigned int quad = m_fill * 0x01010101u;
        BYTE* block = Block(first, r);
        const size_t bytes = (size_t)(last - first + 1) * CellBlock;
        for (int y = 0; y < CellBlock; ++y)
        {
            if (bytes == CellBlock)
                memcpy(block + y * m_stride, &quad, 4);
            else
                memset(block + y * m_stride, m_fill, bytes);
        }
        for (int i = 0; i < m_crossRows[r & 1]; ++i)
            Across(r, first, last, m_cross[r & 1][i]);
    }

    BYTE* m_plane;
    size_t m_stride;
    const BYTE* m_map;
    size_t m_mapStride;
    int m_cols;
    int m_rows;
    // Columns and rows of the tiles inside the border.
    unsigned m_innerCols;
    unsigned m_innerRows;
    CTileNeighbours m_neighbours;
    BYTE m_target;
    BYTE m_fill;
    // Whether the tiles of a row touch: runs go along rows, and a stretch of plain tiles of
    // the target across a run's sides is one run.
    bool m_alongRows;
    const PartAreas& m_areas;
    Step m_steps[2][CTileNeighbours::MaxSides];
    // Per row parity, the sides along which a run goes back and on (-1: none).
    int m_back[2];
    int m_ahead[2];
    // Per row parity, the sides a run does not follow, grouped by the row they lead to.
    Sides m_cross[2][CTileNeighbours::MaxSides];
    int m_crossRows[2];
    std::vector<Node>& m_nodes;
    // Plain tiles seeded for the next generation of runs, and the present one.
    std::vector<Node>& m_seeds;
    std::vector<Node>& m_laterSeeds;
};

// Each of the n bytes becomes 1 where it held target, else 0.
void MarkValue(BYTE* line, int n, BYTE target)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i pattern = _mm_set1_epi8((char)target);
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= n; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128((const __m128i*)(line + i));
        _mm_storeu_si128((__m128i*)(line + i),
                         _mm_and_si128(_mm_cmpeq_epi8(bytes, pattern), one));
    }
#endif
    for (; i < n; ++i)
        line[i] = line[i] == target ? 1 : 0;
}

// Each of the n bytes stays RegionTag where it is, else becomes 0.
void KeepTags(BYTE* line, int n)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i tag = _mm_set1_epi8((char)RegionTag);
    for (; i + 16 <= n; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128((const __m128i*)(line + i));
        _mm_storeu_si128((__m128i*)(line + i), _mm_cmpeq_epi8(bytes, tag));
    }
#endif
    for (; i < n; ++i)
        line[i] = line[i] == RegionTag ? (BYTE)RegionTag : 0;
}

// The plane's area and the clicked pixel, when the click lies inside the map's part.
bool RegionStart(const CRasterImage* plane, int cols, int rows, int x, int y, int& w, int& h)
{
    return PlaneArea(plane, cols, rows, w, h) && x >= 0 && y >= 0 && x < w && y < h;
}

// The cells of the caller's cols x rows that the map holds; false when it holds none.
bool CellsOfMap(const CRasterImage* map, int& cols, int& rows)
{
    if (map == NULL || map->data == NULL || map->type != 0 ||
        (ULONGLONG)map->width * (ULONGLONG)map->height > map->size)
        return false;
    cols = std::min(cols, map->width / CellBlock);
    rows = std::min(rows, map->height / CellBlock);
    return cols > 0 && rows > 0;
}

// Whether the region follows the pattern's tiles rather than the plane's pixels: a map with
// the cells the plane was drawn from, whole blocks of them inside the plane.
bool FollowsTiles(const CRasterImage* map, int w, int h, int& cols, int& rows)
{
    cols = w / CellBlock;
    rows = h / CellBlock;
    return CellsOfMap(map, cols, rows);
}

// Gives the region of (x, y) the value fill: over the pixels of the plane, or over the
// pattern's tiles.
void FloodRegion(CRasterImage* plane, const CRasterImage* map, int pavingType, int w, int h,
                 int x, int y, BYTE target, BYTE fill)
{
    const size_t stride = (size_t)plane->width;
    int cols = 0, rows = 0;
    if (FollowsTiles(map, w, h, cols, rows))
    {
        if (pavingType < 0 || pavingType >= PavingTypeCount)
            pavingType = PavingSquares;
        if (x < cols * CellBlock && y < rows * CellBlock)
            PartFlood(plane->data, stride, *map, pavingType, cols, rows, target, fill).Run(x, y);
        return;
    }
    FloodInPlace(plane->data, stride, w, h, x, y, target, fill);
}

} // namespace

int CellPartCount(int kind)
{
    if (kind == 0)
        return 1;
    if (kind >= 1 && kind <= 4)
        return 2;
    if (kind == 5 || kind == 6)
        return 4;
    return 0;
}

const char* RegionPartPattern(int kind)
{
    return kind >= 0 && kind <= 6 ? kRegionPatterns[kind] : NULL;
}

int ShapeCodeOfParts(int kind, int parts)
{
    const int all = AllParts(kind);
    if (all == 0 || (parts & ~all) != 0)
        return -1;
    if (parts == all)
        return ShapeWhole;
    if (parts == 0)
        return ShapeHole;
    if (kind >= 1 && kind <= 4)
        return parts == PartA ? kOnlyA[kind] : kOnlyB[kind];
    for (int code = 1; code <= 12; ++code)
        if (kQuarterSets[code] == parts)
            return code;
    return -1;
}

int PartsOfShapeCode(int kind, int shape)
{
    const int all = AllParts(kind);
    if (all == 0)
        return -1;
    if (shape == ShapeWhole)
        return all;
    if (kind >= 1 && kind <= 4)
    {
        if (shape == kOnlyA[kind])
            return PartA;
        if (shape == kOnlyB[kind])
            return PartB;
        return 0;
    }
    if (kind >= 5 && shape >= 1 && shape <= 12)
        return kQuarterSets[shape];
    return 0;
}

int TilePartAtPixel(int kind, int n, int x, int y)
{
    const int h = RoundHalfAway(n * 0.5);
    switch (kind)
    {
    case 1:
        return y < x ? 0 : 1;
    case 2:
        return n - x - 2 < y ? 0 : 1;
    case 3:
        return y >= h ? 0 : 1;
    case 4:
        return x >= h ? 0 : 1;
    case 5:
    case 6:
    {
        const bool p = kind == 5 ? x < h : y < x;
        const bool q = kind == 5 ? y < h : n - x - 2 < y;
        if (p)
            return q ? 0 : 1;
        return q ? 2 : 3;
    }
    default:
        return 0;
    }
}

void RegionPointOfTilePixel(int kind, int n, int x, int y, int& bx, int& by)
{
    if (n <= 0)
        n = 1;
    x = x < 0 ? 0 : (x >= n ? n - 1 : x);
    y = y < 0 ? 0 : (y >= n ? n - 1 : y);
    const int v = n - 1 - y;
    bx = x * CellBlock / n;
    by = v * CellBlock / n;
    const char* pattern = RegionPartPattern(kind);
    if (pattern == NULL)
        return;
    const char part = (char)('A' + TilePartAtPixel(kind, n, x, y));
    if (pattern[by * CellBlock + bx] == part)
        return;
    // Distances in units of 1 / (2n) of a quarter: the pixel centre against quarter centres.
    const long long px = 2LL * x + 1, pv = 2LL * v + 1;
    long long best = -1;
    for (int r = 0; r < CellBlock; ++r)
    {
        for (int c = 0; c < CellBlock; ++c)
        {
            if (pattern[r * CellBlock + c] != part)
                continue;
            const long long cx = (2LL * c + 1) * n / CellBlock;
            const long long cv = (2LL * r + 1) * n / CellBlock;
            const long long d = (cx - px) * (cx - px) + (cv - pv) * (cv - pv);
            if (best < 0 || d < best)
            {
                best = d;
                bx = c;
                by = r;
            }
        }
    }
}

bool PrepareRegionPlane(CRasterImage* plane, const CRasterImage* map, int cols, int rows)
{
    if (plane == NULL || !CellsOfMap(map, cols, rows))
        return false;
    // A plane of the right size is drawn over: a fresh buffer of that size costs more than
    // the drawing.
    const bool reuse = plane->data != NULL && plane->owned == 1 && plane->type == 0 &&
                       plane->width == cols * CellBlock && plane->height == rows * CellBlock &&
                       plane->size == (UINT)plane->width * (UINT)plane->height;
    if (!reuse)
    {
        plane->Free();
        plane->Create(0, cols * CellBlock, rows * CellBlock);
    }
    // The cell map's own expansion, a row of cells at a time; a kind outside 0-6 gets a block
    // of zeros.
    const size_t mapStride = (size_t)map->width;
    const size_t stride = (size_t)plane->width;
    for (int row = 0; row < rows; ++row)
    {
        const BYTE* cells = map->data + (size_t)row * CellBlock * mapStride;
        BYTE* block = plane->data + (size_t)row * CellBlock * stride;
        for (int col = 0; col < cols; ++col, cells += CellBlock, block += CellBlock)
        {
            const int kind = cells[1];
            const BYTE colour[4] = {cells[2], cells[3], cells[mapStride], cells[mapStride + 1]};
            if (kind == CellWhole)
            {
                const unsigned int quad = colour[0] * 0x01010101u;
                for (int r = 0; r < CellBlock; ++r)
                    memcpy(block + r * stride, &quad, 4);
                continue;
            }
            const char* pattern = RegionPartPattern(kind);
            if (pattern == NULL)
            {
                for (int r = 0; r < CellBlock; ++r)
                    memset(block + r * stride, 0, CellBlock);
                continue;
            }
            for (int r = 0; r < CellBlock; ++r)
                for (int c = 0; c < CellBlock; ++c)
                    block[r * stride + c] = colour[pattern[r * CellBlock + c] - 'A'];
        }
    }
    return true;
}

bool PaintRegionInPlane(CRasterImage* plane, int cols, int rows, int x, int y, int colour,
                        const CRasterImage* map, int pavingType)
{
    int w = 0, h = 0;
    if (!RegionStart(plane, cols, rows, x, y, w, h))
        return false;
    const size_t stride = (size_t)plane->width;
    const BYTE target = plane->data[(size_t)x + (size_t)y * stride];
    // A region painted its own colour stays as it is.
    if (target != (BYTE)colour)
        FloodRegion(plane, map, pavingType, w, h, x, y, target, (BYTE)colour);
    return true;
}

bool TagRegionInPlane(CRasterImage* plane, int cols, int rows, int x, int y,
                      const CRasterImage* map, int pavingType)
{
    int w = 0, h = 0;
    if (!RegionStart(plane, cols, rows, x, y, w, h))
        return false;
    const size_t stride = (size_t)plane->width;
    const BYTE target = plane->data[(size_t)x + (size_t)y * stride];
    // 1 for the region's colour and 0 for any other, so that the flood's tags are the only
    // 255s; what the flood leaves at 1 lies outside the region.
    for (int j = 0; j < h; ++j)
        MarkValue(plane->data + (size_t)j * stride, w, target);
    FloodRegion(plane, map, pavingType, w, h, x, y, 1, (BYTE)RegionTag);
    for (int j = 0; j < h; ++j)
        KeepTags(plane->data + (size_t)j * stride, w);
    return true;
}
