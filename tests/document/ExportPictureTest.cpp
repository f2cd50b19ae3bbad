/*
 * Tests the export helpers: the zoom for a tile size, the base name and extension of an exported
 * picture, fitting a picture into a square, the pixel size of a paving, and pictures that cannot
 * be written or read. Each test runs a table of cases through one free function and compares the
 * result, so no test depends on another.
 */
#include "MosaicTest.h"

#include "ExportPicture.h"
#include "Paving.h"

namespace
{

TEST(ExportPicture, ZoomIsEvenAndAtLeastFour)
{
    // Sizes up to 4 give a zoom of 4, and larger odd sizes round up to the next even number: 5
    // gives 6 and 11 gives 12, while 10 stays 10.
    const struct { int tileSize, zoom; } cases[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 6},
                                                   {10, 10}, {11, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(c.zoom, ExportZoom(c.tileSize)) << c.tileSize;
}

TEST(ExportPicture, BaseNameCutsTheFirstMs2AndAddsThePhase)
{
    // Modes 0 and 1 both add "_E" and mode 2 adds "_V". A ".ms2" is cut only when a name comes
    // before it, and any other extension stays in front of the suffix.
    const struct { LPCWSTR path; int mode; LPCWSTR base; } cases[] = {
        {L"C:\\Mosaics\\Garden.ms2", 0, L"C:\\Mosaics\\Garden_E"},
        {L"C:\\Mosaics\\Garden.ms2", 1, L"C:\\Mosaics\\Garden_E"},
        {L"C:\\Mosaics\\Garden.ms2", 2, L"C:\\Mosaics\\Garden_V"},
        {L"", 0, L"_E"},                         // untitled: beside the current folder
        {L".ms2", 0, L".ms2_E"},                 // a name that starts with it keeps it
        {L"C:\\Photo.jpg", 0, L"C:\\Photo.jpg_E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.base), ExportBaseName(c.path, c.mode))
            << CW2A(c.path) << " " << c.mode;
    EXPECT_EQ(CString(L"Garden_E"), FilePartOfPath(L"C:\\Mosaics\\Garden_E"));
    EXPECT_EQ(CString(L"_E"), FilePartOfPath(L"_E"));
}

TEST(ExportPicture, ExtensionsFollowTheType)
{
    EXPECT_EQ(CString(L".jpg"), CString(ExportExtension(0)));
    EXPECT_EQ(CString(L".png"), CString(ExportExtension(1)));
    EXPECT_EQ(CString(L".webp"), CString(ExportExtension(2)));
    // A type from a damaged profile still names a file the library can write.
    EXPECT_EQ(CString(L".jpg"), CString(ExportExtension(7)));
    EXPECT_EQ(CString(L".jpg"), CString(ExportExtension(-1)));
}

// A name that already has an extension of the type keeps it, case and all; any other gets
// the type's.
TEST(ExportPicture, APathKeepsAnExtensionOfItsType)
{
    // The first column is the name as given. The second is the type read from its extension, with
    // -1 when no type is recognised. The third is the type asked for, and the fourth is the path
    // that results.
    const struct
    {
        LPCWSTR lpszName;
        int nTypeOfName;
        int nType;
        LPCWSTR lpszPath;
    } cases[] = {
        {L"C:\a\wall.png", 1, 1, L"C:\a\wall.png"},
        {L"C:\a\wall.JPEG", 0, 0, L"C:\a\wall.JPEG"},
        {L"wall.jpe", 0, 0, L"wall.jpe"},
        {L"wall.webp", 2, 2, L"wall.webp"},
        {L"C:\a\wall_E", -1, 0, L"C:\a\wall_E.jpg"},
        {L"wall.png", 1, 0, L"wall.png.jpg"},
        {L"wall.bmp", -1, 2, L"wall.bmp.webp"},
        {L"C:\a.png\wall", -1, 1, L"C:\a.png\wall.png"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.nTypeOfName, ExportTypeOfName(c.lpszName)) << CStringA(c.lpszName).GetString();
        EXPECT_EQ(CString(c.lpszPath), ExportPathOfType(c.lpszName, c.nType));
    }
}

TEST(ExportPicture, FitsTheLongerSideIntoTheSquare)
{
    // In the first case, 300x150 fits a 512 square as 512x256, and the margin is (512-256)/2/512 =
    // 25 percent. For 1920x1080 in 128, the short side is 72 and the margin is 28/128 = 21.875,
    // truncated to 21. Equal sides are not counted as landscape, and a zero side gives all zeros.
    const struct { int w, h, side, width, height, margin; BOOL landscape; } cases[] = {
        {300, 150, 512, 512, 256, 25, TRUE},
        {400, 300, 128, 128, 96, 12, TRUE},
        {300, 400, 128, 96, 128, 12, FALSE},
        {200, 200, 128, 128, 128, 0, FALSE},
        {1920, 1080, 128, 128, 72, 21, TRUE},
        // Far longer than wide: the short side keeps one pixel, so it can still be scaled.
        {1000, 3, 128, 128, 1, 49, TRUE},
        {3, 1000, 128, 1, 128, 49, FALSE},
        {0, 5, 128, 0, 0, 0, FALSE},
        {5, 0, 128, 0, 0, 0, TRUE},
    };
    for (const auto& c : cases)
    {
        const FittedPicture fit = FitPictureInSquare(c.w, c.h, c.side);
        EXPECT_EQ(c.width, fit.width) << c.w << "x" << c.h;
        EXPECT_EQ(c.height, fit.height) << c.w << "x" << c.h;
        EXPECT_EQ(c.margin, fit.marginPercent) << c.w << "x" << c.h;
        EXPECT_EQ(c.landscape, fit.bLandscape) << c.w << "x" << c.h;
    }
}

TEST(ExportPicture, SquarePicturesEndWithTheirLastTile)
{
    // With 12 columns, 7 rows and zoom 4, squares give exactly 12*4 by 7*4. Crossed joints keep
    // the height, but their width is whatever TileToPixelX gives for column 12 on row 0.
    const SIZE squares = ExportPictureSize(PavingSquares, 4, 12, 7);
    EXPECT_EQ(48, squares.cx);
    EXPECT_EQ(28, squares.cy);
    const SIZE crossed = ExportPictureSize(PavingCrossedJoints, 4, 12, 7);
    EXPECT_EQ(TileToPixelX(PavingCrossedJoints, 4, 12, 0), crossed.cx);
    EXPECT_EQ(28, crossed.cy);
}

TEST(ExportPicture, UnwritablePicturesAreRefused)
{
    const cv::Mat picture(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    // A missing folder, an empty picture and an unknown extension each make the writer return
    // FALSE instead of passing the failure on. Reading a missing file gives an empty Mat.
    EXPECT_FALSE(WriteExportPicture(L"C:\\no such folder here\\x.png", picture));
    EXPECT_FALSE(WriteExportPicture(L"C:\\x.png", cv::Mat()));
    // An extension no codec knows makes the library throw.
    EXPECT_FALSE(WriteExportPicture(L"C:\\x.unknown", picture));
    EXPECT_TRUE(ReadExportPicture(L"C:\\no such folder here\\x.png").empty());
}

}   // namespace
