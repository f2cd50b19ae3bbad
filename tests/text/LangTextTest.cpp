/*
 * Tests the language-text loader. Each fixture test writes small language files into a temporary
 * folder, points the loader at that folder, stores a language id in the registry and clears the
 * cached table, then checks what GetLangText returns. The setup must run in that order before the
 * first lookup, because a loaded table, or a failed load, is kept until ClearLangTexts is called.
 * The fixture keeps saver members for both registry keys the loader reads, and TearDown points the
 * loader back at its default folder. The free tests at the end check the string helpers
 * StrGetField and StrReplaceAll against tables of cases.
 */
#include "MosaicTest.h"

#include <string>
#include <vector>

#include "AfxResource.h"
#include "LangText.h"
#include "TextTestFiles.h"

namespace
{
// Converts through UTF-8 so a wide string can be streamed into a gtest failure message as
// std::string.
std::string Utf8(LPCWSTR lpsz)
{
    return std::string(CW2A(lpsz, CP_UTF8));
}

CString ReadRawLanguageValue(LPCWSTR lpszKey)
{
    // dwSize is in bytes and leaves room for one terminating WCHAR, so a stored value of up to 63
    // characters fits.
    WCHAR szValue[64] = {0};
    DWORD dwSize = sizeof(szValue) - sizeof(WCHAR);
    if (RegGetValueW(HKEY_CURRENT_USER, lpszKey, L"ThreadLocal", RRF_RT_REG_SZ, NULL, szValue,
                     &dwSize) != ERROR_SUCCESS)
        return L"<none>";
    return szValue;
}

// Writes the raw value under the first key only, bypassing WriteLanguageId, so that
// ReadLanguageId's parsing can be tested; NULL deletes the value instead.
void SetRawLanguageValue(LPCWSTR lpszValue)
{
    HKEY hKey;
    // ASSERT_EQ in a void helper returns only from the helper, so on failure the calling test goes
    // on with whatever value was there before.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Orbalith", 0, NULL,
                                             0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    if (lpszValue == NULL)
        RegDeleteValueW(hKey, L"ThreadLocal");
    else
        RegSetValueExW(hKey, L"ThreadLocal", 0, REG_SZ, (const BYTE*)lpszValue,
                       (DWORD)(lstrlenW(lpszValue) + 1) * sizeof(WCHAR));
    RegCloseKey(hKey);
}

// Language files in a folder of their own, the language value put back afterwards.
class LangTextTest : public testing::Test
{
protected:
    // Both keys are saved before m_folder is built, and the members are destroyed in reverse
    // order.
    LangTextTest() : m_savedNew(L"Software\\Orbalith"), m_savedOld(L"Software\\Mosaic") {}

    void SetUp() override
    {
        SetLangTextFolder(m_folder.Folder());
        // 0x40C is 1036, which the resource test below maps to French; every test starts in that
        // language unless it calls UseLanguage again.
        UseLanguage(0x40C);
    }

    // An empty folder hands the loader back its default place; the table is not cleared here,
    // because SetUp clears it through UseLanguage.
    void TearDown() override { SetLangTextFolder(L""); }

    void UseLanguage(int nLanguageId)
    {
        // The table is cleared after the write so that the next GetLangText reloads with the new
        // id.
        ASSERT_TRUE(WriteLanguageId(nLanguageId));
        ClearLangTexts();
    }

    // Lines joined with CR LF, as the language files hold them.
    static CString Lines(std::initializer_list<LPCWSTR> lines)
    {
        // {"a", "b"} gives "a\r\nb\r\n": every line, the last one too, ends with CR LF.
        CString strText;
        for (LPCWSTR lpszLine : lines)
            strText += CString(lpszLine) + L"\r\n";
        return strText;
    }

    CSavedLanguageValue m_savedNew;
    CSavedLanguageValue m_savedOld;
    CTempFolder m_folder;
};
}

TEST_F(LangTextTest, ChosenFileIsMergedWithTheEnglishOneBetweenItsNumbers)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil",
                        Lines({L"31010;Dix", L"31030;Trente", L"31050;Cinquante"}));
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil",
                        Lines({L"31005;Five", L"31010;Ten", L"31020;Twenty", L"31025;Twenty-five",
                               L"31030;Thirty", L"31040;Forty", L"31060;Sixty"}));
    struct Case
    {
        UINT nId;
        LPCWSTR lpszText;
    };
    // The French numbers run from 31010 to 31050, so English lines fill gaps only inside that
    // range or before it: 31005 is taken, 31060 is not, and 31001 is in neither file.
    const Case cases[] = {
        {31005, L"Five"},          // before the chosen file's first number
        {31010, L"Dix"},           // both files: the chosen one wins
        {31020, L"Twenty"},        // gaps between chosen numbers come from English
        {31025, L"Twenty-five"},
        {31030, L"Trente"},
        {31040, L"Forty"},
        {31050, L"Cinquante"},
        {31060, L""},              // after the chosen file's last number: not merged
        {31001, L""},
    };
    // The id is streamed with each failure so that the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.lpszText), GetLangText(c.nId)) << c.nId;
}

TEST_F(LangTextTest, MissingNumberFallsBackToTheStringTable)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"10;Fichier"}));
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil", Lines({L"10;File", L"86;Textured"}));
    CString strResource;
    // 86 lies after the French file's last number, 10, so the English "Textured" is not merged and
    // the lookup falls through to the string-table text, which must exist for the check to mean
    // anything.
    ASSERT_TRUE(strResource.LoadString(86));
    EXPECT_FALSE(strResource.IsEmpty());
    EXPECT_EQ(strResource, GetLangText(86));
    EXPECT_EQ(CString(L"Fichier"), GetLangText(10));
}

TEST_F(LangTextTest, EscapesAndAliasesAreResolved)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil",
                        Lines({L"31001;a\\nb\\rc\\td", L"31002;back\\\\slash",
                               L"31003;\\\\n", L"31004;##31001", L"31005;x##31001",
                               L"31006;a;b;c", L"31007;##31004", L"31008;##31009",
                               L"31009;##31008", L"31010;##31010", L"31011;##", L"31012;"}));
    // The English 31001 is shadowed by the French one, so every result below comes from the French
    // file.
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil", Lines({L"31001;English"}));
    struct Case
    {
        UINT nId;
        LPCWSTR lpszText;
    };
    // 31006 shows that only the first semicolon splits number from text, 31005 that ## makes an
    // alias only at the start of the text, and 31011 (no number after ##) and 31012 (no text) both
    // give an empty string.
    const Case cases[] = {
        {31001, L"a\nb\rc\td"},
        {31002, L"back\\slash"},
        {31003, L"\\\n"},          // "\n" is replaced before "\\"
        {31004, L"a\nb\rc\td"},
        {31005, L"x##31001"},
        {31006, L"a;b;c"},
        {31007, L"a\nb\rc\td"},    // an alias of an alias
        {31008, L""},              // loops end with an empty text
        {31010, L""},
        {31011, L""},
        {31012, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.lpszText), GetLangText(c.nId)) << c.nId;
}

TEST_F(LangTextTest, BadLinesAreSkipped)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil",
                        Lines({L"no separator", L"", L"0;zero", L"abc;letters", L"-5;negative",
                               L"  31002;blanks before", L"31003x;trailing letters",
                               L"31001;out of order", L"31003;repeated", L"40000;too large",
                               L"31004;last"}));
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil",
                        Lines({L"-3;bad", L"junk", L"31001;One", L"31002;Two", L"31004;Four"}));
    // The French line "31001;out of order" comes after 31003 and is dropped, so the English "One"
    // fills the gap; the repeated 31003 is dropped too, while leading blanks and letters after the
    // digits still leave a usable number.
    EXPECT_EQ(CString(L"One"), GetLangText(31001));
    EXPECT_EQ(CString(L"blanks before"), GetLangText(31002));
    EXPECT_EQ(CString(L"trailing letters"), GetLangText(31003));
    EXPECT_EQ(CString(L"last"), GetLangText(31004));
    EXPECT_EQ(CString(L""), GetLangText(0));
}

TEST_F(LangTextTest, UnsortedEnglishFileCannotBreakTheSearch)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"31001;Un", L"31009;Neuf"}));
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil",
                        Lines({L"31005;Five", L"31003;Three", L"31007;Seven"}));
    // The English numbers are out of order (31005, 31003, 31007), yet the English texts of 31005
    // and 31007 must still be found, and the French texts must stay found.
    EXPECT_EQ(CString(L"Five"), GetLangText(31005));
    EXPECT_EQ(CString(L"Seven"), GetLangText(31007));
    EXPECT_EQ(CString(L"Neuf"), GetLangText(31009));
    EXPECT_EQ(CString(L"Un"), GetLangText(31001));
}

TEST_F(LangTextTest, AnsiAndUtf16FilesAreBothRead)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil",
                        Lines({L"31001;Mosa\x00EFque \x00E9t\x00E9", L"31003;\x4E2D\x6587"}));
    m_folder.WriteAnsi(L"Text_Mosaic-409.fil", Lines({L"31002;Caf\x00E9", L"31003;Chinese"}));
    // 31003 is in both files and the French UTF-16 text wins; 31002 comes only from the 8-bit
    // English file, whose accented letter must come back as the same character.
    EXPECT_EQ(CString(L"Mosa\x00EFque \x00E9t\x00E9"), GetLangText(31001));
    EXPECT_EQ(CString(L"Caf\x00E9"), GetLangText(31002));
    EXPECT_EQ(CString(L"\x4E2D\x6587"), GetLangText(31003));

    // The English file read alone, in 8 bits.
    UseLanguage(0x409);
    EXPECT_EQ(CString(L"Chinese"), GetLangText(31003));
}

TEST_F(LangTextTest, LargeNumbersDoNotLoadTheTable)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"31001;avant"}));
    // 32001 and the largest UINT both give an empty string at once.
    EXPECT_EQ(CString(L""), GetLangText(32001));
    EXPECT_EQ(CString(L""), GetLangText(0xFFFFFFFFu));
    // Had the lookups above loaded the table, the old text would still show.
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"31001;apr\x00E8s"}));
    EXPECT_EQ(CString(L"apr\x00E8s"), GetLangText(31001));
    // Once the table is loaded it is cached: rewriting the file changes nothing until
    // ClearLangTexts is called.
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"31001;encore"}));
    EXPECT_EQ(CString(L"apr\x00E8s"), GetLangText(31001));
    ClearLangTexts();
    EXPECT_EQ(CString(L"encore"), GetLangText(31001));
}

TEST_F(LangTextTest, MissingEnglishFileKeepsTheChosenTexts)
{
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"31001;Un", L"31003;Trois"}));
    // No English file is written: 31002, between the French numbers, stays empty, and no message
    // box is shown, unlike the case where no file exists at all.
    CMessageBoxCatcher boxes;
    EXPECT_EQ(CString(L"Un"), GetLangText(31001));
    EXPECT_EQ(CString(L"Trois"), GetLangText(31003));
    EXPECT_EQ(CString(L""), GetLangText(31002));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(LangTextTest, NoFileAtAllIsReportedOnceAndFallsBackToTheStringTable)
{
    CMessageBoxCatcher boxes;
    CString strResource;
    ASSERT_TRUE(strResource.LoadString(86));
    // With nothing loaded, 86 still comes from the string table, while 31001 gives an empty
    // string; both lookups together raise a single box, because the failed load is remembered.
    EXPECT_EQ(strResource, GetLangText(86));
    EXPECT_EQ(CString(L""), GetLangText(31001));
    EXPECT_EQ(1, boxes.Count());

    // Only a new load, after the table is cleared, tries (and reports) again.
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil", Lines({L"31001;One"}));
    EXPECT_EQ(CString(L""), GetLangText(31001));
    ClearLangTexts();
    EXPECT_EQ(CString(L"One"), GetLangText(31001));
    // The count stays at 1 because the second load finds its file and has nothing to report.
    EXPECT_EQ(1, boxes.Count());
}

TEST_F(LangTextTest, FileChoiceFollowsTheLanguageId)
{
    struct Case
    {
        std::vector<LPCWSTR> files;
        int nLanguageId;
        LPCWSTR lpszChosen;
    };
    const Case cases[] = {
        {{L"40C", L"409"}, 1036, L"40C"},
        {{L"LOC", L"40C", L"409"}, 1036, L"LOC"},          // the LOC file overrides the id
        {{L"409"}, 1036, L"409"},
        {{}, 1036, L"409"},                                // named even though it is missing
        {{L"404", L"409"}, 2052, L"404"},                  // primary language of 0x804
        {{L"804", L"404", L"409"}, 2052, L"804"},
        {{L"40A", L"409"}, 2058, L"40A"},
        {{L"180", L"409"}, 384, L"180"},
        {{L"40C", L"409"}, 0x100C, L"40C"},
        // Ids up to 1279 have no primary-language step: 0x40C is not tried for 0x4FF.
        {{L"40C", L"409"}, 0x4FF, L"409"},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own folder so that one case's files never reach the next; only the
        // file names matter, and each file holds one dummy entry.
        CTempFolder folder;
        for (LPCWSTR lpszSuffix : c.files)
            folder.WriteBytes(CString(L"Text_Mosaic-") + lpszSuffix + L".fil", "1;x\r\n");
        // The id and the number of files are streamed with a failure; no two cases share both, so
        // this is enough to tell them apart.
        EXPECT_EQ(folder.Path(CString(L"Text_Mosaic-") + c.lpszChosen + L".fil"),
                  GetLangTextFilePath(folder.Folder(), c.nLanguageId))
            << c.nLanguageId << " " << c.files.size();
    }
}

// A language has texts when its own file, or its primary language's, is there; the English
// file and the LOC file do not count for another language. English stands in for the rest.
TEST_F(LangTextTest, ALanguageHasTextsOnlyWithItsOwnFile)
{
    // All three files are present in every case, so a FALSE result shows that neither the English
    // file nor the LOC file counts for another language.
    for (LPCWSTR lpszSuffix : {L"40C", L"409", L"LOC"})
        m_folder.WriteBytes(CString(L"Text_Mosaic-") + lpszSuffix + L".fil", "1;x\r\n");
    const struct
    {
        int nLanguageId;
        BOOL bHasTexts;
        int nShown;
    } cases[] = {
        {1036, TRUE, 1036}, {1033, TRUE, 1033}, {0xC0C, TRUE, 0xC0C}, {1040, FALSE, 1033},
        {384, FALSE, 1033}, {0x4FF, FALSE, 1033},
    };
    for (const auto& c : cases)
    {
        UseLanguage(c.nLanguageId);
        EXPECT_EQ(c.bHasTexts, HasLangTextFile(c.nLanguageId)) << c.nLanguageId;
        EXPECT_EQ(c.nShown, GetShownLanguageId()) << c.nLanguageId;
    }
    // The name is built from the id in upper-case hex, 1040 giving 410, whether or not that file
    // exists.
    EXPECT_EQ(CString(L"Text_Mosaic-410.fil"), GetLangTextFileName(1040));
}

TEST_F(LangTextTest, RegistryLanguageChoosesTheFileUnlessLocIsThere)
{
    // The literal is split because \x takes every hex digit that follows it, so "\x00E7ais" would
    // read the "a" into the escape.
    m_folder.WriteUtf16(L"Text_Mosaic-40C.fil", Lines({L"31001;Fran\x00E7" L"ais"}));
    m_folder.WriteUtf16(L"Text_Mosaic-410.fil", Lines({L"31001;Italiano"}));
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil", Lines({L"31001;English"}));
    EXPECT_EQ(CString(L"Fran\x00E7" L"ais"), GetLangText(31001));
    UseLanguage(1040);
    EXPECT_EQ(CString(L"Italiano"), GetLangText(31001));
    UseLanguage(1049);      // no Russian file
    EXPECT_EQ(CString(L"English"), GetLangText(31001));

    // UseLanguage clears the table, so the next lookup chooses the file again and now takes the
    // LOC file over the registry's 1040.
    m_folder.WriteUtf16(L"Text_Mosaic-LOC.fil", Lines({L"31001;Local"}));
    UseLanguage(1040);
    EXPECT_EQ(CString(L"Local"), GetLangText(31001));
}

TEST_F(LangTextTest, LoadingTheTextsGivesTheFrameworkTheirLanguageOrElseEnglish)
{
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil", Lines({L"31001;English"}));
    const struct
    {
        int nLanguageId;
        LANGID wResources;
    } cases[] = {
        {1036, MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
        {0xC0C, MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},   // French of Canada
        {1033, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
        {1031, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
        {384, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
    };
    for (const auto& c : cases)
    {
        UseLanguage(c.nLanguageId);
        // Resetting to neutral first makes each check see what this case's load sets, not what an
        // earlier case left.
        AfxSetResourceLanguage(LANG_NEUTRAL);
        // The lookup is made only for the load it triggers, which sets the resource language; its
        // text is not needed.
        GetLangText(31001);
        EXPECT_EQ(c.wResources, AfxGetResourceLanguage()) << c.nLanguageId;
    }
}

TEST_F(LangTextTest, LanguageIdRoundTripsThroughTheRegistry)
{
    ASSERT_TRUE(WriteLanguageId(2052));
    EXPECT_EQ(2052, ReadLanguageId());
    EXPECT_EQ(0x404, GetPrimaryLanguageId());
    // The id is stored as hex text in both keys: 2052 is 0x804, so the value is "804".
    EXPECT_EQ(CString(L"804"), ReadRawLanguageValue(L"Software\\Orbalith"));
    EXPECT_EQ(CString(L"804"), ReadRawLanguageValue(L"Software\\Mosaic"));

    // Writing the value the old key already holds still changes what is read.
    SetRawLanguageValue(L"410");
    ASSERT_TRUE(WriteLanguageId(2052));
    EXPECT_EQ(2052, ReadLanguageId());

    // The thread locale is the fallback whenever the stored value gives no usable id: 0, empty,
    // non-hex or missing.
    const int nThread = (int)GetThreadLocale();
    struct Case
    {
        LPCWSTR lpszValue;
        int nExpected;
    };
    // Parsing accepts hex in either case and an optional 0x after leading blanks, and stops at the
    // first non-hex character, so "409 trailing" gives 0x409, that is 1033.
    const Case cases[] = {
        {L"40c", 1036}, {L"40C", 1036}, {L" 0x410", 1040}, {L"180", 384},
        {L"409 trailing", 1033}, {L"0", nThread}, {L"", nThread}, {L"zz", nThread},
        {NULL, nThread},
    };
    for (const Case& c : cases)
    {
        SetRawLanguageValue(c.lpszValue);
        EXPECT_EQ(c.nExpected, ReadLanguageId()) << Utf8(c.lpszValue ? c.lpszValue : L"<none>");
    }
}

TEST(StrGetFieldTest, FieldsByIndex)
{
    struct Case
    {
        LPCWSTR lpszSource;
        int nIndex;
        LPCWSTR lpszSeparator;
        LPCWSTR lpszExpected;
    };
    // Negative indices pick special fields: -2 gives the part before the first separator and -3
    // the rest after it, both empty when there is no separator; with -1, "a1b2c3" and the digits
    // as separator give "123".
    const Case cases[] = {
        {L"12;Fichier;x", -2, L";", L"12"},
        {L"12;Fichier;x", -3, L";", L"Fichier;x"},
        {L"no separator", -2, L";", L""},
        {L"no separator", -3, L";", L""},
        {L"a, b, c", 0, L", ", L"a"},
        {L"a, b, c", 2, L", ", L"c"},
        {L"a, b, c", 3, L", ", L""},
        {L";;x", 1, L";", L""},
        {L";;x", 2, L";", L"x"},
        {L"plain", 0, L";", L"plain"},
        {L"plain", 0, L"", L"plain"},
        {L"plain", 1, L"", L""},
        {L"a1b2c3", -1, L"0123456789", L"123"},
        {L"abc", -1, L"", L""},
        {L"a;b", -4, L";", L""},
    };
    for (const Case& c : cases)
    {
        // Each field starts as "previous", so every case also shows that the result is
        // overwritten, even when it is empty.
        CString strField(L"previous");
        StrGetField(strField, c.lpszSource, c.nIndex, c.lpszSeparator);
        EXPECT_EQ(CString(c.lpszExpected), strField)
            << Utf8(c.lpszSource) << " " << c.nIndex;
    }
}

TEST(StrReplaceAllTest, ReplacesLeftToRightWithoutRescanning)
{
    struct Case
    {
        LPCWSTR lpszText;
        LPCWSTR lpszPattern;
        LPCWSTR lpszReplacement;
        LPCWSTR lpszExpected;
    };
    // In "aaa" the match at 0 takes two characters and the scan goes on at index 2, where only one
    // "a" is left, so the result is "ba"; an empty pattern leaves the text as it was.
    const Case cases[] = {
        {L"a-b-c", L"-", L"+", L"a+b+c"},
        {L"aaa", L"aa", L"b", L"ba"},
        {L"ab", L"a", L"aa", L"aab"},       // the replacement is not searched again
        {L"abc", L"x", L"y", L"abc"},
        {L"abc", L"", L"y", L"abc"},
        {L"abc", L"abc", L"", L""},
        {L"", L"a", L"b", L""},
    };
    for (const Case& c : cases)
    {
        CString strText(c.lpszText);
        StrReplaceAll(strText, c.lpszPattern, c.lpszReplacement);
        EXPECT_EQ(CString(c.lpszExpected), strText) << Utf8(c.lpszText);
    }
}
