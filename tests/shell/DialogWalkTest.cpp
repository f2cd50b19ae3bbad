// Every dialog the program opens, reached as a user reaches it through its commands, in
// French and in English: each says in its title bar what it is for, names its labels and
// buttons with access keys no two controls share, and shows its texts and table cells whole.
#include "RunningMainFrame.h"

#include <functional>
#include <vector>

#include "AfxPath.h"
#include "CommandDialogScript.h"
#include "DialogFaults.h"
#include "document/DocTestFiles.h"
#include "GridCellCheck.h"
#include "ShippedPalettes.h"
#include "VitrolanDoc.h"
#include "VitrolanView.h"

namespace
{

using Script = CommandDialogScript;

void Post(HWND hDlg, int nID)
{
    ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nID));
}

void Cancel(HWND hDlg)
{
    Post(hDlg, IDCANCEL);
}

class DialogWalkTest : public RunningMainFrame
{
protected:
    DialogWalkTest()
    {
        CString strPicture = CString(L"Z:") + CString(MOSAIC_FIXTURES "/softwaves-80x60.png");
        strPicture.Replace(L'/', L'\\');
        m_strCommandLine = L"\"" + strPicture + L"\"";
    }

    // A first start beside the shipped palettes, in a current folder of the test's own.
    void SetUp() override
    {
        const CString strProgram = ProgramFolder();
        CopyTree(DataFolder() + L"Palettes\\", strProgram + L"Palettes\\");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orbalith\\Mosaic");
        m_strFolder = NewTempFolder(L"MosaicDialogWalk");
        WCHAR szCurrent[MAX_PATH] = {};
        ::GetCurrentDirectoryW(MAX_PATH, szCurrent);
        m_strCurrent = szCurrent;
        ::SetCurrentDirectoryW(m_strFolder);
        RunningMainFrame::SetUp();
    }
    void TearDown() override
    {
        RunningMainFrame::TearDown();
        for (LPCWSTR lpszFolder : {L"Palettes", L"Plans", L"Images", L"Excel"})
            RemoveTree(ProgramFolder() + lpszFolder + L"\\");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orbalith\\Mosaic");
        ::SetCurrentDirectoryW(m_strCurrent);
        RemoveTree(m_strFolder);
    }

    void Command(UINT nID)
    {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        Pump();
    }

    // A step for the dialog holding the control: a picture of it is kept, what is wrong
    // with it noted under its name, and the user's action taken.
    Script::Step Visit(LPCWSTR lpszName, int nControl, std::function<void(HWND)> action = Cancel)
    {
        return Script::OnDialogWith(nControl, [this, lpszName, action](HWND hDlg) {
            const CString strName = m_strLanguage + L" " + lpszName;
            CString strFile = L"walk-" + strName + L".png";
            strFile.Replace(L' ', L'-');
            KeepPicture(WindowArea(CaptureScreen(false), hDlg), strFile);
            for (const CString& strFault : DialogFaults::AllFaults(hDlg))
                m_faults.push_back(strName + L": " + strFault);
            action(hDlg);
        });
    }

    void Walk(LPCWSTR lpszWhat, const std::function<void()>& command,
              std::vector<Script::Step> steps)
    {
        const size_t nSteps = steps.size();
        EXPECT_EQ(nSteps, Script::Run(command, std::move(steps)))
            << CStringA(m_strLanguage + L" " + lpszWhat).GetString();
    }

    // Every dialog, with the steps that lead to the dialogs opened from another.
    void WalkEveryDialog()
    {
        const struct
        {
            LPCWSTR name;
            UINT nCommand;
            int nControl;
        } commands[] = {
            {L"new mosaic", ID_FILE_NEW, IDC_NEWMOS_WIDTH},
            {L"export", ID_FILE_EXPORT_MOSAIC, IDC_EXPORT_FILE_NAME},
            {L"preferences", ID_FILE_PREFERENCES, IDC_PREFS_MILLIMETRES},
            {L"rows and columns", ID_EDIT_ADD_ROWS_COLUMNS, IDC_LC_HEADING},
            {L"resize", ID_PROCESS_RESIZE, IDC_RESIZE_SIZE},
            {L"colour list", ID_PROCESS_REDUCE_COLOURS, IDC_SELECT_GRID},
            {L"configuration", ID_MOSAIC_CONFIGURATION, IDC_CONFIG_TILE_SIZE},
            {L"text stamp", ID_INSERT_TEXT, IDC_STAMP_TEXT},
            {L"about", ID_APP_ABOUT, IDC_ABOUT_VERSION},
        };
        for (const auto& c : commands)
            Walk(c.name, [&] { Command(c.nCommand); }, {Visit(c.name, c.nControl)});

        // The plan says first, in the program's message box, where it goes.
        Walk(L"plan", [&] { Command(ID_MOSAIC_PRINT_GRIDS); },
             {Visit(L"message box", IDC_MESSAGE_TEXT, [](HWND hDlg) { Post(hDlg, IDOK); }),
              Visit(L"plan options", IDC_PRINT_RULERS)});
        Walk(L"information", [&] { Command(ID_MOSAIC_INFORMATION); },
             {Visit(L"information", IDC_INFO_GRID,
                    [](HWND hDlg) { Post(hDlg, IDC_INFO_TEXT_FILE); }),
              Visit(L"text file name", IDC_SUMMARY_FILE_NAME)});
        // The second shipped palette by name, whose colours bear the longest names.
        Walk(L"palette", [&] { Command(ID_PALETTE_FIRST + 1); },
             {Visit(L"palette table", IDC_PALETTE_GRID)});

        // The mix fill: two colours of the list, the table of their shares and its options,
        // then the question the next edit asks.
        Command(ID_MIX_FILL_TOOL);
        Walk(
            L"mix fill",
            [&] {
                View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
                View()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
                Pump();
            },
            {Script::OnDialogWith(IDC_SELECT_GRID,
                                  [](HWND hDlg) {
                                      CGridCtrl* pGrid = dynamic_cast<CGridCtrl*>(
                                          CWnd::FromHandlePermanent(
                                              ::GetDlgItem(hDlg, IDC_SELECT_GRID)));
                                      for (int nRow : {1, 2})
                                          ((CGridCellCheck*)pGrid->GetCell(nRow, 1))->SetCheck(TRUE);
                                      Post(hDlg, IDOK);
                                  }),
             Visit(L"mix table", IDC_MIX_GRID, [](HWND hDlg) { Post(hDlg, IDC_MIX_OPTIONS); }),
             Visit(L"mix options", IDC_MIXOPT_GRID),
             Script::OnDialogWith(IDC_MIX_GRID, [](HWND hDlg) { Post(hDlg, IDOK); })});
        Walk(L"next edit", [&] { Command(ID_FILTER_CELLS); },
             {Visit(L"mix confirmation", IDC_MIXCONF_TEXT, [](HWND hDlg) { Post(hDlg, IDOK); })});
    }

    CVitrolanView* View() const { return (CVitrolanView*)Frame()->GetActiveView(); }

    CString m_strFolder;
    CString m_strCurrent;
    CString m_strLanguage;
    std::vector<CString> m_faults;
};

}   // namespace

TEST_F(DialogWalkTest, EveryDialogHasItsCaptionAccessKeysAndWholeTexts)
{
    for (UINT nLanguage : {ID_LANGUAGE_FRENCH, ID_LANGUAGE_ENGLISH})
    {
        m_strLanguage = nLanguage == ID_LANGUAGE_FRENCH ? L"French" : L"English";
        Command(nLanguage);
        WalkEveryDialog();
        // The fixture's picture gets no mosaic file beside it at exit.
        DropUnsavedChanges(m_app.get());
    }
    for (const CString& strFault : m_faults)
        ADD_FAILURE() << testing::PrintToString(strFault);
}
