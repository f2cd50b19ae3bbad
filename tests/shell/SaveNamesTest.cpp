// File names typed as a user types them into the export and the text summary dialogs, in
// English and in French: an empty name is refused in the language shown and the dialog stays
// open; a name without its extension gets it, and a picture named ".png" is a PNG whatever
// type the list shows. The system's save dialogs add their extension as well.
#include "TempMosaicFrame.h"

#include <string>

#include "CommandDialogScript.h"
#include "FileDialogAnswerer.h"
#include "output/PdfChecks.h"

namespace
{

using Script = CommandDialogScript;

class SaveNamesTest : public TempMosaicFrame
{
protected:
    // The steps that type an empty name, keep what the refusal says, then type the name.
    std::vector<Script::Step> EmptyThenNamed(int nEdit, const CString& strName,
                                             CString* pRefusal,
                                             std::function<void(HWND)> beforeOk = nullptr)
    {
        auto type = [nEdit, beforeOk](HWND hDlg, const CString& strText) {
            ::SetDlgItemTextW(hDlg, nEdit, strText);
            if (beforeOk)
                beforeOk(hDlg);
            ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
        };
        return {Script::OnDialogWith(nEdit, [type](HWND hDlg) { type(hDlg, L""); }),
                Script::OnMessageBox(pRefusal),
                Script::OnDialogWith(nEdit, [type, strName](HWND hDlg) { type(hDlg, strName); })};
    }
    bool Exists(LPCWSTR lpszName) const
    {
        return GetFileAttributesW(m_strFolder + lpszName) != INVALID_FILE_ATTRIBUTES;
    }
};

}   // namespace

TEST_F(SaveNamesTest, EmptyNamesAreRefusedAndNamesGetTheirExtension)
{
    CPdfOpenRecorder pictures(m_strFolder + L"opened-png.txt", L".png");
    CPdfOpenRecorder texts(m_strFolder + L"opened-txt.txt", L".txt");
    const struct
    {
        UINT nLanguage;
        LPCWSTR lpszSuffix;
        LPCWSTR lpszRefusal;
    } languages[] = {
        {ID_LANGUAGE_ENGLISH, L"en", L"Type the name of the file."},
        {ID_LANGUAGE_FRENCH, L"fr", L"Tapez le nom du fichier."},
    };
    for (const auto& language : languages)
    {
        SCOPED_TRACE(CStringA(language.lpszSuffix).GetString());
        Command(language.nLanguage);

        // The JPEG type stays chosen in the list; the name asks for a PNG.
        const CString strPicture = CString(L"s1e_exp2_") + language.lpszSuffix + L".png";
        CString strRefusal;
        EXPECT_EQ(3u, Script::Run([&] { Command(ID_FILE_EXPORT_MOSAIC); },
                                  EmptyThenNamed(IDC_EXPORT_FILE_NAME, strPicture, &strRefusal,
                                                 [](HWND hDlg) {
                                                     ::SendDlgItemMessageW(hDlg,
                                                                           IDC_EXPORT_FILE_TYPE,
                                                                           CB_SETCURSEL, 0, 0);
                                                 })));
        EXPECT_EQ(CString(language.lpszRefusal), strRefusal);
        const std::vector<BYTE> bytes = ReadBytes(m_strFolder + strPicture);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n"), std::string(bytes.begin(), bytes.begin() + 8));
        EXPECT_FALSE(Exists(strPicture + L".jpg"));

        // The summary from the information dialog's button, beside the mosaic.
        const CString strSummary = CString(L"circsum_") + language.lpszSuffix;
        strRefusal.Empty();
        std::vector<Script::Step> steps = EmptyThenNamed(IDC_SUMMARY_FILE_NAME, strSummary,
                                                         &strRefusal);
        steps.insert(steps.begin(), Script::OnDialogWith(IDC_INFO_TEXT_FILE, [](HWND hDlg) {
                         ::PostMessageW(hDlg, WM_COMMAND, IDC_INFO_TEXT_FILE, 0);
                     }));
        EXPECT_EQ(4u, Script::Run([&] { Command(ID_MOSAIC_INFORMATION); }, steps));
        EXPECT_EQ(CString(language.lpszRefusal), strRefusal);
        EXPECT_TRUE(Exists(strSummary + L".txt"));
        EXPECT_FALSE(Exists(strSummary));
    }
    // Nothing lands in the program's working folder under an empty name.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L".jpg"));
    Command(ID_LANGUAGE_ENGLISH);
}

// The system's save dialogs of the mosaic and of the palette add their type's extension too.
TEST_F(SaveNamesTest, TheSystemSaveDialogsAddTheirExtension)
{
    {
        FileDialogAnswerer answer(m_strFolder + L"named");
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
    }
    EXPECT_TRUE(Exists(L"named.ms2"));
    {
        FileDialogAnswerer answer(m_strFolder + L"Palettes\\mine");
        Command(ID_PALETTE_SAVE_FILE);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
    }
    EXPECT_TRUE(Exists(L"Palettes\\mine.pal"));
}
