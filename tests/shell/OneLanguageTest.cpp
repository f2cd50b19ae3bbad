// One name and one language in everything the program shows or writes: the file dialogs and
// the About box name the program "Mosaic" in the interface language, and the figures of the
// text summary and the plan's information page take the language chosen, unit words and
// punctuation included, from the moment it is chosen.
#include "TempMosaicFrame.h"

#include "CommandDialogScript.h"
#include "FileDialogAnswerer.h"

namespace
{

class OneLanguageTest : public TempMosaicFrame
{
protected:
    void SetUnits(UINT nUnitsButton)
    {
        CommandDialogScript::Run([&] { Command(ID_FILE_PREFERENCES); },
                                 {CommandDialogScript::OnDialogWith(
                                     IDC_PREFS_INCHES, [&](HWND hDlg) {
                                         ::CheckRadioButton(hDlg, IDC_PREFS_MILLIMETRES,
                                                            IDC_PREFS_INCHES, nUnitsButton);
                                         ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
                                     })});
    }

    // The kinds of file a command's file dialog offers, and its title.
    std::vector<CString> FileTypesOf(UINT nID, CString* pTitle = NULL)
    {
        FileDialogAnswerer answer(L"");
        Command(nID);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered) << nID;
        if (pTitle != NULL)
            *pTitle = FileDialogAnswerer::s_strTitle;
        return FileDialogAnswerer::s_types;
    }
};

std::string Utf8(const CString& strText)
{
    return std::string(CW2A(strText, CP_UTF8));
}

bool Holds(const CString& strText, LPCWSTR lpszPart)
{
    return strText.Find(lpszPart) >= 0;
}

}   // namespace

TEST_F(OneLanguageTest, FileDialogsAndTheAboutBoxNameMosaicInTheLanguageChosen)
{
    const struct
    {
        UINT nLanguage;
        LPCWSTR lpszOpenTitle;
        LPCWSTR lpszAllKinds;
        LPCWSTR lpszMosaics;
        LPCWSTR lpszImportTitle;
        LPCWSTR lpszTextPalettes;
        LPCWSTR lpszAboutCaption;
        LPCWSTR lpszOtherLanguage;   // a word the other language's filters use
    } languages[] = {
        {ID_LANGUAGE_FRENCH, L"Ouvrir un fichier de mosa\u00efque", L"Fichiers Image et Mosaic",
         L"Fichiers Mosaic (*.ms2)", L"Importer fichier image", L"Fichiers texte (*.TXT)",
         L"\u00c0 propos de Mosaic", L"Files"},
        {ID_LANGUAGE_ENGLISH, L"Open mosaic file", L"Image and Mosaic Files",
         L"Mosaic Files (*.ms2)", L"Import image file", L"Text Files (*.TXT)", L"About Mosaic",
         L"Fichiers"},
    };
    for (const auto& language : languages)
    {
        Command(language.nLanguage);
        SCOPED_TRACE(Utf8(language.lpszAboutCaption));
        CString strTitle;
        const std::vector<CString> open = FileTypesOf(ID_FILE_OPEN, &strTitle);
        EXPECT_EQ(CString(language.lpszOpenTitle), strTitle);
        ASSERT_EQ(7u, open.size());
        EXPECT_EQ(CString(language.lpszAllKinds), open[0]);
        EXPECT_EQ(CString(language.lpszMosaics), open[1]);

        const std::vector<CString> import = FileTypesOf(ID_FILE_IMPORT_IMAGE, &strTitle);
        EXPECT_EQ(CString(language.lpszImportTitle), strTitle);
        ASSERT_EQ(6u, import.size());

        const std::vector<CString> saveAs = FileTypesOf(ID_FILE_SAVE_AS);
        ASSERT_FALSE(saveAs.empty());
        EXPECT_EQ(CString(language.lpszMosaics), saveAs[0]);

        const std::vector<CString> palettes = FileTypesOf(ID_PALETTE_IMPORT);
        ASSERT_EQ(3u, palettes.size());
        EXPECT_EQ(CString(language.lpszTextPalettes), palettes[0]);

        for (const std::vector<CString>* pTypes : {&open, &import, &saveAs, &palettes})
            for (const CString& strType : *pTypes)
            {
                EXPECT_FALSE(Holds(strType, language.lpszOtherLanguage)) << Utf8(strType);
                EXPECT_FALSE(Holds(strType, L"itrolan")) << Utf8(strType);
                EXPECT_FALSE(Holds(strType, L"  ")) << Utf8(strType);
            }

        CString strCaption, strVersion;
        const size_t nSteps = CommandDialogScript::Run(
            [&] { Command(ID_APP_ABOUT); },
            {CommandDialogScript::OnDialogWith(IDC_ABOUT_VERSION, [&](HWND hDlg) {
                WCHAR szText[128] = {};
                ::GetWindowTextW(hDlg, szText, ARRAYSIZE(szText));
                strCaption = szText;
                ::GetDlgItemTextW(hDlg, IDC_ABOUT_VERSION, szText, ARRAYSIZE(szText));
                strVersion = szText;
                KeepPicture(CaptureScreen(false),
                            CString(L"about-") + CString(language.lpszAllKinds) + L".png");
                ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
            })});
        EXPECT_EQ(1u, nSteps);
        EXPECT_EQ(CString(language.lpszAboutCaption), strCaption);
        EXPECT_EQ(CString(L"Mosaic version 2.9"), strVersion);
    }
}

// Feet and inches, as the task that users met: switching to French after choosing them, the
// summary and the information page say "pieds" and "pouces" and put a blank before a colon;
// back in English, "ft" and "in" and no blank.
TEST_F(OneLanguageTest, FiguresTakeTheLanguageChosenFromTheSwitchOn)
{
    Command(ID_LANGUAGE_ENGLISH);
    SetUnits(IDC_PREFS_INCHES);
    ASSERT_EQ(1, Doc()->unites);
    const struct
    {
        UINT nLanguage;
        LPCWSTR lpszLength;        // the end of the summary's size line
        LPCWSTR lpszTile;          // the summary's tile size line
        LPCWSTR lpszTotal;         // the information page's totals start so
        LPCWSTR lpszColour;        // a colour block starts so
        const std::vector<LPCWSTR> otherLanguage;
    } languages[] = {
        {ID_LANGUAGE_FRENCH, L"(hauteur) pieds\nSurface = ", L"Taille des carreaux : ",
         L"Total : Carreaux entiers = ", L"\nCouleur 0 : ",
         {L" ft", L" in\n", L"Colour", L"Total:", L"width", L"Whole"}},
        {ID_LANGUAGE_ENGLISH, L"(height) ft\nSurface = ", L"Tile size: ",
         L"Total: Whole tiles = ", L"\nColour 0: ",
         {L"pieds", L"pouces", L"Couleur", L" :", L"largeur", L"Carreaux"}},
    };
    for (const auto& language : languages)
    {
        Command(language.nLanguage);
        SCOPED_TRACE(Utf8(language.lpszTile));
        const CString strSummary = Doc()->FormatTextSummary(L"");
        EXPECT_TRUE(Holds(strSummary, language.lpszLength)) << Utf8(strSummary);
        EXPECT_TRUE(Holds(strSummary, language.lpszTile)) << Utf8(strSummary);
        EXPECT_TRUE(Holds(strSummary, language.lpszColour)) << Utf8(strSummary);

        CStringArray lines;
        Doc()->GetInfoLines(lines);
        ASSERT_EQ(10, (int)lines.GetSize());
        EXPECT_EQ(0, lines[8].Find(language.lpszTotal)) << Utf8(lines[8]);
        EXPECT_EQ(0, lines[9].Find(CString(language.lpszTotal).Left(5))) << Utf8(lines[9]);
        CString strPage;
        for (int i = 0; i < lines.GetSize(); i++)
            strPage += lines[i] + L"\n";

        for (LPCWSTR lpszWord : language.otherLanguage)
        {
            EXPECT_FALSE(Holds(strSummary, lpszWord)) << Utf8(lpszWord) << " in\n"
                                                      << Utf8(strSummary);
            EXPECT_FALSE(Holds(strPage, lpszWord)) << Utf8(lpszWord) << " in\n"
                                                   << Utf8(strPage);
        }
    }
    SetUnits(IDC_PREFS_MILLIMETRES);
    EXPECT_EQ(0, Doc()->unites);
}

// The Edit menu that a right click on the selection shows is a plain copy of the bar's: the
// same texts, in the language of the interface, with the Undo item naming the last edit.
TEST_F(OneLanguageTest, TheRightClickEditMenuSpeaksTheInterfaceLanguage)
{
    CVitrolanDoc* pDoc = Doc();
    Command(ID_PROCESS_FILTER_CELLS);
    const struct
    {
        UINT nLanguage;
        LPCWSTR lpszUndo;
        LPCWSTR lpszMirror;
    } languages[] = {
        {ID_LANGUAGE_FRENCH, L"&Annuler le filtrage\tCtrl+Z", L"&Miroir"},
        {ID_LANGUAGE_ENGLISH, L"&Undo filter\tCtrl+Z", L"&Mirror"},
    };
    for (const auto& language : languages)
    {
        Frame()->SendMessage(WM_COMMAND, language.nLanguage, 0);
        Pump();
        SCOPED_TRACE(CStringA(CW2A(language.lpszMirror, CP_UTF8)).GetString());
        // The bar's Undo item keeps naming the edit in the language chosen after it.
        EXPECT_EQ(CString(language.lpszUndo), pDoc->m_undoItemText);

        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
        CMenu* pEdit = menu.GetSubMenu(1);
        Frame()->TranslatePopupCopy(pEdit, 1);
        CString strText;
        pEdit->GetMenuString(ID_UNDO, strText, MF_BYCOMMAND);
        EXPECT_EQ(CString(language.lpszUndo), strText);
        pEdit->GetMenuString(4, strText, MF_BYPOSITION);
        EXPECT_EQ(CString(language.lpszMirror), strText);

        CPaintedMenu* pBarEdit =
            CPaintedMenu::FromHandleOwned(::GetSubMenu(Frame()->GetMenuBar(), 1));
        ASSERT_NE((CPaintedMenu*)NULL, pBarEdit);
        for (UINT nID : {ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_MIRROR_VERTICAL,
                         ID_EDIT_ADD_ROWS_COLUMNS, ID_EDIT_DELETE_ROWS_COLUMNS})
        {
            CString strBar;
            pBarEdit->GetMenuText(nID, strBar, MF_BYCOMMAND);
            pEdit->GetMenuString(nID, strText, MF_BYCOMMAND);
            EXPECT_EQ(strBar, strText) << nID;
        }
        menu.DestroyMenu();
    }
}
