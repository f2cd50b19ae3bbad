// The program's dialogs on real windows: each runs modally while a thread timer plays the
// user's part with posted clicks and keys, then reads back what the dialog handed over.
#include "MosaicTest.h"

#include <functional>
#include <memory>
#include <vector>

#include "AfxApp.h"
#include "AfxDDX.h"
#include "AfxDialog.h"
#include "DialogDriver.h"
#include "DialogFaults.h"
#include "DialPalette.h"
#include "DlgMessageBox.h"
#include "Export.h"
#include "FTexte.h"
#include "Fusion.h"
#include "InfoMos.h"
#include "LC.h"
#include "Melange.h"
#include "Melange2.h"
#include "MosConfig.h"
#include "NewMos.h"
#include "OptionsMelange.h"
#include "PrintPlaques.h"
#include "ProgOpt.h"
#include "PromptApp.h"
#include "SavedLanguageValue.h"
#include "ScreenPicture.h"
#include "SelCouleurs.h"
#include "TexteDlg.h"
#include "LangText.h"
#include "TextIds.h"
#include "text/TextTestFiles.h"
#include "resource.h"

namespace {

// A language file whose text n reads "L<n>", in a folder of its own, so that a dialog's
// texts can be told from the template's French defaults.
class DialogFamilyTest : public testing::Test
{
protected:
    // Writes one entry per text id from 1 to 1999 as "n;Ln", each ending in CRLF, then points the
    // text lookup at this fixture's folder. A dialog asking for id 346 then shows "L346", so each
    // expected text in the tests can be built from its id alone. An id above 1999 has no entry in
    // this file.
    void SetUp() override
    {
        CString strText;
        for (UINT n = 1; n <= 1999; n++)
            strText.AppendFormat(L"%u;L%u\r\n", n, n);
        m_folder.WriteUtf16(L"Text_Mosaic-409.fil", strText);
        SetLangTextFolder(m_folder.Folder());
    }
    // Runs after each test, so the folder set in SetUp is not left in place for the tests that
    // follow.
    void TearDown() override { SetLangTextFolder(L""); }

    // Builds the text the SetUp file gives an id. For example, L(12) gives "L12", the same string
    // the entry "12;L12" holds.
    static CString L(UINT n)
    {
        CString str;
        str.Format(L"L%u", n);
        return str;
    }

    // Tests clear m_prompts before the action and then count its entries to see how many prompts a
    // dialog raised. Declared before m_folder, so it is built first and destroyed last.
    CPromptApp m_app;
    // Holds the language file. Tests may overwrite it with WriteUtf16 and point the lookup at
    // Folder() again.
    CTempFolder m_folder;
};

} // namespace

// ---- The message box -------------------------------------------------------------------------

TEST_F(DialogFamilyTest, MessageBoxShowsItsTextAndAnswersOkOrCancel)
{
    // One run of the box: the message it is given, how the user ends it, and the result DoModal
    // must return.
    struct Case
    {
        LPCWSTR message;
        bool bEscape;       // Escape on the focused control instead of a click
        int nButton;        // the button clicked
        // Two roads lead to IDCANCEL here: a click on Cancel and Escape. Two lead to IDOK: a click
        // on OK and Enter with no button named.
        INT_PTR nExpected;
    };
    // The third case checks an empty message, ended with Escape. The fourth has nButton 0 and no
    // Escape, so Enter is sent to the control that has the focus.
    const Case cases[] = {
        {L"Enregistrer la palette ?", false, IDOK, IDOK},
        {L"Deux lignes\r\net un chemin Z:\\plans\\a.pdf", false, IDCANCEL, IDCANCEL},
        {L"", true, 0, IDCANCEL},
        {L"Entrée", false, 0, IDOK},   // Enter goes to the default button
    };
    // Each case builds its own dialog, so nothing set by one run carries into the next.
    for (const Case& c : cases)
    {
        CDlgMessageBox dlg;
        dlg.m_message = c.message;
        CString shown, ok, cancel, caption;
        // Counts only the dialog's direct children, walked with GW_CHILD and then GW_HWNDNEXT.
        int nChildren = 0;
        // The callback runs while the modal dialog is up. Everything the checks need is copied out
        // here into variables captured by reference, because the windows are destroyed once Run
        // returns.
        INT_PTR nResult = CDialogDriver::Run(dlg, [&](HWND hDlg) {
            shown = CDialogDriver::Text(hDlg, IDC_MESSAGE_TEXT);
            ok = CDialogDriver::Text(hDlg, IDOK);
            cancel = CDialogDriver::Text(hDlg, IDCANCEL);
            // The buffer takes at most 63 characters and a terminator, so a longer caption would
            // be cut and fail the comparison below.
            WCHAR szCaption[64] = {};
            ::GetWindowTextW(hDlg, szCaption, 64);
            caption = szCaption;
            for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
                nChildren++;
            // Escape wins over a button. A zero button with no Escape falls through to Enter.
            if (c.bEscape)
                CDialogDriver::Key(::GetFocus(), VK_ESCAPE);
            else if (c.nButton != 0)
                CDialogDriver::Click(hDlg, c.nButton);
            else
                CDialogDriver::Key(::GetFocus(), VK_RETURN);
        });
        // The case index, taken from pointer arithmetic, so 0 to 3 here.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(nResult, c.nExpected);
        EXPECT_EQ(shown, CString(c.message));
        EXPECT_EQ(ok, L(TXT_OK));
        EXPECT_EQ(cancel, L(TXT_CANCEL));
        EXPECT_EQ(caption, CString(AfxGetAppName())) << "the program's name, as system boxes show";
        EXPECT_EQ(nChildren, 3) << "the message and the two buttons, no icon";
        // Running the dialog leaves m_message as the test set it, whichever way the box was ended.
        EXPECT_EQ(dlg.m_message, CString(c.message));
    }
}

namespace {

// GetWindowRect gives screen coordinates. MapWindowPoints with a count of 2 converts both corners
// of the RECT into the dialog's client coordinates, so the result can be compared with its
// GetClientRect.
CRect ClientRectOf(HWND hDlg, int nID)
{
    CRect rect;
    ::GetWindowRect(::GetDlgItem(hDlg, nID), &rect);
    ::MapWindowPoints(NULL, hDlg, (LPPOINT)&rect, 2);
    return rect;
}

// The height the message's lines need at the width of its control, as the control draws them.
int NeededHeight(HWND hText, const CString& strText)
{
    // Starts from the control's client width. The control's own font is selected through
    // WM_GETFONT so that the measure matches what it draws. The old object is put back and the DC
    // released before returning.
    CRect rect;
    ::GetClientRect(hText, &rect);
    HDC hDC = ::GetDC(hText);
    HGDIOBJ hOld = ::SelectObject(hDC, (HGDIOBJ)::SendMessageW(hText, WM_GETFONT, 0, 0));
    // With DT_CALCRECT, DrawText keeps the left and right edges and sets the bottom to the height
    // the wrapped text needs. Starting at 0 means Height() is that height alone.
    rect.bottom = 0;
    ::DrawTextW(hDC, strText, -1, &rect,
                DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX |
                    DT_EDITCONTROL);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hText, hDC);
    return rect.Height();
}

} // namespace

// Three sizes of message: one that fits the template, one that must widen and heighten the box,
// and one taller than the screen, which must turn into a scrolling edit.
TEST_F(DialogFamilyTest, MessageBoxTakesTheSizeOfItsMessageWithinTheScreen)
{
    CRect rectWork;
    // The work area is the screen minus the space taken by bars docked at its edges. The box must
    // stay inside it.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rectWork, 0);
    // A refused import: its line numbers after a long folder path without a space.
    CString strFolder = L"Z:\\";
    // 12 repeats of the 26-character segment give a path of 3 + 312 = 315 characters with no
    // space. Word wrapping cannot break it, so the box must grow wider to show it.
    for (int i = 0; i < 12; i++)
        strFolder += L"un_dossier_aux_noms_longs\\";
    CString strRefused;
    strRefused.Format(L"The palette Essai was imported from %spalette.csv without these lines, "
                      L"which could not be read: 3, 7, 12, 15, 16, 18, 22, 40. A colour line "
                      L"holds a name, a symbol, and red, green and blue from 0 to 255.",
                      strFolder.GetString());
    CString strHuge;
    // 400 lines, each ending in a bare LF. The scrolling case later expects them shown with CRLF.
    for (int i = 1; i <= 400; i++)
        strHuge.AppendFormat(L"Line %d of a text longer than any screen.\n", i);
    // The short case comes first on purpose: its box becomes the template size that the other
    // cases are measured against.
    const struct
    {
        const char* pszCase;
        CString strMessage;
        bool bGrows;     // wider and higher than the template
        bool bScrolls;
    } cases[] = {
        {"short", L"Enregistrer la palette ?", false, false},
        {"refused import", strRefused, true, false},
        {"longer than the screen", strHuge, true, true},
    };
    CRect rectTemplate;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CDlgMessageBox dlg;
        dlg.m_message = c.strMessage;
        CRect rectBox, rectText, rectOk, rectCancel, rectClient;
        CString strClass, strShown;
        int nNeeded = 0;
        // SIF_ALL asks GetScrollInfo for range, page and position together.
        SCROLLINFO scroll = {};
        scroll.cbSize = sizeof(SCROLLINFO);
        scroll.fMask = SIF_ALL;
        CDialogDriver::Run(dlg, [&](HWND hDlg) {
            ::GetWindowRect(hDlg, &rectBox);
            ::GetClientRect(hDlg, &rectClient);
            rectText = ClientRectOf(hDlg, IDC_MESSAGE_TEXT);
            rectOk = ClientRectOf(hDlg, IDOK);
            rectCancel = ClientRectOf(hDlg, IDCANCEL);
            HWND hText = ::GetDlgItem(hDlg, IDC_MESSAGE_TEXT);
            // 16 characters are enough for "Static" and "Edit", the two classes the checks expect.
            WCHAR szClass[16] = {};
            ::GetClassNameW(hText, szClass, 16);
            strClass = szClass;
            // Reads the whole text, however long, by sizing the buffer to the reported length plus
            // the terminator.
            const int nLength = ::GetWindowTextLengthW(hText);
            ::GetWindowTextW(hText, strShown.GetBuffer(nLength + 1), nLength + 1);
            strShown.ReleaseBuffer();
            // Measured here because the control and its font exist only while the box is open.
            nNeeded = NeededHeight(hText, c.strMessage);
            ::GetScrollInfo(hText, SB_VERT, &scroll);
            // One picture per case, named by its index: message-box-0.png to message-box-2.png.
            CStringA strName;
            strName.Format("message-box-%d.png", (int)(&c - cases));
            KeepPicture(CaptureScreen(false), CString(strName));
            // OK ends each case. The result is not checked here, only the layout.
            CDialogDriver::Click(hDlg, IDOK);
        });
        // Inside the work area, centred in it (the box has no owner).
        CRect rectInside;
        // The intersection equals the box only if the whole box lies inside the work area.
        EXPECT_TRUE(rectInside.IntersectRect(&rectBox, &rectWork) && rectInside == rectBox);
        // Only the horizontal centre is checked, to within one pixel. A box that reaches the full
        // usable height could not be centred vertically in any useful sense.
        EXPECT_NEAR(rectBox.CenterPoint().x, rectWork.CenterPoint().x, 1);
        // The buttons below the message, side by side in the middle, inside the box.
        EXPECT_GT(rectOk.top, rectText.bottom);
        EXPECT_EQ(rectOk.top, rectCancel.top);
        // The midpoint between OK's left edge and Cancel's right edge must sit within a pixel of
        // the client's centre. This holds when the pair is centred with OK on the left.
        EXPECT_NEAR(rectClient.CenterPoint().x, (rectOk.left + rectCancel.right) / 2, 1);
        EXPECT_LE(rectOk.bottom, rectClient.bottom);
        // Relies on the case order: the short message sets the reference size.
        if (rectTemplate.IsRectEmpty())
            rectTemplate = rectBox;
        // The static-control cases. The case taller than the screen skips this block.
        if (!c.bScrolls)
        {
            // Every line shows.
            EXPECT_EQ(CString(L"Static"), strClass);
            EXPECT_EQ(c.strMessage, strShown);
            // Every wrapped line fits: the measured height of the full text is at most the height
            // of the control.
            EXPECT_LE(nNeeded, rectText.Height());
            // The short case must keep the template size exactly. The refused import must exceed
            // it in both width and height.
            EXPECT_EQ(c.bGrows, rectBox.Width() > rectTemplate.Width());
            EXPECT_EQ(c.bGrows, rectBox.Height() > rectTemplate.Height());
            // The remaining checks apply only to the scrolling case.
            continue;
        }
        // As high as the screen allows, the message in a box of its own that scrolls.
        EXPECT_EQ(CString(L"Edit"), strClass);
        // An edit control breaks lines only at CRLF, so the expected text turns each LF of the
        // message into CRLF before comparing.
        CString strExpected(c.strMessage);
        strExpected.Replace(L"\n", L"\r\n");
        EXPECT_EQ(strExpected, strShown);
        // More than three quarters of the work area. For a work area 1040 pixels high, the box
        // must be over 780.
        EXPECT_GT(rectBox.Height(), rectWork.Height() * 3 / 4);
        // A scroll range wider than one page means the text is longer than the part shown, so the
        // user must scroll to read it.
        EXPECT_GT(scroll.nMax - scroll.nMin + 1, (int)scroll.nPage);
    }
}

// ---- Texts and layout of every dialog ------------------------------------------------------------

namespace {

// A control id and the text it must show, or, for a list, its entries joined with "|".
struct ExpectedText
{
    int nIDC;
    CString strText;
};

// One row of the table that the text, overlap and shipped-language tests all walk.
struct DialogCase
{
    const char* name;
    // Builds a fresh dialog on each call, so each test that walks the table runs its own instance.
    std::function<std::unique_ptr<CDialog>()> create;
    // The expected window caption, from the language table for every dialog except the message
    // box, which takes the program's name.
    CString caption;
    std::vector<ExpectedText> texts;
    // Combo boxes and their entries, joined with "|".
    std::vector<ExpectedText> lists;
};

// The same rule as the fixture's L, as a free function for the table built outside the fixture.
CString Lx(UINT n)
{
    CString str;
    str.Format(L"L%u", n);
    return str;
}

// An n2 of 0 means a single argument, so 0 cannot be passed as the second id. For example,
// Lf(L"%s²", 905) gives "L905²".
CString Lf(LPCWSTR lpszFormat, UINT n1, UINT n2 = 0)
{
    CString str;
    if (n2 == 0)
        str.Format(lpszFormat, (LPCWSTR)Lx(n1));
    else
        str.Format(lpszFormat, (LPCWSTR)Lx(n1), (LPCWSTR)Lx(n2));
    return str;
}

// Returns a factory that default-constructs T, applies fill when one is given, and hands the
// object back as a CDialog. fill is captured by value, so it stays alive as long as the factory
// does.
template <class T>
std::function<std::unique_ptr<CDialog>()> Make(std::function<void(T&)> fill = nullptr)
{
    // Called once for each run of a table entry.
    return [fill]() {
        auto p = std::make_unique<T>();
        if (fill)
            fill(*p);
        return std::unique_ptr<CDialog>(std::move(p));
    };
}

// Each dialog appears once with its default members. Dialogs whose labels depend on m_units appear
// a second time with m_units set to 1, and that entry lists only the labels that change, such as
// 903 becoming 904. Several controls show a text whose id differs from their own, for example
// control 1047 showing L317. The export list's entries are fixed strings, not language texts.
std::vector<DialogCase> AllDialogs()
{
    return {
        {"CDlgMessageBox", Make<CDlgMessageBox>(), CString(AfxGetAppName()), {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}}, {}},
        {"CDialPalette", Make<CDialPalette>(), Lx(346), {{IDOK, Lx(1)}, {IDC_PALETTE_PRINT, Lx(303)}}, {}},
        {"CSelCouleurs", Make<CSelCouleurs>(), Lx(1706),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {IDC_SELECT_ALL, Lx(211)}, {IDC_SELECT_NONE, Lx(212)}},
         {}},
        {"CMelange", Make<CMelange>(), Lx(1707),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {IDC_MIX_OPTIONS, Lx(360)}}, {}},
        {"COptionsMelange", Make<COptionsMelange>(), Lx(1708),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {361, Lx(361)}, {362, Lx(362)},
          {IDC_MIXOPT_VERTICAL, Lx(363)}, {IDC_MIXOPT_HORIZONTAL, Lx(364)}},
         {}},
        {"CMelange2", Make<CMelange2>(), Lx(1707), {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {371, Lx(371)}}, {}},
        {"CMosConfig metric", Make<CMosConfig>(), Lx(1709),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {311, Lx(311)}, {312, Lx(312)}, {313, Lx(313)},
          {314, Lx(314)}, {315, Lx(315)}, {316, Lx(316)}, {1047, Lx(317)}, {1048, Lx(318)},
          {1059, Lx(319)}, {1058, Lx(320)}, {321, Lx(321)}, {1041, Lx(322)}, {1042, Lx(323)},
          {324, Lx(324)}, {1055, Lx(325)}, {1056, Lx(326)}, {327, Lx(327)}, {1043, Lx(328)},
          {1046, Lx(329)}, {1045, Lx(330)}, {1060, Lx(972)}, {381, Lx(381)}, {382, Lx(382)},
          {1082, Lx(903)}, {1083, Lx(903)}},
         {{111, Lx(570) + L"|" + Lx(571) + L"|" + Lx(572) + L"|" + Lx(586)},
          {113, Lx(570) + L"|" + Lx(571) + L"|" + Lx(586)}}},
        {"CMosConfig imperial", Make<CMosConfig>([](CMosConfig& d) { d.m_units = 1; }), Lx(1709),
         {{1082, Lx(904)}, {1083, Lx(904)}}, {}},
        {"CProgOpt", Make<CProgOpt>(), Lx(1710),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {401, Lx(401)}, {1044, Lx(402)}, {1045, Lx(403)},
          {404, Lx(404)}, {1046, Lx(405)}, {1047, Lx(406)}},
         {}},
        {"CNewMos", Make<CNewMos>(), Lx(1700),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {341, Lx(252)}, {342, Lx(253)}, {343, Lx(343)},
          {1131, Lx(343)}},
         {}},
        {"CLC", Make<CLC>(), Lx(1702),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {282, Lx(282)}, {285, Lx(285)}, {281, Lx(281)},
          {1012, Lx(283)}, {1013, Lx(284)}, {1014, Lx(286)}, {1015, Lx(287)}},
         {}},
        {"CFusion metric", Make<CFusion>(), Lx(1701),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {251, Lx(251)}, {1069, Lx(252)}, {1070, Lx(253)},
          {1071, Lx(905)}},
         {}},
        {"CFusion imperial", Make<CFusion>([](CFusion& d) { d.m_units = 1; }), Lx(1701),
         {{1071, Lx(906)}}, {}},
        {"CTexteDlg", Make<CTexteDlg>(), Lx(1703), {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {411, Lx(411)}}, {}},
        {"CExport", Make<CExport>(), Lx(1704),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {236, Lx(236)}, {237, Lx(237)}},
         {{1108, L"JPEG (*.JPG)|PNG (*.PNG)|WEBP (*.WEBP)"}}},
        {"CFTexte", Make<CFTexte>(), Lx(1705), {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {241, Lx(241)}}, {}},
        {"CInfoMos metric", Make<CInfoMos>(), Lx(911),
         {{IDOK, Lx(1)}, {261, Lf(L"%s%s", 261, TXT_COLON)}, {262, Lx(262)}, {263, Lx(263)},
          {264, Lx(264)}, {265, Lx(265)}, {266, Lx(266)}, {267, Lx(267)}, {32952, Lx(269)},
          {1008, Lx(905)}, {1012, Lf(L"%s²", 905)}},
         {}},
        {"CInfoMos imperial", Make<CInfoMos>([](CInfoMos& d) { d.m_units = 1; }), Lx(911),
         {{1008, Lx(906)}, {1012, Lf(L"%s²", 906)}}, {}},
        {"CPrintPlaques", Make<CPrintPlaques>(), Lx(1711),
         {{IDOK, Lx(1)}, {IDCANCEL, Lx(2)}, {391, Lx(391)}, {1060, Lx(392)},
          {1062, Lf(L"&1 %s / %s", 539, 971)}, {1061, Lx(973)}},
         {}},
    };
}

} // namespace

// Cancel ends every run, so the dialogs' OK handlers and their checks never run in this test.
TEST_F(DialogFamilyTest, EveryDialogTakesItsTextsFromTheLanguageTableAndNoControlsOverlap)
{
    for (const DialogCase& c : AllDialogs())
    {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each entry, destroyed at the end of the loop body.
        std::unique_ptr<CDialog> pDlg = c.create();
        std::vector<CString> shown, lists;
        std::vector<CString> overlaps;
        CString strCaption;
        int nChildren = 0;
        // Every read happens inside the callback, while the controls exist.
        INT_PTR nResult = CDialogDriver::Run(*pDlg, [&](HWND hDlg) {
            strCaption = DialogFaults::WindowText(hDlg);
            for (const ExpectedText& t : c.texts)
                shown.push_back(CDialogDriver::Text(hDlg, t.nIDC));
            for (const ExpectedText& t : c.lists)
                lists.push_back(CDialogDriver::ListEntries(hDlg, t.nIDC));
            // Controls that DialogFaults::IsFrame accepts are counted among the children but left
            // out of the overlap check.
            std::vector<HWND> controls;
            for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            {
                // Counts every direct child, including those left out of the overlap check.
                nChildren++;
                if (!DialogFaults::IsFrame(h))
                    controls.push_back(h);
            }
            // Each unordered pair is checked once, so 10 controls give 45 pairs.
            for (size_t i = 0; i < controls.size(); i++)
                for (size_t j = i + 1; j < controls.size(); j++)
                {
                    RECT a, b, both;
                    ::GetWindowRect(controls[i], &a);
                    ::GetWindowRect(controls[j], &b);
                    // A drop-down list's window is its closed box only.
                    if (::IntersectRect(&both, &a, &b))
                    {
                        // Names the pair by control ids so the failure message shows which two
                        // collide.
                        CString str;
                        str.Format(L"%d and %d", ::GetDlgCtrlID(controls[i]),
                                   ::GetDlgCtrlID(controls[j]));
                        overlaps.push_back(str);
                    }
                }
            // Cancel closes each dialog without validating its contents.
            CDialogDriver::Click(hDlg, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_GT(nChildren, 0);
        EXPECT_EQ(c.caption, strCaption);
        // ASSERT rather than EXPECT, because the loop below indexes both vectors by the same
        // position.
        ASSERT_EQ(shown.size(), c.texts.size());
        for (size_t i = 0; i < shown.size(); i++)
            EXPECT_EQ(shown[i], c.texts[i].strText) << "control " << c.texts[i].nIDC;
        ASSERT_EQ(lists.size(), c.lists.size());
        for (size_t i = 0; i < lists.size(); i++)
            EXPECT_EQ(lists[i], c.lists[i].strText) << "list " << c.lists[i].nIDC;
        // Each pair found is reported on its own, so one run lists every collision at once.
        for (const CString& str : overlaps)
            ADD_FAILURE() << "controls overlap: " << testing::PrintToString(str);
    }
}

// ---- Captions, access keys and whole texts in the shipped languages ---------------------------

TEST(DialogFamily, EveryDialogHasItsCaptionAccessKeysAndWholeTextsInFrenchAndInEnglish)
{
    // A plain test rather than the fixture: it reads the texts the program ships with, not the
    // generated L-file.
    CPromptApp app;
    // These two objects live for the whole test, around the WriteLanguageId calls below that
    // change the chosen language.
    CSavedLanguageValue savedNew(L"Software\\Orbalith");
    CSavedLanguageValue savedOld(L"Software\\Mosaic");
    // Points the lookup at MOSAIC_DATA_DIR, so the checks run against the shipped language files.
    SetLangTextFolder(CString(L"Z:") + CString(MOSAIC_DATA_DIR "/"));
    // The two languages named in the test's title, each checked against every dialog in the table.
    for (int nLanguage : {0x40C, 0x409})
    {
        ASSERT_TRUE(WriteLanguageId(nLanguage));
        ClearLangTexts();
        // Stops the test when no text is found for OK. Without texts, every dialog check below
        // would be meaningless.
        ASSERT_FALSE(GetLangText(TXT_OK).IsEmpty());
        for (const DialogCase& c : AllDialogs())
        {
            SCOPED_TRACE(testing::Message() << c.name << ", language " << std::hex << nLanguage);
            // A long message must still fit the message box.
            std::unique_ptr<CDialog> pDlg = c.create();
            // The message box is given a long real message, so its growth and layout are checked
            // with text from the language file.
            if (auto* pBox = dynamic_cast<CDlgMessageBox*>(pDlg.get()))
                pBox->m_message = GetLangText(TXT_MSG_TRIANGLES_EVEN_ROWS);
            std::vector<CString> faults;
            CDialogDriver::Run(*pDlg, [&](HWND hDlg) {
                // Every problem DialogFaults finds in the live dialog, each as a readable string.
                faults = DialogFaults::AllFaults(hDlg);
                CDialogDriver::Click(hDlg, IDCANCEL);
            });
            // Each problem is reported separately, traced with the dialog's name and the language.
            for (const CString& str : faults)
                ADD_FAILURE() << testing::PrintToString(str);
        }
    }
    SetLangTextFolder(L"");
}

// ---- Data exchange: OK hands the controls back, Cancel leaves the members -----------------------

namespace {

using D = CDialogDriver;

// Runs a fresh dialog twice, ending it once with OK and once with Cancel. The script checks
// what the dialog shows and plays the user; the check gets the members and whether OK ended it.
template <class T>
void RunOkAndCancel(std::function<void(T&)> fill, std::function<void(HWND)> user,
                    std::function<void(const T&, bool)> check)
{
    // OK first, then Cancel, each on a new T that fill prepares the same way. Cancel therefore
    // checks against the same starting members, not against what the OK round stored.
    for (int nButton : {IDOK, IDCANCEL})
    {
        SCOPED_TRACE(nButton == IDOK ? "OK" : "Cancel");
        // A new dialog each round, so the Cancel round cannot see what the OK round wrote back.
        T dlg;
        fill(dlg);
        INT_PTR nResult = D::Run(dlg, [&](HWND hDlg) {
            user(hDlg);
            // The script acts first. The ending click comes only after all its changes are made.
            D::Click(hDlg, nButton);
        });
        // The result must be the button clicked, so a validation that kept the dialog open would
        // show up here.
        EXPECT_EQ(nResult, nButton);
        // bOk tells the check whether the edits should have reached the members.
        check(dlg, nButton == IDOK);
    }
}

} // namespace

// Unfilled, the dialog offers 20 by 20. OK must store 35 by 12, and Cancel must leave 20 by 20.
TEST_F(DialogFamilyTest, NewMosaicSizeGoesBothWays)
{
    RunOkAndCancel<CNewMos>(
        [](CNewMos&) {},
        [](HWND hDlg) {
            // The script first confirms the defaults the dialog shows, then types the new size.
            EXPECT_EQ(D::Text(hDlg, IDC_NEWMOS_WIDTH), CString(L"20"));
            EXPECT_EQ(D::Text(hDlg, IDC_NEWMOS_HEIGHT), CString(L"20"));
            D::SetText(hDlg, IDC_NEWMOS_WIDTH, L"35");
            D::SetText(hDlg, IDC_NEWMOS_HEIGHT, L"12");
        },
        [](const CNewMos& d, bool bOk) {
            EXPECT_EQ(d.m_width, bOk ? 35 : 20);
            EXPECT_EQ(d.m_height, bOk ? 12 : 20);
        });
}

// The members hold the index of the checked button within its group. The test expects A1 to be 4
// and A3 to be 2, and inches to be 1 and millimetres 0.
TEST_F(DialogFamilyTest, PreferencesExchangeRadioIndices)
{
    RunOkAndCancel<CProgOpt>(
        [](CProgOpt& d) {
            d.m_units = 1;
            d.m_paper = 4;
        },
        [](HWND hDlg) {
            EXPECT_EQ(D::GetCheck(hDlg, IDC_PREFS_INCHES), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_PREFS_A1), BST_CHECKED);
            ::CheckRadioButton(hDlg, IDC_PREFS_MILLIMETRES, IDC_PREFS_INCHES, IDC_PREFS_MILLIMETRES);
            ::CheckRadioButton(hDlg, IDC_PREFS_A4, IDC_PREFS_A0, IDC_PREFS_A3);
        },
        [](const CProgOpt& d, bool bOk) {
            EXPECT_EQ(d.m_units, bOk ? 0 : 1);
            EXPECT_EQ(d.m_paper, bOk ? 2 : 4);
        });
}

// Checks the heading text, the four side checks and the four counts. A count is read only for a
// checked side.
TEST_F(DialogFamilyTest, RowsAndColumnsExchangeHeadingSidesAndCounts)
{
    RunOkAndCancel<CLC>(
        [](CLC& d) {
            d.m_heading = L"Ajouter";
            d.m_sides.checked[GridSides::Top] = 1;
            for (int& nCount : d.m_sides.counts)
                nCount = 1;
        },
        [](HWND hDlg) {
            // Only Top was checked in the fill, so Top shows checked and Right unchecked. The left
            // count shows the 1 that the fill gave every side.
            EXPECT_EQ(D::Text(hDlg, IDC_LC_HEADING), CString(L"Ajouter"));
            EXPECT_EQ(D::GetCheck(hDlg, IDC_LC_TOP), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_LC_RIGHT), BST_UNCHECKED);
            EXPECT_EQ(D::Text(hDlg, IDC_LC_COUNT_LEFT), CString(L"1"));
            // Top is unchecked and its count set to "x". Bottom and Right are checked with counts
            // 3 and 5. Left stays unchecked with count 4.
            D::SetText(hDlg, IDC_LC_HEADING, L"Supprimer");
            D::SetCheck(hDlg, IDC_LC_TOP, BST_UNCHECKED);
            D::SetCheck(hDlg, IDC_LC_BOTTOM, BST_CHECKED);
            D::SetCheck(hDlg, IDC_LC_RIGHT, BST_CHECKED);
            D::SetText(hDlg, IDC_LC_COUNT_TOP, L"x");
            D::SetText(hDlg, IDC_LC_COUNT_BOTTOM, L"3");
            D::SetText(hDlg, IDC_LC_COUNT_LEFT, L"4");
            D::SetText(hDlg, IDC_LC_COUNT_RIGHT, L"5");
        },
        [](const CLC& d, bool bOk) {
            // With OK, Bottom and Right become 3 and 5. Top and Left keep 1 even though their
            // boxes show "x" and "4", because unchecked sides are not read.
            const GridSides& sides = d.m_sides;
            EXPECT_EQ(d.m_heading, CString(bOk ? L"Supprimer" : L"Ajouter"));
            EXPECT_EQ(sides.checked[GridSides::Top], bOk ? 0 : 1);
            EXPECT_EQ(sides.checked[GridSides::Bottom], bOk ? 1 : 0);
            EXPECT_EQ(sides.checked[GridSides::Left], 0);
            EXPECT_EQ(sides.checked[GridSides::Right], bOk ? 1 : 0);
            // The counts of the sides left unchosen are not read: "x" is no fault.
            EXPECT_EQ(sides.counts[GridSides::Top], 1);
            EXPECT_EQ(sides.counts[GridSides::Bottom], bOk ? 3 : 1);
            EXPECT_EQ(sides.counts[GridSides::Left], 1);
            EXPECT_EQ(sides.counts[GridSides::Right], bOk ? 5 : 1);
        });
}

// A count the command does not take is refused before the dialog closes: the message names
// the counts taken, on a side alone or on both sides of an axis together, the focus goes to
// the count to correct, and every entry stays as the user left it.
TEST_F(DialogFamilyTest, RowsAndColumnsRefuseCountsPastTheLimitsNamingThem)
{
    struct Case
    {
        const char* name;
        int nSide;          // the side given the count
        LPCWSTR count;
        int nFocus;         // the count the focus goes to
        CString message;
    };
    CString strTexts;
    strTexts.Format(L"%u;Rows %%d, at most %%d\r\n", (UINT)TXT_MSG_ROWS_TOGETHER);
    m_folder.WriteUtf16(L"Text_Mosaic-409.fil", strTexts);
    SetLangTextFolder(m_folder.Folder());
    CString strRows, strColumns;
    AfxFormatString2(strRows, AFX_IDP_PARSE_INT_RANGE, L"1", L"19");
    AfxFormatString2(strColumns, AFX_IDP_PARSE_INT_RANGE, L"1", L"5");
    // Bottom's 10 plus the 10 the last case gives Top makes 20 rows, one past the limit of 19.
    const CString strTogether(L"Rows 20, at most 19");
    // The first three cases break the row limit of 19 on one side. The fourth breaks the column
    // limit of 5. The fifth is fine alone but not together with Bottom, so the focus goes to
    // Bottom's count.
    const Case cases[] = {
        {"below 0", GridSides::Top, L"-1", IDC_LC_COUNT_TOP, strRows},
        {"0", GridSides::Top, L"0", IDC_LC_COUNT_TOP, strRows},
        {"past the rows", GridSides::Top, L"20", IDC_LC_COUNT_TOP, strRows},
        {"past the columns", GridSides::Left, L"6", IDC_LC_COUNT_LEFT, strColumns},
        {"two sides past the rows together", GridSides::Top, L"10", IDC_LC_COUNT_BOTTOM,
         strTogether},
    };
    // Both arrays are indexed by a GridSides side, so their order must match: the expected entries
    // below put Bottom at index 1 and Right at index 3.
    const int countIds[] = {IDC_LC_COUNT_TOP, IDC_LC_COUNT_BOTTOM, IDC_LC_COUNT_LEFT,
                            IDC_LC_COUNT_RIGHT};
    const int checkIds[] = {IDC_LC_TOP, IDC_LC_BOTTOM, IDC_LC_LEFT, IDC_LC_RIGHT};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the one prompt expected can be counted exactly.
        m_app.m_prompts.clear();
        CLC dlg;
        // The limits the messages name: 19 rows and 5 columns.
        dlg.m_sides.maxRows = 19;
        dlg.m_sides.maxCols = 5;
        for (int& nCount : dlg.m_sides.counts)
            nCount = 1;
        // The bottom asks for 10 rows and the right for 2 columns, both fine alone.
        dlg.m_sides.checked[GridSides::Bottom] = 1;
        dlg.m_sides.counts[GridSides::Bottom] = 10;
        dlg.m_sides.checked[GridSides::Right] = 1;
        dlg.m_sides.counts[GridSides::Right] = 2;
        // Filled inside the callback, checked after Run returns.
        bool bOpen = false;
        HWND hFocus = NULL, hExpectedFocus = NULL;
        std::vector<CString> entries;
        INT_PTR nResult = D::Run(dlg, [&](HWND hDlg) {
            D::SetCheck(hDlg, checkIds[c.nSide], BST_CHECKED);
            D::SetText(hDlg, countIds[c.nSide], c.count);
            ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hDlg, IDOK));
            // SendMessageW runs the OK handler before returning, so this sees the dialog as the
            // refusal left it. The window must still exist and still belong to dlg.
            bOpen = ::IsWindow(hDlg) && dlg.m_hWnd == hDlg;
            hFocus = ::GetFocus();
            hExpectedFocus = ::GetDlgItem(hDlg, c.nFocus);
            // Records each side as "check:text", for example "1:10" for a checked Bottom with 10,
            // to prove the refusal changed no entry.
            for (int side = 0; side < GridSides::Count; side++)
            {
                CString strCheck;
                strCheck.Format(L"%d", D::GetCheck(hDlg, checkIds[side]));
                entries.push_back(strCheck + L":" + D::Text(hDlg, countIds[side]));
            }
            // 2 is within every limit: 2 + 10 = 12 rows is under 19, and 2 columns is under 5. The
            // second OK therefore closes the dialog.
            D::SetText(hDlg, countIds[c.nSide], L"2");
            D::Click(hDlg, IDOK);
        });
        EXPECT_TRUE(bOpen);
        EXPECT_EQ(hExpectedFocus, hFocus);
        // Exactly one prompt: the first OK raised it and the corrected OK raised none.
        ASSERT_EQ(1u, m_app.m_prompts.size());
        EXPECT_EQ(c.message, m_app.m_prompts[0]);
        // The starting entries, with the tested side replaced by the checked box and the count
        // typed.
        std::vector<CString> expected = {L"0:1", L"1:10", L"0:1", L"1:2"};
        expected[(size_t)c.nSide] = CString(L"1:") + c.count;
        EXPECT_EQ(expected, entries);
        EXPECT_EQ(IDOK, nResult);
        // The corrected value is stored, and Bottom's 10 came through the refusal and the second
        // OK unchanged.
        EXPECT_EQ(2, dlg.m_sides.counts[c.nSide]);
        EXPECT_EQ(10, dlg.m_sides.counts[GridSides::Bottom]);
    }
}

// An axis that takes no row or column offers sides that cannot be chosen.
TEST_F(DialogFamilyTest, RowsAndColumnsOfferNoSideOfAnAxisWithoutRoom)
{
    // An axis with no room for rows beside one with room for 3 columns.
    CLC dlg;
    dlg.m_sides.maxRows = 0;
    dlg.m_sides.maxCols = 3;
    std::vector<BOOL> enabled;
    D::Run(dlg, [&](HWND hDlg) {
        // One check box and one count from each axis: Top and Bottom's count for rows, Left and
        // Right's count for columns.
        for (int nID : {IDC_LC_TOP, IDC_LC_COUNT_BOTTOM, IDC_LC_LEFT, IDC_LC_COUNT_RIGHT})
            enabled.push_back(::IsWindowEnabled(::GetDlgItem(hDlg, nID)));
        D::Click(hDlg, IDCANCEL);
    });
    // Both row controls disabled, both column controls enabled.
    EXPECT_EQ(std::vector<BOOL>({FALSE, FALSE, TRUE, TRUE}), enabled);
}

// Float and radio exchange, plus the defaults a fresh dialog starts with.
TEST_F(DialogFamilyTest, ResizeExchangesSizeAndDimension)
{
    RunOkAndCancel<CFusion>(
        [](CFusion& d) {
            d.m_size = 2.5f;
            d.m_dimension = 1;
            d.m_unitText = L"m";
        },
        [](HWND hDlg) {
            // The float 2.5 is shown as "2.5", without trailing zeros.
            EXPECT_EQ(D::Text(hDlg, IDC_RESIZE_SIZE), CString(L"2.5"));
            EXPECT_EQ(D::GetCheck(hDlg, IDC_RESIZE_HEIGHT), BST_CHECKED);
            D::SetText(hDlg, IDC_RESIZE_SIZE, L"1.25");
            ::CheckRadioButton(hDlg, IDC_RESIZE_WIDTH, IDC_RESIZE_HEIGHT, IDC_RESIZE_WIDTH);
        },
        [](const CFusion& d, bool bOk) {
            // Exact equality works here because 1.25 and 2.5 are both exactly representable as
            // binary floats.
            EXPECT_EQ(d.m_size, bOk ? 1.25f : 2.5f);
            EXPECT_EQ(d.m_dimension, bOk ? 0 : 1);
            // m_unitText has no control in this exchange, so it stays "m" after both OK and
            // Cancel.
            EXPECT_EQ(d.m_unitText, CString(L"m"));
        });
    // Without a fill, the size starts at 10 and the width button is chosen.
    CFusion fresh;
    EXPECT_EQ(fresh.m_size, 10.0f);
    EXPECT_EQ(fresh.m_dimension, 0);
}

// Two one-field dialogs, each checked for text passing in and, on OK only, coming back out.
TEST_F(DialogFamilyTest, TextDialogsExchangeTheirText)
{
    RunOkAndCancel<CTexteDlg>(
        [](CTexteDlg& d) { d.m_text = L"Été"; },
        [](HWND hDlg) {
            // Accented characters must survive the round trip through the edit control.
            EXPECT_EQ(D::Text(hDlg, IDC_STAMP_TEXT), CString(L"Été"));
            D::SetText(hDlg, IDC_STAMP_TEXT, L"Mosaïque 2");
        },
        [](const CTexteDlg& d, bool bOk) {
            EXPECT_EQ(d.m_text, CString(bOk ? L"Mosaïque 2" : L"Été"));
        });
    RunOkAndCancel<CFTexte>(
        [](CFTexte& d) { d.m_fileName = L"Plan_T.txt"; },
        [](HWND hDlg) {
            EXPECT_EQ(D::Text(hDlg, IDC_SUMMARY_FILE_NAME), CString(L"Plan_T.txt"));
            D::SetText(hDlg, IDC_SUMMARY_FILE_NAME, L"Autre_T.txt");
        },
        [](const CFTexte& d, bool bOk) {
            EXPECT_EQ(d.m_fileName, CString(bOk ? L"Autre_T.txt" : L"Plan_T.txt"));
        });
}

// The type is exchanged as the combo box's selection index. Index 2 is the third entry of the list
// the table expects.
TEST_F(DialogFamilyTest, ExportExchangesNameAndTypeIndex)
{
    RunOkAndCancel<CExport>(
        [](CExport& d) {
            d.m_fileName = L"Jardin";
            d.m_fileType = 1;
        },
        [](HWND hDlg) {
            EXPECT_EQ(D::Text(hDlg, IDC_EXPORT_FILE_NAME), CString(L"Jardin"));
            EXPECT_EQ(D::Send(hDlg, IDC_EXPORT_FILE_TYPE, CB_GETCURSEL), 1);
            D::SetText(hDlg, IDC_EXPORT_FILE_NAME, L"Mur");
            // CB_SETCURSEL changes the selection without a notification, and the OK exchange then
            // reads the new index.
            D::Send(hDlg, IDC_EXPORT_FILE_TYPE, CB_SETCURSEL, 2);
        },
        [](const CExport& d, bool bOk) {
            EXPECT_EQ(d.m_fileName, CString(bOk ? L"Mur" : L"Jardin"));
            EXPECT_EQ(d.m_fileType, bOk ? 2 : 1);
        });
}

// The plate count box is read-only. The plate range is not touched by the script and must come out
// as 1 to 7 either way.
TEST_F(DialogFamilyTest, PrintOptionsExchangeChecksAndKeepTheRange)
{
    RunOkAndCancel<CPrintPlaques>(
        [](CPrintPlaques& d) {
            d.m_plateCount = 7;
            d.m_lastPlate = 7;
        },
        [](HWND hDlg) {
            // The count comes from m_plateCount, and its edit carries ES_READONLY.
            EXPECT_EQ(D::Text(hDlg, IDC_PRINT_PLATE_COUNT), CString(L"7"));
            EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(hDlg, IDC_PRINT_PLATE_COUNT), GWL_STYLE) &
                        ES_READONLY);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_PRINT_RULERS), BST_UNCHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_PRINT_ONE_PER_PAGE), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_PRINT_THUMBNAILS), BST_CHECKED);
            // Rulers on and thumbnails off. One-per-page is left checked and must stay 1.
            D::SetCheck(hDlg, IDC_PRINT_RULERS, BST_CHECKED);
            D::SetCheck(hDlg, IDC_PRINT_THUMBNAILS, BST_UNCHECKED);
        },
        [](const CPrintPlaques& d, bool bOk) {
            EXPECT_EQ(d.m_plateCount, 7);
            EXPECT_EQ(d.m_rulers, bOk ? 1 : 0);
            EXPECT_EQ(d.m_onePerPage, 1);
            EXPECT_EQ(d.m_thumbnails, bOk ? 0 : 1);
            EXPECT_EQ(d.m_firstPlate, 1);
            EXPECT_EQ(d.m_lastPlate, 7);
        });
}

// A display-only dialog: the fill's figures must show as given, and the members must be the same
// after both OK and Cancel.
TEST_F(DialogFamilyTest, InformationShowsTheFiguresAndHandsThemBack)
{
    RunOkAndCancel<CInfoMos>(
        [](CInfoMos& d) {
            d.m_paletteName = L"Harmonies";
            d.m_colourCount = 12;
            d.m_cols = 80;
            d.m_rows = 60;
            d.m_plateCount = 6;
            d.m_width = 1.6f;
            d.m_height = 1.2f;
            d.m_area = 1.92f;
        },
        [](HWND hDlg) {
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_PALETTE), CString(L"Harmonies"));
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_COLOUR_COUNT), CString(L"12"));
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_COLS), CString(L"80"));
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_ROWS), CString(L"60"));
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_PLATE_COUNT), CString(L"6"));
            // Floats are shown with only the digits they need, for example 1.6f as "1.6" and 1.92f
            // as "1.92".
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_WIDTH), CString(L"1.6"));
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_HEIGHT), CString(L"1.2"));
            EXPECT_EQ(D::Text(hDlg, IDC_INFO_AREA), CString(L"1.92"));
        },
        [](const CInfoMos& d, bool) {
            EXPECT_EQ(d.m_paletteName, CString(L"Harmonies"));
            EXPECT_EQ(d.m_cols, 80);
            EXPECT_EQ(d.m_area, 1.92f);
        });
}

// A plate of no tiles cannot be cut: OK is refused with a prompt until the size is usable.
TEST_F(DialogFamilyTest, ConfigurationRefusesAPlateOfNoTiles)
{
    // Covers each of the two plate-size edits in turn.
    for (int nEdit : {IDC_CONFIG_PLATE_X, IDC_CONFIG_PLATE_Y})
    {
        SCOPED_TRACE(nEdit);
        CMosConfig dlg;
        dlg.m_tileSize = 2.5;
        dlg.m_plateTilesAcross = 12;
        dlg.m_plateTilesDown = 12;
        m_app.m_prompts.clear();
        // The first step types 0 and clicks OK. The second step does nothing until a prompt has
        // been recorded, then types 7 and clicks OK again.
        INT_PTR nResult = D::RunSteps(dlg, {
            [&](HWND hDlg) {
                D::SetText(hDlg, nEdit, L"0");
                D::Click(hDlg, IDOK);
                return true;
            },
            [&](HWND hDlg) {
                // Nothing is done until the refused OK has raised its prompt.
                if (m_app.m_prompts.empty())
                    return false;
                D::SetText(hDlg, nEdit, L"7");
                D::Click(hDlg, IDOK);
                return true;
            },
        });
        EXPECT_EQ(nResult, IDOK);
        // One prompt only: the corrected OK passed without another.
        EXPECT_EQ(m_app.m_prompts.size(), 1u);
        // Only the edited dimension is checked, and it must hold the corrected 7.
        EXPECT_EQ(nEdit == IDC_CONFIG_PLATE_X ? dlg.m_plateTilesAcross : dlg.m_plateTilesDown, 7);
    }
}

// Fills every member with a value other than its default, so the OK round can show that each
// control is read back.
TEST_F(DialogFamilyTest, ConfigurationSelectsTheListEntriesAndCountsRadiosInTabOrder)
{
    RunOkAndCancel<CMosConfig>(
        [](CMosConfig& d) {
            d.m_tileSize = 2.5;
            d.m_jointSize = 0.16;
            d.m_plateTilesAcross = 30;
            d.m_plateTilesDown = 20;
            d.m_jointColour = 2;
            d.m_backgroundColour = 1;
            d.m_plateGrids = 1;
            d.m_showPlateNumbers = 1;
            d.m_layingMethod = 1;
            d.m_plateNumbering = 0;
            d.m_plateLabels = 1;   // tile numbers: the second button in tab order, id 1046
        },
        [](HWND hDlg) {
            // Doubles are shown with the digits they need, for example 0.16 as "0.16".
            EXPECT_EQ(D::Text(hDlg, IDC_CONFIG_TILE_SIZE), CString(L"2.5"));
            EXPECT_EQ(D::Text(hDlg, IDC_CONFIG_JOINT_SIZE), CString(L"0.16"));
            EXPECT_EQ(D::Text(hDlg, IDC_CONFIG_PLATE_X), CString(L"30"));
            EXPECT_EQ(D::Text(hDlg, IDC_CONFIG_PLATE_Y), CString(L"20"));
            EXPECT_EQ(D::Send(hDlg, IDC_CONFIG_JOINT_COLOUR, CB_GETCURSEL), 2);
            EXPECT_EQ(D::Send(hDlg, IDC_CONFIG_BACK_COLOUR, CB_GETCURSEL), 1);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_CONFIG_GRID_BLACK), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_CONFIG_PLATE_NUMBERS), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_CONFIG_INDIRECT), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_CONFIG_DOWNWARDS), BST_CHECKED);
            EXPECT_EQ(D::GetCheck(hDlg, IDC_CONFIG_LABEL_TILE), BST_CHECKED);
            // New values for each edit, combo, check and radio group. Stagger and print colours
            // start unchecked in the fill and are checked here.
            D::SetText(hDlg, IDC_CONFIG_TILE_SIZE, L"0.984");
            D::SetText(hDlg, IDC_CONFIG_JOINT_SIZE, L"0.063");
            D::SetText(hDlg, IDC_CONFIG_PLATE_X, L"25");
            D::SetText(hDlg, IDC_CONFIG_PLATE_Y, L"13");
            // Selected without the notification, which would open the colour dialog.
            D::Send(hDlg, IDC_CONFIG_JOINT_COLOUR, CB_SETCURSEL, 3);
            D::Send(hDlg, IDC_CONFIG_BACK_COLOUR, CB_SETCURSEL, 0);
            ::CheckRadioButton(hDlg, IDC_CONFIG_GRID_COLOUR, IDC_CONFIG_GRID_BLACK,
                               IDC_CONFIG_GRID_COLOUR);
            D::SetCheck(hDlg, IDC_CONFIG_PLATE_NUMBERS, BST_UNCHECKED);
            D::SetCheck(hDlg, IDC_CONFIG_STAGGER, BST_CHECKED);
            ::CheckRadioButton(hDlg, IDC_CONFIG_DIRECT, IDC_CONFIG_INDIRECT, IDC_CONFIG_DIRECT);
            ::CheckRadioButton(hDlg, IDC_CONFIG_DOWNWARDS, IDC_CONFIG_UPWARDS,
                               IDC_CONFIG_UPWARDS);
            D::SetCheck(hDlg, IDC_CONFIG_LABEL_TILE, BST_UNCHECKED);
            D::SetCheck(hDlg, IDC_CONFIG_LABEL_SYMBOL, BST_CHECKED);
            D::SetCheck(hDlg, IDC_CONFIG_PRINT_COLOURS, BST_CHECKED);
        },
        [](const CMosConfig& d, bool bOk) {
            // With Cancel, every member keeps its filled value, including the three the fill did
            // not set, which stay at 0.
            EXPECT_EQ(d.m_tileSize, bOk ? 0.984 : 2.5);
            EXPECT_EQ(d.m_jointSize, bOk ? 0.063 : 0.16);
            EXPECT_EQ(d.m_plateTilesAcross, bOk ? 25 : 30);
            EXPECT_EQ(d.m_plateTilesDown, bOk ? 13 : 20);
            EXPECT_EQ(d.m_jointColour, bOk ? 3 : 2);
            EXPECT_EQ(d.m_backgroundColour, bOk ? 0 : 1);
            EXPECT_EQ(d.m_plateGrids, bOk ? 0 : 1);
            EXPECT_EQ(d.m_showPlateNumbers, bOk ? 0 : 1);
            EXPECT_EQ(d.m_staggerPlates, bOk ? 1 : 0);
            EXPECT_EQ(d.m_layingMethod, bOk ? 0 : 1);
            EXPECT_EQ(d.m_plateNumbering, bOk ? 1 : 0);
            EXPECT_EQ(d.m_plateLabels, bOk ? 2 : 1);   // symbols: third in tab order, id 1045
            EXPECT_EQ(d.m_printColours, bOk ? 1 : 0);
        });
}

// Unfilled, the dialog shows 1 step and the horizontal direction, stored as 1.
TEST_F(DialogFamilyTest, MixOptionsExchangeStepsAndDirection)
{
    RunOkAndCancel<COptionsMelange>(
        [](COptionsMelange&) {},
        [](HWND hDlg) {
            EXPECT_EQ(D::Text(hDlg, IDC_MIXOPT_STEPS), CString(L"1"));
            EXPECT_EQ(D::GetCheck(hDlg, IDC_MIXOPT_HORIZONTAL), BST_CHECKED);
            D::SetText(hDlg, IDC_MIXOPT_STEPS, L"50");
            ::CheckRadioButton(hDlg, IDC_MIXOPT_VERTICAL, IDC_MIXOPT_HORIZONTAL,
                               IDC_MIXOPT_VERTICAL);
        },
        [](const COptionsMelange& d, bool bOk) {
            // OK stores 50 steps and the vertical direction, which is 0.
            EXPECT_EQ(d.m_stepCount, bOk ? 50 : 1);
            EXPECT_EQ(d.m_direction, bOk ? 0 : 1);
        });
}

// Values the callers cannot take keep the dialog open with a prompt; a corrected value
// then closes it.
TEST_F(DialogFamilyTest, OutOfRangeValuesKeepTheDialogOpen)
{
    // One bad value and a good value for one control of one dialog.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> create;
        int nIDC;
        LPCWSTR bad;
        LPCWSTR good;
    };
    // The CLC case checks Bottom, because a count is read only for a checked side. Without that,
    // -1 would never be read.
    const Case cases[] = {
        {"steps above the tables' room", Make<COptionsMelange>(), IDC_MIXOPT_STEPS, L"51", L"50"},
        {"steps of zero", Make<COptionsMelange>(), IDC_MIXOPT_STEPS, L"0", L"1"},
        {"mosaic width of zero", Make<CNewMos>(), IDC_NEWMOS_WIDTH, L"0", L"1"},
        {"negative mosaic height", Make<CNewMos>(), IDC_NEWMOS_HEIGHT, L"-4", L"4"},
        {"negative row count",
         Make<CLC>([](CLC& d) { d.m_sides.checked[GridSides::Bottom] = 1; }),
         IDC_LC_COUNT_BOTTOM, L"-1", L"1"},
        {"resize to nothing", Make<CFusion>(), IDC_RESIZE_SIZE, L"0", L"0.5"},
        {"negative size", Make<CFusion>(), IDC_RESIZE_SIZE, L"-2", L"2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so exactly one prompt can be expected.
        m_app.m_prompts.clear();
        std::unique_ptr<CDialog> pDlg = c.create();
        bool bOpenAfterBad = false;
        HWND hFocusAfterBad = NULL;
        HWND hCtrl = NULL;
        // SendMessageW rather than Click, so the OK handler has run by the time the next line
        // checks that the dialog is still open.
        INT_PTR nResult = D::Run(*pDlg, [&](HWND hDlg) {
            hCtrl = ::GetDlgItem(hDlg, c.nIDC);
            D::SetText(hDlg, c.nIDC, c.bad);
            ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hDlg, IDOK));
            // Still a live window, still attached to the dialog object.
            bOpenAfterBad = ::IsWindow(hDlg) && pDlg->m_hWnd == hDlg;
            hFocusAfterBad = ::GetFocus();
            // The good value and a real click then close the dialog normally.
            D::SetText(hDlg, c.nIDC, c.good);
            D::Click(hDlg, IDOK);
        });
        EXPECT_TRUE(bOpenAfterBad);
        // The existing message already states that the focus goes to the value to correct.
        EXPECT_EQ(hFocusAfterBad, hCtrl) << "the focus goes to the value to correct";
        EXPECT_EQ(m_app.m_prompts.size(), 1u);
        EXPECT_EQ(nResult, IDOK);
    }
}

// A confirmation with a fixed question, checked for both buttons.
TEST_F(DialogFamilyTest, MixConfirmationAnswersOkOrCancel)
{
    for (int nButton : {IDOK, IDCANCEL})
    {
        CMelange2 dlg;
        CString question;
        INT_PTR nResult = D::Run(dlg, [&](HWND hDlg) {
            question = D::Text(hDlg, IDC_MIXCONF_TEXT);
            D::Click(hDlg, nButton);
        });
        EXPECT_EQ(nResult, nButton);
        // The question shown is the TXT_MIX_CONFIRM text, with no other text added.
        EXPECT_EQ(question, L(TXT_MIX_CONFIRM));
    }
}

// Choosing the custom entry of a colour list opens the system colour dialog on the custom
// colour at once; its OK stores the colour it shows, its Cancel keeps the old one.
TEST_F(DialogFamilyTest, ConfigurationCustomEntryAsksForTheColour)
{
    // The list to change, the entry to pick in it, and the button to press in the colour dialog.
    struct Case
    {
        int nList;
        int nEntry;
        int nAnswer;   // 0: no colour dialog expected
    };
    // Three picks of a custom entry, answered with OK or Cancel, and two picks of fixed entries,
    // which must not open the colour dialog.
    const Case cases[] = {
        {IDC_CONFIG_JOINT_COLOUR, CMosConfig::JOINT_CUSTOM, IDOK},
        {IDC_CONFIG_JOINT_COLOUR, CMosConfig::JOINT_CUSTOM, IDCANCEL},
        {IDC_CONFIG_BACK_COLOUR, CMosConfig::BACKGROUND_CUSTOM, IDOK},
        {IDC_CONFIG_JOINT_COLOUR, 2, 0},   // black
        {IDC_CONFIG_BACK_COLOUR, 1, 0},    // grey
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "list " << c.nList << ", entry " << c.nEntry);
        CMosConfig dlg;
        dlg.m_tileSize = 2.5;
        dlg.m_plateTilesAcross = 12;
        dlg.m_plateTilesDown = 12;
        dlg.m_customJointColour = RGB(10, 20, 30);
        dlg.m_customBackgroundColour = RGB(40, 50, 60);
        // -1 is never a value from 0 to 255, so it shows whether the colour dialog was read at
        // all.
        int nShownRed = -1;
        bool bColourDialog = false;
        int nWaits = 0;
        INT_PTR nResult = D::RunSteps(dlg, {
            [&](HWND hDlg) {
                // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is posted by hand.
                // Posting lets this step return at once, while the handler's modal colour dialog
                // comes up on the dialog's own thread.
                D::Send(hDlg, c.nList, CB_SETCURSEL, c.nEntry);
                ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(c.nList, CBN_SELCHANGE),
                               (LPARAM)::GetDlgItem(hDlg, c.nList));
                return true;
            },
            [&](HWND hDlg) {
                // Looks for a popup owned by the configuration dialog.
                HWND hColour = FindOwnedPopup(hDlg);
                if (hColour == NULL)
                    return ++nWaits > 10;   // none opened
                bColourDialog = true;
                // Reads control 706. The check below compares it with the red of the custom colour
                // set before the run.
                nShownRed = (int)::GetDlgItemInt(hColour, 706, NULL, FALSE);
                // Only the OK answer enters new values. Cancel must leave the stored colour as it
                // was.
                if (c.nAnswer == IDOK)
                {
                    ::SetDlgItemTextW(hColour, 706, L"200");
                    ::SetDlgItemTextW(hColour, 707, L"100");
                    ::SetDlgItemTextW(hColour, 708, L"0");
                }
                D::Click(hColour, c.nAnswer);
                return true;
            },
            [&](HWND hDlg) {
                // Waits until the colour dialog has closed before ending the configuration dialog.
                if (FindOwnedPopup(hDlg) != NULL)
                    return false;
                D::Click(hDlg, IDOK);
                return true;
            },
        });
        EXPECT_EQ(nResult, IDOK);
        // A colour dialog appeared exactly for the cases that expect an answer.
        EXPECT_EQ(bColourDialog, c.nAnswer != 0);
        bool bJoint = c.nList == IDC_CONFIG_JOINT_COLOUR;
        COLORREF chosen = bJoint ? dlg.m_customJointColour : dlg.m_customBackgroundColour;
        COLORREF before = bJoint ? RGB(10, 20, 30) : RGB(40, 50, 60);
        if (c.nAnswer != 0)
        {
            EXPECT_EQ(nShownRed, GetRValue(before)) << "the dialog starts on the custom colour";
        }
        // Only OK in the colour dialog changes the custom colour. Cancel and the fixed entries
        // keep the old one.
        EXPECT_EQ(chosen, c.nAnswer == IDOK ? RGB(200, 100, 0) : before);
        // The list keeps the entry picked, whether the colour dialog was answered with OK or
        // Cancel.
        EXPECT_EQ(bJoint ? dlg.m_jointColour : dlg.m_backgroundColour, c.nEntry);
    }
}
