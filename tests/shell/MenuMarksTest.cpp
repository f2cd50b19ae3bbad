// The menus show their state as a user opens them from the menu bar: a checked item without
// an icon shows its tick, one with an icon its framed box, and the Palette menu marks the
// palette in use, after a palette import too, in English and in French.
#include "TempMosaicFrame.h"

#include <vector>

#include "FileDialogAnswerer.h"
#include "PaintedMenu.h"

namespace
{

const int kPalettePopup = 3;
const int kPavingPopup = 4;
const int kLanguagePopup = 6;

// What the screen showed while a popup of the menu bar was open, and where its items were.
struct OpenedMenu
{
    cv::Mat screen;
    std::vector<CRect> items;
    int nColumn = 0;   // the width of the icon column
};

class MenuMarksTest : public TempMosaicFrame
{
protected:
    void ImportPalette(LPCWSTR lpszName, const char* pszLines)
    {
        WriteInFolder(lpszName, pszLines);
        FileDialogAnswerer answer(m_strFolder + lpszName);
        Command(ID_PALETTE_IMPORT);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
    }

    // Opens the popup at nPosition of the menu bar as a click on its title does, keeps the
    // screen once it shows, and closes the menu.
    OpenedMenu OpenFromBar(int nPosition)
    {
        HWND hFrame = Frame()->m_hWnd;
        s_hWanted = ::GetSubMenu(::GetMenu(hFrame), nPosition);
        s_opened = OpenedMenu();
        CRect rectTitle;
        ::GetMenuItemRect(hFrame, ::GetMenu(hFrame), nPosition, &rectTitle);
        const CPoint pt = rectTitle.CenterPoint();
        ::PostMessageW(hFrame, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(pt.x, pt.y));
        const UINT_PTR nTimer = ::SetTimer(NULL, 0, 100, CaptureOpenMenu);
        for (int i = 0; i < 100 && s_opened.screen.empty(); i++)
        {
            Pump();
            Sleep(20);
        }
        ::KillTimer(NULL, nTimer);
        Pump();
        return s_opened;
    }
    // The position of the item of that command in the popup; -1 when it has none.
    static int PositionOf(int nPosition, HWND hFrame, UINT nID)
    {
        HMENU hPopup = ::GetSubMenu(::GetMenu(hFrame), nPosition);
        for (int i = 0; i < ::GetMenuItemCount(hPopup); i++)
            if (::GetMenuItemID(hPopup, i) == nID)
                return i;
        return -1;
    }
    // How many pixels of the item's icon column have the system colour.
    static int ColumnPixels(const OpenedMenu& menu, int nItem, int nSysColour)
    {
        if (nItem < 0 || nItem >= (int)menu.items.size())
            return -1;
        const CRect& item = menu.items[nItem];
        const CRect column(item.left, item.top, item.left + menu.nColumn, item.bottom);
        return column.Width() * column.Height() -
               CountOtherThan(menu.screen, column, ::GetSysColor(nSysColour));
    }

private:
    static BOOL CALLBACK FindPopup(HWND hWnd, LPARAM lParam)
    {
        WCHAR szClass[16] = {};
        ::GetClassNameW(hWnd, szClass, ARRAYSIZE(szClass));
        if (lstrcmpW(szClass, L"#32768") != 0 || !::IsWindowVisible(hWnd))
            return TRUE;
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    static void CALLBACK CaptureOpenMenu(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND hPopup = NULL;
        ::EnumWindows(FindPopup, (LPARAM)&hPopup);
        if (hPopup == NULL || !s_opened.screen.empty())
            return;
        for (int i = 0; i < ::GetMenuItemCount(s_hWanted); i++)
        {
            CRect rect;
            ::GetMenuItemRect(NULL, s_hWanted, i, &rect);
            s_opened.items.push_back(rect);
        }
        if (CPaintedMenu* pMenu = CPaintedMenu::FromHandleOwned(s_hWanted))
            s_opened.nColumn = pMenu->m_nIconX + 8;
        s_opened.screen = CaptureScreen(false);
        ::EndMenu();
    }

    static inline HMENU s_hWanted = NULL;
    static inline OpenedMenu s_opened;
};

}   // namespace

TEST_F(MenuMarksTest, CheckedItemsShowTheirTickAndThePaletteInUseIsMarked)
{
    ImportPalette(L"glass.csv", "Glass;Opal\n2000;150\nWhite;W;255;255;255\nRed;R;200;0;0\n");
    ImportPalette(L"stone.csv", "Stone;Grey\n2000;150\nGrey;G;128;128;128\n");
    ASSERT_EQ(CString(L"Stone_Grey.pal"), Doc()->palettefile);
    auto itemOf = [&](LPCWSTR lpszFile) {
        for (int k = 0; k < PaletteMenuFileCount; k++)
            if (Doc()->m_paletteMenuFiles[k] == lpszFile)
                return (UINT)(ID_PALETTE_FIRST + k);
        return 0u;
    };
    const UINT nInUse = itemOf(L"Stone_Grey.pal");
    const UINT nOther = itemOf(L"Glass_Opal.pal");
    ASSERT_NE(0u, nOther);
    EXPECT_EQ((int)nInUse, Doc()->lastPalCheck);
    // The palette in use keeps its mark whichever palette bar shows.
    Command(ID_PALETTE_SHOW_IMAGE);

    for (UINT nLanguage : {(UINT)ID_LANGUAGE_ENGLISH, (UINT)ID_LANGUAGE_FRENCH})
    {
        SCOPED_TRACE(nLanguage);
        Command(nLanguage);
        const HWND hFrame = Frame()->m_hWnd;

        OpenedMenu palette = OpenFromBar(kPalettePopup);
        ASSERT_FALSE(palette.screen.empty());
        KeepPicture(palette.screen, nLanguage == ID_LANGUAGE_FRENCH ? L"marks-palette-fr.png"
                                                                     : L"marks-palette-en.png");
        EXPECT_GT(ColumnPixels(palette, PositionOf(kPalettePopup, hFrame, nInUse), COLOR_MENUTEXT),
                  10);
        EXPECT_EQ(0, ColumnPixels(palette, PositionOf(kPalettePopup, hFrame, nOther),
                                  COLOR_MENUTEXT));
        const int nTextured = PositionOf(kPalettePopup, hFrame, ID_PALETTE_TEXTURED_TILES);
        EXPECT_EQ(Doc()->m_texturedTiles != 0,
                  ColumnPixels(palette, nTextured, COLOR_MENUTEXT) > 10);

        OpenedMenu languages = OpenFromBar(kLanguagePopup);
        ASSERT_FALSE(languages.screen.empty());
        const UINT nOtherLanguage =
            nLanguage == ID_LANGUAGE_FRENCH ? ID_LANGUAGE_ENGLISH : ID_LANGUAGE_FRENCH;
        EXPECT_GT(ColumnPixels(languages, PositionOf(kLanguagePopup, hFrame, nLanguage),
                               COLOR_MENUTEXT),
                  10);
        EXPECT_EQ(0, ColumnPixels(languages, PositionOf(kLanguagePopup, hFrame, nOtherLanguage),
                                  COLOR_MENUTEXT));

        // The paving items have icons: the one in use is framed.
        OpenedMenu pavings = OpenFromBar(kPavingPopup);
        ASSERT_FALSE(pavings.screen.empty());
        const UINT nPaving = ID_PAVING_FIRST + Doc()->m_pavingType;
        const UINT nOtherPaving =
            nPaving == ID_PAVING_SQUARES ? ID_PAVING_CIRCLES : ID_PAVING_SQUARES;
        EXPECT_GT(ColumnPixels(pavings, PositionOf(kPavingPopup, hFrame, nPaving), COLOR_HIGHLIGHT),
                  10);
        EXPECT_EQ(0, ColumnPixels(pavings, PositionOf(kPavingPopup, hFrame, nOtherPaving),
                                  COLOR_HIGHLIGHT));
    }
    Command(ID_LANGUAGE_ENGLISH);
}
