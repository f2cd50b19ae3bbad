// The program's menu look read back pixel by pixel: items drawn into a bitmap under pinned
// display facts, so that every expected colour follows from the colour rules.
#include "MosaicTest.h"

#include <memory>

#include "MenuColours.h"
#include "MenuTheme.h"
#include "PaintedMenu.h"
#include "PaintedMenuIcons.h"
#include "PaintedMenuCanvas.h"
#include "PaintedMenuLibrary.h"
#include "PaintedMenuSymbols.h"
#include "resource.h"

namespace
{

// The command id of the checked item built in SetUp.
const UINT kChecked = 1101;
// Pixels of a reference canvas that still equal kKey are taken as not covered by the image.
const COLORREF kKey = RGB(1, 2, 3);

// Facts of a true-colour display without visual style or flat menus, so that the popup's
// colour is the button face and the text area and icon column differ.
MenuDisplayFacts PlainFacts()
{
    MenuDisplayFacts facts = {64000, FALSE, FALSE, FALSE, TRUE, 7};
    return facts;
}

class PaintedMenuStyle2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // m_facts is pinned by address, so tests that change its fields later, as the palette test
        // does, change the drawing without pinning again. TearDown unpins it before the fixture
        // goes.
        m_facts = PlainFacts();
        PinMenuDisplayFacts(&m_facts);
        // A bar holding one popup. Save is at position 0 with accelerator text after a tab, a
        // separator at 1 and the checked item at 2; the tests address items by these positions.
        HMENU hBar = CreateMenu();
        HMENU hPopup = CreatePopupMenu();
        AppendMenuW(hPopup, MF_STRING, ID_FILE_SAVE, L"&Save\tCtrl+S");
        AppendMenuW(hPopup, MF_SEPARATOR, 0, NULL);
        AppendMenuW(hPopup, MF_STRING | MF_CHECKED, kChecked, L"&Checked");
        AppendMenuW(hBar, MF_POPUP, (UINT_PTR)hPopup, L"&File");
        ASSERT_TRUE(m_bar.LoadMenu(hBar));
        ASSERT_TRUE(m_bar.LoadToolBar(IDR_MENU_ICONS));
        m_pPopup = CPaintedMenu::FromHandleOwned(hPopup);
        ASSERT_NE((CPaintedMenu*)NULL, m_pPopup);
        // No accelerator table, so measured widths come from the item text alone until the
        // measuring test installs one.
        m_pPopup->m_hAccel = NULL;
        // The popup is prepared before any measuring. The measuring test calls this again after
        // inserting an item so that the item data follow the menu.
        CPaintedMenu::OnInitMenuPopup(NULL, m_pPopup, 0, FALSE);
        // No popup counts as open, so the bar item draws as hot; the bar tests set 1 to draw it
        // open.
        m_bar.m_nOpenPopups = 0;
    }
    void TearDown() override { PinMenuDisplayFacts(NULL); }

    // Measures by item position: itemData carries the item's data pointer and itemID its command
    // id.
    CSize Measure(CPaintedMenu* pMenu, int nPosition, BOOL bMenuBar)
    {
        MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 0, 0, 0,
                                     (ULONG_PTR)pMenu->GetItemData(nPosition)};
        measure.itemID = pMenu->GetItemData(nPosition)->m_nID;
        pMenu->MeasureMenuItemStyle2(&measure, bMenuBar);
        return CSize((int)measure.itemWidth, (int)measure.itemHeight);
    }
    // Draws the whole item once in the given state. For ODT_MENU, the hwndItem field holds the
    // menu handle.
    void Draw(CPaintedMenu* pMenu, int nPosition, UINT nState, HDC hDC, const RECT& rect,
              BOOL bMenuBar)
    {
        CPaintedMenuItemData* pData = pMenu->GetItemData(nPosition);
        DRAWITEMSTRUCT item = {ODT_MENU, 0, pData->m_nID, ODA_DRAWENTIRE, nState,
                               (HWND)pMenu->GetSafeHmenu(), hDC, rect, (ULONG_PTR)pData};
        pMenu->DrawMenuItemStyle2(&item, bMenuBar);
    }
    // The colours the rules give for the popup.
    COLORREF Menu() const { return GetMenuBarColour(m_pPopup->GetSafeHmenu()); }
    // TextArea and Column mix the same two colours in swapped order, which PlainFacts makes come
    // out different.
    COLORREF TextArea() const { return MixColours14(GetSysColor(COLOR_WINDOW), Menu()); }
    COLORREF Column() const { return MixColours14(Menu(), GetSysColor(COLOR_WINDOW)); }
    // The icon column is the icon width plus 8 pixels.
    int ColumnWidth() const { return m_pPopup->m_nIconX + 8; }

    MenuDisplayFacts m_facts;
    CPaintedMenu m_bar;
    CPaintedMenu* m_pPopup = NULL;
};

// Image nImage of the item's store drawn alone on the key colour.
std::unique_ptr<CPaintedMenuCanvas> Reference(CPaintedMenuItemData* pData, int nImage)
{
    // The canvas is sized to the store's icons and owned by the caller. ILD_TRANSPARENT leaves the
    // image's transparent pixels in the canvas colour.
    const CSize size = pData->m_pIcons->GetIconSize();
    std::unique_ptr<CPaintedMenuCanvas> pCanvas(new CPaintedMenuCanvas(size.cx, size.cy));
    ImageList_Draw(pData->m_pIcons->m_imageList.GetSafeHandle(), nImage, pCanvas->m_hDC, 0, 0,
                   ILD_TRANSPARENT);
    return pCanvas;
}

}   // namespace

TEST_F(PaintedMenuStyle2Test, PopupItemsAreMeasuredFromTheirTextIconAndMenuHeight)
{
    const int nMenuHeight = GetSystemMetrics(SM_CYMENU);
    // The separator at position 1 measures 3 by 3.
    EXPECT_EQ(CSize(3, 3), Measure(m_pPopup, 1, FALSE));

    // A plain item takes half the menu height on top of icon and text.
    LOGFONTW logFont;
    GetPaintedMenuLogFont(logFont, FALSE);
    // The texts are measured on the screen DC with the menu font, which is selected out and
    // deleted afterwards. The ampersand is measured too: five characters.
    HDC hScreen = GetDC(NULL);
    HFONT hFont = CreateFontIndirectW(&logFont);
    HGDIOBJ hOld = SelectObject(hScreen, hFont);
    SIZE text = {}, file = {};
    GetTextExtentPoint32W(hScreen, L"&Save", 5, &text);
    GetTextExtentPoint32W(hScreen, L"&File", 5, &file);
    SelectObject(hScreen, hOld);
    DeleteObject(hFont);
    ReleaseDC(NULL, hScreen);
    const CSize save = Measure(m_pPopup, 0, FALSE);
    // Width: half the menu height, plus the icon width, the text width and 6.
    EXPECT_EQ(nMenuHeight / 2 + m_pPopup->m_nIconX + (int)text.cx + 6, save.cx);
    const int nIconY = m_pPopup->m_nIconY;
    // Height is the menu height when icon height + 8 is below it, else icon height + 7, but never
    // under the text height. With a menu height of 19, a 16-pixel icon gives 23 and a 10-pixel one
    // gives 19.
    EXPECT_EQ(std::max<int>(nIconY + 8 < nMenuHeight ? nMenuHeight : nIconY + 7, text.cy), save.cy);

    // A bar item: the "&" is not shown; at least the menu height.
    const CSize file2 = Measure(&m_bar, 0, TRUE);
    // The bar width is the extent of "&File" less 6, and the height is the larger of icon height +
    // 2 and the menu height.
    EXPECT_EQ((int)file.cx - 6, file2.cx);
    EXPECT_EQ(std::max(m_bar.m_nIconY + 2, nMenuHeight), file2.cy);

    // The tab of an accelerator text counts as "nnn".
    ACCEL entry = {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE};
    m_pPopup->m_hAccel = CreateAcceleratorTableW(&entry, 1);
    CString strDisplay;
    // The shortcut text is built from the table, its tab swapped for "nnn", and measured with the
    // same font.
    m_pPopup->GetItemData(0)->GetShortCutText(strDisplay, m_pPopup->m_hAccel);
    strDisplay.Replace(L"\t", L"nnn");
    hScreen = GetDC(NULL);
    hFont = CreateFontIndirectW(&logFont);
    hOld = SelectObject(hScreen, hFont);
    SIZE accel = {};
    GetTextExtentPoint32W(hScreen, strDisplay, strDisplay.GetLength(), &accel);
    SelectObject(hScreen, hOld);
    DeleteObject(hFont);
    ReleaseDC(NULL, hScreen);
    // Ensures the accelerator text is wide enough for the width check to tell it apart from the
    // plain text.
    EXPECT_GT(accel.cx, text.cx + 20);
    EXPECT_EQ(nMenuHeight / 2 + m_pPopup->m_nIconX + (int)accel.cx + 6, Measure(m_pPopup, 0, FALSE).cx);
    // The table is destroyed and the handle cleared so that later measures go back to text alone.
    DestroyAcceleratorTable(m_pPopup->m_hAccel);
    m_pPopup->m_hAccel = NULL;

    // A system command (renumbered while its menu is open) is as wide as the next command
    // and as high as a menu line.
    m_pPopup->InsertMenu(0, MF_BYPOSITION | MF_STRING, SC_CLOSE, L"C");
    CPaintedMenu::OnInitMenuPopup(NULL, m_pPopup, 0, FALSE);
    CPaintedMenuItemData* pClose = NULL;
    // The low four bits of a system command may change, so the item is found by its command with
    // those bits masked off.
    for (int i = 0; i < m_pPopup->GetItemDataCount(); i++)
        if ((m_pPopup->GetItemData(i)->m_nID & ~0xFu) == SC_CLOSE)
            pClose = m_pPopup->GetItemData(i);
    ASSERT_NE((CPaintedMenuItemData*)NULL, pClose);
    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, pClose->m_nID, 0, 0, (ULONG_PTR)pClose};
    m_pPopup->MeasureMenuItemStyle2(&measure, FALSE);
    EXPECT_GE((int)measure.itemWidth, save.cx);
    EXPECT_EQ(nMenuHeight, (int)measure.itemHeight);
}

TEST_F(PaintedMenuStyle2Test, SelectedIconItemHasAFramedBoxAndALiftedIconWithItsShadow)
{
    const CSize size = Measure(m_pPopup, 0, FALSE);
    CPaintedMenuCanvas canvas(size.cx, size.cy);
    const RECT rect = {0, 0, size.cx, size.cy};
    Draw(m_pPopup, 0, ODS_SELECTED, canvas.m_hDC, rect, FALSE);

    // The frame is found at the middle of each of the four edges, and the fill one pixel in from
    // the top-right and bottom-left corners.
    const COLORREF crFrame = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF crFill = GetMenuHighlightColour();
    EXPECT_EQ(MixColours14(GetSysColor(COLOR_WINDOW), crFrame), crFill);   // light highlight
    for (POINT pt : {POINT{0, size.cy / 2}, POINT{size.cx - 1, size.cy / 2},
                     POINT{size.cx / 2, 0}, POINT{size.cx / 2, size.cy - 1}})
        EXPECT_EQ(crFrame, canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    EXPECT_EQ(crFill, canvas.At(size.cx - 2, 1));
    EXPECT_EQ(crFill, canvas.At(1, size.cy - 2));

    // Every pixel around the icon: the normal image one pixel up and left, its silhouette in
    // the shadow colour one pixel down and right, the fill elsewhere.
    CPaintedMenuItemData* pData = m_pPopup->GetItemData(0);
    std::unique_ptr<CPaintedMenuCanvas> pNormal = Reference(pData, pData->m_nImage);
    const CSize icon = pData->m_pIcons->GetIconSize();
    // The icon sits 3 pixels from the left and is centred vertically: a 23-pixel item with a
    // 16-pixel icon gives y = 3.
    const int x = 3, y = (size.cy - icon.cy) / 2;
    const COLORREF crShadow = MenuIconShadowColour(crFill);
    int nShadow = 0;
    // The scan reaches one pixel beyond the icon on every side, so both the image lifted one pixel
    // up-left and the shadow one pixel down-right fall inside it.
    for (int py = y - 1; py < y + icon.cy + 1; py++)
        for (int px = x - 1; px < x + icon.cx + 1; px++)
        {
            auto inIcon = [&](int ix, int iy)
            { return ix >= 0 && iy >= 0 && ix < icon.cx && iy < icon.cy && pNormal->At(ix, iy) != kKey; };
            COLORREF crExpected = crFill;
            // The image is drawn at (x - 1, y - 1) and its silhouette at (x + 1, y + 1). Where
            // both cover a pixel, the image wins. ASSERT stops at the first wrong pixel.
            if (inIcon(px - x + 1, py - y + 1))
                crExpected = pNormal->At(px - x + 1, py - y + 1);
            else if (inIcon(px - x - 1, py - y - 1))
                crExpected = crShadow, nShadow++;
            ASSERT_EQ(crExpected, canvas.At(px, py)) << px << "," << py;
        }
    // More than four shadow pixels, so the check above did meet the shadow.
    EXPECT_GT(nShadow, 4);
    // The text is written in the menu text colour after the icon column.
    const RECT textArea = {ColumnWidth() + 4, 0, size.cx - 15, size.cy};
    // The text is looked for from 4 pixels past the icon column to 15 short of the right edge.
    EXPECT_GT(canvas.Count(textArea, [](COLORREF cr) { return cr == GetSysColor(COLOR_MENUTEXT); }), 10);
}

TEST_F(PaintedMenuStyle2Test, UnselectedAndDisabledIconsUseTheirVariantsOnTheTwoAreas)
{
    const CSize size = Measure(m_pPopup, 0, FALSE);
    CPaintedMenuItemData* pData = m_pPopup->GetItemData(0);
    const CSize icon = pData->m_pIcons->GetIconSize();
    const int x = 3, y = (size.cy - icon.cy) / 2;
    struct
    {
        UINT nState;
        int nVariant;
        int nTextColour;
    } cases[] = {{0, 1, COLOR_MENUTEXT}, {ODS_DISABLED | ODS_GRAYED, 2, COLOR_GRAYTEXT}};
    // The normal state uses image m_nImage + 1 and the disabled state m_nImage + 2, each drawn at
    // (x, y) without lifting. Where the variant leaves kKey, the column colour shows.
    for (const auto& c : cases)
    {
        CPaintedMenuCanvas canvas(size.cx, size.cy);
        const RECT rect = {0, 0, size.cx, size.cy};
        Draw(m_pPopup, 0, c.nState, canvas.m_hDC, rect, FALSE);
        // The icon column runs from 0 to ColumnWidth() - 1 in the Column colour, and the text area
        // from ColumnWidth() in the TextArea colour; both are checked at opposite corners.
        EXPECT_EQ(Column(), canvas.At(0, 0)) << c.nState;
        EXPECT_EQ(Column(), canvas.At(ColumnWidth() - 1, size.cy - 1)) << c.nState;
        EXPECT_EQ(TextArea(), canvas.At(ColumnWidth(), 0)) << c.nState;
        EXPECT_EQ(TextArea(), canvas.At(size.cx - 1, size.cy - 1)) << c.nState;
        std::unique_ptr<CPaintedMenuCanvas> pVariant = Reference(pData, pData->m_nImage + c.nVariant);
        for (int iy = 0; iy < icon.cy; iy++)
            for (int ix = 0; ix < icon.cx; ix++)
                ASSERT_EQ(pVariant->At(ix, iy) == kKey ? Column() : pVariant->At(ix, iy),
                          canvas.At(x + ix, y + iy))
                    << c.nState << ": " << ix << "," << iy;
        const RECT textArea = {ColumnWidth() + 4, 0, size.cx - 15, size.cy};
        const COLORREF crText = GetSysColor(c.nTextColour);
        EXPECT_GT(canvas.Count(textArea, [&](COLORREF cr) { return cr == crText; }), 10) << c.nState;
    }
}

TEST_F(PaintedMenuStyle2Test, CheckedItemWithoutIconShowsItsTickInItsBoxAndSeparatorIsAGreyLine)
{
    // Item 2 is drawn on a canvas sized for item 0, and the canvas is reused across the cases.
    const CSize size = Measure(m_pPopup, 0, FALSE);
    CPaintedMenuCanvas canvas(size.cx, size.cy);
    const RECT rect = {0, 0, size.cx, size.cy};
    const struct
    {
        UINT nState;
        int nMarkColour;
    } cases[] = {
        {ODS_CHECKED, COLOR_MENUTEXT},
        {ODS_CHECKED | ODS_SELECTED, COLOR_MENUTEXT},
        {ODS_CHECKED | ODS_GRAYED, COLOR_GRAYTEXT},
    };
    for (const auto& c : cases)
    {
        const BOOL bSelected = (c.nState & ODS_SELECTED) != 0;
        Draw(m_pPopup, 2, c.nState, canvas.m_hDC, rect, FALSE);
        // The box: the icon column less 1 at top, bottom and left, and 2 at the right.
        const RECT box = {1, 1, ColumnWidth() - 2, size.cy - 1};
        const COLORREF crFrame = GetSysColor(COLOR_HIGHLIGHT);
        const COLORREF crBase = bSelected ? GetMenuHighlightColour() : Column();
        // The frame is checked at the middle of the left and right sides and 3 pixels in along the
        // top and bottom.
        EXPECT_EQ(crFrame, canvas.At(box.left, size.cy / 2)) << c.nState;
        EXPECT_EQ(crFrame, canvas.At(box.right - 1, size.cy / 2)) << c.nState;
        EXPECT_EQ(crFrame, canvas.At(box.left + 3, box.top)) << c.nState;
        EXPECT_EQ(crFrame, canvas.At(box.left + 3, box.bottom - 1)) << c.nState;
        // Inside, the fill and the tick drawn over it in the text's colour, nothing else.
        const RECT inside = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        // The fill mixes the frame colour with the base, which is the highlight colour when
        // selected and the column colour otherwise.
        const COLORREF crFill = MixColours14(crBase, crFrame);
        const COLORREF crMark = GetSysColor(c.nMarkColour);
        const int nMark = canvas.Count(inside, [&](COLORREF cr) { return cr == crMark; });
        EXPECT_GT(nMark, 10) << c.nState;
        // Counting every inner pixel as either mark or fill shows nothing else is drawn inside the
        // box.
        EXPECT_EQ((inside.right - inside.left) * (inside.bottom - inside.top),
                  nMark + canvas.Count(inside, [&](COLORREF cr) { return cr == crFill; }))
            << c.nState;
        // Unselected, the column colour still shows at the top-left corner, outside the box.
        if (!bSelected)
            EXPECT_EQ(Column(), canvas.At(0, 0));
    }

    // The separator: one grey line at the middle of the text rectangle, right to the edge.
    const int cy = Measure(m_pPopup, 1, FALSE).cy;
    // The separator is drawn at its own measured height, and its line lies on row cy / 2.
    CPaintedMenuCanvas line(size.cx, cy);
    Draw(m_pPopup, 1, 0, line.m_hDC, {0, 0, size.cx, cy}, FALSE);
    const COLORREF crGrey = GetSysColor(COLOR_GRAYTEXT);
    const int nLeft = ColumnWidth() + 4;
    // Exactly size.cx - nLeft grey pixels on that row, running from nLeft to the right edge, so
    // none lie in the column or in the 4-pixel gap.
    EXPECT_EQ(size.cx - nLeft, line.Count({0, cy / 2, size.cx, cy / 2 + 1},
                                          [&](COLORREF cr) { return cr == crGrey; }));
    EXPECT_EQ(crGrey, line.At(nLeft, cy / 2));
    EXPECT_EQ(TextArea(), line.At(nLeft - 1, cy / 2));
    EXPECT_EQ(Column(), line.At(0, cy / 2));
    EXPECT_EQ(TextArea(), line.At(size.cx - 1, 0));
}

TEST_F(PaintedMenuStyle2Test, BarItemIsHotBeforeItsPopupOpensAndShadowedOnceItIsOpen)
{
    const CSize size = Measure(&m_bar, 0, TRUE);
    // The item is drawn 20 pixels wider than measured.
    const int cx = size.cx + 20, cy = size.cy;
    CPaintedMenuCanvas canvas(cx, cy);
    const RECT rect = {0, 0, cx, cy};
    const COLORREF crMenu = GetMenuBarColour(m_bar.GetSafeHmenu());
    const COLORREF crColumn = MixColours14(crMenu, GetSysColor(COLOR_WINDOW));

    // Keyboard selection without an open popup: hot, in the selection colour with the
    // highlight frame, 4 pixels short of the right edge.
    Draw(&m_bar, 0, ODS_SELECTED, canvas.m_hDC, rect, TRUE);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), canvas.At(0, cy / 2));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), canvas.At(cx - 5, cy / 2));
    EXPECT_EQ(GetMenuHighlightColour(), canvas.At(cx - 6, 1));
    EXPECT_EQ(crMenu, canvas.At(cx - 1, cy / 2));
    // On a memory canvas, the recorded rectangle is the drawing rectangle as given.
    EXPECT_EQ(CRect(rect), m_bar.m_rectMenuBarItem);
    // Drawn on a window, the item is recorded where it is on the screen.
    HWND hWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 130, 70, 200, 60, NULL,
                                NULL, NULL, NULL);
    HDC hWindowDC = GetWindowDC(hWnd);
    Draw(&m_bar, 0, ODS_SELECTED, hWindowDC, {10, 5, 10 + cx, 5 + cy}, TRUE);
    ReleaseDC(hWnd, hWindowDC);
    DestroyWindow(hWnd);
    // On a window DC, the rectangle is moved by the window's place: 130 + 10 = 140 and 70 + 5 =
    // 75.
    EXPECT_EQ(CRect(140, 75, 140 + cx, 75 + cy), m_bar.m_rectMenuBarItem);

    // With its popup open: the light fill, the darker frame and a 4-pixel shadow at the right.
    m_bar.m_nOpenPopups = 1;
    Draw(&m_bar, 0, ODS_SELECTED, canvas.m_hDC, rect, TRUE);
    // Open: the left edge is the bar colour darkened by 128, and the fill is the column mix of the
    // menu and window colours.
    EXPECT_EQ(DarkenColour(128, GetMenuBarColour()), canvas.At(0, cy / 2));
    EXPECT_EQ(crColumn, canvas.At(cx - 6, 1));
    // Shadow columns x = cx - n for n from 1 to 4: plain at row 7, darkened by 6 * n * k at row 7
    // + k, by 30 * n at cy - 2, and plain on the last row. At n = 2, k = 3 that is 36; at n = 4 on
    // cy - 2 it is 120.
    for (int n = 1; n <= 4; n++)
    {
        const int x = cx - n;
        EXPECT_EQ(crMenu, canvas.At(x, 4 + 3)) << n;
        for (int k = 1; k <= 4; k++)
            EXPECT_EQ(DarkenColour(6 * n * k, crMenu), canvas.At(x, 4 + 3 + k)) << n << "," << k;
        EXPECT_EQ(DarkenColour(30 * n, crMenu), canvas.At(x, cy - 2)) << n;
        EXPECT_EQ(crMenu, canvas.At(x, cy - 1)) << n;
    }
}

TEST_F(PaintedMenuStyle2Test, PaletteAndHighContrastDisplaysChangeTheColours)
{
    const CSize size = Measure(m_pPopup, 0, FALSE);
    CPaintedMenuCanvas canvas(size.cx, size.cy);
    const RECT rect = {0, 0, size.cx, size.cy};

    // With 256 colours, the unselected item shows the button face at its corner and the selected
    // fill is the window colour.
    m_facts.nColours = 256;
    Draw(m_pPopup, 0, 0, canvas.m_hDC, rect, FALSE);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.At(0, 0));
    Draw(m_pPopup, 0, ODS_SELECTED, canvas.m_hDC, rect, FALSE);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), canvas.At(size.cx - 2, 1));

    const CSize bar = Measure(&m_bar, 0, TRUE);
    CPaintedMenuCanvas barCanvas(bar.cx + 20, bar.cy);
    // The open bar item's shadow becomes the button shadow colour at cx - 3 and cx - 4, while cx -
    // 1 keeps the menu colour.
    m_bar.m_nOpenPopups = 1;
    Draw(&m_bar, 0, ODS_SELECTED, barCanvas.m_hDC, {0, 0, bar.cx + 20, bar.cy}, TRUE);
    const COLORREF crMenu = GetMenuBarColour(m_bar.GetSafeHmenu());
    const int cx = bar.cx + 20;
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), barCanvas.At(cx - 3, bar.cy / 2));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), barCanvas.At(cx - 4, bar.cy / 2));
    EXPECT_EQ(crMenu, barCanvas.At(cx - 1, bar.cy / 2));

    // High contrast on a full-colour display: the selected fill is the highlight colour, the right
    // edge is the button text colour, and the grayed text stays grey.
    m_facts.nColours = 64000;
    m_facts.bHighContrast = TRUE;
    Draw(m_pPopup, 2, ODS_SELECTED | ODS_GRAYED, canvas.m_hDC, rect, FALSE);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), canvas.At(size.cx - 2, 1));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), canvas.At(size.cx - 1, size.cy / 2));
    const RECT textArea = {ColumnWidth() + 4, 0, size.cx - 15, size.cy};
    EXPECT_GT(canvas.Count(textArea, [](COLORREF cr) { return cr == GetSysColor(COLOR_GRAYTEXT); }), 5);
}
