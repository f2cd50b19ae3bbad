// The program's menu look: flat items on a light text area beside a darker icon column, a
// framed selection box in a blend of the highlight colour, and icons lifted by a shadow when
// their item is selected.
#include "PaintedMenu.h"

#include "MenuColours.h"
#include "PaintedMemDC.h"
#include "PaintedMenuIcons.h"
#include "PaintedMenuLibrary.h"
#include "PaintedMenuSymbols.h"
#include <algorithm>
#include <memory>

namespace
{
// Every separator, on the bar or in a popup, is measured as a square of this many pixels.
const int kSeparatorSize = 3;
// Taken off a bar item's measured width when its text holds an ampersand, because
// GetTextExtentPoint32W counts the ampersand as a character.
const int kBarAmpersandWidth = 6;
// The icon column is the icon width plus this; with 16-pixel icons it is 24 pixels wide.
const int kColumnExtra = 8;
// The gap between the icon column and the label, and (below) the gap at the far edge; for
// right-to-left items the two gaps trade sides.
const int kTextLeftGap = 4;
const int kTextRightGap = 15;
// Pixels cut from a bar item's right edge to make its selection box; the strip left over is where
// DrawBarItemShadow paints, at right-1 to right-4.
const int kBarBoxGap = 4;

// The menu's font, made once by the library, selected for one measuring or drawing.
class CItemFont
{
public:
    CItemFont(HDC hDC, BOOL bBold) : m_hDC(hDC)
    {
        HFONT hFont = GetPaintedMenuFont(bBold);
        // When the library gives no font, nothing is selected and m_hOld stays NULL, so the
        // destructor leaves the DC as it is.
        m_hOld = hFont != NULL ? ::SelectObject(hDC, hFont) : NULL;
    }
    // The font stays selected only while this object lives, so the text calls must sit inside its
    // scope.
    ~CItemFont()
    {
        if (m_hOld != NULL)
            ::SelectObject(m_hDC, m_hOld);
    }

private:
    HDC m_hDC;
    // The object that was selected before the font, or NULL when no font was selected.
    HGDIOBJ m_hOld;
};

// Splits at the first tab only: "&Open\tCtrl+O" gives "&Open" and "Ctrl+O"; later tabs stay in the
// accelerator; with no tab the accelerator is empty.
void SplitAtTab(const CString& strDisplay, CString& strLabel, CString& strAccel)
{
    const int nTab = strDisplay.Find(L'\t');
    strLabel = nTab >= 0 ? strDisplay.Left(nTab) : strDisplay;
    strAccel = nTab >= 0 ? strDisplay.Mid(nTab + 1) : CString();
}

// The darkening steps of the open bar item's shadow: top rows of the menu colour, four rows
// growing darker, then the column's full depth.
void DrawBarItemShadow(HDC hDC, const CRect& rect, COLORREF crMenu)
{
    const int nTop = rect.top + 4;
    const int nBottom = rect.bottom - 1;
    // A palette display gets two solid one-pixel lines of the button-shadow colour at right-3 and
    // right-4 instead of blended pixels.
    if (IsPaletteDisplay())
    {
        for (int x : {rect.right - 3, rect.right - 4})
            PaintedFillSolid(hDC, CRect(x, nTop, x + 1, nBottom), ::GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    // Column n is right-n. Rows 0-3 keep the menu colour, rows 4-7 are darkened by 6n times 1 to
    // 4, and later rows by 30n; for n = 2 that is 12, 24, 36, 48, then 60, and the outermost
    // column ends at 120.
    for (int n = 1; n <= 4; ++n)
    {
        const int x = rect.right - n;
        const int nStep = 6 * n;
        for (int y = nTop; y < nBottom; ++y)
        {
            const int nRow = y - nTop;
            const COLORREF cr = nRow < 4   ? crMenu
                                : nRow < 8 ? DarkenColour(nStep * (nRow - 3), crMenu)
                                           : DarkenColour(30 * n, crMenu);
            ::SetPixelV(hDC, x, y, cr);
        }
    }
}

// The box behind a checked item's icon or mark.
CRect CheckBox(const CRect& rectColumn, BOOL bRightToLeft)
{
    // One pixel comes off the top and bottom, and one off the column's outer side but two off the
    // side facing the text, in both reading directions.
    CRect box = rectColumn;
    box.top += 1;
    box.bottom -= 1;
    box.left += bRightToLeft ? 2 : 1;
    box.right -= bRightToLeft ? 1 : 2;
    return box;
}

// A bar item's rectangle, given in the coordinates of the window it is drawn on, on the screen.
CRect ScreenRect(HDC hDC, const CRect& rect, HWND hParentWnd)
{
    // A DC with no window gives NULL here, so the parent window is used instead.
    HWND hWnd = ::WindowFromDC(hDC);
    if (hWnd == NULL)
        hWnd = hParentWnd;
    CRect rectScreen = rect;
    RECT rectWindow;
    // Moves window coordinates to screen ones: an item at (10, 0) in a window whose top-left is
    // (200, 100) becomes (210, 100); if GetWindowRect fails the rectangle comes back unchanged.
    if (hWnd != NULL && ::GetWindowRect(hWnd, &rectWindow))
        rectScreen.OffsetRect(rectWindow.left, rectWindow.top);
    return rectScreen;
}

// The bitmaps set on a menu item for its checked and unchecked states.
struct ItemCheckBitmaps
{
    HBITMAP hChecked;
    HBITMAP hUnchecked;
};

ItemCheckBitmaps ReadCheckBitmaps(HMENU hMenu, UINT nID)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_CHECKMARKS;
    ItemCheckBitmaps bitmaps = {NULL, NULL};
    // FALSE makes nID a command identifier, not a position; on failure both handles stay NULL.
    if (::GetMenuItemInfoW(hMenu, nID, FALSE, &info))
    {
        bitmaps.hChecked = info.hbmpChecked;
        bitmaps.hUnchecked = info.hbmpUnchecked;
    }
    return bitmaps;
}

// Centres the bitmap: a 16 by 16 bitmap in a 24 by 22 rectangle starts 4 pixels right and 3 down;
// if GetObjectW cannot read its size nothing is drawn.
void DrawBitmapCentred(HDC hDC, HBITMAP hBitmap, const CRect& rect, UINT nFlags)
{
    BITMAP bm = {};
    if (!::GetObjectW(hBitmap, sizeof(bm), &bm))
        return;
    ::DrawStateW(hDC, NULL, NULL, (LPARAM)hBitmap, 0, rect.left + (rect.Width() - bm.bmWidth) / 2,
                 rect.top + (rect.Height() - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
                 DST_BITMAP | nFlags);
}
}

CSize CPaintedMenu::MeasureItemText(CPaintedMenuItemData* pData)
{
    CString strText;
    pData->GetShortCutText(strText, m_hAccel);
    // The tab is measured as three 'n' characters, so the gap between label and accelerator is
    // counted in the width.
    strText.Replace(L"\t", L"nnn");
    // The menu's default item is measured bold, matching how it is drawn; an item with ID 0 is
    // never measured bold.
    const BOOL bDefault = ::GetMenuDefaultItem(m_hMenu, FALSE, 0) == pData->m_nID &&
                          pData->m_nID != 0;
    HDC hDC = GetPaintedMenuMeasureDC();
    SIZE size = {0, 0};
    CItemFont font(hDC, bDefault);
    ::GetTextExtentPoint32W(hDC, strText, strText.GetLength(), &size);
    return CSize(size.cx, size.cy);
}

// Finds pData in m_items and measures the first later item with a nonzero ID through pMeasure,
// with the same bMenuBar; gives a zero size when pData is not listed or no such item follows.
CSize CPaintedMenu::MeasureNextCommand(CPaintedMenuItemData* pData, BOOL bMenuBar,
                                       void (CPaintedMenu::*pMeasure)(LPMEASUREITEMSTRUCT, BOOL))
{
    auto it = std::find(m_items.begin(), m_items.end(), pData);
    if (it == m_items.end())
        return CSize(0, 0);
    for (++it; it != m_items.end(); ++it)
        if ((*it)->m_nID != 0)
        {
            // The item pointer goes in itemData, which is where the measuring method reads its
            // item from.
            MEASUREITEMSTRUCT next = {ODT_MENU, 0, (*it)->m_nID, 0, 0, (ULONG_PTR)*it};
            (this->*pMeasure)(&next, bMenuBar);
            return CSize((int)next.itemWidth, (int)next.itemHeight);
        }
    return CSize(0, 0);
}

void CPaintedMenu::MeasureMenuItemStyle2(LPMEASUREITEMSTRUCT lpMeasure, BOOL bMenuBar)
{
    CPaintedMenuItemData* pData = (CPaintedMenuItemData*)lpMeasure->itemData;
    if (pData == NULL)
        return;
    // Separators get the same size whether on the bar or in a popup.
    if (pData->m_nFlags & MF_SEPARATOR)
    {
        lpMeasure->itemWidth = kSeparatorSize;
        lpMeasure->itemHeight = kSeparatorSize;
        return;
    }
    const CSize text = MeasureItemText(pData);
    const int nMenuHeight = ::GetSystemMetrics(SM_CYMENU);
    int nWidth, nHeight;
    if (bMenuBar)
    {
        // A bar item is its text width: "&File" measured at 30 comes out 24.
        nWidth = text.cx - (pData->GetText().Find(L'&') >= 0 ? kBarAmpersandWidth : 0);
        // At least two pixels taller than the icons, and never below the system menu height.
        nHeight = std::max(m_nIconY + 2, nMenuHeight);
    }
    else
    {
        const BOOL bSubMenu = (pData->m_nFlags & MF_POPUP) != 0;
        // Submenu items get a full SM_CYMENU in front, others half: with SM_CYMENU 19, 16-pixel
        // icons and 80 pixels of text, 9+16+80+6 = 111, or 121 for a submenu.
        nWidth = (bSubMenu ? nMenuHeight : nMenuHeight / 2) + m_nIconX + text.cx + 6;
        // With SM_CYMENU 19 and 16-pixel icons, 24 is not below 19, so the height is 23.
        nHeight = m_nIconY + 8 < nMenuHeight ? nMenuHeight : m_nIconY + 7;
    }
    nHeight = std::max(nHeight, (int)text.cy);
    // A next item with a system command ID measures its own next item, so the chain runs until a
    // plain command or the end of the list.
    if (IsSysCommandId(pData->m_nID))
    {
        // The renumbered system commands are as wide as the items after them.
        nWidth = std::max(nWidth, (int)MeasureNextCommand(pData, bMenuBar,
                                                          &CPaintedMenu::MeasureMenuItemStyle2).cx);
        // This overrides the text height taken above.
        nHeight = nMenuHeight;
    }
    // The ampersand adjustment can push very short text below zero, so the width is clamped before
    // the unsigned cast.
    lpMeasure->itemWidth = (UINT)std::max(nWidth, 0);
    lpMeasure->itemHeight = (UINT)nHeight;
}

void CPaintedMenu::DrawMenuItemStyle2(LPDRAWITEMSTRUCT lpDraw, BOOL bMenuBar)
{
    CPaintedMenuItemData* pData = (CPaintedMenuItemData*)lpDraw->itemData;
    if (pData == NULL)
        return;
    const BOOL bSeparator = (pData->m_nFlags & MF_SEPARATOR) != 0;
    const CRect rectItem(lpDraw->rcItem);
    std::unique_ptr<CPaintedMemDC> pMemDC;
    HDC hDC = lpDraw->hDC;
    // Popup items other than separators are drawn into a memory DC over the item; pMemDC releases
    // it on every return path.
    if (!bMenuBar && !bSeparator)
    {
        pMemDC.reset(new CPaintedMemDC(rectItem, lpDraw->hDC));
        hDC = pMemDC->m_hDC;
    }

    const MenuDisplayFacts facts = GetMenuDisplayFacts();
    const COLORREF crMenu = GetMenuBarColour(m_hMenu);
    COLORREF crTextArea, crColumn;
    GetMenuAreaColours(hDC, crMenu, crTextArea, crColumn);
    const COLORREF crSelection = GetMenuHighlightColour();
    COLORREF crFrame = ::GetSysColor(facts.bHighContrast ? COLOR_BTNTEXT : COLOR_HIGHLIGHT);

    UINT nState = lpDraw->itemState;
    // On the bar with no popup open, a selected item is drawn as hot rather than pressed.
    if (bMenuBar && m_nOpenPopups == 0 && (nState & ODS_SELECTED))
        nState = (nState & ~ODS_SELECTED) | ODS_HOTLIGHT;
    const BOOL bRightToLeft = (pData->m_nFlags & MFT_RIGHTORDER) != 0;
    // Inactive items count as selected for colours but not as active, so they get no selection
    // box.
    const BOOL bSelected = (nState & (ODS_SELECTED | ODS_HOTLIGHT | ODS_INACTIVE)) != 0;
    const BOOL bActive = bSelected && !(nState & ODS_INACTIVE);
    const BOOL bChecked = (nState & ODS_CHECKED) != 0;

    CRect rectBox = rectItem;
    CRect rectColumn = rectItem;
    CRect rectText = rectItem;
    COLORREF crFill = crSelection;
    if (bMenuBar)
    {
        // A hot bar item is filled with the highlight blend; an open one with the column colour.
        crFill = (nState & ODS_HOTLIGHT) ? crSelection : crColumn;
        rectBox.right -= kBarBoxGap;
        // The whole bar item is cleared to the menu colour first, so the box and shadow draw over
        // a clean background.
        PaintedFillSolid(hDC, rectItem, crMenu);
        if (bActive)
        {
            // Uses the window's own DC, not a memory one, so the rectangle can be placed on the
            // screen.
            m_rectMenuBarItem = ScreenRect(lpDraw->hDC, rectItem, m_hParentWnd);
            // An open bar item gets a frame darkened from the bar colour and the shadow strip at
            // its right edge.
            if (!(nState & ODS_HOTLIGHT))
            {
                crFrame = facts.bHighContrast ? ::GetSysColor(COLOR_BTNTEXT)
                                              : DarkenColour(128, GetMenuBarColour());
                DrawBarItemShadow(hDC, rectItem, crMenu);
            }
        }
    }
    else
    {
        const int nColumn = m_nIconX + kColumnExtra;
        if (bRightToLeft)
        {
            rectColumn.left = rectColumn.right - nColumn;
            rectText.right = rectColumn.left;
        }
        else
        {
            rectColumn.right = rectColumn.left + nColumn;
            rectText.left = rectColumn.right;
        }
        // Both areas are filled before the text rectangle is inset, so the gaps are painted too.
        PaintedFillSolid(hDC, rectColumn, crColumn);
        PaintedFillSolid(hDC, rectText, crTextArea);
        // For a left-to-right item spanning 0..200 with 16-pixel icons, the column is 0..24 and
        // the text runs 28..185.
        rectText.left += bRightToLeft ? kTextRightGap : kTextLeftGap;
        rectText.right -= bRightToLeft ? kTextLeftGap : kTextRightGap;
    }

    // A separator is a one-pixel grey line at mid-height running from the text start to the item's
    // far edge, leaving the column untouched.
    if (bSeparator && !bMenuBar)
    {
        const int y = rectText.top + rectText.Height() / 2;
        const CRect line = bRightToLeft ? CRect(rectItem.left, y, rectText.right, y + 1)
                                        : CRect(rectText.left, y, rectItem.right, y + 1);
        PaintedFillSolid(hDC, line, ::GetSysColor(COLOR_GRAYTEXT));
        return;
    }

    if (bActive)
    {
        // The bar's box is 4 pixels short of the item; a popup's box covers the column as well.
        const RECT rectSelection = bMenuBar ? rectBox : rectItem;
        PaintedFillSolid(hDC, rectSelection, crFill);
        PaintedFrameRect(hDC, rectSelection, crFrame);
    }

    CString strDisplay;
    pData->GetShortCutText(strDisplay, m_hAccel);
    if (!strDisplay.IsEmpty())
    {
        CItemFont font(hDC, (nState & ODS_DEFAULT) != 0);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        // Grey for grayed items and inactive bar items, window text for unselected popup items in
        // high contrast, menu text otherwise.
        const int nTextColour = (nState & ODS_GRAYED) || (bMenuBar && (nState & ODS_INACTIVE))
                                    ? COLOR_GRAYTEXT
                                : !bMenuBar && !bSelected && facts.bHighContrast ? COLOR_WINDOWTEXT
                                                                               : COLOR_MENUTEXT;
        const COLORREF crOldText = ::SetTextColor(hDC, ::GetSysColor(nTextColour));
        // Prefix underlines are hidden when the item says so, unless the version class is 6 or
        // more and keyboard cues are switched on.
        const BOOL bCuesAlways = facts.nWinVersionClass >= 6 && facts.bKeyboardCues;
        const UINT nHide = (nState & ODS_NOACCEL) && !bCuesAlways ? DT_HIDEPREFIX : 0;
        if (bMenuBar)
        {
            DrawMenuItemText(hDC, strDisplay, -1, rectBox, DT_VCENTER | nHide);
        }
        else
        {
            CString strLabel, strAccel;
            // Label and accelerator are drawn separately in the same rectangle, the label at the
            // reading-start edge and the accelerator at the opposite one.
            SplitAtTab(strDisplay, strLabel, strAccel);
            const UINT nLine = DT_SINGLELINE | DT_VCENTER | nHide;
            const UINT nReading = bRightToLeft ? DT_RTLREADING : 0;
            RECT rect = rectText;
            ::DrawTextW(hDC, strLabel, strLabel.GetLength(), &rect,
                        nLine | nReading | (bRightToLeft ? DT_RIGHT : DT_LEFT));
            if (!strAccel.IsEmpty())
            {
                rect = rectText;
                ::DrawTextW(hDC, strAccel, strAccel.GetLength(), &rect,
                            nLine | nReading | (bRightToLeft ? DT_LEFT : DT_RIGHT));
            }
        }
        ::SetTextColor(hDC, crOldText);
        ::SetBkMode(hDC, nOldMode);
    }
    // Bar items have no icon column, so nothing more is drawn.
    if (bMenuBar)
        return;

    const COLORREF crCheckBase = bSelected ? crSelection : crColumn;
    // On a palette display a selected item's box uses the selection colour itself rather than a
    // blend.
    const COLORREF crCheckFill = bSelected && IsPaletteDisplay()
                                     ? crSelection
                                     : MixColours14(crCheckBase, ::GetSysColor(COLOR_HIGHLIGHT));
    auto drawCheckBox = [&]()
    {
        const CRect box = CheckBox(rectColumn, bRightToLeft);
        PaintedFillSolid(hDC, box, crCheckFill);
        PaintedFrameRect(hDC, box, crFrame);
    };
    // The image list is read as three images per item: m_nImage when selected, m_nImage + 1 when
    // not, m_nImage + 2 when disabled.
    if (pData->m_pIcons != NULL && pData->m_nImage != -1)
    {
        HIMAGELIST hList = pData->m_pIcons->m_imageList.GetSafeHandle();
        const CSize icon = pData->m_pIcons->GetIconSize();
        // A narrower icon is centred in m_nIconX: with m_nIconX 16, a 12-pixel icon and the column
        // at 0, x is 3 + 2 = 5.
        int x = rectColumn.left + 3;
        if (icon.cx < m_nIconX)
            x += (m_nIconX - icon.cx) / 2;
        const int y = rectColumn.top + (rectColumn.Height() - icon.cy) / 2;
        // The check box goes in first, so the icon sits on top of it.
        if (bChecked)
            drawCheckBox();
        if (nState & ODS_DISABLED)
        {
            ImageList_Draw(hList, pData->m_nImage + 2, hDC, x, y, ILD_TRANSPARENT);
        }
        else if (bSelected && !bChecked)
        {
            // The shadow is drawn one pixel down-right and the icon one up-left, lifting the icon
            // two pixels off its shadow; checked icons stay flat on their box.
            DrawIconSilhouette(hDC, hList, pData->m_nImage, x + 1, y + 1,
                               MenuIconShadowColour(crSelection));
            ImageList_Draw(hList, pData->m_nImage, hDC, x - 1, y - 1, ILD_TRANSPARENT);
        }
        else
        {
            ImageList_Draw(hList, pData->m_nImage + (bSelected ? 0 : 1), hDC, x, y,
                           ILD_TRANSPARENT);
        }
        // Items with an icon never get check bitmaps or a system glyph.
        return;
    }
    const ItemCheckBitmaps bitmaps = ReadCheckBitmaps(m_hMenu, pData->m_nID);
    // The box is also drawn for unchecked items that have an unchecked bitmap.
    if (bChecked || bitmaps.hUnchecked != NULL)
    {
        drawCheckBox();
        // The checked bitmap is used only when both bitmaps are set; a checked item with just a
        // checked bitmap gets the standard mark below.
        if (bChecked && bitmaps.hChecked != NULL && bitmaps.hUnchecked != NULL)
            DrawBitmapCentred(hDC, bitmaps.hChecked, rectColumn, DSS_MONO);
        else if (!bChecked)
            DrawBitmapCentred(hDC, bitmaps.hUnchecked, rectColumn,
                              (nState & ODS_DISABLED) ? DSS_DISABLED : DSS_NORMAL);
        else
            // The box alone does not tell a checked item from a selected one.
            DrawCheckMark(hDC, rectColumn, (pData->m_nFlags & MFT_RADIOCHECK) != 0,
                          ::GetSysColor((nState & ODS_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        return;
    }
    // A plain unchecked command leaves the column empty.
    if (IsSysCommandId(pData->m_nID))
        DrawSystemMenuGlyph(this, hDC, rectColumn, pData->m_nID, nState);
}
