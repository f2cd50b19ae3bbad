// The drawing of one tile on a laying-plan page: outline points at a pitch whose eighths do
// not divide evenly, the parts each shape code keeps, the mirror image, labels and colours,
// and the parts of every cell kind tiling their tile without gaps or overlaps.
#include "MosaicTest.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Paving.h"
#include "Pdf.h"
#include "RasterImage.h"
#include "TileOutlines.h"
#include "TilePalette.h"
#include "TileRenderer.h"

namespace
{

// Each character is cast to char on its own, so a character wider than one byte keeps only its low
// byte; the label test therefore expects the single byte \xC9 for the symbol's first letter.
std::string Narrow(const CString& text)
{
    std::string result;
    for (int i = 0; i < text.GetLength(); i++)
        result += (char)text[i];
    return result;
}

// Both coordinates are cast to long so that they match %ld whatever width the POINT fields have.
std::string Pt(const POINT& p)
{
    char buffer[40];
    snprintf(buffer, sizeof buffer, "%ld,%ld", (long)p.x, (long)p.y);
    return buffer;
}

// Gives "left,top,right,bottom" in that order, the form the expected strings use for every box.
std::string Rc(const RECT& r)
{
    char buffer[80];
    snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", (long)r.left, (long)r.top, (long)r.right,
             (long)r.bottom);
    return buffer;
}

// One operation as text, so that a whole part compares at once.
std::string Describe(const TileOp& op)
{
    std::string s;
    switch (op.code)
    {
    // Font, brush and text colour operations all carry their setting in op.value, so each is
    // printed as its name and that one number.
    case TileOpSetTextColor:
        return "textcolour " + std::to_string(op.value);
    case TileOpSelectBrush:
        return "brush " + std::to_string(op.value);
    case TileOpSelectFont:
        return "font " + std::to_string(op.value);
    case TileOpRectangle:
        return "rect " + Rc(op.rect);
    case TileOpEllipse:
        return "ellipse " + Rc(op.rect);
    case TileOpPolygon:
        s = "poly";
        for (const POINT& p : op.points)
            s += " " + Pt(p);
        return s;
    // An ArcTo is printed as "pie" because Flatten treats it as a closed wedge: both radii plus
    // the arc from start to end.
    case TileOpArcTo:
        return "pie " + Rc(op.rect) + " " + Pt(op.start) + " " + Pt(op.end);
    case TileOpArc:
        return "arc " + Rc(op.rect) + " " + Pt(op.start) + " " + Pt(op.end);
    case TileOpMoveTo:
        return "move " + Pt(op.start);
    case TileOpLineTo:
        return "line " + Pt(op.start);
    // The font size comes first, then the label text in quotes, its box, and the two alignment
    // values written with no separator between them, so the trailing digits of each expected
    // string are both alignments together.
    case TileOpDrawText:
        return "text " + std::to_string(op.value) + " \"" + Narrow(op.text) + "\" " +
               Rc(op.rect) + " " + std::to_string(op.hAlign) + std::to_string(op.vAlign);
    }
    // An unknown code gives "?" so that a wrong operation shows up as a mismatch in the compared
    // text.
    return "?";
}

// Covers operations from first up to but not including end; the default end, and any end beyond
// the list, runs to the last operation.
std::string Describe(const TileOpList& ops, size_t first = 0, size_t end = (size_t)-1)
{
    std::string s;
    for (size_t i = first; i < ops.size() && i < end; i++)
        s += (s.empty() ? "" : "; ") + Describe(ops[i]);
    return s;
}

// The colour slots default to 0, 1, 2 and 3, so in colour-index label mode each part's label is
// the number of the slot it was drawn from.
TileCell Cell(int kind, int shape, int a = 0, int b = 1, int c = 2, int d = 3)
{
    TileCell cell = {};
    cell.kind = (BYTE)kind;
    cell.shape = (BYTE)shape;
    cell.colour[0] = (BYTE)a;
    cell.colour[1] = (BYTE)b;
    cell.colour[2] = (BYTE)c;
    cell.colour[3] = (BYTE)d;
    return cell;
}

// The label texts, in drawing order.
std::string Texts(const TileOpList& ops)
{
    // Labels are joined with commas and no spaces; a cell that draws no text gives the empty
    // string.
    std::string texts;
    bool first = true;
    for (const TileOp& op : ops)
        if (op.code == TileOpDrawText)
        {
            texts += (first ? "" : ",") + Narrow(op.text);
            first = false;
        }
    return texts;
}

// The outline and label of each part drawn, without the font and colour operations.
std::vector<std::string> Parts(const TileOpList& ops)
{
    // A part is everything from the end of the previous label through the next label; font and
    // colour settings are dropped so only outline and text remain.
    std::vector<std::string> parts;
    std::string current;
    bool open = false;
    for (const TileOp& op : ops)
    {
        if (op.code == TileOpSetTextColor || op.code == TileOpSelectBrush ||
            op.code == TileOpSelectFont)
            continue;
        current += (open ? "; " : "") + Describe(op);
        open = true;
        if (op.code == TileOpDrawText)
        {
            parts.push_back(current);
            current.clear();
            open = false;
        }
    }
    // Outline operations after the last label, as when labels are switched off, still make a final
    // part; the closing font and colour resets are skipped above, so they never make one on their
    // own.
    if (open)
        parts.push_back(current);
    return parts;
}

// Fixture whose outline builder uses pitch 1001 and text size 14, drawing from two palettes that
// the fixture owns.
class TileOutlines : public testing::Test
{
protected:
    void SetUp() override
    {
        // The palettes are handed over as raw pointers; declaring them before m_outlines means
        // they are destroyed after it.
        m_image.reset(new C2Palette);
        m_tiles.reset(new C2Palette);
        m_outlines.m_pitch = 1001;
        m_outlines.m_textSize = 14;
        m_outlines.m_pImagePalette = m_image.get();
        m_outlines.m_pTilePalette = m_tiles.get();
    }

    // Sets the paving type on every call and always draws into the box whose top left corner is
    // (2000, -3000); y falls as the drawing goes down the page, so the box runs to -4001.
    TileOpList Build(int type, const TileCell& cell, BOOL pointsDown = TRUE)
    {
        m_outlines.m_pavingType = type;
        TileOpList ops;
        m_outlines.BuildCell(cell, 2000, -3000, pointsDown, ops);
        return ops;
    }

    // Only the red, green and blue values are set; each of the three is cast to BYTE.
    void SetColour(C2Palette& palette, int i, int r, int g, int b)
    {
        palette.m_colours[i].peRed = (BYTE)r;
        palette.m_colours[i].peGreen = (BYTE)g;
        palette.m_colours[i].peBlue = (BYTE)b;
    }

    std::unique_ptr<C2Palette> m_image;
    std::unique_ptr<C2Palette> m_tiles;
    CTileOutlines m_outlines;
};

// P = 1001 in the box at (2000, -3000): eighths 125, 250, 375, 500, 625, 750, 875, 1001 and
// 1501 for 3P/2 (each truncated, never n x (P / 8) nor rounded), k = 353.9069.
TEST_F(TileOutlines, OutlinePointsAtAPitchThatTruncates)
{
    // Part selects which drawn part is compared. For example, in the lower right quarter (kind 5),
    // part 1 is labelled "2": the next test shows kind 5 drawing slots D, C, A, B in that order.
    const struct
    {
        const char* name;
        int type;
        int kind;
        BOOL down;
        size_t part;
        const char* expected;
    } cases[] = {
        {"whole square", PavingSquares, 0, TRUE, 0,
         "rect 2000,-3000,3001,-4001; text 14 \"0\" 2000,-3000,3001,-4001 14"},
        {"lower right quarter of a square", PavingSquares, 5, TRUE, 1,
         "rect 2500,-3500,3001,-4001; text 10 \"2\" 2500,-3500,3001,-4001 14"},
        {"left half, crossed joints", PavingCrossedJoints, 4, TRUE, 1,
         "rect 2000,-3000,2500,-4001; text 11 \"1\" 2000,-3000,2500,-4001 14"},
        {"right diamond of a diamond", PavingDiamonds, 6, TRUE, 1,
         "poly 2500,-3500 2750,-3250 3001,-3500 2750,-3750 2500,-3500; "
         "text 10 \"0\" 2625,-3375,2875,-3625 14"},
        {"lower right half of a circle", PavingCircles, 1, TRUE, 0,
         "pie 2000,-3000,3001,-4001 2146,-3854 2854,-3146; "
         "text 11 \"0\" 2500,-3500,2854,-3854 14"},
        {"whole circle", PavingCircles, 0, TRUE, 0,
         "ellipse 2000,-3000,3001,-4001; text 14 \"0\" 2146,-3146,2854,-3854 14"},
        {"bottom of four triangles, pointing down", PavingTriangles, 6, TRUE, 2,
         "poly 2250,-3500 2500,-3250 2750,-3500 2500,-4001 2250,-3500; "
         "text 9 \"1\" 2375,-3500,2625,-3750 14"},
        {"lower right quarter, pointing up", PavingTriangles, 5, FALSE, 1,
         "poly 2500,-3500 2750,-3500 3001,-4001 2500,-4001 2500,-3500; "
         "text 9 \"2\" 2500,-3750,2750,-4001 14"},
        {"upper right half of a hexagon", PavingHexagons, 2, TRUE, 0,
         "poly 2250,-3125 2500,-3000 3001,-3250 3001,-3750 2750,-3875 2250,-3125; "
         "text 11 \"0\" 2500,-3250,3001,-3500 14"},
        {"whole scale, first kind", PavingScales1, 0, TRUE, 0,
         "arc 2000,-3000,3001,-4001 2000,-3500 3001,-3500; "
         "arc 2500,-2500,3501,-3500 2500,-3000 3001,-3500; "
         "arc 1500,-2500,2500,-3500 2000,-3500 2500,-3000; "
         "text 13 \"0\" 2146,-3500,2854,-3750 14"},
        {"lower right half of a scale, first kind", PavingScales1, 1, TRUE, 0,
         "arc 2000,-3000,3001,-4001 2146,-3854 3001,-3500; "
         "arc 2500,-2500,3501,-3500 2647,-3354 3001,-3500; "
         "move 2647,-3354; line 2146,-3854; text 11 \"0\" 2500,-3500,2854,-3750 14"},
        {"bottom half of a scale, second kind: its label unrounded", PavingScales2, 3, TRUE, 0,
         "arc 2500,-3500,3501,-4501 3001,-3500 2500,-4001; "
         "arc 1500,-3500,2500,-4501 2500,-4001 2000,-3500; "
         "move 2000,-3500; line 3001,-3500; text 11 \"1\" 2375,-3500,2626,-3751 14"},
        {"bottom triangle of a scale, second kind", PavingScales2, 6, TRUE, 2,
         "arc 2500,-3500,3501,-4501 2647,-3647 2500,-4001; "
         "arc 1500,-3500,2500,-4501 2500,-4001 2354,-3647; "
         "move 2500,-3500; line 2647,-3647; move 2500,-3500; line 2354,-3647; "
         "text 11 \"1\" 2375,-3625,2625,-3750 14"},
    };
    // Here 2000 + 500 = 2500 and 2000 + 1001 = 3001, which are the quarter's edges in the expected
    // boxes.
    for (const auto& c : cases)
    {
        const std::vector<std::string> parts = Parts(Build(c.type, Cell(c.kind, 0), c.down));
        // An ASSERT that fails inside the loop ends the whole test, so parts is never indexed out
        // of range.
        ASSERT_LT(c.part, parts.size()) << c.name;
        EXPECT_EQ(c.expected, parts[c.part]) << c.name;
    }
}

// Each label here is a colour number, so the label order gives the order in which the parts are
// drawn.
TEST_F(TileOutlines, PartOrderAndColoursFollowTheCellKind)
{
    // Colours 10 to 13 for A to D: the label of each part names the colour it is drawn in.
    const struct
    {
        int kind;
        const char* colours;
    } cases[] = {
        {0, "10"}, {1, "10,11"}, {2, "10,11"}, {3, "11,10"},
        {4, "10,11"}, {5, "13,12,10,11"}, {6, "12,10,11,13"},
    };
    // All cases use square paving, so only the cell kind changes the order.
    for (const auto& c : cases)
        EXPECT_EQ(c.colours, Texts(Build(PavingSquares, Cell(c.kind, 0, 10, 11, 12, 13))))
            << "kind " << c.kind;
}

// Shape codes keep some parts of a split cell and drop others; a code that does not belong to the
// kind drops all of them.
TEST_F(TileOutlines, ShapeCodesKeepThePartsTheScreenShows)
{
    const struct
    {
        const char* name;
        int kind;
        int shape;
        const char* colours;
    } cases[] = {
        {"complete cut tile", 5, 0, "3,2,0,1"},
        {"no tile", 0, 16, ""},
        {"no tile, split", 6, 16, ""},
        {"whole tile with a split tile's code", 0, 3, ""},
        {"diagonal A alone", 1, 2, "0"},
        {"diagonal B alone", 1, 1, "1"},
        {"diagonal, other kind's code", 1, 4, ""},
        {"other diagonal, A alone", 2, 4, "0"},
        {"other diagonal, B alone", 2, 3, "1"},
        {"top half alone", 3, 4, "0"},
        {"bottom half alone", 3, 3, "1"},
        {"right half alone", 4, 1, "0"},
        {"left half alone", 4, 2, "1"},
        {"quarters: left half", 5, 1, "0,1"},
        {"quarters: bottom half", 5, 3, "2,0"},
        {"quarters: lower right alone", 5, 7, "2"},
        {"quarters: all but A", 5, 9, "3,2,1"},
        {"quarters: all but C", 5, 11, "3,0,1"},
        {"triangles: bottom alone", 6, 6, "1"},
        {"triangles: all but B", 6, 10, "2,0,3"},
        {"quarters: code above 12", 5, 13, ""},
    };
    for (const auto& c : cases)
    {
        // The default colours 0 to 3 make every label one digit long.
        const TileOpList ops = Build(PavingSquares, Cell(c.kind, c.shape));
        int outlines = 0;
        for (const TileOp& op : ops)
            outlines += op.code == TileOpRectangle || op.code == TileOpPolygon;
        const std::string texts = Texts(ops);
        EXPECT_EQ(c.colours, texts) << c.name;
        // One outline per label: the labels are single digits joined by commas, so (size + 1) / 2
        // counts them. For example "3,2,0,1" has 7 characters and gives 4; the empty string gives
        // (0 + 1) / 2 = 0.
        EXPECT_EQ((int)(texts.size() + 1) / 2, outlines) << c.name;
    }
    // A hole draws no outline and no font or colour operation either.
    EXPECT_TRUE(Build(PavingSquares, Cell(0, 16)).empty()) << "a hole draws nothing at all";
}

TEST_F(TileOutlines, FontsColoursAndLabelSizes)
{
    // Dark colour 1 takes a white label, light colour 2 a black one.
    SetColour(*m_image, 1, 20, 20, 90);
    SetColour(*m_image, 2, 250, 250, 200);
    m_outlines.m_fillColours = TRUE;
    // 16777215 is 0xFFFFFF, white as an RGB colour value, and 0 is black; the builder ends by
    // setting the text colour back to black.
    EXPECT_EQ("textcolour 16777215; brush 1; rect 2000,-3000,3001,-4001; "
              "text 14 \"1\" 2000,-3000,3001,-4001 14; textcolour 0",
              Describe(Build(PavingSquares, Cell(0, 0, 1))));
    // A split cell selects font 2 before its parts and switches back to font 1 at the end. Each
    // part sets its own label colour before its brush.
    EXPECT_EQ("font 2; textcolour 0; brush 2; poly 3001,-3000 3001,-4001 2000,-4001 3001,-3000; "
              "text 11 \"2\" 2500,-3500,3001,-4001 14; textcolour 16777215; brush 1; "
              "poly 2000,-3000 3001,-3000 2000,-4001 2000,-3000; "
              "text 11 \"1\" 2000,-3000,2500,-3500 14; font 1; textcolour 0",
              Describe(Build(PavingSquares, Cell(1, 0, 2, 1))));

    // Sizes for T = 14: the whole tile, halves, quarters, and their exceptions.
    const struct
    {
        // LabelSize depends on both the paving type and the cell kind. For the same kind 5,
        // squares give 10 and scales give 11.
        int type;
        int kind;
        int size;
    } sizes[] = {
        {PavingSquares, 0, 14}, {PavingScales1, 0, 13}, {PavingScales2, 0, 13},
        {PavingCircles, 1, 11}, {PavingHexagons, 4, 11}, {PavingScales1, 3, 11},
        {PavingSquares, 5, 10}, {PavingDiamonds, 6, 10}, {PavingTriangles, 5, 9},
        {PavingTriangles, 6, 9}, {PavingScales1, 5, 11}, {PavingScales2, 6, 11},
        {PavingTriangles, 0, 14}, {PavingTriangles, 2, 11},
    };
    // The paving type is set directly here, because LabelSize is called without building a cell.
    for (const auto& s : sizes)
    {
        m_outlines.m_pavingType = s.type;
        EXPECT_EQ(s.size, m_outlines.LabelSize(s.kind)) << s.type << " " << s.kind;
    }
}

TEST_F(TileOutlines, UnfilledPartsKeepBlackLabels)
{
    // Colour 1 is pure black, the darkest colour, so any part that is filled takes a white label.
    SetColour(*m_image, 1, 0, 0, 0);
    m_outlines.m_fillColours = TRUE;
    // Arcs are never filled, so white text would vanish on the paper.
    const struct
    {
        const char* name;
        int type;
        int kind;
        const char* colours;
    } cases[] = {
        {"whole circle, filled", PavingCircles, 0, "textcolour 16777215; brush 1"},
        {"halves of a circle", PavingCircles, 3, "textcolour 0; brush 1 textcolour 0; brush 1"},
        {"whole scale", PavingScales1, 0, "textcolour 0; brush 1"},
        {"diagonal halves of a scale", PavingScales2, 2,
         "textcolour 0; brush 1 textcolour 0; brush 1"},
        {"straight halves of a scale keep the colours", PavingScales1, 3, ""},
        {"quarters of a scale keep the colours", PavingScales2, 5, ""},
    };
    for (const auto& c : cases)
    {
        // All four slots use the black colour 1, so every part that gets a brush also gets a white
        // label.
        const TileOpList ops = Build(c.type, Cell(c.kind, 0, 1, 1, 1, 1));
        std::string colours;
        // Collects each text colour that is directly followed by a brush selection, with cases
        // separated by spaces; an empty expectation means no such pair is drawn at all.
        for (size_t i = 0; i + 1 < ops.size(); i++)
            if (ops[i].code == TileOpSetTextColor && ops[i + 1].code == TileOpSelectBrush)
                colours += (colours.empty() ? "" : " ") + Describe(ops, i, i + 2);
        EXPECT_EQ(c.colours, colours) << c.name;
        // Whatever was drawn, the last operation resets the text colour to black.
        EXPECT_EQ("textcolour 0", Describe(ops.back())) << c.name;
    }
}

TEST_F(TileOutlines, LabelTexts)
{
    // Colour 7 has a symbol and colour 8 has none, so in symbol mode the second label is empty and
    // the list starts with a comma.
    m_image->m_symbols[7] = L"\x00C9t";
    SetColour(*m_image, 7, 1, 2, 3);
    SetColour(*m_image, 8, 9, 9, 9);
    // Tile palette entry 41 has the same values as image colour 7, while nothing matches colour 8
    // (9, 9, 9), which shows as -1.
    SetColour(*m_tiles, 41, 1, 2, 3);
    const struct
    {
        const char* name;
        int mode;
        int type;
        int kind;
        const char* texts;
    } cases[] = {
        {"colour index", 0, PavingSquares, 3, "8,7"},
        {"tile palette index; a colour it lacks", 1, PavingSquares, 3, "-1,41"},
        {"symbol", 2, PavingSquares, 3, ",\xC9t"},
        // A whole tile's number keeps to the tile's inner place, as its symbol does.
        {"number of a whole diamond", 0, PavingDiamonds, 0, "7 @ 2250,-3250,2750,-3750"},
        {"symbol of a whole diamond", 2, PavingDiamonds, 0, "\xC9t @ 2250,-3250,2750,-3750"},
        {"symbol of a whole hexagon", 2, PavingHexagons, 0, "\xC9t @ 2000,-3250,3001,-3750"},
    };
    for (const auto& c : cases)
    {
        // Modes 0, 1 and 2 label by colour index, by tile palette index and by symbol, as the
        // cases show. Kind 3 draws slot B before slot A, hence "8,7".
        m_outlines.m_labelMode = c.mode;
        const TileOpList ops = Build(c.type, Cell(c.kind, 0, 7, 8));
        std::string texts = Texts(ops);
        for (const TileOp& op : ops)
            if (op.code == TileOpDrawText && c.kind == CellWhole)
                texts += " @ " + Rc(op.rect);
        EXPECT_EQ(c.texts, texts) << c.name;
    }

    // Without labels no text is drawn and no tile font is chosen first.
    m_outlines.m_labelMode = CTileOutlines::LabelNone;
    // With labels off there is no font 2 selection and no text, but the closing font 1 and black
    // text colour are still emitted.
    EXPECT_EQ("poly 3001,-3000 3001,-4001 2000,-4001 3001,-3000; "
              "poly 2000,-3000 3001,-3000 2000,-4001 2000,-3000; font 1; textcolour 0",
              Describe(Build(PavingSquares, Cell(1, 0))));
}

TEST_F(TileOutlines, MirrorColumnAndRowOffset)
{
    // A plate from 2 to 7.6 tiles: columns 2 to 7 read from 7 down to 2.
    m_outlines.m_mirrored = TRUE;
    // Mirrored, columns are read from the other end of the plate: 2 maps to 7 and 7 maps to 2,
    // i.e. 2 + 7 - column.
    EXPECT_EQ(7, m_outlines.SourceColumn(2, 2.0, 7.6));
    EXPECT_EQ(2, m_outlines.SourceColumn(7, 2.0, 7.6));
    m_outlines.m_mirrored = FALSE;
    EXPECT_EQ(2, m_outlines.SourceColumn(2, 2.0, 7.6));

    // Five rows: row 4 is the bottom row, even counted from the bottom.
    const struct
    {
        int type;
        BOOL mirrored;
        int row;
        int offset;
    } cases[] = {
        {PavingSquares, FALSE, 4, 0},      {PavingSquares, TRUE, 3, 0},
        {PavingDiamonds, FALSE, 4, 500},   {PavingDiamonds, FALSE, 3, 0},
        {PavingDiamonds, TRUE, 4, 0},      {PavingDiamonds, TRUE, 3, 500},
        {PavingTriangles, FALSE, 2, 500},  {PavingCrossedJoints, FALSE, 0, 500},
        {PavingCrossedJoints, TRUE, 1, 500}, {PavingScales2, FALSE, 1, 0},
    };
    for (const auto& c : cases)
    {
        m_outlines.m_pavingType = c.type;
        m_outlines.m_mirrored = c.mirrored;
        // The offset is half the pitch, 1001 / 2 truncated to 500. Mirroring moves it to the other
        // parity of row, and squares never get one.
        EXPECT_EQ(c.offset, m_outlines.RowOffset(5, c.row))
            << c.type << " " << c.mirrored << " " << c.row;
    }
    // Of five rows, row 4 is the bottom row, and it points down; row 3 does not.
    EXPECT_TRUE(CTileOutlines::PointsDown(5, 4));
    EXPECT_FALSE(CTileOutlines::PointsDown(5, 3));
}

// Whole tiles from a map: the column read, the box moved on staggered rows, the triangle turned.
TEST_F(TileOutlines, TilesReadFromTheMap)
{
    CRasterImage map;
    // The map is four cells by four. Every cell is whole, and every cell in a column uses colour
    // 10 + column.
    map.Create(0, 4 * CellBlock, 4 * CellBlock);
    for (int col = 0; col < 4; col++)
        for (int row = 0; row < 4; row++)
            map.SetCell(col, row, 0, CellWhole, 10 + col, 10 + col, 10 + col, 10 + col, 0, 0,
                        0, 0);
    // One split cell at (3, 3), with B = 21 and A = 20, is used to check which part is read and
    // where it lands.
    map.SetCell(3, 3, 0, CellDiagonalB3, 20, 21, 20, 20, 0, 0, 0, 0);
    m_outlines.m_pavingType = PavingCrossedJoints;

    // Row 3 of 4 is even from the bottom: its box starts half a tile (500) to the right, and
    // the second part of the cell is the triangle (0, 0) (8, 0) (0, 8) of that box.
    TileOpList ops;
    // Arguments: the map, four rows, a plate from 0.0 to 4.0 tiles, column 3, row 3, and the box
    // corner (1000, -2000).
    m_outlines.BuildTile(map, 4, 0.0, 4.0, 3, 3, 1000, -2000, ops);
    // A diagonal split cell draws exactly two parts.
    ASSERT_EQ(2u, Parts(ops).size());
    EXPECT_EQ("poly 1500,-2000 2501,-2000 1500,-3001 1500,-2000; "
              "text 11 \"21\" 1500,-2000,2000,-2500 14",
              Parts(ops)[1]);

    // Mirrored, column 0 shows column 3's cell in its mirror image, now on the unmoved row.
    m_outlines.m_mirrored = TRUE;
    ops.clear();
    // Mirrored, column 0 of the plate reads map column 3, by the same mapping as SourceColumn. On
    // crossed joints the mirrored offset falls on odd rows, so row 3 is not moved.
    m_outlines.BuildTile(map, 4, 0.0, 4.0, 0, 3, 1000, -2000, ops);
    EXPECT_EQ((std::vector<std::string>{
                  "poly 1000,-2000 2001,-2000 2001,-3001 1000,-2000; "
                  "text 11 \"21\" 1500,-2000,2001,-2500 14",
                  "poly 1000,-2000 1000,-3001 2001,-3001 1000,-2000; "
                  "text 11 \"20\" 1000,-2500,1500,-3001 14"}),
              Parts(ops));

    // Triangles turn with the row: row 1 of 4 is even from the bottom and points down.
    m_outlines.m_mirrored = FALSE;
    m_outlines.m_pavingType = PavingTriangles;
    ops.clear();
    m_outlines.BuildTile(map, 4, 0.0, 4.0, 1, 1, 0, 0, ops);
    // Only the first operation is compared: the triangle's outline, apex at the bottom.
    EXPECT_EQ("poly 500,0 1501,0 1000,-1001 500,0", Describe(ops, 0, 1));
    ops.clear();
    m_outlines.BuildTile(map, 4, 0.0, 4.0, 1, 2, 0, 0, ops);
    // Row 2 has the opposite parity and points up, with the apex at the top.
    EXPECT_EQ("poly 500,0 1001,-1001 0,-1001 500,0", Describe(ops, 0, 1));

    // A place outside the map draws nothing.
    ops.clear();
    // Column 4 lies beyond the four map columns.
    m_outlines.BuildTile(map, 4, 0.0, 4.0, 4, 0, 0, 0, ops);
    EXPECT_TRUE(ops.empty());
}

// Each outline flattened into segments as the PDF layer strokes it.
struct Segment
{
    // One straight piece of an outline, from (x1, y1) to (x2, y2), in page units.
    double x1, y1, x2, y2;
};

void AddArc(const RECT& r, POINT s, POINT e, std::vector<Segment>& out)
{
    // The centre uses integer halving of the box, as Flatten's pie radii do, so the arc and the
    // radii share the same centre point. The radius comes from the width alone, so the box is
    // taken to be a circle.
    const double cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    const double radius = (r.right - r.left) / 2.0;
    const double a1 = atan2(s.y - cy, s.x - cx), a2 = atan2(e.y - cy, e.x - cx);
    // Anticlockwise from start to end, as on a device context. The PDF layer draws an arc
    // that does not run from edge to edge the short way, so no arc may pass half a circle.
    const double pi = 3.14159265358979;
    // The sweep is brought into (0, 2π]; equal start and end points give a full turn, which fails
    // the check below.
    double sweep = a2 - a1;
    while (sweep <= 0)
        sweep += 2 * pi;
    EXPECT_LE(sweep, pi + 0.01) << "arc " << Rc(r) << " from " << Pt(s) << " to " << Pt(e);
    const int steps = 48;
    double x = s.x, y = s.y;
    for (int i = 1; i <= steps; i++)
    {
        const double a = a1 + sweep * i / steps;
        // The last step takes the given end point exactly instead of the computed one, so the arc
        // meets the next segment at identical coordinates; IsClosed compares ends exactly.
        const double nx = i == steps ? e.x : cx + radius * cos(a);
        const double ny = i == steps ? e.y : cy + radius * sin(a);
        out.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    }
}

std::vector<Segment> Flatten(const TileOpList& ops, size_t first, size_t end)
{
    // Operations in [first, end) that are not outlines, such as fonts, brushes and text, add
    // nothing.
    std::vector<Segment> out;
    POINT current = {0, 0};
    for (size_t i = first; i < end; i++)
    {
        const TileOp& op = ops[i];
        const RECT& r = op.rect;
        switch (op.code)
        {
        case TileOpPolygon:
            // A polygon closes only because its point list repeats the first point at the end, as
            // every expected polygon here does.
            for (size_t j = 1; j < op.points.size(); j++)
                out.push_back({(double)op.points[j - 1].x, (double)op.points[j - 1].y,
                               (double)op.points[j].x, (double)op.points[j].y});
            break;
        case TileOpRectangle:
            out.push_back({(double)r.left, (double)r.top, (double)r.right, (double)r.top});
            out.push_back({(double)r.right, (double)r.top, (double)r.right, (double)r.bottom});
            out.push_back({(double)r.right, (double)r.bottom, (double)r.left, (double)r.bottom});
            out.push_back({(double)r.left, (double)r.bottom, (double)r.left, (double)r.top});
            break;
        case TileOpEllipse:
            // A full ellipse is two half arcs, from right to left and back again, so neither
            // passes half a circle.
            AddArc(r, {r.right, (r.top + r.bottom) / 2}, {r.left, (r.top + r.bottom) / 2}, out);
            AddArc(r, {r.left, (r.top + r.bottom) / 2}, {r.right, (r.top + r.bottom) / 2}, out);
            break;
        case TileOpArcTo:
        {
            // A pie is closed by two radii from the centre to the arc's ends, so each of its ends
            // is shared by exactly two segments.
            const POINT c = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
            out.push_back({(double)c.x, (double)c.y, (double)op.start.x, (double)op.start.y});
            out.push_back({(double)c.x, (double)c.y, (double)op.end.x, (double)op.end.y});
            AddArc(r, op.start, op.end, out);
            break;
        }
        case TileOpArc:
            AddArc(r, op.start, op.end, out);
            break;
        case TileOpMoveTo:
            // Only MoveTo sets the current point, so each LineTo runs from the last MoveTo; the
            // outlines above give every line its own move.
            current = op.start;
            break;
        case TileOpLineTo:
            out.push_back({(double)current.x, (double)current.y, (double)op.start.x,
                           (double)op.start.y});
            break;
        default:
            break;
        }
    }
    return out;
}

// Every end of a segment meets the end of another one.
bool IsClosed(const std::vector<Segment>& segments)
{
    // Ends are matched by exact coordinates: a closed outline uses every end point an even number
    // of times. No segments at all counts as not closed.
    std::map<std::pair<double, double>, int> ends;
    for (const Segment& s : segments)
    {
        ends[{s.x1, s.y1}]++;
        ends[{s.x2, s.y2}]++;
    }
    for (const auto& end : ends)
        if (end.second % 2 != 0)
            return false;
    return !segments.empty();
}

bool Inside(const std::vector<Segment>& segments, double x, double y)
{
    // Even-odd test with a ray cast to the right of the point. A horizontal segment never passes
    // the first condition, so the division below never has a zero divisor.
    bool inside = false;
    for (const Segment& s : segments)
        if ((s.y1 > y) != (s.y2 > y) && x < s.x1 + (y - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1))
            inside = !inside;
    return inside;
}

double Distance(const Segment& s, double x, double y)
{
    // Projects the point onto the segment and clamps the result to its ends; a segment of zero
    // length gives the distance to its one point.
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((x - s.x1) * dx + (y - s.y1) * dy) / length : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return hypot(x - s.x1 - t * dx, y - s.y1 - t * dy);
}

struct DrawnPart
{
    // The number in the part's label, which is its colour slot when labels show colour indices.
    int colour;
    RECT label;
    std::vector<Segment> outline;
};

// Each label ends a part whose outline is everything since the previous label; operations after
// the last label are not used.
std::vector<DrawnPart> DrawnParts(const TileOpList& ops)
{
    std::vector<DrawnPart> parts;
    size_t first = 0;
    for (size_t i = 0; i < ops.size(); i++)
        if (ops[i].code == TileOpDrawText)
        {
            parts.push_back({atoi(Narrow(ops[i].text).c_str()), ops[i].rect, Flatten(ops, first, i)});
            first = i + 1;
        }
    return parts;
}

// Every pattern, with triangles pointing either way.
const struct
{
    int type;
    BOOL down;
} kPatterns[] = {
    {PavingSquares, TRUE},   {PavingDiamonds, TRUE}, {PavingCircles, TRUE},
    {PavingTriangles, TRUE}, {PavingTriangles, FALSE}, {PavingHexagons, TRUE},
    {PavingScales1, TRUE},   {PavingScales2, TRUE},  {PavingCrossedJoints, TRUE},
};

// Every split kind of every pattern: each part's outline closes, the parts cover the whole
// tile's outline once with no gap, each label lies in its own part, and each part lies where
// the screen draws the same colour.
TEST_F(TileOutlines, PartsTileTheirTile)
{
    // With a pitch of 8000, the 64 by 64 grid of samples has a step of 125 and samples each cell
    // at its centre.
    const int p = 8000;
    m_outlines.m_pitch = p;
    for (const auto& pattern : kPatterns)
    {
        m_outlines.m_pavingType = pattern.type;
        TileOpList wholeOps;
        // The whole tile's outline is the reference that every split kind must fill.
        m_outlines.BuildCell(Cell(0, 0), 0, 0, pattern.down, wholeOps);
        const std::vector<DrawnPart> whole = DrawnParts(wholeOps);
        ASSERT_EQ(1u, whole.size()) << pattern.type;
        EXPECT_TRUE(IsClosed(whole[0].outline)) << pattern.type;
        for (int kind = 1; kind <= 6; kind++)
        {
            TileOpList ops;
            m_outlines.BuildCell(Cell(kind, 0), 0, 0, pattern.down, ops);
            const std::vector<DrawnPart> parts = DrawnParts(ops);
            const std::string where = "type " + std::to_string(pattern.type) +
                                      (pattern.down ? "" : " up") + " kind " +
                                      std::to_string(kind);
            // Kinds 1 to 4 split into two parts, and kinds 5 and 6 into four.
            ASSERT_EQ(kind <= 4 ? 2u : 4u, parts.size()) << where;
            std::vector<double> sumX(parts.size()), sumY(parts.size());
            std::vector<int> count(parts.size());
            int gaps = 0, overlaps = 0, strays = 0;
            for (int i = 0; i < 64; i++)
                for (int j = 0; j < 64; j++)
                {
                    const double x = (i + 0.5) * p / 64, y = -(j + 0.5) * p / 64;
                    bool nearEdge = false;
                    // Samples within 40 of any edge are skipped, since a point on a shared edge
                    // could fall either way.
                    for (const Segment& s : whole[0].outline)
                        nearEdge = nearEdge || Distance(s, x, y) < 40;
                    for (const DrawnPart& part : parts)
                        for (const Segment& s : part.outline)
                            nearEdge = nearEdge || Distance(s, x, y) < 40;
                    if (nearEdge)
                        continue;
                    int covering = 0;
                    for (size_t k = 0; k < parts.size(); k++)
                        if (Inside(parts[k].outline, x, y))
                        {
                            covering++;
                            sumX[k] += x;
                            sumY[k] += y;
                            count[k]++;
                        }
                    const bool inWhole = Inside(whole[0].outline, x, y);
                    // A gap is a point inside the whole tile that no part covers, an overlap is
                    // one covered twice, and a stray is one covered outside the whole tile.
                    gaps += inWhole && covering == 0;
                    overlaps += covering > 1;
                    strays += !inWhole && covering > 0;
                }
            EXPECT_EQ(0, gaps) << where;
            EXPECT_EQ(0, overlaps) << where;
            EXPECT_EQ(0, strays) << where;
            for (size_t k = 0; k < parts.size(); k++)
            {
                const DrawnPart& part = parts[k];
                EXPECT_TRUE(IsClosed(part.outline)) << where << " part " << k;
                const double lx = (part.label.left + part.label.right) / 2.0;
                const double ly = (part.label.top + part.label.bottom) / 2.0;
                EXPECT_TRUE(Inside(part.outline, lx, ly)) << where << " label of part " << k;
                ASSERT_GT(count[k], 0) << where << " part " << k;
                // The centre of the part in the screen's tile of 800 pixels, y from the bottom.
                // The screen cuts a triangle into four along the diagonals of its square,
                // where the page divides the triangle itself: those two do not compare.
                if (pattern.type == PavingTriangles && kind == CellTriangles)
                    continue;
                // Dividing by 10 scales 8000 down to the screen's 800. Page y is negative
                // downwards, so 800 + y / 10 counts from the bottom; for example a centroid at y
                // -2000 gives 600.
                const int sx = (int)(sumX[k] / count[k] / 10);
                const int sy = 800 + (int)(sumY[k] / count[k] / 10);
                // TilePartAt must name the slot whose label was drawn in this part, at the part's
                // sampled centre.
                EXPECT_EQ(part.colour, TilePartAt(kind, 800, sx, sy))
                    << where << " part " << k << " at " << sx << "," << sy;
            }
        }
    }
}

// A label is fitted to its part: at the size it gets, the box of its text, centred as the PDF
// layer centres it, lies inside the part on every pattern, numbers of whole tiles too; a
// part too small for the smallest size gets none. Whole tiles of the usual size keep the
// largest size. Boxes as Carlito gives them, in hundredths of a millimetre per point.
TEST_F(TileOutlines, LabelsFitInsideTheirParts)
{
    // 2540 / 72 is the number of hundredths of a millimetre in one point (25.4 mm to the inch), so
    // the extents below are given for a size of one point.
    const double point = 2540 / 72.0;
    const TextExtent oneDigit = {0.02 * point, -0.01 * point, 0.73 * point, 0.63 * point, point};
    const TextExtent threeDigits = {0.02 * point, -0.01 * point, 1.75 * point, 0.64 * point,
                                    point};
    for (int pitch : {660, 2660})
        for (const TextExtent& extent : {oneDigit, threeDigits})
            for (const auto& pattern : kPatterns)
            {
                CTileOutlines outlines;
                outlines.m_pavingType = pattern.type;
                outlines.m_pitch = pitch;
                // The smaller pitch is given a smaller text size, 8 instead of 14.
                outlines.m_textSize = pitch < 700 ? 8 : 14;
                for (int kind = CellWhole; kind <= CellTriangles; kind++)
                {
                    TileOpList ops;
                    outlines.BuildCell(Cell(kind, 0), 1000, -2000, pattern.down, ops);
                    const std::vector<DrawnPart> parts = DrawnParts(ops);
                    size_t k = 0;
                    // Labels are met in drawing order, so the k-th text belongs to the k-th part
                    // from DrawnParts.
                    for (const TileOp& op : ops)
                    {
                        if (op.code != TileOpDrawText)
                            continue;
                        const std::string where =
                            "pitch " + std::to_string(pitch) + " width " +
                            std::to_string(extent.width) + " type " +
                            std::to_string(pattern.type) + (pattern.down ? "" : " up") +
                            " kind " + std::to_string(kind) + " part " + std::to_string(k);
                        RECT rect;
                        // FitLabel returns the size the label gets, or 0 when even the smallest
                        // size does not fit, and fills rect with the label's box.
                        const int size = outlines.FitLabel(op, extent, 5, rect);
                        // A fitted size never exceeds the requested op.value, or 4 if that is
                        // larger.
                        EXPECT_TRUE(size == 0 || (size >= CTileOutlines::MinLabelSize &&
                                                  size <= std::max(op.value, 4)))
                            << where << ": " << size;
                        if (kind == CellWhole && pitch == 2660)
                            EXPECT_EQ(op.value, size) << where;
                        // The extent is scaled by the size, and its left and bottom offsets move
                        // the box centre the way the PDF layer centres text.
                        const double x = (rect.left + rect.right) / 2.0 + size * extent.left;
                        const double y = (rect.top + rect.bottom) / 2.0 + size * extent.bottom;
                        const double w = size * extent.width / 2, h = size * extent.height / 2;
                        // Nine points along each side of the box.
                        int outside = 0;
                        // Nine points on each of four sides, 36 in all; a label of size 0 is drawn
                        // nowhere and checks none.
                        for (int i = 0; i <= 8 && size > 0; i++)
                        {
                            const double t = i / 8.0;
                            const double points[4][2] = {{x - w + 2 * w * t, y - h},
                                                         {x - w + 2 * w * t, y + h},
                                                         {x - w, y - h + 2 * h * t},
                                                         {x + w, y - h + 2 * h * t}};
                            for (const auto& point : points)
                                outside += !Inside(parts[k].outline, point[0], point[1]);
                        }
                        EXPECT_EQ(0, outside) << where << " at size " << size;
                        k++;
                    }
                }
            }
}

TEST_F(TileOutlines, MirrorImageOfSplitCells)
{
    // Mirrored drawing swaps left and right inside the tile's box.
    m_outlines.m_mirrored = TRUE;
    // Kind 1, A = 1 lower right, B = 2 upper left: drawn as kind 2, 2 upper right, 1 lower left.
    EXPECT_EQ((std::vector<std::string>{
                  "poly 2000,-3000 3001,-3000 3001,-4001 2000,-3000; "
                  "text 11 \"2\" 2500,-3000,3001,-3500 14",
                  "poly 2000,-3000 2000,-4001 3001,-4001 2000,-3000; "
                  "text 11 \"1\" 2000,-3500,2500,-4001 14"}),
              Parts(Build(PavingSquares, Cell(1, 0, 1, 2))));
    // A border cell keeping only its right triangle (code 5, colour A = 9) lays the left one,
    // in that colour.
    EXPECT_EQ((std::vector<std::string>{"poly 2000,-3000 2000,-4001 2500,-3500 2000,-3000; "
                                        "text 10 \"9\" 2000,-3375,2250,-3625 14"}),
              Parts(Build(PavingSquares, Cell(6, 5, 9, 1, 2, 3))));

    // Every split kind and code: each part drawn mirrored is, seen in a mirror, a part of the
    // plain drawing in the same colour, and as many parts are drawn.
    for (int kind = 1; kind <= 6; kind++)
        for (int shape = 0; shape <= 12; shape++)
        {
            m_outlines.m_mirrored = FALSE;
            const std::vector<DrawnPart> plain =
                DrawnParts(Build(PavingSquares, Cell(kind, shape, 4, 5, 6, 7)));
            m_outlines.m_mirrored = TRUE;
            const std::vector<DrawnPart> mirrored =
                DrawnParts(Build(PavingSquares, Cell(kind, shape, 4, 5, 6, 7)));
            ASSERT_EQ(plain.size(), mirrored.size()) << "kind " << kind << " code " << shape;
            for (const DrawnPart& part : mirrored)
            {
                // The label centre is reflected across the box's middle: x becomes 2000 + 3001 -
                // x. For example 2750 maps to 2251.
                const double x = 2000 + 3001 - (part.label.left + part.label.right) / 2.0;
                const double y = (part.label.top + part.label.bottom) / 2.0;
                int found = -1;
                // Takes the colour of the plain part containing the reflected point; found stays
                // -1 if no plain part contains it.
                for (const DrawnPart& candidate : plain)
                    if (Inside(candidate.outline, x, y))
                        found = candidate.colour;
                EXPECT_EQ(part.colour, found) << "kind " << kind << " code " << shape;
            }
        }
}

} // namespace
