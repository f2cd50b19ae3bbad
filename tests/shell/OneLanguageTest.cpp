// One name and one language in everything the program shows: the file dialogs and the About
// box name the program "Mosaic" in the interface language.
#include "TempMosaicFrame.h"

#include "CommandDialogScript.h"
#include "FileDialogAnswerer.h"

namespace
{

class OneLanguageTest : public TempMosaicFrame
{
protected:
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
                ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
            })});
        EXPECT_EQ(1u, nSteps);
        EXPECT_EQ(CString(language.lpszAboutCaption), strCaption);
        EXPECT_EQ(CString(L"Mosaic version 2.9"), strVersion);
    }
}
