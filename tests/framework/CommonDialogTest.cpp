// The common dialogs: CFileDialog's filter conversion, structure and name parts without
// showing anything, then the system's dialogs shown and answered by a timer, and the
// application's printer defaults.
#include "MosaicTest.h"

#include <functional>

#include "AfxApp.h"
#include "AfxDlgs.h"

namespace {

// The characters of a filter up to its empty last string, NULs shown as '|'.
CString FilterAsText(LPCWSTR pszFilter)
{
    // The loop stops at a NUL that is either the first character or follows another NUL, so it
    // ends at the list's double NUL, and each single NUL inside is shown as '|'. For example,
    // "a\0b\0\0" gives "a|b|", and an empty list gives an empty string.
    CString str;
    for (const WCHAR* pch = pszFilter; !(pch[0] == 0 && (pch == pszFilter || pch[-1] == 0)); pch++)
        str += pch[0] == 0 ? L'|' : pch[0];
    return str;
}

TEST(FileDialog, FilterBarsBecomeNulsAndTheListEndsWithAnEmptyString)
{
    struct Case
    {
        LPCWSTR pszFilter;
        LPCWSTR pszExpected;   // the pairs, '|' for each NUL, without the final empty string
    };
    const Case cases[] = {
        {L"Palettes (*.pal)|*.pal|Tous (*.*)|*.*||", L"Palettes (*.pal)|*.pal|Tous (*.*)|*.*|"},
        // Without its final "||" the list is still well ended.
        {L"Text Files (*.TXT)|*.TXT|\tCSV Files (*.CSV)|*.CSV",
         L"Text Files (*.TXT)|*.TXT|\tCSV Files (*.CSV)|*.CSV|"},
    };
    for (const Case& c : cases)
    {
        // The constructor keeps its own copy of the filter with the bars turned into NULs.
        // lpstrFilter points at that copy, so the test reads it back through FilterAsText.
        CFileDialog dlg(TRUE, L"pal", NULL, OFN_FILEMUSTEXIST, c.pszFilter);
        ASSERT_NE(dlg.m_ofn.lpstrFilter, nullptr);
        EXPECT_EQ(FilterAsText(dlg.m_ofn.lpstrFilter), CString(c.pszExpected));
    }
}

TEST(FileDialog, StructureHoldsTheArgumentsAndMfcsDefaultFlags)
{
    CFileDialog save(FALSE, L"ms2", L"C:\\Plans\\Nouveau.ms2");
    EXPECT_EQ(save.m_ofn.lStructSize, sizeof(OPENFILENAMEW));
    // No flags argument is given, so these three are the flags a save dialog gets on its own.
    EXPECT_EQ(save.m_ofn.Flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER));
    EXPECT_EQ(CString(save.m_ofn.lpstrDefExt), CString(L"ms2"));
    EXPECT_EQ(CString(save.m_ofn.lpstrFile), CString(L"C:\\Plans\\Nouveau.ms2"));
    EXPECT_EQ(save.m_ofn.nMaxFile, (DWORD)MAX_PATH);
    EXPECT_EQ(save.m_ofn.lpstrFilter, nullptr);
    EXPECT_FALSE(save.m_bOpenFileDialog);

    CFileDialog open(TRUE);
    EXPECT_EQ(open.m_ofn.lpstrDefExt, nullptr);
    // Even without a file name, lpstrFile points at a buffer whose first character is NUL, so
    // reading it needs no null check.
    EXPECT_EQ(open.m_ofn.lpstrFile[0], 0);
}

TEST(FileDialog, NamePartsComeFromThePath)
{
    struct Case
    {
        LPCWSTR pszPath;
        LPCWSTR pszName;
        LPCWSTR pszTitle;
        LPCWSTR pszExt;
        LPCWSTR pszFolder;
    };
    // The title drops only the last extension ("plan.tar.gz" gives "plan.tar" and "gz"). A dot in
    // a folder name is no extension ("C:\a.b\sans" has none). Forward slashes split the parts as
    // well, and a bare name has an empty folder.
    const Case cases[] = {
        {L"C:\\Mosaic\\Palettes\\Briare.pal", L"Briare.pal", L"Briare", L"pal", L"C:\\Mosaic\\Palettes"},
        {L"C:\\a.b\\sans", L"sans", L"sans", L"", L"C:\\a.b"},
        {L"Z:\\tmp\\plan.tar.gz", L"plan.tar.gz", L"plan.tar", L"gz", L"Z:\\tmp"},
        {L"Z:/tmp/image.JPG", L"image.JPG", L"image", L"JPG", L"Z:/tmp"},
        {L"seul.ms2", L"seul.ms2", L"seul", L"ms2", L""},
    };
    for (const Case& c : cases)
    {
        // The case index is the element's offset from the start of the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CFileDialog dlg(TRUE);
        // Writes the path straight into the dialog's own buffer, as if the user had picked it,
        // bounded by nMaxFile.
        lstrcpynW(dlg.m_ofn.lpstrFile, c.pszPath, (int)dlg.m_ofn.nMaxFile);
        EXPECT_EQ(dlg.GetPathName(), CString(c.pszPath));
        EXPECT_EQ(dlg.GetFileName(), CString(c.pszName));
        EXPECT_EQ(dlg.GetFileTitle(), CString(c.pszTitle));
        EXPECT_EQ(dlg.GetFileExt(), CString(c.pszExt));
        EXPECT_EQ(dlg.GetFolderPath(), CString(c.pszFolder));
    }
}

// ---- The system's dialogs, answered by a timer ----------------------------------------------------

std::function<void(HWND)> g_answer;
HWND g_hWndAnswered = NULL;

// Callback for EnumThreadWindows. Returning FALSE stops the enumeration at the first visible
// window of the system dialog class, whose handle goes out through lParam.
BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    WCHAR szClass[16] = {};
    // A class name longer than the 16-character buffer is cut short and so never matches.
    GetClassNameW(hWnd, szClass, 16);
    if (IsWindowVisible(hWnd) && lstrcmpW(szClass, L"#32770") == 0)
    {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the dialog's own loop; answers the first dialog of the thread once, and
// gives up on the dialog after a while so that a fault cannot hang the tests.
void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // Counts ticks since the current dialog was answered. After 50 ticks at the 100 ms interval
    // set in SetUp, about five seconds, the dialog is cancelled.
    static int s_nTicks = 0;
    HWND hDlg = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, (LPARAM)&hDlg);
    if (hDlg == NULL)
        return;
    // A handle that differs from the last one answered is a new dialog. The same handle means the
    // answer has not closed it yet.
    if (hDlg != g_hWndAnswered)
    {
        g_hWndAnswered = hDlg;
        s_nTicks = 0;
        // Each dialog gets its answer once; later ticks only count towards giving up.
        g_answer(hDlg);
    }
    else if (++s_nTicks > 50)
    {
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    }
}

class SystemDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        g_hWndAnswered = NULL;
        // A thread timer with no window. Its callback runs whenever the modal loop inside DoModal
        // dispatches WM_TIMER, which is how a dialog gets answered while DoModal blocks.
        m_nTimer = SetTimer(NULL, 0, 100, AnswerTimer);
    }
    void TearDown() override { KillTimer(NULL, m_nTimer); }

    UINT_PTR m_nTimer = 0;
};

TEST_F(SystemDialog, FileDialogGivesTheChosenPathOnOKAndCancelOtherwise)
{
    WCHAR szTemp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, szTemp);
    CString strPath = CString(szTemp) + L"mosaic-dialog-test.pal";

    CFileDialog save(FALSE, L"pal", NULL, OFN_HIDEREADONLY, L"Palettes (*.pal)|*.pal||");
    g_answer = [&](HWND hDlg) {
        // The name field is a combo box's edit or an edit, depending on the template.
        SetDlgItemTextW(hDlg, cmb13, strPath);
        // Both ids are set because only one of them exists on a given template; the call for the
        // other finds no control and changes nothing.
        SetDlgItemTextW(hDlg, edt1, strPath);
        // Posting rather than sending lets the timer callback return before the dialog closes.
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    };
    ASSERT_EQ(save.DoModal(), IDOK);
    // The path is compared without regard to case.
    EXPECT_EQ(save.GetPathName().CompareNoCase(strPath), 0) << save.GetPathName();
    EXPECT_EQ(save.GetFileTitle(), CString(L"mosaic-dialog-test"));

    CFileDialog open(TRUE, L"pal", NULL, OFN_FILEMUSTEXIST, L"Palettes (*.pal)|*.pal||");
    g_answer = [](HWND hDlg) { PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0); };
    EXPECT_EQ(open.DoModal(), IDCANCEL);
}

TEST_F(SystemDialog, ColorDialogStartsOnTheColourItWasGiven)
{
    CColorDialog black;
    // A default-built dialog starts on black without CC_RGBINIT. Its custom colours point at the
    // shared saved array, whose last entry is white.
    EXPECT_EQ(black.m_cc.Flags & CC_RGBINIT, 0u);
    EXPECT_EQ(black.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    EXPECT_EQ(CColorDialog::clrSavedCustom[15], RGB(255, 255, 255));

    COLORREF custom[16] = {};
    CColorDialog dlg(RGB(10, 20, 30), CC_FULLOPEN);
    // A local array keeps this test's custom colours apart from the shared saved ones.
    dlg.m_cc.lpCustColors = custom;
    EXPECT_EQ(dlg.m_cc.Flags, (DWORD)(CC_FULLOPEN | CC_RGBINIT));
    g_answer = [](HWND hDlg) {
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));

    g_answer = [](HWND hDlg) { PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0); };
    // The same object can be shown again, and this time it is cancelled.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Each opens over its owner, wherever the owner is, as the program's own dialogs do.
TEST_F(SystemDialog, EveryDialogOpensCentredOnItsOwner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               500, 380, 620, 560, NULL, NULL));
    CRect rectOwner;
    owner.GetWindowRect(&rectOwner);
    CFileDialog open(TRUE, L"pal", NULL, OFN_FILEMUSTEXIST, L"Palettes (*.pal)|*.pal||", &owner);
    CFileDialog save(FALSE, L"pal", NULL, OFN_HIDEREADONLY, L"Palettes (*.pal)|*.pal||", &owner);
    CColorDialog colour(RGB(1, 2, 3), 0, &owner);
    CPrintDialog print(FALSE, PD_ALLPAGES | PD_NOPAGENUMS, &owner);
    CPrintDialog setup(TRUE, PD_ALLPAGES, &owner);
    const struct
    {
        const char* name;
        CCommonDialog* pDialog;
    } dialogs[] = {{"open", &open}, {"save", &save}, {"colour", &colour}, {"print", &print},
                   {"print set-up", &setup}};
    for (const auto& d : dialogs)
    {
        SCOPED_TRACE(d.name);
        CRect rectDialog;
        g_answer = [&](HWND hDlg) {
            ::GetWindowRect(hDlg, &rectDialog);
            PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        };
        // Reset before each dialog, since a new dialog window may reuse the handle of the one
        // destroyed before it and would then never be answered.
        g_hWndAnswered = NULL;
        d.pDialog->DoModal();
        // If the answer never ran, the rectangle is still empty, and the centre checks below would
        // compare against nothing.
        ASSERT_FALSE(rectDialog.IsRectEmpty());
        // A tolerance of one pixel allows for halving odd widths and heights.
        EXPECT_NEAR(rectOwner.CenterPoint().x, rectDialog.CenterPoint().x, 1);
        EXPECT_NEAR(rectOwner.CenterPoint().y, rectDialog.CenterPoint().y, 1);
    }
    owner.DestroyWindow();
}

// Without a printer nothing is shown and nothing is returned; with one, its defaults make a
// device context.
TEST_F(SystemDialog, PrinterDefaultsFollowThePrintersInstalled)
{
    CPrintDialog setup(TRUE);
    EXPECT_TRUE(setup.m_pd.Flags & PD_PRINTSETUP);
    EXPECT_FALSE(setup.m_pd.Flags & PD_RETURNDC);
    CPrintDialog print(FALSE);
    EXPECT_TRUE(print.m_pd.Flags & PD_RETURNDC);
    EXPECT_TRUE(print.PrintAll());

    // Called with no buffer, EnumPrintersW only reports the size it would need. A size above zero
    // means at least one printer exists.
    DWORD cbNeeded = 0;
    DWORD nPrinters = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, NULL, 2, NULL, 0, &cbNeeded,
                  &nPrinters);
    BOOL bHavePrinter = cbNeeded > 0;

    int nBoxes = 0;
    g_answer = [&](HWND hDlg) {
        nBoxes++;
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    };
    // A local application object whose printer defaults are what GetPrinterDeviceDefaults and
    // CreatePrinterDC read.
    CWinApp app(L"MosaicPrinterTest");
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    EXPECT_EQ(app.GetPrinterDeviceDefaults(&pd), bHavePrinter);
    CDC dc;
    EXPECT_EQ(app.CreatePrinterDC(dc), bHavePrinter);
    if (bHavePrinter)
    {
        EXPECT_EQ(pd.hDevNames, app.m_hDevNames);
        EXPECT_NE(dc.GetSafeHdc(), nullptr);
        CPrintDialog defaults(TRUE);
        ASSERT_TRUE(defaults.GetDefaults());
        EXPECT_FALSE(defaults.GetDeviceName().IsEmpty());
        EXPECT_FALSE(defaults.m_pd.Flags & PD_RETURNDEFAULT) << "a later DoModal shows the dialog";
    }
    else
    {
        EXPECT_EQ(pd.hDevNames, nullptr);
        EXPECT_EQ(app.m_hDevNames, nullptr);
    }
    // No dialog reached the timer, so the defaults came without anything being shown.
    EXPECT_EQ(nBoxes, 0);
}

} // namespace
