#include "MosaicTest.h"

#include "VitrolanApp.h"

namespace
{

// The paper of each format, upright: named sizes by their code, A1 and A0 by their sides
// with the long one as the length; other formats change only the orientation.
TEST(Application, PaperOfEachFormat)
{
    struct Case
    {
        int nFormat;
        short size, length, width;
        DWORD fields;
    } cases[] = {
        {0, DMPAPER_A4, 0, 0, DM_PAPERSIZE},
        {1, DMPAPER_LETTER, 0, 0, DM_PAPERSIZE},
        {2, DMPAPER_A3, 0, 0, DM_PAPERSIZE},
        {3, DMPAPER_A2, 0, 0, DM_PAPERSIZE},
        {4, DMPAPER_USER, 8410, 5940, DM_PAPERLENGTH | DM_PAPERWIDTH},
        {5, DMPAPER_USER, 11890, 8410, DM_PAPERLENGTH | DM_PAPERWIDTH},
        {9, 77, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        DEVMODEW dm = {};
        dm.dmPaperSize = 77;
        dm.dmOrientation = DMORIENT_LANDSCAPE;
        CVitrolanApp::FillDevModeForFormat(dm, c.nFormat);
        EXPECT_EQ(c.size, dm.dmPaperSize) << c.nFormat;
        EXPECT_EQ(c.fields | DM_ORIENTATION, dm.dmFields) << c.nFormat;
        EXPECT_EQ(DMORIENT_PORTRAIT, dm.dmOrientation) << c.nFormat;
        if (c.length != 0)
        {
            EXPECT_EQ(c.length, dm.dmPaperLength) << c.nFormat;
            EXPECT_EQ(c.width, dm.dmPaperWidth) << c.nFormat;
        }
    }
}

}   // namespace
