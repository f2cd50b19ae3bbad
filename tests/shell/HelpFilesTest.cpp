// The help the build lays out beside the program: the commands page of each language names
// every command of the running program's menus and toolbar as they show it, and F1 and
// Commands help hand the shell the manual and the page of the interface language.
#include "RunningMainFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AccessKeys.h"
#include "AfxFile.h"
#include "CsvReader.h"
#include "MenuTexts.h"
#include "MessageBoxAnswerer.h"
#include "PaintedMenu.h"
#include "ResourceLanguage.h"
#include "ShellTargets.h"
#include "VitrolanDoc.h"
#include "document/DocTestFiles.h"

namespace
{

const int kEnglish = 1033;
const int kFrench = 1036;

CString ProgramFolder()
{
    CString strFolder = CString(L"Z:") + CString(MOSAIC_PROGRAM_DIR "/");
    strFolder.Replace(L"/", L"\\");
    return strFolder;
}

CString CommandsPagePath(int nLanguageId)
{
    return ProgramFolder() + (nLanguageId == kFrench ? L"Help\\40C" : L"Help\\409") +
           L"\\MenuVitrolan\\CommandeVitrolan.htm";
}

// The UTF-8 file as text.
CString ReadUtf8(const CString& strPath)
{
    const std::vector<BYTE> bytes = ReadBytes(strPath);
    return FromUtf8(std::string(bytes.begin(), bytes.end()));
}

CString PlainHtml(CString strText)
{
    strText.Replace(L"&lt;", L"<");
    strText.Replace(L"&gt;", L">");
    strText.Replace(L"&amp;", L"&");
    return strText;
}

// One row of the page: its cells by class, the markup taken out.
struct PageRow
{
    CString strName, strPath, strKeys, strDoes;
};

CString Cell(const CString& strRow, LPCWSTR lpszClass)
{
    const CString strOpen = CString(L"<td class=\"") + lpszClass + L"\">";
    const int nStart = strRow.Find(strOpen);
    if (nStart < 0)
        return L"(none)";
    const int nEnd = strRow.Find(L"</td>", nStart);
    CString strCell = strRow.Mid(nStart + strOpen.GetLength(), nEnd - nStart - strOpen.GetLength());
    strCell.Replace(L"<kbd>", L"");
    strCell.Replace(L"</kbd>", L"");
    return PlainHtml(strCell);
}

// The rows of the page by their anchor ("cmd-57600", "tool-32785").
std::map<CString, PageRow> PageRows(const CString& strPage)
{
    std::map<CString, PageRow> rows;
    for (int nAt = strPage.Find(L"<tr id=\""); nAt >= 0; nAt = strPage.Find(L"<tr id=\"", nAt + 1))
    {
        const int nIdEnd = strPage.Find(L'"', nAt + 8);
        const CString strRow = strPage.Mid(nAt, strPage.Find(L"</tr>", nAt) - nAt);
        PageRow& row = rows[strPage.Mid(nAt + 8, nIdEnd - nAt - 8)];
        row = {Cell(strRow, L"name"), Cell(strRow, L"path"), Cell(strRow, L"keys"),
               Cell(strRow, L"does")};
    }
    return rows;
}

CString CommandAnchor(LPCWSTR lpszKind, UINT nID)
{
    CString strAnchor;
    strAnchor.Format(L"%s-%u", lpszKind, nID);
    return strAnchor;
}

// What the help page should say of each command the menu shows: its path of plain texts and
// the shortcut after the tab.
struct ShownCommand
{
    CString strPath, strKeys;
};

void CollectShown(HMENU hMenu, const CString& strTrail, std::map<UINT, ShownCommand>& shown)
{
    CPaintedMenu* pMenu = CPaintedMenu::FromHandleOwned(hMenu);
    ASSERT_NE((CPaintedMenu*)NULL, pMenu);
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    {
        CString strText;
        pMenu->GetMenuText((UINT)i, strText, MF_BYPOSITION);
        const int nTab = strText.Find(L'\t');
        const CString strName = WithoutAccessKey(nTab >= 0 ? strText.Left(nTab) : strText);
        const CString strPath = strTrail.IsEmpty() ? strName : strTrail + L" > " + strName;
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
        {
            CollectShown(hSub, strPath, shown);
            continue;
        }
        const UINT nID = ::GetMenuItemID(hMenu, i);
        if (nID != 0)
            shown[nID] = {strPath, nTab >= 0 ? strText.Mid(nTab + 1) : CString()};
    }
}

// The commands the menu resource holds: the palette files the program appends to the Palette
// menu are no commands of its own.
void CollectResourceCommands(HMENU hMenu, std::set<UINT>& ids)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    {
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            CollectResourceCommands(hSub, ids);
        else if (::GetMenuItemID(hMenu, i) != 0)
            ids.insert(::GetMenuItemID(hMenu, i));
    }
}

std::vector<UINT> MainToolbarButtons()
{
    HMODULE hModule = ::GetModuleHandleW(NULL);
    HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCEW(IDR_MAINFRAME), MAKEINTRESOURCEW(241));
    const WORD* pData = (const WORD*)::LockResource(::LoadResource(hModule, hRes));
    std::vector<UINT> ids;
    for (WORD i = 0; pData != NULL && i < pData[3]; i++)
        if (pData[4 + i] != 0)
            ids.push_back(pData[4 + i]);
    return ids;
}

class HelpFiles : public RunningMainFrame
{
protected:
    void ShowIn(int nLanguageId)
    {
        Frame()->SendMessage(WM_COMMAND, nLanguageId == kFrench ? ID_LANGUAGE_FRENCH
                                                                : ID_LANGUAGE_ENGLISH);
        Pump();
    }
};

// Each language's page has a row for every command its menus show, under the same path of
// texts and with the same keys, and a row for every toolbar button, named by its tip; and no
// row for a command the program does not show.
TEST_F(HelpFiles, TheCommandsPageNamesEveryCommandAsTheProgramShowsIt)
{
    std::set<UINT> resourceIds;
    HMENU hResource = ::LoadMenuW(::GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDR_MAINFRAME));
    CollectResourceCommands(hResource, resourceIds);
    ::DestroyMenu(hResource);

    for (int nLanguageId : {kEnglish, kFrench})
    {
        SCOPED_TRACE(nLanguageId);
        ShowIn(nLanguageId);
        const CString strPage = ReadUtf8(CommandsPagePath(nLanguageId));
        ASSERT_FALSE(strPage.IsEmpty());
        EXPECT_NE(-1, strPage.Find(nLanguageId == kFrench ? L"<html lang=\"fr\">"
                                                          : L"<html lang=\"en\">"));
        std::map<CString, PageRow> rows = PageRows(strPage);

        std::map<UINT, ShownCommand> shown;
        CollectShown(Frame()->GetMenuBar().GetSafeHmenu(), CString(), shown);
        std::set<CString> expected;
        for (const auto& item : shown)
        {
            if (!resourceIds.count(item.first))
                continue;
            const CString strAnchor = CommandAnchor(L"cmd", item.first);
            expected.insert(strAnchor);
            // The recent files take the place of the page's placeholder as they come.
            if (item.first == ID_FILE_MRU_FILE1)
                continue;
            auto it = rows.find(strAnchor);
            ASSERT_TRUE(it != rows.end()) << CStringA(item.second.strPath).GetString();
            EXPECT_EQ(item.second.strPath, it->second.strPath);
            EXPECT_EQ(item.second.strKeys, it->second.strKeys) << CStringA(item.second.strPath).GetString();
            EXPECT_FALSE(it->second.strDoes.IsEmpty()) << CStringA(item.second.strPath).GetString();
        }

        CResourceLanguage resources(nLanguageId == kFrench ? kFrenchResources : kEnglishResources);
        for (UINT nID : MainToolbarButtons())
        {
            const CString strAnchor = CommandAnchor(L"tool", nID);
            expected.insert(strAnchor);
            CString strPrompt, strTip;
            CString strString;
            strString.LoadString(nID);
            AfxExtractSubString(strPrompt, strString, 0, L'\n');
            AfxExtractSubString(strTip, strString, 1, L'\n');
            auto it = rows.find(strAnchor);
            ASSERT_TRUE(it != rows.end()) << nID;
            EXPECT_EQ(strTip, it->second.strName);
            EXPECT_EQ(strPrompt, it->second.strDoes);
            if (shown.count(nID))
                EXPECT_EQ(shown[nID].strPath, it->second.strPath);
        }
        for (const auto& row : rows)
            EXPECT_TRUE(expected.count(row.first)) << "shown nowhere: " << CStringA(row.first).GetString();
    }
}

// The manual and the commands page of the interface language exist beside the program as the
// build lays it out, and are what the two commands open; any other language gets English.
TEST_F(HelpFiles, F1AndCommandsHelpOpenTheFilesOfTheInterfaceLanguage)
{
    CShellTargets opened;
    const struct
    {
        int nLanguageId;
        LPCWSTR lpszManual;
        LPCWSTR lpszLang;
    } cases[] = {{kEnglish, L"Doc\\ManualMosaic_2.9.pdf", L"en"},
                 {kFrench, L"Doc\\ManuelVitrolan_2.9.pdf", L"fr"},
                 {1040, L"Doc\\ManualMosaic_2.9.pdf", L"en"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nLanguageId);
        WriteLanguageId(c.nLanguageId);
        ClearLangTexts();
        CVitrolanDoc* pDoc = dynamic_cast<CVitrolanDoc*>(Frame()->GetActiveDocument());
        ASSERT_NE((CVitrolanDoc*)NULL, pDoc);
        pDoc->m_programFolder = ProgramFolder();
        CShellTargets::s_targets.clear();
        {
            // A missing file would be reported in a message box; none may show.
            MessageBoxAnswerer answerer;
            Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER);
            Frame()->SendMessage(WM_COMMAND, ID_HELP_COMMANDS);
            Pump();
            EXPECT_EQ(0, MessageBoxAnswerer::s_nCount) << CStringA(MessageBoxAnswerer::s_strText).GetString();
        }
        const CString strManual = ProgramFolder() + c.lpszManual;
        const CString strPage = CommandsPagePath(c.nLanguageId == kFrench ? kFrench : kEnglish);
        EXPECT_EQ((std::vector<CString>{strManual, strPage}), CShellTargets::s_targets);
        for (const CString& strFile : CShellTargets::s_targets)
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(strFile))
                << CStringA(strFile).GetString();
        // Each file is written in its language.
        EXPECT_NE(-1, ReadUtf8(strPage).Find(CString(L"<html lang=\"") + c.lpszLang + L"\">"));
        CFile manual;
        ASSERT_TRUE(manual.Open(strManual, CFile::modeRead | CFile::shareDenyNone));
        std::string bytes((size_t)manual.GetLength(), '\0');
        manual.Read(&bytes[0], (UINT)bytes.size());
        EXPECT_NE(std::string::npos,
                  bytes.find("/Lang (" + std::string(CStringA(c.lpszLang).GetString()) + ")"));
    }
}

}   // namespace
