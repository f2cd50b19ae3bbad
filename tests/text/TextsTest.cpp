/*
 * Checks the shipped language files and the sources against each other. The French and English
 * files are read once for the suite into maps from number to text, together with a list of faults;
 * the TXT_ names are read from TextIds.h with a regex; and every GetLangText call found in the
 * source folders is matched against both files. The Unix build directories are turned into Windows
 * paths before any file is opened. Other tests check wording rules on the texts, that the loader
 * reads the shipped files, and that the French string table keeps its accented characters.
 */
#include "MosaicTest.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LangText.h"
#include "ResourceLanguage.h"
#include "TextTestFiles.h"
#include "StdioFileEx.h"
#include "TextIds.h"

namespace
{
// The folders searched for GetLangText calls; the search asserts that LangText.cpp was among the
// files found, so a wrong list fails rather than passing with nothing checked.
const char* const kSourceFolders[] = {"framework", "text",  "model",  "gridctrl", "document",
                                      "view",      "output", "menus",  "dialogs",  "shell"};

// The Windows path of a Linux path, through Wine's own mapping.
CString DosPath(const std::string& unixPath)
{
    typedef LPWSTR(CDECL * DosNameProc)(LPCSTR);
    // The function is looked up at run time, so where kernel32 does not export it the pointer is
    // NULL and the fallback below is used.
    DosNameProc pDosName = (DosNameProc)(void*)GetProcAddress(
        GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
    if (pDosName != NULL)
    {
        LPWSTR lpszDos = pDosName(unixPath.c_str());
        if (lpszDos != NULL)
        {
            CString strDos(lpszDos);
            // The returned buffer is released here once it has been copied into strDos.
            HeapFree(GetProcessHeap(), 0, lpszDos);
            return strDos;
        }
    }
    // Fallback: the Unix path placed under drive Z: with its slashes turned round, so /src/text
    // gives Z:\src\text.
    CString strPath = CString(L"Z:") + CString(CA2W(unixPath.c_str(), CP_UTF8));
    strPath.Replace(L'/', L'\\');
    return strPath;
}

struct LangFile
{
    // texts holds the accepted entries by number; faults holds one message for each rejected line,
    // plus one if the file is not UTF-16 with a byte-order mark.
    std::map<UINT, CString> texts;
    std::vector<std::string> faults;
};

// Every line of a shipped language file must be an entry, in ascending order.
LangFile ReadLangFile(const char* lpszName)
{
    LangFile file;
    CStdioFileEx stream(DosPath(std::string(MOSAIC_DATA_DIR) + "/" + lpszName),
                        CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
    if (!stream.IsFileUnicodeText())
        file.faults.push_back("not UTF-16 with a byte-order sign");
    CString strLine;
    UINT nPrevious = 0;
    // Lines are counted from 1 so that a fault names the line as an editor shows it.
    for (int nLine = 1; stream.ReadString(strLine); ++nLine)
    {
        int nSeparator = strLine.Find(L';');
        // Only a run of digits before the first ';' makes a number, and a ';' in the first column
        // leaves none; leading blanks or trailing letters, which the loader tolerates, are faults
        // here.
        CString strNumber = nSeparator > 0 ? strLine.Left(nSeparator) : CString();
        bool bDigits = !strNumber.IsEmpty();
        for (int i = 0; i < strNumber.GetLength(); ++i)
            bDigits = bDigits && strNumber[i] >= L'0' && strNumber[i] <= L'9';
        UINT nId = bDigits ? (UINT)atoi(CW2A(strNumber)) : 0;
        CString strText = nSeparator > 0 ? strLine.Mid(nSeparator + 1) : CString();
        // A line is a fault when its number is missing or zero, greater than LANG_TEXT_MAX_ID, not
        // greater than every earlier number, or when its text is empty.
        if (nId == 0 || nId > LANG_TEXT_MAX_ID || nId <= nPrevious || strText.IsEmpty())
            file.faults.push_back("line " + std::to_string(nLine) + ": " +
                                  std::string(CW2A(strLine, CP_UTF8)));
        else
            file.texts[nId] = strText;
        // The bar is raised by rejected lines too: after 5, 9, 7, 8 both 7 and 8 are reported,
        // because 9 stays the bar.
        nPrevious = nId > nPrevious ? nId : nPrevious;
    }
    stream.Close();
    return file;
}

std::string ReadSource(const CString& strPath)
{
    std::string text;
    // A file that cannot be opened gives an empty string and so simply yields no matches.
    HANDLE hFile = CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return text;
    char buffer[8192];
    DWORD dwRead = 0;
    // The loop ends on a read error or at end of file, where ReadFile succeeds with zero bytes.
    while (ReadFile(hFile, buffer, sizeof(buffer), &dwRead, NULL) && dwRead > 0)
        text.append(buffer, dwRead);
    CloseHandle(hFile);
    return text;
}

void CollectSources(const CString& strFolder, std::vector<CString>& files)
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW(strFolder + L"\\*", &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        CString strName(data.cFileName);
        // Skipping . and .. keeps the recursion from looping on the folder itself or climbing to
        // its parent.
        if (strName == L"." || strName == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CollectSources(strFolder + L"\\" + strName, files);
        else if (strName.Right(4).CompareNoCase(L".cpp") == 0 ||
                 strName.Right(2).CompareNoCase(L".h") == 0)
            files.push_back(strFolder + L"\\" + strName);
    } while (FindNextFileW(hFind, &data));
    FindClose(hFind);
}

// The named text numbers, read from the header that declares them.
std::map<std::string, UINT> ReadTextIdNames()
{
    std::map<std::string, UINT> names;
    std::string header = ReadSource(DosPath(std::string(MOSAIC_SOURCE_DIR) + "/text/TextIds.h"));
    // The trailing comma is required, so only enumerator-style entries such as TXT_X = 12, are
    // read.
    std::regex entry(R"(\b(TXT_\w+)\s*=\s*(\d+)\s*,)");
    for (std::sregex_iterator it(header.begin(), header.end(), entry), end; it != end; ++it)
        names[(*it)[1]] = (UINT)std::stoul((*it)[2]);
    return names;
}

class TextsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Both files are read once and shared by every test through the static pointers, which
        // TearDownTestSuite deletes.
        s_french = new LangFile(ReadLangFile("Text_Mosaic-40C.fil"));
        s_english = new LangFile(ReadLangFile("Text_Mosaic-409.fil"));
    }
    static void TearDownTestSuite()
    {
        delete s_french;
        delete s_english;
    }

    static void ExpectInBothFiles(UINT nId, const std::string& where)
    {
        // Each missing text fails once per file and names where its number came from.
        EXPECT_EQ(1u, s_french->texts.count(nId)) << nId << " (" << where << ") lacks French";
        EXPECT_EQ(1u, s_english->texts.count(nId)) << nId << " (" << where << ") lacks English";
    }

    static inline LangFile* s_french = NULL;
    static inline LangFile* s_english = NULL;
};
}

TEST_F(TextsTest, LanguageFilesAreWellFormedAndHoldTheSameNumbers)
{
    // front() is streamed only when the expectation fails, which is when faults is not empty.
    EXPECT_TRUE(s_french->faults.empty()) << s_french->faults.front();
    EXPECT_TRUE(s_english->faults.empty()) << s_english->faults.front();
    // Asserted so that the set comparison cannot pass with two empty files.
    ASSERT_FALSE(s_french->texts.empty());
    std::set<UINT> french, english;
    for (const auto& entry : s_french->texts)
        french.insert(entry.first);
    for (const auto& entry : s_english->texts)
        english.insert(entry.first);
    EXPECT_EQ(french, english);
}

TEST_F(TextsTest, EveryNamedNumberIsInBothFilesAndEveryFileNumberIsNamed)
{
    std::map<std::string, UINT> names = ReadTextIdNames();
    // More than 200 names guards against a regex that matches nothing or almost nothing.
    ASSERT_GT(names.size(), 200u);
    std::set<UINT> named;
    for (const auto& name : names)
    {
        ExpectInBothFiles(name.second, name.first);
        named.insert(name.second);
    }
    // Only the French numbers are checked for a name, since the previous test requires the English
    // file to hold the same numbers.
    for (const auto& entry : s_french->texts)
        EXPECT_EQ(1u, named.count(entry.first)) << entry.first << " has no name in TextIds.h";
    // Ties the regex to the compiler: the constant must equal the number read from the header's
    // text.
    EXPECT_EQ(TXT_MENU_MOSAIC, names["TXT_MENU_MOSAIC"]);
}

TEST_F(TextsTest, EveryNumberLookedUpInTheSourcesIsInBothFiles)
{
    std::map<std::string, UINT> names = ReadTextIdNames();
    // Only calls whose single argument is a decimal number or a TXT_ name are checked; a computed
    // argument does not match and is skipped.
    std::regex call(R"(\bGetLangText\s*\(\s*(\d+|TXT_\w+)\s*\))");
    std::vector<CString> files;
    for (const char* lpszFolder : kSourceFolders)
        CollectSources(DosPath(std::string(MOSAIC_SOURCE_DIR) + "/" + lpszFolder), files);
    bool bFoundLoader = false;
    for (const CString& strFile : files)
        bFoundLoader = bFoundLoader || strFile.Right(13).CompareNoCase(L"\\LangText.cpp") == 0;
    ASSERT_TRUE(bFoundLoader);
    for (const CString& strFile : files)
    {
        std::string source = ReadSource(strFile);
        std::string where(CW2A(strFile, CP_UTF8));
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        {
            std::string argument = (*it)[1];
            // An unknown name fails once, and the lookup in names is skipped so that operator[]
            // does not insert it with 0.
            if (argument.compare(0, 4, "TXT_") == 0)
            {
                EXPECT_EQ(1u, names.count(argument)) << argument << " in " << where;
                if (names.count(argument))
                    ExpectInBothFiles(names[argument], where);
            }
            else
            {
                ExpectInBothFiles((UINT)std::stoul(argument), where);
            }
        }
    }
}

// The program has one name in every text.
TEST_F(TextsTest, TextsNameTheProgramMosaic)
{
    for (const LangFile* pFile : {s_french, s_english})
        for (const auto& entry : pFile->texts)
        {
            CString strText(entry.second);
            // Lower-casing first catches the word in any capitalisation.
            strText.MakeLower();
            EXPECT_EQ(-1, strText.Find(L"vitrolan")) << entry.first;
        }
}

// English texts are written the English way: no blank before a colon, a percent sign or a
// degree sign, as French typography puts one.
TEST_F(TextsTest, EnglishTextsKeepEnglishPunctuation)
{
    // The texts are turned into UTF-8 so the degree sign can be matched in its encoded form; the
    // mark must be followed by whitespace or the end, so "a :b" is not flagged.
    const std::regex french(" ([:;!?%]|\xC2\xB0)(\\s|$)");
    for (const auto& entry : s_english->texts)
    {
        // A list of the characters a file name cannot hold is no sentence.
        if (entry.first == TXT_MSG_FILE_NAME_UNUSABLE)
            continue;
        const std::string text(CW2A(entry.second, CP_UTF8));
        EXPECT_FALSE(std::regex_search(text, french))
            << entry.first << ": " << CW2A(entry.second, CP_UTF8);
    }
    // The colon text shows the rule at its smallest: English has no blank before it, French has
    // one.
    EXPECT_EQ(CString(L":"), s_english->texts[TXT_COLON]);
    EXPECT_EQ(CString(L" :"), s_french->texts[TXT_COLON]);
}

TEST_F(TextsTest, ShippedFilesAreReadByTheLoader)
{
    CSavedLanguageValue savedNew(L"Software\\Orbalith");
    CSavedLanguageValue savedOld(L"Software\\Mosaic");
    SetLangTextFolder(DosPath(std::string(MOSAIC_DATA_DIR) + "/"));
    ASSERT_TRUE(WriteLanguageId(0x40C));
    // The table is cleared after each language change so that the next lookup loads the shipped
    // file for that language.
    ClearLangTexts();
    EXPECT_EQ(CString(L"&Mosa\x00EFque"), GetLangText(TXT_MENU_MOSAIC));
    EXPECT_EQ(CString(L"&Nouveau...\tCtrl+N"), GetLangText(TXT_FILE_NEW));
    ASSERT_TRUE(WriteLanguageId(0x409));
    ClearLangTexts();
    EXPECT_EQ(CString(L"&Mosaic"), GetLangText(TXT_MENU_MOSAIC));
    SetLangTextFolder(L"");
}

TEST_F(TextsTest, StringTableKeepsItsAccents)
{
    CResourceLanguage french(kFrenchResources);
    CString strText;
    ASSERT_TRUE(strText.LoadString(0xF102));
    EXPECT_EQ(CString(L"L'enregistrement du document a \x00E9" L"chou\x00E9."), strText);
    ASSERT_TRUE(strText.LoadString(32844));
    EXPECT_EQ(CString(L"Orbalith\\Mosaic"), strText);
}
