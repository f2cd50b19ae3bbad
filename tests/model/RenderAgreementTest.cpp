// The region tools against the renderer: whatever part of a split tile the user points at on
// the drawn mosaic is the part that the fill and the cell tool change.
#include "MosaicTest.h"

#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "Paving.h"
#include "RasterImage.h"
#include "RegionTools.h"
#include "TileMasks.h"
#include "TileRenderer.h"

namespace
{

struct Image : CRasterImage
{
    Image() {}
    Image(int t, int w, int h) { Create(t, w, h); }
    ~Image() { Free(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

const int kCols = 3, kRows = 3, kCol = 1, kRow = 1, kNeighbour = 9, kNewColour = 7;

// Display colours no image colour has, and image colour i drawn as (i, 128, 64).
struct SceneColours
{
    BYTE table[3 * DisplayColourCount];
    PaletteEntry colours[256];

    SceneColours()
    {
        for (int i = 0; i < DisplayColourCount; ++i)
        {
            table[3 * i] = (BYTE)(240 - i);
            table[3 * i + 1] = 11;
            table[3 * i + 2] = 13;
        }
        for (int i = 0; i < 256; ++i)
            colours[i] = PaletteEntry{(BYTE)i, 128, 64, 0};
    }
};

// The map of cols x rows tiles drawn from its top left corner, without joints, labels or
// textures, into a picture of the given number of rows of tiles.
std::vector<BYTE> RenderScene(const CRasterImage& map, int type, int n, int cols, int rows,
                              int pictureRows, const CRasterImage* masks0,
                              const CRasterImage* masks1, const SceneColours& colours)
{
    Image picture(1, cols * n, pictureRows * n);
    picture.FillBytes(0);
    int hc = -1, hr = -1, hx = -1, hy = -1, hp = -1;
    RenderMosaic(&picture, 0, &map, n, 0, cols, rows, 0, 0, type, NULL, masks0, masks1, 0, 0,
                 &hc, &hr, &hx, &hy, &hp, NULL, 0, 0, NULL, colours.table, colours.colours,
                 NULL, 0, NULL);
    return std::vector<BYTE>(picture.data, picture.data + 3 * picture.size);
}

// Everything the renderer needs for one paving pattern without joints, labels or textures.
// The masks cover the whole tile: where tiles of a pattern overlap, the later one is drawn
// and hit, and the parts are the same in every pattern.
struct Scene
{
    int type;
    int n;
    Image map;
    Image masks[PavingTypeCount];
    SceneColours colours;

    Scene(int pavingType, int tileSize)
        : type(pavingType), n(tileSize), map(0, 4 * kCols, 4 * kRows)
    {
        map.FillBytes(0);
        for (int col = 0; col < kCols; ++col)
            for (int row = 0; row < kRows; ++row)
                map.SetCell(col, row, 0, 0, kNeighbour, kNeighbour, kNeighbour, kNeighbour, 0,
                            0, 0, 0);
        for (Image& mask : masks)
        {
            mask.Create(0, n, n);
            mask.FillBytes(1);
        }
    }

    std::vector<BYTE> Render()
    {
        return RenderScene(map, type, n, kCols, kRows, kRows, masks, NULL, colours);
    }

    // The plane point the tools use for a click on picture pixel (x, y), found as the view
    // finds it: the hit test gives the tile, the tile-local pixel gives the part's area.
    bool Hit(int x, int y, MosaicHit& hit)
    {
        return HitTestMosaic(kCols * n, kRows * n, &map, n, kCols, kRows, 0, 0, type, masks,
                             NULL, 0, x, y, hit) != FALSE;
    }

    bool PlanePoint(int x, int y, POINT& point)
    {
        MosaicHit hit;
        if (!Hit(x, y, hit))
            return false;
        int s = 0, kind = 0, a = 0, b = 0, c = 0, d = 0, va = 0, vb = 0, vc = 0, vd = 0;
        map.GetCell(hit.column, hit.row, s, kind, a, b, c, d, va, vb, vc, vd);
        int bx = 0, by = 0;
        RegionPointOfTilePixel(kind, n, x - hit.left, n - 1 - (y - hit.top), bx, by);
        point = POINT{4 * hit.column + bx, 4 * hit.row + by};
        return true;
    }
};

// Image colour drawn at picture pixel i, or -1 for a pixel in no image colour.
int ColourAt(const std::vector<BYTE>& picture, size_t i)
{
    return picture[3 * i + 1] == 128 && picture[3 * i + 2] == 64 ? picture[3 * i] : -1;
}

void SetCentre(Scene& scene, int kind, int shape)
{
    // Kinds 1 to 4 keep C and D equal to A and B, as the program does.
    const bool pairs = CellPartCount(kind) == 2;
    scene.map.SetCell(kCol, kRow, shape, kind, 1, 2, pairs ? 1 : 3, pairs ? 2 : 4, 0, 0, 0, 0);
}

// Per picture pixel of the centre tile laid whole: its part (0-3), or -1 outside that tile.
std::vector<int> PartMap(Scene& scene, int kind)
{
    SetCentre(scene, kind, ShapeWhole);
    const std::vector<BYTE> picture = scene.Render();
    std::vector<int> parts(picture.size() / 3, -1);
    const bool pairs = CellPartCount(kind) == 2;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const int c = ColourAt(picture, i);
        if (c >= 1 && c <= 4)
            parts[i] = pairs ? (c - 1) % 2 : c - 1;
    }
    return parts;
}

// A mosaic of cols x rows tiles drawn as the view draws it, with the pattern's own tile shapes
// and border, without joints: tiles that share an edge show touching pixels.
struct PatternScene
{
    int type, cols, rows, n;
    Image map;
    Image masks0[PavingTypeCount], masks1[PavingTypeCount];
    SceneColours colours;

    PatternScene(int pavingType, int c, int r, int tileSize)
        : type(pavingType), cols(c), rows(r), n(tileSize), map(0, 4 * c, 4 * r)
    {
        map.FillBytes(0);
        BuildMasks(type, n, masks0, masks1);
    }

    std::vector<BYTE> Render()
    {
        return RenderScene(map, type, n, cols, rows, rows + 1, masks0, masks1, colours);
    }
};

// A laid part of a cell: where the tools click it, and the colour field it shows.
struct LaidPart
{
    int col, row, part;
};

// How the picture shows two image colours meeting: along an edge, at a corner only, or
// unclear (a stretch too short to call an edge, too long for a corner), which no test asks.
enum Meeting
{
    Apart,
    Edge,
    Unclear
};

// Meetings of every pair of image colours in the picture, each colour shown by the cell
// `cells` gives it. Round tiles never share pixels: two of them meet where they come within
// two pixels.
std::map<std::pair<int, int>, Meeting> Meetings(const std::vector<BYTE>& picture, int width,
                                               int n, bool round,
                                               const std::map<int, int>& cells)
{
    const int height = (int)(picture.size() / 3) / width;
    std::map<std::pair<int, int>, int> touching;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int a = ColourAt(picture, (size_t)(y * width + x));
            if (a < 0)
                continue;
            const int reach = round ? 2 : 1;
            for (int dy = 0; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                {
                    if ((dy == 0 && dx <= 0) || (!round && dx != 0 && dy != 0))
                        continue;
                    const int x2 = x + dx, y2 = y + dy;
                    if (x2 < 0 || x2 >= width || y2 >= height)
                        continue;
                    const int b = ColourAt(picture, (size_t)(y2 * width + x2));
                    if (b < 0 || b == a)
                        continue;
                    // The parts of one round tile touch as the parts of any tile do.
                    const bool apart = dx != 0 && dy != 0 || dx < -1 || dx > 1 || dy > 1;
                    if (apart && cells.at(a) == cells.at(b))
                        continue;
                    ++touching[std::make_pair(std::min(a, b), std::max(a, b))];
                }
        }
    std::map<std::pair<int, int>, Meeting> meetings;
    for (const auto& t : touching)
    {
        // Round tiles touch at one point: a part that only comes near it touches nothing.
        const bool contact = round && cells.at(t.first.first) != cells.at(t.first.second);
        const int edge = contact ? n / 3 : n / 4, corner = contact ? n / 8 : 2;
        meetings[t.first] = t.second >= edge ? Edge : t.second <= corner ? Apart : Unclear;
    }
    return meetings;
}

// Every laid part of the map, by the colour it shows; each colour must belong to one part.
std::map<int, LaidPart> PartsByColour(const CRasterImage& map, int cols, int rows)
{
    std::map<int, LaidPart> parts;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
        {
            int s = 0, kind = 0, colour[4], va = 0, vb = 0, vc = 0, vd = 0;
            map.GetCell(col, row, s, kind, colour[0], colour[1], colour[2], colour[3], va, vb,
                        vc, vd);
            const int laid = PartsOfShapeCode(kind, s);
            for (int p = 0; p < CellPartCount(kind); ++p)
                if ((laid >> p) & 1)
                {
                    EXPECT_EQ(0u, parts.count(colour[p])) << "colour " << colour[p];
                    parts[colour[p]] = LaidPart{col, row, p};
                }
        }
    return parts;
}

void SetPartColour(CRasterImage& map, const LaidPart& part, int colour)
{
    int s = 0, kind = 0, c[4], v[4];
    map.GetCell(part.col, part.row, s, kind, c[0], c[1], c[2], c[3], v[0], v[1], v[2], v[3]);
    c[part.part] = colour;
    // Kinds 1 to 4 draw A and B; C and D go with them.
    if (CellPartCount(kind) == 2)
        c[part.part + 2] = colour;
    if (kind == CellWhole)
        c[1] = c[2] = c[3] = colour;
    map.SetCell(part.col, part.row, s, kind, c[0], c[1], c[2], c[3], v[0], v[1], v[2], v[3]);
}

int PartColour(const CRasterImage& map, const LaidPart& part)
{
    int s = 0, kind = 0, c[4], v[4];
    map.GetCell(part.col, part.row, s, kind, c[0], c[1], c[2], c[3], v[0], v[1], v[2], v[3]);
    return c[part.part];
}

// For every two laid parts near each other, given the same colour among parts of colours of
// their own: the fill from the first reaches the second exactly when the picture shows them
// sharing an edge.
void ExpectFillFollowsThePicture(PatternScene& scene, const char* what)
{
    const std::vector<BYTE> picture = scene.Render();
    const std::map<int, LaidPart> parts = PartsByColour(scene.map, scene.cols, scene.rows);
    std::map<int, int> cells;
    for (const auto& part : parts)
        cells[part.first] = part.second.row * scene.cols + part.second.col;
    const std::map<std::pair<int, int>, Meeting> meetings = Meetings(
        picture, scene.cols * scene.n, scene.n, scene.type == PavingCircles, cells);
    const int kShared = 250, kFill = 251;
    Image original(0, scene.map.width, scene.map.height);
    memcpy(original.data, scene.map.data, scene.map.size);
    int edges = 0;
    for (const auto& first : parts)
        for (const auto& second : parts)
        {
            const LaidPart& a = first.second;
            const LaidPart& b = second.second;
            if (first.first >= second.first || abs(a.col - b.col) > 2 || abs(a.row - b.row) > 3)
                continue;
            const auto found = meetings.find(std::make_pair(first.first, second.first));
            const Meeting meeting = found == meetings.end() ? Apart : found->second;
            if (meeting == Unclear)
                continue;
            edges += meeting == Edge ? 1 : 0;
            memcpy(scene.map.data, original.data, scene.map.size);
            SetPartColour(scene.map, a, kShared);
            SetPartColour(scene.map, b, kShared);
            int kind = 0, s = 0, c[4], v[4];
            scene.map.GetCell(a.col, a.row, s, kind, c[0], c[1], c[2], c[3], v[0], v[1], v[2],
                              v[3]);
            const char* pattern = RegionPartPattern(kind);
            const int i = (int)(strchr(pattern, 'A' + a.part) - pattern);
            Image plane;
            ASSERT_TRUE(PrepareRegionPlane(&plane, &scene.map, scene.cols, scene.rows));
            ASSERT_TRUE(PaintRegionInPlane(&plane, scene.cols, scene.rows, 4 * a.col + i % 4,
                                           4 * a.row + i / 4, kFill, &scene.map, scene.type));
            int s1 = 3, s2 = 4;
            scene.map.FillRegionWithColour(&plane, scene.cols, scene.rows, 0, &s1, &s2);
            ASSERT_EQ(kFill, PartColour(scene.map, a));
            EXPECT_EQ(meeting == Edge ? kFill : kShared, PartColour(scene.map, b))
                << what << ": " << a.col << "," << a.row << " part " << a.part << " and "
                << b.col << "," << b.row << " part " << b.part;
        }
    memcpy(scene.map.data, original.data, scene.map.size);
    EXPECT_GT(edges, 0) << what;
}

} // namespace

// The pointer is mapped to the plane twice: through RegionPointOfTilePixel, which the tools
// use, and, where the quarter of the tile under the pointer shows one part only, straight to
// that quarter, as a plain division of the tile into 4 x 4 would.
TEST(RenderAgreement, FillChangesThePartUnderThePointer)
{
    const struct
    {
        int type, n;
    } scenes[] = {{PavingSquares, 16}, {PavingSquares, 9}, {PavingSquares, 4},
                  {PavingCrossedJoints, 12}, {PavingDiamonds, 16}, {PavingHexagons, 10}};
    for (const auto& sc : scenes)
    {
        Scene scene(sc.type, sc.n);
        const int n = sc.n, width = kCols * n;
        for (int kind = 0; kind <= 6; ++kind)
        {
            const std::vector<int> parts = PartMap(scene, kind);
            const std::vector<BYTE> before = scene.Render();
            // Tile and quarter of the tile under every pixel of the centre tile.
            std::vector<int> quarter(parts.size(), -1);
            for (size_t i = 0; i < parts.size(); ++i)
            {
                MosaicHit hit;
                if (parts[i] >= 0 && scene.Hit((int)(i % width), (int)(i / width), hit) &&
                    hit.column == kCol && hit.row == kRow)
                    quarter[i] = ((int)(i % width) - hit.left) * 4 / n +
                                 4 * (((int)(i / width) - hit.top) * 4 / n);
            }
            for (size_t i = 0; i < parts.size(); ++i)
            {
                if (parts[i] < 0)
                    continue;
                const int x = (int)(i % width), y = (int)(i / width);
                SetCentre(scene, kind, ShapeWhole);
                POINT points[2];
                int pointCount = 0;
                ASSERT_TRUE(scene.PlanePoint(x, y, points[pointCount++]));
                ASSERT_GE(quarter[i], 0);
                // The quarter under the pointer, when every pixel of it shows the same part.
                bool onePart = true;
                for (size_t j = 0; j < parts.size(); ++j)
                    if (quarter[j] == quarter[i])
                        onePart = onePart && parts[j] == parts[i];
                if (onePart)
                    points[pointCount++] =
                        POINT{4 * kCol + quarter[i] % 4, 4 * kRow + quarter[i] / 4};
                for (int k = 0; k < pointCount; ++k)
                {
                    SetCentre(scene, kind, ShapeWhole);
                    Image plane;
                    ASSERT_TRUE(PrepareRegionPlane(&plane, &scene.map, kCols, kRows));
                    ASSERT_TRUE(PaintRegionInPlane(&plane, kCols, kRows, points[k].x,
                                                   points[k].y, kNewColour, &scene.map,
                                                   sc.type));
                    int s1 = 3, s2 = 4;
                    scene.map.FillRegionWithColour(&plane, kCols, kRows, 0, &s1, &s2);
                    const std::vector<BYTE> after = scene.Render();
                    for (size_t j = 0; j < parts.size(); ++j)
                    {
                        const bool pointed = parts[j] == parts[i];
                        const int expected = pointed ? kNewColour : ColourAt(before, j);
                        ASSERT_EQ(expected, ColourAt(after, j))
                            << "type " << sc.type << " n " << n << " kind " << kind
                            << " pointer " << x << "," << y << (k ? " by quarter" : "")
                            << " pixel " << j % width << "," << j / width;
                    }
                }
            }
        }
    }
}

TEST(RenderAgreement, CellToolLaysOrRemovesThePartUnderThePointer)
{
    for (int n : {16, 9})
    {
        Scene scene(PavingSquares, n);
        for (int kind = 0; kind <= 6; ++kind)
        {
            const std::vector<int> parts = PartMap(scene, kind);
            const int all = (1 << CellPartCount(kind)) - 1;
            for (int part = 0; part < CellPartCount(kind); ++part)
            {
                const int one = 1 << part;
                // The four shapes the tool moves between for that part: all laid, all but the
                // part, the part alone, none.
                for (int present : {all, all & ~one, one, 0})
                {
                    const int shape = ShapeCodeOfParts(kind, present);
                    ASSERT_GE(shape, 0);
                    const int expectedParts = present ^ one;
                    for (size_t i = 0; i < parts.size(); ++i)
                    {
                        if (parts[i] != part)
                            continue;
                        const int x = (int)(i % (kCols * n)), y = (int)(i / (kCols * n));
                        SetCentre(scene, kind, shape);
                        const std::vector<BYTE> before = scene.Render();
                        POINT p;
                        ASSERT_TRUE(scene.PlanePoint(x, y, p));
                        Image plane;
                        ASSERT_TRUE(PrepareRegionPlane(&plane, &scene.map, kCols, kRows));
                        ASSERT_TRUE(TagRegionInPlane(&plane, kCols, kRows, p.x, p.y,
                                                     &scene.map, PavingSquares));
                        scene.map.ToggleCellsInRegion(&plane, kCols, kRows);
                        const std::vector<BYTE> after = scene.Render();
                        for (size_t j = 0; j < parts.size(); ++j)
                        {
                            int expected = ColourAt(before, j);
                            if (parts[j] >= 0)
                            {
                                const bool laid = (expectedParts >> parts[j]) & 1;
                                expected = laid ? (CellPartCount(kind) == 2 ? parts[j] % 2 + 1
                                                                           : parts[j] + 1)
                                                : -1;
                            }
                            ASSERT_EQ(expected, ColourAt(after, j))
                                << "n " << n << " kind " << kind << " shape " << shape
                                << " part " << part << " pointer " << x << "," << y
                                << " pixel " << j % (kCols * n) << "," << j / (kCols * n);
                        }
                    }
                }
            }
        }
    }
}

// On every pattern, with an odd and an even number of rows and the pattern's border: tiles
// of one colour form one region exactly where the picture shows them sharing an edge, not
// where they meet at a corner or only outside the mosaic; and so do the parts of split tiles,
// which join the parts of their own tile along a split line and those of their neighbours
// along the stretch of the edge they cover.
TEST(RenderAgreement, FillJoinsTilesAndPartsThatShareAnEdgeOnTheScreen)
{
    for (bool split : {false, true})
        for (int type = 0; type < PavingTypeCount; ++type)
            for (int rows : {6, 5})
            {
                PatternScene scene(type, 6, rows, 24);
                int colour = 1;
                for (int row = 0; row < rows; ++row)
                    for (int col = 0; col < 6; ++col, colour += 4)
                    {
                        const int kind = split ? (col * 3 + row * 5 + type) % 7 : 0;
                        const bool pairs = CellPartCount(kind) == 2;
                        const int b = kind == 0 ? colour : colour + 1;
                        const int c = kind == 0 || pairs ? colour : colour + 2;
                        const int d = kind == 0 ? colour : pairs ? colour + 1 : colour + 3;
                        scene.map.SetCell(col, row, 0, kind, colour, b, c, d, 0, 0, 0, 0);
                    }
                CRasterImage::SetBorderCodes(&scene.map, type, 6, rows, -1, -1);
                const std::string what = "type " + std::to_string(type) + ", " +
                                         std::to_string(rows) + " rows" +
                                         (split ? ", split tiles" : "");
                ExpectFillFollowsThePicture(scene, what.c_str());
            }
}
