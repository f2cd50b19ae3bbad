// File names typed into the program's own save dialogs: names no file can be written under
// are refused with the reason and the dialog stays open; the text summary's name gets ".txt"
// and the picture export follows the picture type a name's extension gives.
#include "MosaicTest.h"

#include "DialogDriver.h"
#include "Export.h"
#include "FTexte.h"
#include "LangText.h"
#include "PromptApp.h"
#include "SaveFileName.h"
#include "TextIds.h"
#include "text/TextTestFiles.h"
#include "resource.h"

namespace
{

using D = CDialogDriver;

// Each test gets a new prompt app, which records every prompt in m_prompts, and two temporary
// folders: one for the language texts and one for paths in the cases.
class SaveFileNameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CString strTexts;
        // After Format each %%s becomes %s, so a refusal's prompt reads as its tag followed by the
        // part of the name it blames, for example "UNUSABLE a?b".
        strTexts.Format(L"%u;EMPTY\r\n%u;UNUSABLE %%s\r\n%u;FOLDER %%s\r\n%u;MISSING %%s\r\n",
                        (UINT)TXT_MSG_FILE_NAME_EMPTY, (UINT)TXT_MSG_FILE_NAME_UNUSABLE,
                        (UINT)TXT_MSG_FILE_NAME_FOLDER, (UINT)TXT_MSG_FOLDER_MISSING);
        // The texts are written as UTF-16 lines of "id;text" and their folder becomes the language
        // text folder, so the program's lookups of these ids return the short tags.
        m_texts.WriteUtf16(L"Text_Mosaic-409.fil", strTexts);
        SetLangTextFolder(m_texts.Folder());
    }
    // Points the text folder away from this fixture's folder once the test ends.
    void TearDown() override { SetLangTextFolder(L""); }

    // Types each name in turn into the dialog's edit and presses OK; every name but the last
    // is refused. Returns the prompts, and whether the dialog stayed open after each refusal.
    template <class T>
    INT_PTR TypeNames(T& dlg, int nEdit, const std::vector<CString>& names, bool* pStayedOpen)
    {
        *pStayedOpen = true;
        // The result is what D::Run returns for the dialog, so IDOK means the last name was
        // accepted and closed it.
        return D::Run(dlg, [&](HWND hDlg) {
            for (const CString& strName : names)
            {
                // Each name is set in the edit, then OK is sent as a button click would send it,
                // so the dialog runs its own check.
                D::SetText(hDlg, nEdit, strName);
                ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                               (LPARAM)::GetDlgItem(hDlg, IDOK));
                // Comparing addresses finds the last element even when two names are equal; the
                // dialog is expected to close on that name, so only the earlier refusals are
                // checked for an open window with focus back in the edit.
                if (&strName != &names.back())
                    *pStayedOpen = *pStayedOpen && ::IsWindow(hDlg) && dlg.m_hWnd == hDlg &&
                                   ::GetFocus() == ::GetDlgItem(hDlg, nEdit);
            }
        });
    }

    CPromptApp m_app;
    CTempFolder m_texts;
    CTempFolder m_folder;
};

}   // namespace

TEST_F(SaveFileNameTest, NamesNoFileCanHaveAreRefusedWithTheirReason)
{
    // Folder() ends in a backslash; the case that drops it names the existing folder itself, which
    // is refused as a folder.
    const CString strFolder = m_folder.Folder();
    // This folder is never created, so a file under it is refused and the prompt names the missing
    // folder.
    const CString strMissing = strFolder + L"gone\\";
    struct Case
    {
        CString strName;
        // 0 means the name is accepted; for refusals strNamed is the part the prompt shows and is
        // compared.
        UINT nFault;
        CString strNamed;
    };
    const Case cases[] = {
        {L"", TXT_MSG_FILE_NAME_EMPTY, L""},
        {L"a?b", TXT_MSG_FILE_NAME_UNUSABLE, L"a?b"},
        {L"plan*", TXT_MSG_FILE_NAME_UNUSABLE, L"plan*"},
        {L"x<y>.txt", TXT_MSG_FILE_NAME_UNUSABLE, L"x<y>.txt"},
        {L"a|b", TXT_MSG_FILE_NAME_UNUSABLE, L"a|b"},
        {L"say \"hi\"", TXT_MSG_FILE_NAME_UNUSABLE, L"say \"hi\""},
        {L"10:30", TXT_MSG_FILE_NAME_UNUSABLE, L"10:30"},
        {L"tab\there", TXT_MSG_FILE_NAME_UNUSABLE, L"tab\there"},
        {L"summary.", TXT_MSG_FILE_NAME_UNUSABLE, L"summary."},
        {L"..", TXT_MSG_FILE_NAME_UNUSABLE, L".."},
        {L"CON", TXT_MSG_FILE_NAME_UNUSABLE, L"CON"},
        {L"nul.txt", TXT_MSG_FILE_NAME_UNUSABLE, L"nul.txt"},
        {L"Com1.png", TXT_MSG_FILE_NAME_UNUSABLE, L"Com1.png"},
        {L"plans\\", TXT_MSG_FILE_NAME_FOLDER, L"plans\\"},
        {L"C:", TXT_MSG_FILE_NAME_FOLDER, L"C:"},
        {strFolder.Left(strFolder.GetLength() - 1), TXT_MSG_FILE_NAME_FOLDER,
         strFolder.Left(strFolder.GetLength() - 1)},
        {strMissing + L"sum.txt", TXT_MSG_FOLDER_MISSING, strMissing},
        // Names a file can have.
        {L"circsum", 0, L"circsum"},
        {L"console.txt", 0, L"console.txt"},
        {L"sub\\name", 0, L"sub\\name"},
        {strFolder + L"new.png", 0, strFolder + L"new.png"},
        {L"Mosa\x00EFque \x00E9t\x00E9", 0, L"Mosa\x00EFque \x00E9t\x00E9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CStringA(c.strName).GetString());
        CString strNamed;
        // FileNameFault returns the text id of the refusal and fills strNamed with the blamed
        // part.
        EXPECT_EQ(c.nFault, FileNameFault(c.strName, strNamed));
        if (c.nFault != 0)
            EXPECT_EQ(c.strNamed, strNamed);
    }
}

TEST_F(SaveFileNameTest, TheSummaryNameIsCheckedAndGetsItsExtension)
{
    struct Case
    {
        LPCWSTR lpszTyped;
        LPCWSTR lpszKept;
    };
    const Case cases[] = {
        {L"circsum", L"circsum.txt"},
        {L"  circsum.TXT ", L"circsum.TXT"},
        {L"notes.v2", L"notes.v2.txt"},
        // A name of a kind the program knows is kept: the program asks before replacing it.
        {L"garden.png", L"garden.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CStringA(c.lpszTyped).GetString());
        m_app.m_prompts.clear();
        CFTexte dlg;
        // A starting name that the typed names replace.
        dlg.m_fileName = L"waves_T.txt";
        bool bStayedOpen = false;
        // The empty name and "a?b" are refused in that order before the case's name is typed.
        EXPECT_EQ(IDOK, TypeNames(dlg, IDC_SUMMARY_FILE_NAME, {L"", L"a?b", c.lpszTyped},
                                  &bStayedOpen));
        EXPECT_TRUE(bStayedOpen);
        EXPECT_EQ((std::vector<CString>{L"EMPTY", L"UNUSABLE a?b"}), m_app.m_prompts);
        // Spaces around the name are trimmed and ".txt" is added unless the name already ends in
        // it, in any case, or in a picture extension.
        EXPECT_EQ(CString(c.lpszKept), dlg.m_fileName);
    }
}

TEST_F(SaveFileNameTest, TheExportNameChoosesThePictureTypeOfItsExtension)
{
    const CString strFolder = m_folder.Folder();
    struct Case
    {
        CString strTyped;
        // A name without a known extension keeps this type, as "wall" keeps 1 and "wall.bmp" keeps
        // 2.
        int nType;           // the type chosen in the list
        CString strKept;
        int nKeptType;
    };
    const Case cases[] = {
        {L"s1e_exp2.png", 0, strFolder + L"s1e_exp2.png", 1},
        {L"wall.JPEG", 2, strFolder + L"wall.JPEG", 0},
        {L"wall.webp", 1, strFolder + L"wall.webp", 2},
        {L"wall", 1, strFolder + L"wall", 1},
        {L"wall.bmp", 2, strFolder + L"wall.bmp", 2},
        {strFolder + L"sub.png", 0, strFolder + L"sub.png", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CStringA(c.strTyped).GetString());
        m_app.m_prompts.clear();
        CExport dlg;
        // A typed name without a folder is put in this starting name's folder, as every case's
        // kept name shows.
        dlg.m_fileName = strFolder + L"waves_E";
        dlg.m_fileType = c.nType;
        bool bStayedOpen = false;
        EXPECT_EQ(IDOK, TypeNames(dlg, IDC_EXPORT_FILE_NAME,
                                  {L"   ", strFolder + L"gone\\x.png", c.strTyped},
                                  &bStayedOpen));
        EXPECT_TRUE(bStayedOpen);
        EXPECT_EQ((std::vector<CString>{L"EMPTY", L"MISSING " + strFolder + L"gone\\"}),
                  m_app.m_prompts);
        EXPECT_EQ(c.strKept, dlg.m_fileName);
        EXPECT_EQ(c.nKeptType, dlg.m_fileType);
    }
}
