#include "MosaicTest.h"

#include "AccessKeys.h"

TEST(AccessKeys, TheMarkedCharacterIsTheKey)
{
    const struct
    {
        LPCWSTR lpszText;
        WCHAR chKey;
    } cases[] = {
        {L"&File", L'f'},         {L"Save &as...", L'a'}, {L"Rock&&Roll", 0},
        {L"&&&Gold", L'g'},       {L"Print\t&X", 0},      {L"End&", 0},
        {L"\x00C9&tat", L't'},    {L"&\x00C9tat", 0x00E9}, {L"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.chKey, GetAccessKey(c.lpszText)) << CW2A(c.lpszText, CP_UTF8);
    EXPECT_EQ(CString(L"Rock&Roll"), WithoutAccessKey(L"&Rock&&Roll"));
    EXPECT_EQ(CString(L"Rock&&Roll"), EscapeAccessKeys(L"Rock&Roll"));
}

// Keys go on a free initial of a word, else on any free letter or digit, never on the
// shortcut's text; a separator, a text already keyed and one with nothing free stay.
TEST(AccessKeys, MissingKeysAreFreeOnesOfTheirOwnText)
{
    const LPCWSTR before[] = {L"&Display", L"&Import", L"",         L"Display tiles",
                              L"Images",   L"Rock&&Roll", L"12",    L"Tab\tCtrl+T",
                              L"Dim",      L"&Display"};
    const LPCWSTR after[] = {L"&Display",  L"&Import",       L"",   L"Display &tiles",
                             L"I&mages",   L"&Rock&&Roll",   L"&12", L"T&ab\tCtrl+T",
                             L"Dim",       L"&Display"};
    CStringArray texts;
    for (LPCWSTR lpszText : before)
        texts.Add(lpszText);
    EXPECT_TRUE(AddMissingAccessKeys(texts));
    ASSERT_EQ((INT_PTR)ARRAYSIZE(after), texts.GetSize());
    for (int i = 0; i < (int)ARRAYSIZE(after); i++)
        EXPECT_EQ(CString(after[i]), texts[i]) << i;
    EXPECT_FALSE(AddMissingAccessKeys(texts));
}
