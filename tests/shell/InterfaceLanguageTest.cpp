// One interface language throughout: the framework's own texts (tool tips, the print
// preview's buttons, the untitled caption, the Save dialog's title, the failure to open a
// document, the prompts of a refused value) follow the language menu as the menus do, and
// every dialog, the system's file and printer dialogs included, opens centred on the main
// window.
#include "RunningMainFrame.h"

#include "AfxPrint.h"
#include "AfxRes.h"
#include "CommandDialogScript.h"
#include "DialogSteps.h"
#include "FileDialogAnswerer.h"
#include "MessageBoxAnswerer.h"
#include "VitrolanDoc.h"
#include "text/TextTestFiles.h"

namespace
{

// A mosaic made from the fixtures' small picture, so that every command is offered.
class InterfaceLanguageTest : public RunningMainFrame
{
protected:
    InterfaceLanguageTest()
    {
        m_strPicture = CString(L"Z:") + CString(MOSAIC_FIXTURES "/softwaves-80x60.png");
        m_strPicture.Replace(L'/', L'\\');
        m_strCommandLine = L"\"" + m_strPicture + L"\"";
    }

    void Command(UINT nID)
    {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        Pump();
    }

    // What the tool tip control of the toolbar is told for a button.
    CString ToolTipOf(UINT nID)
    {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom =
            (HWND)Frame()->m_wndToolBar.SendMessage(TB_GETTOOLTIPS, 0, 0);
        info.hdr.idFrom = nID;
        info.hdr.code = TTN_NEEDTEXTW;
        Frame()->SendMessage(WM_NOTIFY, nID, (LPARAM)&info);
        return info.lpszText != NULL ? CString(info.lpszText) : CString(L"<none>");
    }

    CString PreviewButtonText(UINT nID)
    {
        WCHAR szText[64] = {};
        ::GetWindowTextW(::GetDlgItem(::GetDlgItem(Frame()->m_hWnd, AFX_IDW_PREVIEW_BAR), nID),
                         szText, ARRAYSIZE(szText));
        return szText;
    }

    CString Caption() const
    {
        CString strCaption;
        Frame()->GetWindowText(strCaption);
        return strCaption;
    }

    // What the resize dialog says of a size typed in; the dialog stays open and is cancelled.
    CString ResizePrompt(LPCWSTR lpszSize)
    {
        CString strPrompt;
        using Script = CommandDialogScript;
        Script::Run([&] { Command(ID_PROCESS_RESIZE); },
                    {Script::OnDialogWith(IDC_RESIZE_SIZE,
                                          [lpszSize](HWND hDlg) {
                                              ::SetDlgItemTextW(hDlg, IDC_RESIZE_SIZE, lpszSize);
                                              ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
                                          }),
                     Script::OnMessageBox(&strPrompt),
                     Script::OnDialogWith(IDC_RESIZE_SIZE, [](HWND hDlg) {
                         ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
                     })});
        return strPrompt;
    }

    CString m_strPicture;
};

// Without a file: the untitled mosaic.
class UntitledLanguageTest : public RunningMainFrame
{
protected:
    CString Caption() const
    {
        CString strCaption;
        Frame()->GetWindowText(strCaption);
        return strCaption;
    }
};

}   // namespace

TEST_F(UntitledLanguageTest, TheUntitledCaptionChangesWithTheLanguageMenu)
{
    EXPECT_EQ(CString(L"Untitled - Mosaic"), Caption());
    Frame()->SendMessage(WM_COMMAND, ID_LANGUAGE_FRENCH, 0);
    EXPECT_EQ(CString(L"Sans titre - Mosaic"), Caption());
    Frame()->SendMessage(WM_COMMAND, ID_LANGUAGE_ENGLISH, 0);
    EXPECT_EQ(CString(L"Untitled - Mosaic"), Caption());
}

// Only English and French ship their texts: another language is refused with a word, and the
// interface and the Language menu's tick stay with the language shown.
TEST_F(UntitledLanguageTest, ALanguageWithoutItsTextFileIsRefusedAndTheTickStays)
{
    HMENU hLanguages = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 6);
    auto ticked = [&]() {
        // As the menu bar opens the popup.
        Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)hLanguages, MAKELPARAM(6, FALSE));
        std::vector<UINT> ids;
        for (int i = 0; i < ::GetMenuItemCount(hLanguages); i++)
            if (::GetMenuState(hLanguages, i, MF_BYPOSITION) & MF_CHECKED)
                ids.push_back(::GetMenuItemID(hLanguages, i));
        return ids;
    };
    const struct
    {
        UINT nLanguageCommand;
        UINT nRefused;
        LPCWSTR lpszMessage;
        LPCWSTR lpszCaption;
    } cases[] = {
        {ID_LANGUAGE_FRENCH, ID_LANGUAGE_ITALIAN,
         L"Langue \u00ab Italien \u00bb : son fichier de textes Text_Mosaic-410.fil n'est pas dans "
         L"le dossier du programme. Le programme garde sa langue actuelle.",
         L"Sans titre - Mosaic"},
        {ID_LANGUAGE_ENGLISH, ID_LANGUAGE_GERMAN,
         L"Language \"German\": its text file Text_Mosaic-407.fil is not in the program's "
         L"folder. The program stays in its current language.",
         L"Untitled - Mosaic"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lpszCaption);
        Frame()->SendMessage(WM_COMMAND, c.nLanguageCommand, 0);
        const int nLanguageId = ReadLanguageId();
        CString strMessage;
        DialogSteps steps({{IDC_MESSAGE_TEXT, [&](HWND hBox) {
                                WCHAR szText[512] = {};
                                ::GetDlgItemTextW(hBox, IDC_MESSAGE_TEXT, szText, 512);
                                strMessage = szText;
                                ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
                            }}});
        Frame()->SendMessage(WM_COMMAND, c.nRefused, 0);
        EXPECT_EQ(1, DialogSteps::s_nDone);
        EXPECT_EQ(CString(c.lpszMessage), strMessage);
        EXPECT_EQ(nLanguageId, ReadLanguageId());
        EXPECT_EQ(CString(c.lpszCaption), Caption());
        EXPECT_EQ(std::vector<UINT>{c.nLanguageCommand}, ticked());
    }

    // A language without its file left in the settings shows the English texts: English is
    // ticked.
    WriteLanguageId(0x410);
    ClearLangTexts();
    EXPECT_EQ(std::vector<UINT>{(UINT)ID_LANGUAGE_ENGLISH}, ticked());
    // French of Canada shows the French texts under the French tick.
    WriteLanguageId(0xC0C);
    EXPECT_EQ(std::vector<UINT>{(UINT)ID_LANGUAGE_FRENCH}, ticked());
}

TEST_F(InterfaceLanguageTest, FrameworkTextsFollowTheLanguageMenu)
{
    CTempFolder folder;
    const CString strBroken = folder.Path(L"broken.ms2");
    folder.WriteBytes(L"broken.ms2", "not a mosaic");
    const struct
    {
        UINT nLanguageCommand;
        LPCWSTR lpszToolTip;
        LPCWSTR lpszPrint;
        LPCWSTR lpszClose;
        LPCWSTR lpszRangePrompt;
        LPCWSTR lpszSaveTitle;
        LPCWSTR lpszOpenFailure;
    } languages[] = {
        {ID_LANGUAGE_FRENCH, L"Zoom avant", L"Imprimer...", L"Fermer",
         L"Entrez un nombre compris entre 0.001 et 100000.", L"Enregistrer sous",
         L"broken.ms2\nFormat de fichier inattendu."},
        {ID_LANGUAGE_ENGLISH, L"Zoom in", L"Print...", L"Close",
         L"Enter a number between 0.001 and 100000.", L"Save As",
         L"broken.ms2\nUnexpected file format."},
    };
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.lpszSaveTitle);
        Command(language.nLanguageCommand);
        EXPECT_EQ(CString(language.lpszToolTip), ToolTipOf(ID_VIEW_ZOOM_IN));

        Command(ID_FILE_PRINT_PREVIEW);
        CPreviewView* pPreview = dynamic_cast<CPreviewView*>(Frame()->GetActiveView());
        ASSERT_NE((CPreviewView*)NULL, pPreview);
        EXPECT_EQ(CString(language.lpszPrint), PreviewButtonText(AFX_ID_PREVIEW_PRINT));
        EXPECT_EQ(CString(language.lpszClose), PreviewButtonText(AFX_ID_PREVIEW_CLOSE));
        KeepPicture(CaptureScreen(), CString(L"preview-") + language.lpszSaveTitle + L".png");
        pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        Pump();

        // A size of 0 is refused with the range it must lie in; the dialog stays open.
        EXPECT_EQ(CString(language.lpszRangePrompt), ResizePrompt(L"0"));

        {
            FileDialogAnswerer answer(L"");
            Command(ID_FILE_SAVE_AS);
            EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
            EXPECT_EQ(CString(language.lpszSaveTitle), FileDialogAnswerer::s_strTitle);
        }

        {
            MessageBoxAnswerer answer(IDOK);
            m_app->OpenDocumentFile(strBroken);
            Pump();
            EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
            EXPECT_EQ(CString(language.lpszOpenFailure), MessageBoxAnswerer::s_strText);
        }
        m_app->OpenDocumentFile(m_strPicture);
        Pump();
    }
}

// The program's own dialogs and the system's dialogs of files and of the printer alike.
TEST_F(InterfaceLanguageTest, EveryDialogOpensCentredOnTheMainWindow)
{
    CRect rectFrame;
    Frame()->GetWindowRect(&rectFrame);
    const UINT commands[] = {ID_PROCESS_RESIZE,    ID_FILE_OPEN,          ID_FILE_IMPORT_IMAGE,
                             ID_FILE_SAVE_AS,      ID_PALETTE_IMPORT,     ID_PALETTE_OPEN_FILE,
                             ID_PALETTE_SAVE_FILE, ID_FILE_PRINT_SETUP,   ID_FILE_PRINT};
    for (UINT nID : commands)
    {
        SCOPED_TRACE(nID);
        CRect rectDialog;
        CommandDialogScript::Run([&] { Command(nID); },
                                 {[&](HWND hDlg) {
                                     ::GetWindowRect(hDlg, &rectDialog);
                                     CString strName;
                                     strName.Format(L"dialog-centred-%u.png", nID);
                                     KeepPicture(CaptureScreen(false), strName);
                                     ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
                                     return true;
                                 }});
        ASSERT_FALSE(rectDialog.IsRectEmpty());
        EXPECT_NEAR(rectFrame.CenterPoint().x, rectDialog.CenterPoint().x, 1);
        EXPECT_NEAR(rectFrame.CenterPoint().y, rectDialog.CenterPoint().y, 1);
    }
}

// A French or an English user writes decimals either way: a comma is taken as well as a
// point, and a text that is no number is refused with what the field takes.
TEST_F(InterfaceLanguageTest, NumberFieldsTakeADecimalCommaInBothLanguages)
{
    const struct
    {
        UINT nLanguageCommand;
        LPCWSTR lpszTile;
        LPCWSTR lpszJoint;
        double dTile;
        double dJoint;
        LPCWSTR lpszPrompt;
    } languages[] = {
        {ID_LANGUAGE_FRENCH, L"20,5", L"1.5", 20.5, 1.5,
         L"Entrez un nombre, par exemple 2,5 ou 2.5."},
        {ID_LANGUAGE_ENGLISH, L"2.5", L"0,25", 2.5, 0.25, L"Enter a number, such as 2.5 or 2,5."},
    };
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.lpszPrompt);
        Command(language.nLanguageCommand);
        CVitrolanDoc* pDoc = (CVitrolanDoc*)Frame()->GetActiveDocument();
        const size_t nSteps = CommandDialogScript::Run(
            [&] { Command(ID_MOSAIC_CONFIGURATION); },
            {CommandDialogScript::OnDialogWith(IDC_CONFIG_TILE_SIZE, [&](HWND hDlg) {
                ::SetDlgItemTextW(hDlg, IDC_CONFIG_TILE_SIZE, language.lpszTile);
                ::SetDlgItemTextW(hDlg, IDC_CONFIG_JOINT_SIZE, language.lpszJoint);
                ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
            })});
        EXPECT_EQ(1u, nSteps);
        // Lengths are kept in hundredths of a millimetre or thousandths of an inch.
        const double dScale = pDoc->unites ? 1000.0 : 100.0;
        EXPECT_EQ((int)(language.dTile * dScale + 0.5), pDoc->taillecar);
        EXPECT_EQ((int)(language.dJoint * dScale + 0.5), pDoc->intercar);

        EXPECT_EQ(CString(language.lpszPrompt), ResizePrompt(L"5 m"));
        // The fixture's picture gets no mosaic file beside it at exit.
        pDoc->m_dirty = 0;
        pDoc->SetModifiedFlag(FALSE);
    }
}
