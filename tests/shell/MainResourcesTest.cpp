// The main window's resources as Windows loads them: the menu bar and the places where the
// frame looks for its sub-menus, the accelerators and the shortcuts the menu shows, the two
// toolbars and their bitmaps, the icon, the About box and the strings the window uses.
#include "MosaicTest.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "AfxDoc.h"
#include "AfxString.h"
#include "TileRenderer.h"
#include "ToolRules.h"
#include "VitrolanDoc.h"
#include "resource.h"

namespace {

const WORD RT_TOOLBAR_TYPE = 241;  // MFC's toolbar resource

// Resources are looked up in the executable module of the running process, so the resources
// checked here must be linked into the test program itself.
HINSTANCE Module()
{
    return ::GetModuleHandleW(NULL);
}

// Commands of the menu bar and the popup (by position) each belongs to: those the frame
// translates, then those it removes.
struct MenuCommand
{
    // Command id of a leaf menu item.
    UINT nID;
    // Zero-based position on the menu bar of the popup whose tree, nested sub-menus included, must
    // hold the command.
    int nPopup;
};

// Command 152 sits in both tables, so it is checked twice, once in each role; the popups run from
// 0 to 7 of the bar's eight.
const MenuCommand kTranslatedCommands[] = {
    {57600, 0}, {57601, 0}, {33039, 0}, {57603, 0}, {57604, 0}, {32836, 0}, {57607, 0},
    {57609, 0}, {57606, 0}, {32907, 0}, {57665, 0},
    {32771, 1}, {57634, 1}, {57637, 1}, {32777, 1}, {32776, 1}, {32783, 1}, {32784, 1},
    {32772, 2}, {32774, 2}, {32775, 2}, {32950, 2},
    {32942, 3}, {32943, 3}, {32944, 3}, {32954, 3}, {32888, 3}, {33030, 3}, {32971, 3},
    {32972, 3},
    {33065, 4}, {33066, 4}, {33072, 4}, {33068, 4}, {33069, 4}, {33067, 4}, {33070, 4},
    {33071, 4},
    {32778, 5}, {32829, 5}, {32891, 5}, {32892, 5}, {32893, 5}, {32780, 5}, {32792, 5},
    {57667, 7}, {61460, 7}, {57664, 7}, {32973, 7}, {32995, 7},
    {130, 6}, {131, 6}, {132, 6}, {134, 6}, {135, 6}, {136, 6}, {137, 6}, {138, 6}, {139, 6},
    {140, 6}, {141, 6}, {142, 6}, {143, 6}, {144, 6}, {145, 6}, {146, 6}, {147, 6}, {148, 6},
    {149, 6}, {150, 6}, {152, 6},
};

// The frame removes these at start-up, so the menu must hold them.
const MenuCommand kRemovedCommands[] = {{33048, 5}, {152, 6}, {33047, 5}};

// Button ids in toolbar order, 0 for a separator: 28 entries, 8 of them separators, so 20 buttons
// and a strip of 20 x 32 = 640 pixels for each of the toolbar bitmaps.
const UINT kMainToolbar[] = {
    57600, 57601, 0, 32771, 0, 32785, 32781, 0, 32789, 32790, 32893, 0, 32904, 0, 33060,
    33061, 33062, 33063, 33064, 0, 33012, 33011, 32912, 0, 32948, 0, 32914, 32780};

// Reads by position; the zeroed 256-character buffer gives an empty string for a separator or a
// failed call, and longer texts are cut.
CString MenuText(HMENU hMenu, UINT nPos)
{
    WCHAR szText[256] = {0};
    ::GetMenuStringW(hMenu, nPos, szText, 256, MF_BYPOSITION);
    return CString(szText);
}

// Every command item of the menu and of its sub-menus, with the text it shows.
void CollectCommands(HMENU hMenu, std::multimap<UINT, CString>& items)
{
    // Depth first: an item that opens a sub-menu is entered instead of recorded, and items with id
    // 0, such as separators, are skipped, so only leaf commands reach the multimap; a multimap
    // keeps repeated ids so that the callers can count them.
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    {
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            CollectCommands(hSub, items);
        else if (::GetMenuItemID(hMenu, i) != 0)
            items.emplace(::GetMenuItemID(hMenu, i), MenuText(hMenu, i));
    }
}

// Collapses the items to their ids, dropping texts and repeats, so a comparison with an expected
// set ignores order and duplicates.
std::set<UINT> CommandsOf(HMENU hMenu)
{
    std::multimap<UINT, CString> items;
    CollectCommands(hMenu, items);
    std::set<UINT> ids;
    for (auto& item : items)
        ids.insert(item.first);
    return ids;
}

// Each test gets its own copy of the menu loaded from the module, not attached to any window, so
// TearDown must destroy it.
class MenuBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hMenu = ::LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME));
        // A fatal failure here stops SetUp and the test body is not run; TearDown still runs,
        // which is why it checks the handle.
        ASSERT_TRUE(m_hMenu != NULL);
        CollectCommands(m_hMenu, m_items);
    }
    void TearDown() override
    {
        if (m_hMenu)
            ::DestroyMenu(m_hMenu);
    }
    // NULL when nPos is past the last item or the item opens no sub-menu.
    HMENU Popup(int nPos) { return ::GetSubMenu(m_hMenu, nPos); }

    HMENU m_hMenu = NULL;
    // Every leaf command of the whole bar with its text, filled once in SetUp and shared by the
    // tests.
    std::multimap<UINT, CString> m_items;
};

TEST_F(MenuBar, HasEightPopupsWithTheirSubMenusWhereTheFrameLooks)
{
    // Asserted rather than expected, so that the loops over eight positions below never look past
    // the bar.
    ASSERT_EQ(8, ::GetMenuItemCount(m_hMenu));
    for (int i = 0; i < 8; i++)
        ASSERT_TRUE(Popup(i) != NULL) << "popup " << i;

    // Position -> the commands the sub-menu at that place holds.
    struct SubMenu { int nPopup; int nPos; std::set<UINT> ids; };
    // Each row names a popup, the position of a sub-menu in it and the exact ids below it; popup
    // 1, position 4 must hold 32777 and 32776 and nothing else.
    const SubMenu subMenus[] = {
        {1, 4, {32777, 32776}},
        {1, 6, {32783, 32784}},
        {3, 0, {32942, 32943, 32944, 32954, 32971, 32972}},
        {5, 2, {32891, 32892, 32893}},
    };
    // Counts sub-menus one level below the popups across all eight; exactly 4 means a sub-menu
    // added anywhere else fails even when the four listed are in place.
    int nSubMenus = 0;
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < ::GetMenuItemCount(Popup(i)); j++)
            nSubMenus += ::GetSubMenu(Popup(i), j) != NULL;
    EXPECT_EQ(4, nSubMenus);
    for (const SubMenu& sub : subMenus)
    {
        HMENU hSub = ::GetSubMenu(Popup(sub.nPopup), sub.nPos);
        ASSERT_TRUE(hSub != NULL) << "popup " << sub.nPopup << " position " << sub.nPos;
        // Whole sets are compared, so one missing or one extra command in a sub-menu fails.
        EXPECT_EQ(sub.ids, CommandsOf(hSub)) << "popup " << sub.nPopup << " position " << sub.nPos;
    }
}

TEST_F(MenuBar, HoldsEveryTranslatedAndRemovedCommandOnceInItsPopup)
{
    std::vector<MenuCommand> commands(std::begin(kTranslatedCommands), std::end(kTranslatedCommands));
    commands.insert(commands.end(), std::begin(kRemovedCommands), std::end(kRemovedCommands));
    for (const MenuCommand& command : commands)
    {
        // Exactly once on the whole bar, so a command that is missing or repeated in any popup
        // fails.
        EXPECT_EQ(1u, m_items.count(command.nID)) << "command " << command.nID;
        // CommandsOf walks the popup's sub-menus too, so a command inside a nested sub-menu still
        // counts for its popup.
        EXPECT_EQ(1u, CommandsOf(Popup(command.nPopup)).count(command.nID))
            << "command " << command.nID << " in popup " << command.nPopup;
    }
    // No command twice anywhere, and no item without a text.
    for (auto& item : m_items)
    {
        // Covers every item, listed or not; an id that appears twice is reported once for each
        // copy.
        EXPECT_EQ(1u, m_items.count(item.first)) << "command " << item.first;
        EXPECT_FALSE(item.second.IsEmpty()) << "command " << item.first;
    }
}

TEST_F(MenuBar, PaletteKeepsFiveFixedItemsForTheFilesToFollow)
{
    // Positions are fixed: an item inserted before position 4 moves the trailing separator and
    // fails the last check.
    HMENU hPalette = Popup(3);
    ASSERT_EQ(5, ::GetMenuItemCount(hPalette));
    EXPECT_TRUE(::GetSubMenu(hPalette, 0) != NULL);
    EXPECT_EQ(33030u, ::GetMenuItemID(hPalette, 1));
    // Only the separator bit is tested, so other state flags on the item do not matter.
    EXPECT_EQ(MF_SEPARATOR, ::GetMenuState(hPalette, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(32888u, ::GetMenuItemID(hPalette, 3));
    EXPECT_EQ(MF_SEPARATOR, ::GetMenuState(hPalette, 4, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(MenuBar, DefaultTextsAreFrench)
{
    // Whole texts are compared, so the shortcut after the tab must match too.
    const struct { UINT nID; const WCHAR* pszText; } texts[] = {
        {32771, L"&Annuler\tCtrl+Z"},
        {57634, L"&Copier\tCtrl+C"},
        {33065, L"&Carrés"},
        {33066, L"C&arrés à 45 °"},
        {33072, L"&Joints croisés"},
        {32774, L"Réduction &Couleurs"},
        {57664, L"\u00c0 &propos de Mosaic..."},
        {130, L"Français"},
        {152, L"Russe"},
    };
    for (auto& text : texts)
    {
        auto it = m_items.find(text.nID);
        ASSERT_TRUE(it != m_items.end()) << "command " << text.nID;
        EXPECT_EQ(CString(text.pszText), it->second);
    }
    // Popups have no command id, so the bar's own text is read by position.
    EXPECT_EQ(CString(L"Pa&vage"), MenuText(m_hMenu, 4));
}

// The accelerator table as the frame loads it, and the shortcut each menu item shows.
std::vector<ACCEL> AcceleratorTable()
{
    // Loads a fresh table and destroys it after copying; a missing resource gives an empty vector,
    // which the size assertion of the caller rejects.
    HACCEL hAccel = ::LoadAcceleratorsW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (!hAccel)
        return {};
    // With a NULL buffer the call returns the number of entries, which sizes the vector for the
    // second call that fills it.
    std::vector<ACCEL> table(::CopyAcceleratorTableW(hAccel, NULL, 0));
    ::CopyAcceleratorTableW(hAccel, table.data(), (int)table.size());
    ::DestroyAcceleratorTable(hAccel);
    return table;
}

// Letters need no table because the virtual-key codes of A to Z are their upper-case characters;
// VK_F5 gives 5 and "F5", and 'Z' with FCONTROL gives "Ctrl+Z". Only Ctrl is named, since the
// accelerator test accepts no other modifier.
CString ShortcutName(const ACCEL& accel)
{
    CString name;
    if (accel.key >= VK_F1 && accel.key <= VK_F24)
        name.Format(L"F%d", accel.key - VK_F1 + 1);
    else
        name.Format(L"%c", (WCHAR)accel.key);
    if (accel.fVirt & FCONTROL)
        name = L"Ctrl+" + name;
    return name;
}

TEST_F(MenuBar, AcceleratorsAreTheFramesAndTheMenuShowsThem)
{
    // (key, command), all virtual keys; the letters with Ctrl.
    const std::set<std::pair<WORD, WORD>> expectedPlain = {
        {VK_F1, 57667}, {VK_F2, 32942}, {VK_F3, 32943}, {VK_F4, 32954}, {VK_F5, 32891},
        {VK_F6, 32892}, {VK_F7, 32893}, {VK_INSERT, 32918}};
    // 8 plain and 7 Ctrl entries, so the table must hold exactly 15.
    const std::set<std::pair<WORD, WORD>> expectedCtrl = {
        {'Z', 32771}, {'C', 57634}, {'V', 57637}, {'N', 57600}, {'O', 57601}, {'S', 57603},
        {'P', 57607}};
    std::vector<ACCEL> table = AcceleratorTable();
    ASSERT_EQ(expectedPlain.size() + expectedCtrl.size(), table.size());
    std::map<UINT, CString> shortcuts;
    for (const ACCEL& accel : table)
    {
        // FNOINVERT only changes how the menu bar reacts, so it is masked off and an entry counts
        // with or without it.
        BYTE fModifiers = accel.fVirt & ~FNOINVERT;
        std::pair<WORD, WORD> entry(accel.key, accel.cmd);
        // Exactly FVIRTKEY means a plain key; any other flags must be FVIRTKEY with FCONTROL, so
        // Shift, Alt or character-code entries fail.
        if (fModifiers == FVIRTKEY)
            EXPECT_EQ(1u, expectedPlain.count(entry)) << "key " << accel.key << " command " << accel.cmd;
        else
        {
            EXPECT_EQ(FVIRTKEY | FCONTROL, fModifiers) << "key " << accel.key;
            EXPECT_EQ(1u, expectedCtrl.count(entry)) << "key " << accel.key << " command " << accel.cmd;
        }
        // Keyed by command: if two accelerators shared a command, the last one read would be the
        // one the menu is checked against.
        shortcuts[accel.cmd] = ShortcutName(accel);
    }

    // A shortcut after the tab names the accelerator of that command, and every command
    // with an accelerator in the menu shows it.
    for (auto& item : m_items)
    {
        // -1 when the text has no tab, that is, when the item shows no shortcut.
        int nTab = item.second.Find(L'\t');
        auto it = shortcuts.find(item.first);
        if (nTab < 0)
        {
            EXPECT_TRUE(it == shortcuts.end()) << "command " << item.first << " shows no shortcut";
            continue;
        }
        // For "&Copier\tCtrl+C", Mid after the tab gives "Ctrl+C", which must equal the name built
        // from {'C', FVIRTKEY | FCONTROL} for the same command.
        ASSERT_TRUE(it != shortcuts.end()) << "command " << item.first << " has no accelerator";
        EXPECT_EQ(it->second, item.second.Mid(nTab + 1)) << "command " << item.first;
    }
}

// A toolbar resource: version, image size and the button ids (0 for a separator).
struct ToolbarResource
{
    // Stays false when the resource is missing, leaving every other field zero and the id list
    // empty.
    bool bFound = false;
    WORD wVersion = 0, cx = 0, cy = 0;
    // Includes the 0 entries, so a position here is a toolbar position, not an image index.
    std::vector<UINT> ids;
};

// The resource is read as WORDs: version, image width, image height, item count, then that many
// ids; for the main toolbar this gives 1, 32, 32, 28 and 28 ids.
ToolbarResource LoadToolbar(UINT nID)
{
    ToolbarResource toolbar;
    HRSRC hRes = ::FindResourceW(Module(), MAKEINTRESOURCEW(nID), MAKEINTRESOURCEW(RT_TOOLBAR_TYPE));
    if (!hRes)
        return toolbar;
    const WORD* pData = (const WORD*)::LockResource(::LoadResource(Module(), hRes));
    toolbar.bFound = true;
    toolbar.wVersion = pData[0];
    toolbar.cx = pData[1];
    toolbar.cy = pData[2];
    toolbar.ids.assign(pData + 4, pData + 4 + pData[3]);
    return toolbar;
}

// Drops separators and keeps order, so a command's index here is the index of its image in the
// bitmap strip, which holds images for buttons only.
std::vector<UINT> Buttons(const std::vector<UINT>& ids)
{
    std::vector<UINT> buttons;
    for (UINT nID : ids)
        if (nID != 0)
            buttons.push_back(nID);
    return buttons;
}

// Returns {0, 0} when the bitmap is missing, so the size checks fail instead of reading a null
// bitmap; the loaded copy is deleted each time.
SIZE BitmapSize(UINT nID)
{
    SIZE size = {0, 0};
    HBITMAP hBitmap = ::LoadBitmapW(Module(), MAKEINTRESOURCEW(nID));
    if (hBitmap)
    {
        BITMAP bm;
        ::GetObjectW(hBitmap, sizeof(bm), &bm);
        size.cx = bm.bmWidth;
        size.cy = bm.bmHeight;
        ::DeleteObject(hBitmap);
    }
    return size;
}

// The bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<DWORD> BitmapPixels(UINT nID, SIZE size)
{
    // The negative height asks for a top-down DIB, so row 0 comes first; 32-bit BI_RGB stores blue
    // in the low byte, which makes each DWORD 0x00RRGGBB rather than COLORREF order.
    std::vector<DWORD> pixels(size.cx * size.cy);
    HBITMAP hBitmap = ::LoadBitmapW(Module(), MAKEINTRESOURCEW(nID));
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = size.cx;
    bmi.bmiHeader.biHeight = -size.cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // The screen DC only supplies the device that GetDIBits converts from; no drawing happens.
    HDC hDC = ::GetDC(NULL);
    ::GetDIBits(hDC, hBitmap, 0, size.cy, pixels.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hDC);
    ::DeleteObject(hBitmap);
    // The high byte of a 32-bit BI_RGB pixel carries no colour and may be nonzero, so it is
    // cleared before any comparison.
    for (DWORD& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// Red and blue are equal, so the value is the same in 0x00RRGGBB and in COLORREF order.
const DWORD kMagenta = 0xFF00FF;

TEST(Toolbars, MainToolbarHasItsButtonsAndImagesInOrder)
{
    ToolbarResource toolbar = LoadToolbar(IDR_MAINFRAME);
    ASSERT_TRUE(toolbar.bFound);
    EXPECT_EQ(1, toolbar.wVersion);
    EXPECT_EQ(32, toolbar.cx);
    EXPECT_EQ(32, toolbar.cy);
    EXPECT_EQ(std::vector<UINT>(std::begin(kMainToolbar), std::end(kMainToolbar)), toolbar.ids);

    // One 32 x 32 image per button in the toolbar's bitmap and in the image lists' bitmaps.
    LONG cxStrip = 32 * (LONG)Buttons(toolbar.ids).size();
    // With 20 buttons, each of the three bitmaps must be 640 by 32.
    for (UINT nBitmap : {IDR_MAINFRAME, IDB_TOOLBAR_IMAGES, IDB_TOOLBAR_DISABLED})
    {
        SIZE size = BitmapSize(nBitmap);
        EXPECT_EQ(cxStrip, size.cx) << "bitmap " << nBitmap;
        EXPECT_EQ(32, size.cy) << "bitmap " << nBitmap;
    }

    // The image lists mask magenta; the unavailable images are grey.
    SIZE size = BitmapSize(IDB_TOOLBAR_IMAGES);
    std::vector<DWORD> normal = BitmapPixels(IDB_TOOLBAR_IMAGES, size);
    // The top-left pixel is the one the mask colour is taken from, so it must be magenta.
    EXPECT_EQ(kMagenta, normal[0]);
    std::vector<DWORD> disabled = BitmapPixels(IDB_TOOLBAR_DISABLED, size);
    int nColoured = 0, nTransparent = 0;
    for (DWORD pixel : disabled)
    {
        // With the high byte cleared, bits 0-7 are blue, 8-15 green and 16-23 red; grey means all
        // three equal, so 0x808080 passes and 0x807F80 counts as coloured.
        if (pixel == kMagenta)
            nTransparent++;
        else if ((pixel & 0xFF) != ((pixel >> 8) & 0xFF) || (pixel & 0xFF) != (pixel >> 16))
            nColoured++;
    }
    EXPECT_EQ(0, nColoured);
    // At least one masked pixel, so the disabled images are cut out like the normal ones.
    EXPECT_GT(nTransparent, 0);
}

TEST(Toolbars, MenuIconsCoverTheMenuAndToolbarCommands)
{
    ToolbarResource icons = LoadToolbar(IDR_MENU_ICONS);
    ASSERT_TRUE(icons.bFound);
    EXPECT_EQ(16, icons.cx);
    EXPECT_EQ(16, icons.cy);
    std::vector<UINT> buttons = Buttons(icons.ids);
    std::set<UINT> ids(buttons.begin(), buttons.end());
    // A set smaller than the list means some command has two images in the strip.
    EXPECT_EQ(buttons.size(), ids.size()) << "a command with two icons";

    std::set<UINT> required = {32771, 57603, 57600, 57601, 57607, 57609, 57634, 57637,
                               33065, 33066, 33067, 33068, 33069, 33070, 33071, 33072};
    // Every button of the main toolbar must also have a menu icon, besides the commands listed
    // above.
    for (UINT nID : kMainToolbar)
        if (nID != 0)
            required.insert(nID);
    for (UINT nID : required)
        EXPECT_EQ(1u, ids.count(nID)) << "command " << nID;

    // The menu masks the colour of the top-left pixel.
    SIZE size = BitmapSize(IDR_MENU_ICONS);
    // One 16-pixel image per non-separator entry of the icon toolbar.
    EXPECT_EQ(16 * (LONG)buttons.size(), size.cx);
    EXPECT_EQ(16, size.cy);
    EXPECT_EQ(kMagenta, BitmapPixels(IDR_MENU_ICONS, size)[0]);
}

// How well image number nImage (n x n pixels) of a strip shows part nPart of a tile of kind
// nKind: the share of its tile's pixels, blue for the part or white for the rest, that lie
// where the renderer puts them. The tile is the box of those pixels; outlines and cut lines
// do not count.
double ShareShowingPart(const std::vector<DWORD>& strip, SIZE size, int nImage, int n,
                        int nKind, int nPart)
{
    const DWORD kBlue = 0x3070C8, kWhite = 0xFFFFFF;
    // Image nImage starts at column nImage * n of the strip and rows are size.cx wide: with n =
    // 32, image 3, x = 5 is strip column 101.
    auto at = [&](int x, int y) { return strip[(size_t)y * size.cx + nImage * n + x]; };
    // Grows to the smallest rectangle, right and bottom exclusive, holding every blue or white
    // pixel; while it is empty, the first such pixel replaces it.
    CRect box;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
            if (at(x, y) == kBlue || at(x, y) == kWhite)
                box = box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1)
                                        : CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                                std::max<int>(box.right, x + 1),
                                                std::max<int>(box.bottom, y + 1));
    int nCounted = 0, nRight = 0;
    for (int y = box.top; y < box.bottom; y++)
        for (int x = box.left; x < box.right; x++)
        {
            const DWORD pixel = at(x, y);
            if (pixel != kBlue && pixel != kWhite)
                continue;
            // The row is flipped so that y counts up from the box's bottom row: in a box with top
            // 4 and bottom 28, the top row y = 4 is passed as 23.
            const int nAt = TilePartAt(nKind, box.Width(), x - box.left, box.bottom - 1 - y);
            nCounted++;
            // A pixel is right when it is blue inside the part or white outside it, so 1.0 means
            // the image matches the part exactly; outline pixels were skipped above.
            nRight += (pixel == kBlue) == (nAt == nPart);
        }
    // 0 when the image has no blue or white pixel, which fails the thresholds of the caller.
    return nCounted > 0 ? (double)nRight / nCounted : 0.0;
}

CString ResourceStringIn(UINT nID, LANGID wLanguage)
{
    // Strings are stored in blocks of 16 with block id nID / 16 + 1: id 32785 is entry 1 of block
    // 2050; the block is sought in the given language, not the thread's.
    HRSRC hRes = ::FindResourceExW(Module(), RT_STRING, MAKEINTRESOURCEW(nID / 16 + 1), wLanguage);
    if (hRes == NULL)
        return CString();
    const WCHAR* p = (const WCHAR*)::LockResource(::LoadResource(Module(), hRes));
    // Each entry is a length WORD followed by that many characters with no terminator, so earlier
    // entries are skipped by their lengths.
    for (UINT i = 0; i < nID % 16; i++)
        p += 1 + *p;
    // An empty entry has length 0 and yields an empty string, as does a missing block.
    return CString(p + 1, *p);
}

// Each cut tool's button and menu icon show, in blue, one part of a tile as the tool cuts it on
// squares, and its tip and prompt, in English and in French, speak of a diagonal exactly when
// the tool cuts along one.
TEST(Toolbars, EachCutToolShowsTheCutItMakes)
{
    const ToolbarResource buttons = LoadToolbar(IDR_MAINFRAME);
    const ToolbarResource icons = LoadToolbar(IDR_MENU_ICONS);
    const std::vector<UINT> buttonIds = Buttons(buttons.ids);
    const std::vector<UINT> iconIds = Buttons(icons.ids);
    const SIZE buttonSize = BitmapSize(IDB_TOOLBAR_IMAGES);
    const SIZE iconSize = BitmapSize(IDR_MENU_ICONS);
    const std::vector<DWORD> buttonPixels = BitmapPixels(IDB_TOOLBAR_IMAGES, buttonSize);
    const std::vector<DWORD> iconPixels = BitmapPixels(IDR_MENU_ICONS, iconSize);

    // Each command's cut, which the tool commands give the document.
    const struct
    {
        UINT nID;
        // Cut kind handed to ApplyCut to find what the tool makes of a tile.
        int nCutKind;
    } tools[] = {{ID_TOOL_WHOLE_TILE, CutWhole},
                 {ID_TOOL_DIAGONAL_HALF_TILE, CutDiagonalHalves},
                 {ID_TOOL_HALF_TILE, CutHalves},
                 {ID_TOOL_QUARTER_TILE, CutQuarters},
                 {ID_TOOL_DIAGONAL_QUARTER_TILE, CutDiagonalQuarters}};
    for (const auto& tool : tools)
    {
        const UINT nID = tool.nID;
        SCOPED_TRACE(testing::Message() << "command " << nID);
        // What a click on each part of a tile inside the mosaic makes of it.
        std::set<int> kinds;
        // Each of parts 1 to 4 is clicked once; the set keeps each resulting tile kind once.
        for (int nPart = 1; nPart <= 4; nPart++)
        {
            int nKind = 0, colours[4] = {0, 0, 0, 0};
            ApplyCut(tool.nCutKind, 0, nPart, 1, nKind, colours);
            kinds.insert(nKind);
        }
        // The tool counts as diagonal when any click yields kind 1, 2 or 6; this one flag decides
        // what both languages' texts must say.
        const bool bDiagonal = kinds.count(1) || kinds.count(2) || kinds.count(6);

        const size_t nButton =
            std::find(buttonIds.begin(), buttonIds.end(), nID) - buttonIds.begin();
        const size_t nIcon = std::find(iconIds.begin(), iconIds.end(), nID) - iconIds.begin();
        // find returns end() for an absent id, which gives an index equal to the size, so these
        // fail when the tool has no button or no icon.
        ASSERT_LT(nButton, buttonIds.size());
        ASSERT_LT(nIcon, iconIds.size());
        double dButton = 0, dIcon = 0;
        // The best share over every resulting kind and parts 0 to 3 is kept, so an image needs to
        // show only one part of one kind.
        for (int nKind : kinds)
            for (int nPart = 0; nPart < 4; nPart++)
            {
                dButton = std::max(dButton, ShareShowingPart(buttonPixels, buttonSize,
                                                             (int)nButton, 32, nKind, nPart));
                dIcon = std::max(dIcon, ShareShowingPart(iconPixels, iconSize, (int)nIcon, 16,
                                                         nKind, nPart));
            }
        EXPECT_GE(dButton, 0.95);
        // The 16-pixel icon has coarser edges than the 32-pixel button, so its threshold is lower.
        EXPECT_GE(dIcon, 0.9);

        for (LANGID wLanguage : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                 MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)})
        {
            CString strText = ResourceStringIn(nID, wLanguage);
            ASSERT_FALSE(strText.IsEmpty()) << "language " << wLanguage;
            // Lower case lets the stem "diagona" match "Diagonal" in English and "diagonale" in
            // French.
            strText.MakeLower();
            CString strPrompt, strTip;
            // The command string is split at '\n': the first piece is the prompt, the second the
            // tip.
            AfxExtractSubString(strPrompt, strText, 0, L'\n');
            AfxExtractSubString(strTip, strText, 1, L'\n');
            EXPECT_EQ(bDiagonal, strPrompt.Find(L"diagona") >= 0) << testing::PrintToString(strPrompt);
            EXPECT_EQ(bDiagonal, strTip.Find(L"diagona") >= 0) << testing::PrintToString(strTip);
        }
    }
}

TEST(Toolbars, PaletteBarsHaveThirtyTwoImagesAndNothingIsNumberedOne)
{
    for (UINT nBitmap : {IDB_IMAGE_PALETTE_BAR, IDB_TILE_PALETTE_BAR})
    {
        SIZE size = BitmapSize(nBitmap);
        // 32 images of 16 pixels make a strip 512 wide.
        EXPECT_EQ(32 * 16, size.cx) << "bitmap " << nBitmap;
        EXPECT_EQ(16, size.cy) << "bitmap " << nBitmap;
    }
    // The owner-drawn menu asks for toolbar 1 to take an item's icon away.
    EXPECT_TRUE(::FindResourceW(Module(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(RT_TOOLBAR_TYPE)) == NULL);
    EXPECT_TRUE(::FindResourceW(Module(), MAKEINTRESOURCEW(1), RT_BITMAP) == NULL);
}

TEST(ProgramIcon, HoldsSixteenThirtyTwoAndFortyEightPixelImages)
{
    HRSRC hRes = ::FindResourceW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_TRUE(hRes != NULL);
    BYTE* pDir = (BYTE*)::LockResource(::LoadResource(Module(), hRes));
    std::set<int> sizes;
    // The group directory: three WORDs, then 14-byte entries beginning with width and height.
    int nCount = ((WORD*)pDir)[2];
    for (int i = 0; i < nCount; i++)
    {
        // Entries start after the six-byte header, 14 bytes apart; the first two bytes are width
        // and height.
        BYTE* pEntry = pDir + 6 + 14 * i;
        EXPECT_EQ(pEntry[0], pEntry[1]);
        // Only the width is kept, since the line above requires square images; a 256-pixel image
        // would read as 0.
        sizes.insert(pEntry[0]);
    }
    EXPECT_EQ((std::set<int>{16, 32, 48}), sizes);

    for (int nSize : {16, 32, 48})
    {
        // Gives the resource id of the image in the group that best fits nSize by nSize.
        int nIcon = ::LookupIconIdFromDirectoryEx(pDir, TRUE, nSize, nSize, LR_DEFAULTCOLOR);
        HRSRC hIconRes = ::FindResourceW(Module(), MAKEINTRESOURCEW(nIcon), RT_ICON);
        ASSERT_TRUE(hIconRes != NULL) << nSize;
        // Width and height 0 without LR_DEFAULTSIZE keep the image's own size, so the bitmap
        // checked below is the stored one.
        HICON hIcon = ::CreateIconFromResourceEx((BYTE*)::LockResource(::LoadResource(Module(), hIconRes)),
                                                 ::SizeofResource(Module(), hIconRes), TRUE, 0x00030000,
                                                 0, 0, LR_DEFAULTCOLOR);
        ASSERT_TRUE(hIcon != NULL) << nSize;
        ICONINFO info;
        // GetIconInfo hands back new colour and mask bitmaps that the caller owns, hence the two
        // DeleteObject calls.
        ASSERT_TRUE(::GetIconInfo(hIcon, &info));
        BITMAP bm;
        ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(nSize, bm.bmWidth);
        EXPECT_EQ(nSize, bm.bmHeight);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(hIcon);
    }
}

// TRUE only for WM_INITDIALOG, letting the system set the initial focus; FALSE for every other
// message leaves it to default dialog handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG;
}

TEST(AboutBox, HasFiveTextsTheProgramIconAndOk)
{
    HWND hDlg = ::CreateDialogParamW(Module(), MAKEINTRESOURCEW(IDD_ABOUTBOX), NULL, QuietDialogProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    // Relies on the ids from IDC_ABOUT_VERSION to IDC_ABOUT_LINE_4 being consecutive; each control
    // must exist and show some text.
    for (int nID = IDC_ABOUT_VERSION; nID <= IDC_ABOUT_LINE_4; nID++)
    {
        HWND hText = ::GetDlgItem(hDlg, nID);
        ASSERT_TRUE(hText != NULL) << "control " << nID;
        EXPECT_GT(::GetWindowTextLengthW(hText), 0) << "control " << nID;
    }
    EXPECT_TRUE(::GetDlgItem(hDlg, IDOK) != NULL);

    HWND hIcon = NULL;
    // Walks every child in z-order; if several statics are icons, the last one found is checked.
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if ((::GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            hIcon = hChild;
    ASSERT_TRUE(hIcon != NULL);
    // Nonzero only when the static was given an icon to show.
    EXPECT_TRUE(::SendMessageW(hIcon, STM_GETICON, 0, 0) != 0);
    ::DestroyWindow(hDlg);
}

// Loads in the thread's language; the zeroed 512-character buffer gives an empty string for a
// missing id and cuts longer strings.
CString ResourceString(UINT nID)
{
    WCHAR szText[512] = {0};
    ::LoadStringW(Module(), nID, szText, 512);
    return CString(szText);
}

TEST(Strings, NameDocumentAndToolTipsButNoPaletteButtons)
{
    EXPECT_EQ(CString(L"Mosaic"), ResourceString(57344));
    // Compared whole, so a change in any of the newline-separated fields fails.
    EXPECT_EQ(CString(L"\n\n\nMosaic Files  (*.ms2)\n.ms2\n\nMS2.image\nMS2 image\n"),
              ResourceString(IDR_MAINFRAME));

    // The framework shows what follows the line break as the button's tip.
    for (UINT nID : kMainToolbar)
    {
        if (nID == 0)
            continue;
        CString text = ResourceString(nID);
        int nBreak = text.Find(L'\n');
        // The prompt before the first '\n' must be nonempty, and the tip after it too:
        // "Open\nOpen" has its break at 4 and length 9, above 5.
        ASSERT_GT(nBreak, 0) << "command " << nID;
        EXPECT_GT(text.GetLength(), nBreak + 1) << "command " << nID;
    }

    // A palette button's tip would cover the colours; these ids share blocks with others.
    WCHAR szText[8];
    // LoadStringW returns 0 for an absent or empty entry, so the check holds even where the block
    // of 16 exists for other ids; each range spans 32 ids.
    for (UINT nID = 32793; nID <= 32824; nID++)
        EXPECT_EQ(0, ::LoadStringW(Module(), nID, szText, 8)) << nID;
    for (UINT nID = 57346; nID <= 57377; nID++)
        EXPECT_EQ(0, ::LoadStringW(Module(), nID, szText, 8)) << nID;
}

}  // namespace
