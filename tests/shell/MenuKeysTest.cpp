// The keyboard reaches every command of the main window's menus in both languages: each menu
// title and item marks an access key of its own in its menu, Alt and a title's key open its
// menu, and an item's key chooses it (or opens its sub-menu) while its menu is open. The menus
// filled at run time are walked too: the palette files, the languages and the recent files.
#include "TempMosaicFrame.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "AccessKeys.h"
#include "PaintedMenuItemData.h"

namespace
{

BOOL CALLBACK AddMenuWindow(HWND hWnd, LPARAM lParam)
{
    WCHAR szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, ARRAYSIZE(szClass));
    if (lstrcmpW(szClass, L"#32768") == 0 && ::IsWindowVisible(hWnd))
        ((std::vector<HWND>*)lParam)->push_back(hWnd);
    return TRUE;
}

// The popup menus open on the screen, outermost first.
std::vector<HMENU> OpenMenus()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), AddMenuWindow, (LPARAM)&windows);
    std::vector<HMENU> menus;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        menus.push_back((HMENU)::SendMessageW(*it, MN_GETHMENU, 0, 0));
    return menus;
}

// The key typed as a user types it, with Alt held for a menu title.
void TypeKey(WCHAR ch, bool bAlt)
{
    const SHORT nScan = ::VkKeyScanW(ch);
    std::vector<INPUT> inputs;
    auto key = [&](WORD wVk, bool bUp) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = wVk;
        input.ki.wScan = (WORD)::MapVirtualKeyW(wVk, MAPVK_VK_TO_VSC);
        input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (bAlt)
        key(VK_MENU, false);
    key(LOBYTE(nScan), false);
    key(LOBYTE(nScan), true);
    if (bAlt)
        key(VK_MENU, true);
    ::SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
}

// What a typed key did to the menus open: run from timers inside their modal loop.
struct KeyRun
{
    static inline WCHAR s_chKey = 0;
    static inline bool s_bAlt = false;
    static inline std::vector<HMENU> s_open;
    static inline std::vector<CString> s_texts;
    static inline bool s_bLooked = false;
    static inline cv::Mat s_screen;
    static inline int s_nHighlighted = 0;
    static inline UINT_PTR s_idTimer = 0;

    static void Start(WCHAR chKey, bool bAlt, UINT nDelay)
    {
        s_chKey = chKey;
        s_bAlt = bAlt;
        s_open.clear();
        s_texts.clear();
        s_bLooked = false;
        s_idTimer = ::SetTimer(NULL, 0, nDelay, Type);
    }
    static void Stop()
    {
        if (s_idTimer != 0)
            ::KillTimer(NULL, s_idTimer);
        s_idTimer = 0;
    }

    static void CALLBACK Type(HWND, UINT, UINT_PTR nTimer, DWORD)
    {
        ::KillTimer(NULL, nTimer);
        TypeKey(s_chKey, s_bAlt);
        s_idTimer = ::SetTimer(NULL, 0, 150, Look);
    }
    static void CALLBACK Look(HWND, UINT, UINT_PTR nTimer, DWORD)
    {
        ::KillTimer(NULL, nTimer);
        s_idTimer = 0;
        s_open = OpenMenus();
        s_screen = CaptureScreen(false);
        s_nHighlighted = 0;
        if (!s_open.empty())
            for (int i = 0; i < ::GetMenuItemCount(s_open.back()); i++)
                if (::GetMenuState(s_open.back(), (UINT)i, MF_BYPOSITION) & MF_HILITE)
                    s_nHighlighted++;
        // The texts of the innermost menu as it shows them, once its opening set them.
        if (!s_open.empty())
            if (CPaintedMenu* pMenu = CPaintedMenu::FromHandleOwned(s_open.back()))
                for (int i = 0; i < pMenu->GetItemDataCount(); i++)
                {
                    const CPaintedMenuItemData* pData = pMenu->GetItemData(i);
                    s_texts.push_back(pData != NULL && !(pData->m_nFlags & MF_SEPARATOR)
                                          ? pData->GetText()
                                          : CString());
                }
        s_bLooked = true;
        ::EndMenu();
    }
};

// The Palette menu lists palette files whose names hold the keys of its own items and an "&".
class MenuKeysTest : public TempMosaicFrame
{
protected:
    void SetUp() override
    {
        TempMosaicFrame::SetUp();
        for (LPCWSTR lpszName : {L"Display tiles.pal", L"Glass & Gold.pal", L"Images.pal"})
            WriteInFolder(CString(L"Palettes\\") + lpszName, "");
        Doc()->BuildPaletteMenu();
    }

    void PumpFor(DWORD dwMilliseconds, const std::function<bool()>& done)
    {
        const DWORD dwEnd = ::GetTickCount() + dwMilliseconds;
        while (!done() && (int)(dwEnd - ::GetTickCount()) > 0)
        {
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
            // Translated as the program's loop does: Alt and a letter become WM_SYSCHAR.
            MSG msg;
            while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            {
                if (msg.message == WM_QUIT)
                    continue;
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }

    // Alt and the key, typed on the main window: the menus that opened, with the texts of
    // the one that opened last.
    std::vector<HMENU> OpenByAltKey(WCHAR chKey)
    {
        ::SetForegroundWindow(Frame()->m_hWnd);
        ::SetFocus(Frame()->m_hWnd);
        KeyRun::Start(chKey, true, 10);
        PumpFor(3000, [] { return KeyRun::s_bLooked; });
        KeyRun::Stop();
        Pump();
        return KeyRun::s_open;
    }

    // The popup opened as the menu bar opens it, the key typed into it: the command chosen
    // (0 for none), and the menus open just after the key.
    UINT TypeIntoMenu(HMENU hMenu, WCHAR chKey)
    {
        KeyRun::Start(chKey, false, 100);
        const UINT nChosen = (UINT)::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_LEFTALIGN, 200,
                                                    200, 0, Frame()->m_hWnd, NULL);
        KeyRun::Stop();
        Pump();
        return nChosen;
    }

    // Every text of a menu marks an access key, and no two the same.
    static void ExpectOwnKeys(const std::vector<CString>& texts, const char* lpszMenu)
    {
        std::map<WCHAR, CString> keys;
        for (const CString& strText : texts)
        {
            if (strText.IsEmpty())
                continue;
            const WCHAR chKey = GetAccessKey(strText);
            EXPECT_NE(0, chKey) << lpszMenu << ": " << CStringA(CW2A(strText, CP_UTF8));
            if (chKey == 0)
                continue;
            auto inserted = keys.emplace(chKey, strText);
            EXPECT_TRUE(inserted.second)
                << lpszMenu << ": " << CStringA(CW2A(strText, CP_UTF8)) << " and "
                << CStringA(CW2A(inserted.first->second, CP_UTF8));
        }
    }

    // Each item of an open menu: its key chooses its command, or opens its sub-menu, whose
    // items are walked in turn. A greyed item's key closes the menu without a command.
    void WalkMenu(HMENU hMenu, const std::vector<CString>& texts, const CStringA& strPath)
    {
        ExpectOwnKeys(texts, strPath);
        for (int i = 0; i < (int)texts.size(); i++)
        {
            if (texts[i].IsEmpty())
                continue;
            const WCHAR chKey = GetAccessKey(texts[i]);
            if (chKey == 0)
                continue;
            const CStringA strItem = strPath + " > " + CStringA(CW2A(texts[i], CP_UTF8));
            SCOPED_TRACE(strItem.GetString());
            const UINT nChosen = TypeIntoMenu(hMenu, chKey);
            const HMENU hSub = ::GetSubMenu(hMenu, i);
            if (hSub != NULL)
            {
                ASSERT_EQ(2u, KeyRun::s_open.size());
                EXPECT_EQ(hSub, KeyRun::s_open[1]);
                EXPECT_GE(1, KeyRun::s_nHighlighted);
                const std::vector<CString> subTexts = KeyRun::s_texts;
                WalkMenu(hSub, subTexts, strItem);
                continue;
            }
            if (::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
            {
                EXPECT_EQ(0u, nChosen);
                EXPECT_TRUE(KeyRun::s_open.empty());
            }
            else
            {
                EXPECT_EQ(::GetMenuItemID(hMenu, i), nChosen);
            }
            m_nChosen++;
        }
    }

    int m_nChosen = 0;
};

}   // namespace

TEST_F(MenuKeysTest, EveryMenuAndItemIsReachedByItsOwnAccessKeyInBothLanguages)
{
    CPaintedMenu& bar = Frame()->GetMenuBar();
    for (UINT nLanguage : {ID_LANGUAGE_FRENCH, ID_LANGUAGE_ENGLISH})
    {
        Frame()->SendMessage(WM_COMMAND, nLanguage, 0);
        Pump();
        SCOPED_TRACE(nLanguage == ID_LANGUAGE_FRENCH ? "French" : "English");
        m_nChosen = 0;

        std::vector<CString> titles;
        for (int p = 0; p < bar.GetItemDataCount(); p++)
        {
            CString strTitle;
            ASSERT_TRUE(bar.GetMenuText((UINT)p, strTitle, MF_BYPOSITION));
            titles.push_back(strTitle);
        }
        ASSERT_EQ(8u, titles.size());
        ExpectOwnKeys(titles, "menu bar");

        for (int p = 0; p < (int)titles.size(); p++)
        {
            const CStringA strTitle(CW2A(titles[p], CP_UTF8));
            SCOPED_TRACE(strTitle.GetString());
            const WCHAR chKey = GetAccessKey(titles[p]);
            if (chKey == 0)
                continue;
            const std::vector<HMENU> open = OpenByAltKey(chKey);
            ASSERT_EQ(1u, open.size());
            const HMENU hPopup = ::GetSubMenu(bar, p);
            ASSERT_EQ(hPopup, open[0]);
            // Only the item the keyboard stands on, not one chosen earlier.
            EXPECT_GE(1, KeyRun::s_nHighlighted);
            CString strPicture;
            strPicture.Format(L"menu-keys-%u-%d.png", nLanguage, p);
            KeepPicture(KeyRun::s_screen, strPicture);
            const std::vector<CString> texts = KeyRun::s_texts;
            WalkMenu(hPopup, texts, strTitle);
        }
        // The menus listed at run time were there to be walked.
        CPaintedMenu* pPalette = CPaintedMenu::FromHandleOwned(::GetSubMenu(bar, 3));
        ASSERT_EQ(8, pPalette->GetItemDataCount());
        std::vector<CString> files;
        for (int i = 5; i < 8; i++)
            files.push_back(pPalette->GetItemData(i)->GetText());
        // The "&" of a name shows as it is.
        EXPECT_NE(files.end(), std::find(files.begin(), files.end(), CString(L"&Glass && Gold")));
        EXPECT_NE(-1, ::GetMenuState(bar, ID_FILE_MRU_FILE1, MF_BYCOMMAND));
        EXPECT_GE(m_nChosen, 70);
    }
}
