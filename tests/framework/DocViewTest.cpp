// Documents, views, frames and the single-document template: a document run through New,
// Save, Open and Close in real windows, with the framework's questions answered by clicks;
// failed reads reported; command routing and menu updates through view, document, frame
// and application; the recent-file list; the command line.
#include "MosaicTest.h"

#include <functional>
#include <string>
#include <vector>

#include "DialogAnswerer.h"
#include "FileDialogAnswerer.h"
#include "MessageBoxAnswerer.h"
#include "ResourceLanguage.h"

#include "AfxArchive.h"
#include "AfxDocTempl.h"
#include "AfxRes.h"

namespace {

// Resource id of the test template: the frame loads its menu and accelerator table under it, and
// the New test expects both to be present.
const UINT IDR_TESTFRAME = 32512;
// A command that no message map in this file handles, so the menu update greys it while
// auto-enabling is on.
const UINT ID_TEST_UNHANDLED = 32514;
// Handled by both CTextDoc and CTestApp, so which counter moves shows the routing order; under
// French resources its prompt string is the status text "Commande du document".
const UINT ID_TEST_DOCUMENT = 32515;
const UINT IDR_MOSAIC = 128;   // the program's own document string

// A document of one text, stored as an archive string.
class CTextDoc : public CDocument
{
    // Lets the template create documents from RUNTIME_CLASS(CTextDoc) when New or Open needs one.
    DECLARE_DYNCREATE(CTextDoc)
public:
    // s_nAlive counts live documents; tests compare it before and after closing a frame to see
    // that the document was destroyed with it.
    CTextDoc() { s_nAlive++; }
    ~CTextDoc() override { s_nAlive--; }

    // Counts only New calls that the base class let through, so m_nNewCalls tells a fresh or reset
    // document (New, or a failed read) apart from one filled by Open, which leaves it at 0.
    BOOL OnNewDocument() override
    {
        if (!CDocument::OnNewDocument())
            return FALSE;
        m_nNewCalls++;
        return TRUE;
    }
    // Called by the framework before New and before a read, so a new document, and one whose read
    // failed, both end with an empty text.
    void DeleteContents() override { m_strText.Empty(); }
    // Storing and loading handle the same single CString, which is why StoredText can read a file
    // back with a bare archive.
    void Serialize(CArchive& ar) override
    {
        // Thrown before anything is written, so a Save As with the flag set fails and the
        // framework's failure report and cleanup of the new file can be checked.
        if (ar.IsStoring() && m_bFailStore)
            AfxThrowArchiveException(CArchiveException::genericException);
        if (ar.IsStoring())
            ar << m_strText;
        else
            ar >> m_strText;
    }
    // The only helper that marks the document modified; assigning m_strText directly changes the
    // text but not the flag, which the tests use to avoid the save question.
    void Change(LPCTSTR lpszText)
    {
        m_strText = lpszText;
        SetModifiedFlag();
    }

    CString m_strText;
    int m_nNewCalls = 0;
    int m_nCommands = 0;
    // Set by a test to make the next store throw; nothing clears it again.
    BOOL m_bFailStore = FALSE;
    static int s_nAlive;

protected:
    // Reached only while this document is the active one; otherwise the same command falls through
    // to CTestApp::OnAppCommand.
    afx_msg void OnTestDocument() { m_nCommands++; }

    DECLARE_MESSAGE_MAP()
};

int CTextDoc::s_nAlive = 0;

// Pairs with DECLARE_DYNCREATE above so the template can construct the document.
IMPLEMENT_DYNCREATE(CTextDoc, CDocument)

BEGIN_MESSAGE_MAP(CTextDoc, CDocument)
    ON_COMMAND(ID_TEST_DOCUMENT, OnTestDocument)
END_MESSAGE_MAP()

class CTextView : public CView
{
    DECLARE_DYNCREATE(CTextView)
public:
    // Counts draws only; the paint test sends WM_PAINT and expects exactly one more.
    void OnDraw(CDC*) override { m_nDraws++; }
    // Counts before the base call, which in turn calls OnUpdate, so m_nUpdates already includes
    // the initial update.
    void OnInitialUpdate() override
    {
        m_nInitialUpdates++;
        CView::OnInitialUpdate();
    }
    // Counts every OnUpdate, including the one from the initial update; UpdateAllViews with this
    // view as sender must not raise it.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        m_nUpdates++;
        CView::OnUpdate(pSender, lHint, pHint);
    }

    int m_nDraws = 0;
    int m_nInitialUpdates = 0;
    int m_nUpdates = 0;
};

IMPLEMENT_DYNCREATE(CTextView, CView)

class CTestApp : public CWinApp
{
public:
    // Registers one single-document template with the test frame id, so OnFileNew and
    // OpenDocumentFile need no choice of template, and at most one document and frame exist.
    CTestApp() : CWinApp(L"MosaicDocViewTest")
    {
        AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CTextDoc),
                                              RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTextView)));
    }
    // Destroying the main frame ends the application's message loop by posting WM_QUIT (the close
    // test sees it), so the loop below drains every WM_QUIT to keep it from reaching later tests.
    ~CTestApp() override
    {
        // A frame left by a failed test goes before the application does.
        if (m_pMainWnd != NULL)
            m_pMainWnd->DestroyWindow();
        MSG msg;
        while (PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
    }

    // Valid only once New, Open or a shell command has created the main frame; before that
    // m_pMainWnd is NULL.
    CFrameWnd* Frame() const { return (CFrameWnd*)m_pMainWnd; }
    // The active document comes from the active view, so this returns NULL while the frame has no
    // active view.
    CTextDoc* Doc() const { return (CTextDoc*)Frame()->GetActiveDocument(); }
    CTextView* View() const { return (CTextView*)Frame()->GetActiveView(); }

    // Raised only when ID_TEST_DOCUMENT reaches the application, i.e. no active document took it
    // first.
    int m_nAppCommands = 0;

protected:
    afx_msg void OnAppCommand() { m_nAppCommands++; }

    DECLARE_MESSAGE_MAP()
};

// ID_FILE_NEW gets a handler here so the menu update keeps it enabled; ID_TEST_DOCUMENT is a
// fallback after the document.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_TEST_DOCUMENT, OnAppCommand)
END_MESSAGE_MAP()

// A folder of its own under the system's temporary folder, emptied at the end.
class DocViewTest : public ::testing::Test
{
protected:
    // A folder named by the process id keeps concurrent test processes apart; GetTempPathW's
    // result ends in a backslash, so the name is appended directly and the folder path itself ends
    // in one.
    void SetUp() override
    {
        WCHAR szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        m_strFolder.Format(L"%sdocview-%u\\", szTemp, GetCurrentProcessId());
        CreateDirectoryW(m_strFolder, NULL);
    }
    // Deletes the fixed set of names the tests write, clearing attributes first so a read-only
    // file does not block deletion; return values are ignored, so a missing file is not an error.
    void TearDown() override
    {
        for (LPCWSTR lpszName : {L"a.tst", L"b.tst", L"bad.tst", L"new.tst"})
        {
            SetFileAttributesW(Path(lpszName), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(Path(lpszName));
        }
        // Succeeds only on an empty folder; a file outside the list above would leave the folder
        // behind.
        RemoveDirectoryW(m_strFolder);
    }

    // m_strFolder ends in a backslash, so a bare file name or a relative "nowhere\\b.tst" becomes
    // a full path.
    CString Path(LPCTSTR lpszName) const { return m_strFolder + lpszName; }

    // The text a document of this kind stored in the file.
    CString StoredText(LPCTSTR lpszName) const
    {
        // Returns "(missing)" instead of failing, so a comparison with the expected text shows
        // that no file was written.
        CFile file;
        if (!file.Open(Path(lpszName), CFile::modeRead))
            return L"(missing)";
        CArchive ar(&file, CArchive::load);
        CString strText;
        ar >> strText;
        return strText;
    }

    // Creates or truncates the file and writes raw bytes, bypassing the document, to build
    // malformed input.
    void WriteBytes(LPCTSTR lpszName, const void* pData, UINT nCount) const
    {
        CFile file(Path(lpszName), CFile::modeCreate | CFile::modeWrite);
        file.Write(pData, nCount);
    }

    static CString WindowText(CWnd* pWnd)
    {
        CString strText;
        pWnd->GetWindowText(strText);
        return strText;
    }

    CString m_strFolder;
    // Every fixture test runs with French resources, which is why titles and messages are expected
    // in French; a test may put a narrower CResourceLanguage on top.
    CResourceLanguage m_french{kFrenchResources};
};

// ---- Document strings -------------------------------------------------------------------------

TEST(DocTemplate, DocStringFieldsOfTheProgramsTemplate)
{
    // Built on the program's own document string and never added to an application; only its
    // fields are read.
    CSingleDocTemplate templ(IDR_MOSAIC, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CFrameWnd),
                             RUNTIME_CLASS(CTextView));
    struct
    {
        CDocTemplate::DocStringIndex index;
        LPCWSTR lpszExpected;
    } cases[] = {
        {CDocTemplate::windowTitle, L""},
        {CDocTemplate::docName, L""},
        {CDocTemplate::fileNewName, L""},
        {CDocTemplate::filterName, L"Mosaic Files  (*.ms2)"},
        {CDocTemplate::filterExt, L".ms2"},
        {CDocTemplate::regFileTypeId, L""},
        {CDocTemplate::regFileTypeName, L"MS2.image"},
    };
    // GetDocString returns TRUE for empty fields too; presetting "(unset)" shows that an empty
    // expectation really came from the call.
    for (const auto& c : cases)
    {
        CString strField = L"(unset)";
        EXPECT_TRUE(templ.GetDocString(strField, c.index)) << (int)c.index;
        EXPECT_EQ(strField, CString(c.lpszExpected)) << (int)c.index;
    }

    // Past the last field there is none.
    CString strField;
    // Index 1 of "a\nb" is "b"; index 2 lies past the last separator, so the call returns FALSE
    // and also empties the output.
    EXPECT_TRUE(AfxExtractSubString(strField, L"a\nb", 1));
    EXPECT_EQ(strField, CString(L"b"));
    EXPECT_FALSE(AfxExtractSubString(strField, L"a\nb", 2));
    EXPECT_EQ(strField, CString(L""));
}

TEST(DocTemplate, MatchDocTypeByExtensionAndOpenPath)
{
    // The application must exist for AddDocTemplate; the template added here is owned by it from
    // then on.
    CTestApp app;
    CSingleDocTemplate* pTemplate = new CSingleDocTemplate(
        IDR_TESTFRAME, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTextView));
    app.AddDocTemplate(pTemplate);
    CDocument* pMatch = NULL;
    // The extension is compared without case, so ".TST" counts as the template's own type.
    EXPECT_EQ(pTemplate->MatchDocType(L"C:\\x\\file.TST", pMatch), CDocTemplate::yesAttemptNative);
    // ".tst" in a folder name does not count; with no document open the result is
    // yesAttemptForeign and pMatch stays NULL.
    EXPECT_EQ(pTemplate->MatchDocType(L"C:\\x.tst\\file", pMatch), CDocTemplate::yesAttemptForeign);
    EXPECT_EQ(pMatch, (CDocument*)NULL);
}

// ---- New, Save, Open, Close ---------------------------------------------------------------------

TEST_F(DocViewTest, NewCreatesFrameViewAndDocumentWithDefaultTitle)
{
    CTestApp app;
    // The first New creates frame, view and document together and makes the frame the main window.
    app.OnFileNew();
    ASSERT_NE(app.m_pMainWnd, (CWnd*)NULL);
    CFrameWnd* pFrame = app.Frame();
    CTextDoc* pDoc = app.Doc();
    CTextView* pView = app.View();
    ASSERT_NE(pDoc, (CTextDoc*)NULL);
    ASSERT_NE(pView, (CTextView*)NULL);

    EXPECT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_EQ(pView->GetDocument(), pDoc);
    EXPECT_EQ(pView->GetParentFrame(), pFrame);
    // The view gets the first pane id, which the frame's layout uses to find the window that fills
    // the rest of the client area.
    EXPECT_EQ(pView->GetDlgCtrlID(), (int)AFX_IDW_PANE_FIRST);
    EXPECT_EQ(pDoc->m_nNewCalls, 1);
    EXPECT_EQ(pView->m_nInitialUpdates, 1);
    // "Sans titre" and the " - Essai" suffix come from the French resources set up by the fixture.
    EXPECT_EQ(pDoc->GetTitle(), CString(L"Sans titre"));
    EXPECT_EQ(WindowText(pFrame), CString(L"Sans titre - Essai"));
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_NE(::GetMenu(pFrame->m_hWnd), (HMENU)NULL);
    EXPECT_NE(pFrame->m_hAccelTable, (HACCEL)NULL);

    // The view fills the client area.
    CRect rectClient;
    CRect rectView;
    pFrame->GetClientRect(&rectClient);
    pView->GetWindowRect(&rectView);
    pFrame->ScreenToClient(&rectView);
    EXPECT_EQ(rectView, rectClient);

    // New again reuses the one document and the one frame, once the changes are settled.
    pDoc->Change(L"x");
    {
        // Answers the save question with No; s_nCount counts the boxes shown while the answerer
        // lives.
        MessageBoxAnswerer answer(IDNO);
        app.OnFileNew();
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
    }
    // A single-document template reuses its document and frame on a second New instead of creating
    // new ones.
    EXPECT_EQ(app.Doc(), pDoc);
    EXPECT_EQ(pDoc->m_strText, CString(L""));
    EXPECT_EQ(pDoc->m_nNewCalls, 2);
    EXPECT_EQ(app.Frame(), pFrame);
}

TEST_F(DocViewTest, SaveOpenWithSaveQuestionAndClose)
{
    CTestApp app;
    // Creates the recent-file list that DoSave adds to; without it m_pRecentFileList stays NULL
    // and the index below could not be read.
    app.LoadStdProfileSettings(4);
    app.OnFileNew();
    CTextDoc* pDoc = app.Doc();
    ASSERT_NE(pDoc, (CTextDoc*)NULL);

    // Save writes the file and makes it the document's.
    pDoc->Change(L"first");
    // A path given to DoSave writes without the file dialog, then adopts the path, the title and a
    // recent-file entry.
    ASSERT_TRUE(pDoc->DoSave(Path(L"a.tst")));
    EXPECT_EQ(StoredText(L"a.tst"), CString(L"first"));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetPathName(), Path(L"a.tst"));
    EXPECT_EQ(pDoc->GetTitle(), CString(L"a.tst"));
    EXPECT_EQ(WindowText(app.Frame()), CString(L"a.tst - Essai"));
    EXPECT_EQ((*app.m_pRecentFileList)[0], Path(L"a.tst"));

    pDoc->Change(L"second");
    // Saving under a second name puts it first and moves the earlier one to index 1.
    ASSERT_TRUE(pDoc->DoSave(Path(L"b.tst")));
    EXPECT_EQ((*app.m_pRecentFileList)[0], Path(L"b.tst"));
    EXPECT_EQ((*app.m_pRecentFileList)[1], Path(L"a.tst"));

    // Cancel: nothing is opened, the changes stay.
    pDoc->Change(L"changed");
    {
        MessageBoxAnswerer answer(IDCANCEL);
        EXPECT_EQ(app.OpenDocumentFile(Path(L"a.tst")), (CDocument*)NULL);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        // The question names the document by its title, here the file last saved.
        EXPECT_EQ(MessageBoxAnswerer::s_strText, CString(L"Enregistrer les modifications de b.tst ?"));
    }
    EXPECT_EQ(app.Doc(), pDoc);
    EXPECT_EQ(pDoc->m_strText, CString(L"changed"));
    EXPECT_TRUE(pDoc->IsModified());

    // No: the changes are dropped and the other file is read into the same document.
    {
        MessageBoxAnswerer answer(IDNO);
        // With No the existing document is reused and the other file read into it.
        EXPECT_EQ(app.OpenDocumentFile(Path(L"a.tst")), pDoc);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
    }
    EXPECT_EQ(app.Doc(), pDoc);
    EXPECT_EQ(pDoc->m_strText, CString(L"first"));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), CString(L"a.tst"));
    EXPECT_EQ(StoredText(L"b.tst"), CString(L"second"));

    // Yes: saved first, then the other file is read.
    pDoc->Change(L"third");
    {
        // With Yes the changed text goes to the document's current file, a.tst, before b.tst is
        // read.
        MessageBoxAnswerer answer(IDYES);
        EXPECT_EQ(app.OpenDocumentFile(Path(L"b.tst")), pDoc);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
    }
    EXPECT_EQ(StoredText(L"a.tst"), CString(L"third"));
    EXPECT_EQ(pDoc->m_strText, CString(L"second"));

    // The file already open is not read again.
    pDoc->m_strText = L"in memory";
    // Assigning m_strText left the document unmodified, so no question comes; the path matches
    // b.tst without case and the open document is returned unread.
    EXPECT_EQ(app.OpenDocumentFile(Path(L"B.TST")), pDoc);
    EXPECT_EQ(pDoc->m_strText, CString(L"in memory"));

    // Closing the main frame asks about a changed document, saves it, and takes frame,
    // view and document with it.
    pDoc->Change(L"last words");
    // Compared after the close to prove that exactly one document was destroyed with the frame.
    int nAlive = CTextDoc::s_nAlive;
    {
        MessageBoxAnswerer answer(IDYES);
        app.Frame()->SendMessage(WM_CLOSE);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
    }
    EXPECT_EQ(app.m_pMainWnd, (CWnd*)NULL);
    EXPECT_EQ(CTextDoc::s_nAlive, nAlive - 1);
    EXPECT_EQ(StoredText(L"b.tst"), CString(L"last words"));
    MSG msg;
    // WM_QUIT is left in the queue here; CTestApp's destructor drains it.
    EXPECT_TRUE(PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(DocViewTest, CloseCancelledKeepsEverything)
{
    CTestApp app;
    app.OnFileNew();
    CTextDoc* pDoc = app.Doc();
    pDoc->Change(L"keep");
    {
        // Cancel on close stops the close, so the frame, its visibility and the changed text all
        // stay.
        MessageBoxAnswerer answer(IDCANCEL);
        app.Frame()->SendMessage(WM_CLOSE);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        EXPECT_EQ(MessageBoxAnswerer::s_strText,
                  CString(L"Enregistrer les modifications de Sans titre ?"));
    }
    ASSERT_NE(app.m_pMainWnd, (CWnd*)NULL);
    EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
    EXPECT_EQ(app.Doc(), pDoc);
    EXPECT_EQ(pDoc->m_strText, CString(L"keep"));
}

// Reads the buttons of the next message box, how their texts fit, and cancels it.
class ButtonReader : public DialogAnswerer<ButtonReader>
{
public:
    // Clears the shared results so each language's run starts from empty vectors.
    ButtonReader() : DialogAnswerer(20)
    {
        s_texts.clear();
        s_faults.clear();
    }

    // Static because OnDialog is static; the test reads them after the reader goes out of scope.
    static inline std::vector<CString> s_texts;
    static inline std::vector<std::string> s_faults;

    // Returns FALSE for windows it passes over; for the save question it records each button's
    // text and layout problems and cancels the box.
    static BOOL OnDialog(HWND hWnd)
    {
        // A window without a child of this id is not taken for the message box and is passed over.
        if (GetDlgItem(hWnd, 0xFFFF) == NULL)
            return FALSE;
        RECT rcClient;
        GetClientRect(hWnd, &rcClient);
        // Starts at zero, so for the first button the overlap check only catches a negative left
        // edge.
        RECT rcLast = {};
        // The order Yes, No, Cancel is the expected left-to-right order; the overlap check
        // compares each with the one before.
        for (int nId : {IDYES, IDNO, IDCANCEL})
        {
            HWND hButton = GetDlgItem(hWnd, nId);
            if (hButton == NULL)
            {
                s_faults.push_back("no button " + std::to_string(nId));
                continue;
            }
            WCHAR szText[64] = {};
            GetWindowTextW(hButton, szText, 64);
            s_texts.push_back(szText);
            RECT rc;
            GetWindowRect(hButton, &rc);
            // Converts the button's screen rectangle to the box's client coordinates so it can be
            // compared with rcClient.
            MapWindowPoints(NULL, hWnd, (POINT*)&rc, 2);
            HDC hDC = GetDC(hButton);
            // The button's own font is selected so the measured width matches what the button
            // draws.
            HGDIOBJ hOld = SelectObject(hDC, (HFONT)SendMessageW(hButton, WM_GETFONT, 0, 0));
            RECT rcText = {0, 0, 0, 0};
            // DT_CALCRECT only measures; since rcText starts at 0, rcText.right is the text width.
            DrawTextW(hDC, szText, -1, &rcText, DT_CALCRECT | DT_SINGLELINE);
            SelectObject(hDC, hOld);
            ReleaseDC(hButton, hDC);
            const std::string strName = CStringA(szText).GetString();
            // Requires 8 pixels of margin: a 60-pixel text in a 66-pixel button gives 68 > 66 and
            // is reported.
            if (rcText.right + 8 > rc.right - rc.left)
                s_faults.push_back(strName + " does not fit its button");
            if (rc.left < 0 || rc.right > rcClient.right)
                s_faults.push_back(strName + " lies outside the box");
            if (rc.left < rcLast.right)
                s_faults.push_back(strName + " overlaps the button before it");
            rcLast = rc;
        }
        // Hiding and posting Cancel ends the box without a click, so SaveModified returns FALSE.
        ShowWindow(hWnd, SW_HIDE);
        PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
};

// The question names what each answer does, as the system's own programs ask it, in the
// interface language, and each button shows its whole text.
TEST_F(DocViewTest, TheSaveQuestionsButtonsSayWhatTheyDo)
{
    for (LANGID wLanguage : {kEnglishResources, kFrenchResources})
    {
        SCOPED_TRACE(wLanguage);
        // Overrides the fixture's French resources for this pass only.
        CResourceLanguage language(wLanguage);
        CTestApp app;
        app.OnFileNew();
        app.Doc()->Change(L"changed");
        {
            ButtonReader reader;
            // FALSE because the reader cancelled the question; the document therefore stays
            // modified.
            EXPECT_FALSE(app.Doc()->SaveModified());
        }
        const std::vector<CString> expected =
            wLanguage == kEnglishResources
                ? std::vector<CString>{L"&Save", L"Do&n't Save", L"Cancel"}
                : std::vector<CString>{L"&Enregistrer", L"&Ne pas enregistrer", L"Annuler"};
        EXPECT_EQ(expected, ButtonReader::s_texts);
        // The streamed front() runs only when the check fails, so it is never evaluated on an
        // empty vector.
        EXPECT_TRUE(ButtonReader::s_faults.empty()) << ButtonReader::s_faults.front();
        EXPECT_TRUE(app.Doc()->IsModified());
    }
}

TEST_F(DocViewTest, SaveAsOfUntitledProposesTitleWithExtension)
{
    // The dialog is answered by a name typed into it.
    CTestApp app;
    app.OnFileNew();
    CTextDoc* pDoc = app.Doc();
    // The proposed name keeps the title up to the '/', which a file name cannot hold, and adds the
    // template's extension: "mon/essai" becomes "mon.tst".
    pDoc->SetTitle(L"mon/essai");
    pDoc->Change(L"saved as");

    BOOL bSaved = FALSE;
    {
        // Types the given path into the next file dialog and records the name the dialog proposed
        // and its title.
        FileDialogAnswerer answer(Path(L"new.tst"));
        // NULL forces the Save As dialog even though a title exists.
        bSaved = pDoc->DoSave(NULL);
    }

    ASSERT_TRUE(bSaved);
    EXPECT_EQ(FileDialogAnswerer::s_strProposed, CString(L"mon.tst"));
    EXPECT_EQ(FileDialogAnswerer::s_strTitle, CString(L"Enregistrer sous"));
    EXPECT_EQ(pDoc->GetPathName(), Path(L"new.tst"));
    EXPECT_EQ(StoredText(L"new.tst"), CString(L"saved as"));
}

TEST_F(DocViewTest, FileOpenAsksForANameWithTheTemplatesFilter)
{
    CTestApp app;
    app.OnFileNew();
    app.Doc()->Change(L"opened");
    ASSERT_TRUE(app.Doc()->DoSave(Path(L"a.tst")));
    // Called directly to empty the document and clear its path; otherwise opening a.tst would find
    // it already open and not read it.
    app.Doc()->OnNewDocument();

    {
        FileDialogAnswerer answer(Path(L"a.tst"));
        app.OnFileOpen();
    }

    EXPECT_EQ(FileDialogAnswerer::s_strTitle, CString(L"Ouvrir"));
    EXPECT_EQ(app.Doc()->m_strText, CString(L"opened"));
    EXPECT_EQ(app.Doc()->GetPathName(), Path(L"a.tst"));
}

// ---- Failures ---------------------------------------------------------------------------------

TEST_F(DocViewTest, FailedReadsAreReportedAndLeaveAnEmptyDocument)
{
    CTestApp app;
    app.OnFileNew();
    CTextDoc* pDoc = app.Doc();
    // Set without Change, so the document is unmodified and no save question comes before the
    // read.
    pDoc->m_strText = L"before";

    // A string announced with five characters, and none of them there.
    const BYTE truncated[] = {5, 'a'};
    WriteBytes(L"bad.tst", truncated, sizeof(truncated));
    {
        MessageBoxAnswerer answer(IDOK);
        // A read that throws is reported with the file's name and returns NULL.
        EXPECT_EQ(app.OpenDocumentFile(Path(L"bad.tst")), (CDocument*)NULL);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        EXPECT_EQ(MessageBoxAnswerer::s_strText, CString(L"bad.tst\nFormat de fichier inattendu."));
    }
    // The read spoilt the document: it starts again as a new one.
    EXPECT_EQ(app.Doc(), pDoc);
    EXPECT_EQ(pDoc->m_strText, CString(L""));
    EXPECT_EQ(pDoc->GetTitle(), CString(L"Sans titre"));
    EXPECT_EQ(pDoc->GetPathName(), CString(L""));
    EXPECT_EQ(pDoc->m_nNewCalls, 2);

    // A file that cannot be opened at all leaves the document untouched; the message names
    // the file.
    pDoc->m_strText = L"untouched";
    {
        MessageBoxAnswerer answer(IDOK);
        // The file cannot be opened, so the document is never emptied and no New runs.
        EXPECT_EQ(app.OpenDocumentFile(Path(L"missing.tst")), (CDocument*)NULL);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        EXPECT_GE(MessageBoxAnswerer::s_strText.Find(L"missing.tst"), 0);
    }
    EXPECT_EQ(pDoc->m_strText, CString(L"untouched"));
    EXPECT_EQ(pDoc->m_nNewCalls, 2);
}

TEST_F(DocViewTest, ReportSaveLoadExceptionMessages)
{
    CTestApp app;
    // m_bAutoDelete is cleared because the document lives on the stack and must not be deleted by
    // the framework.
    CTextDoc doc;
    doc.m_bAutoDelete = FALSE;
    // Every failure to open names the file, in the language of the resources.
    struct
    {
        // A factory, since each run needs its own exception: every one is deleted after its
        // report.
        std::function<CException*()> make;
        BOOL bSaving;
        UINT nIDPDefault;
        LPCWSTR lpszEnglish;   // NULL: no message at all
        LPCWSTR lpszFrench;
    } cases[] = {
        {[] { return new CArchiveException(CArchiveException::badSchema); }, FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, L"plan.ms2\nUnexpected file format.",
         L"plan.ms2\nFormat de fichier inattendu."},
        {[] { return new CArchiveException(CArchiveException::genericException); }, TRUE,
         AFX_IDP_FAILED_TO_SAVE_DOC, L"Failed to save the document.",
         L"L'enregistrement du document a échoué."},
        {[] { return new CMemoryException(TRUE); }, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC,
         L"plan.ms2 could not be opened.", L"Impossible d'ouvrir plan.ms2."},
        {[] { return new CFileException(CFileException::fileNotFound); }, FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, L"C:\\dossier\\plan.ms2 was not found.",
         L"C:\\dossier\\plan.ms2 est introuvable."},
        {[] { return new CUserException(TRUE); }, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, NULL, NULL},
    };
    // Every case runs in both languages; the language is set inside the loop so each report reads
    // its own resources.
    for (LANGID wLanguage : {kEnglishResources, kFrenchResources})
        for (const auto& c : cases)
        {
            CResourceLanguage language(wLanguage);
            LPCWSTR lpszExpected = wLanguage == kEnglishResources ? c.lpszEnglish : c.lpszFrench;
            MessageBoxAnswerer answer(IDOK);
            CException* pException = c.make();
            // bSaving and nIDPDefault pick the save or open wording when the exception itself has
            // no more specific message.
            doc.ReportSaveLoadException(L"C:\\dossier\\plan.ms2", pException, c.bSaving,
                                        c.nIDPDefault);
            // The report does not take the exception, so the test deletes it.
            pException->Delete();
            if (lpszExpected == NULL)
            {
                // A CUserException is treated as already reported, so no box may appear.
                EXPECT_EQ(MessageBoxAnswerer::s_nCount, 0);
                continue;
            }
            EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1) << CStringA(lpszExpected).GetString();
            EXPECT_EQ(MessageBoxAnswerer::s_strText, CString(lpszExpected));
        }

    // A file exception speaks of the file, named by the path when it has no name.
    CFileException* pFileException = new CFileException(CFileException::accessDenied);
    {
        MessageBoxAnswerer answer(IDOK);
        doc.ReportSaveLoadException(L"C:\\dossier\\plan.ms2", pFileException, TRUE,
                                    AFX_IDP_FAILED_TO_SAVE_DOC);
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        EXPECT_GE(MessageBoxAnswerer::s_strText.Find(L"plan.ms2"), 0);
    }
    EXPECT_EQ(pFileException->m_strFileName, CString(L"C:\\dossier\\plan.ms2"));
    pFileException->Delete();
}

TEST_F(DocViewTest, FailedSavesAreReportedAndSaveAsLeavesNoFile)
{
    CTestApp app;
    app.OnFileNew();
    CTextDoc* pDoc = app.Doc();
    pDoc->Change(L"text");
    // The first save gives the document a path, so later failures can be checked against it.
    ASSERT_TRUE(pDoc->DoSave(Path(L"a.tst")));

    // A folder that does not exist: reported with the file's name, the path stays.
    pDoc->Change(L"more");
    {
        MessageBoxAnswerer answer(IDOK);
        // The folder does not exist; the failure is reported with the file name and the document
        // keeps its path and its modified flag.
        EXPECT_FALSE(pDoc->DoSave(Path(L"nowhere\\b.tst")));
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        EXPECT_GE(MessageBoxAnswerer::s_strText.Find(L"b.tst"), 0);
    }
    EXPECT_EQ(pDoc->GetPathName(), Path(L"a.tst"));
    EXPECT_TRUE(pDoc->IsModified());

    // Writing fails half-way during a Save As: the new file is removed again.
    pDoc->m_bFailStore = TRUE;
    {
        // Both answerers are active: the file dialog gets the name, the error box gets OK.
        FileDialogAnswerer name(Path(L"new.tst"));
        MessageBoxAnswerer answer(IDOK);
        EXPECT_FALSE(pDoc->DoSave(NULL));
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
        EXPECT_EQ(MessageBoxAnswerer::s_strText, CString(L"L'enregistrement du document a échoué."));
    }
    // The partly written file is deleted, so its attributes cannot be read.
    EXPECT_EQ(GetFileAttributesW(Path(L"new.tst")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(pDoc->GetPathName(), Path(L"a.tst"));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(StoredText(L"a.tst"), CString(L"text"));
}

// ---- Views, routing and the frame ---------------------------------------------------------------

TEST_F(DocViewTest, UpdateAllViewsSkipsTheSender)
{
    CTestApp app;
    app.OnFileNew();
    CTextView* pView = app.View();
    // Baseline taken after the initial update, which already called OnUpdate once.
    int nUpdates = pView->m_nUpdates;
    app.Doc()->UpdateAllViews(NULL);
    EXPECT_EQ(pView->m_nUpdates, nUpdates + 1);
    // The sender is skipped, and it is the only view, so the count does not change.
    app.Doc()->UpdateAllViews(pView);
    EXPECT_EQ(pView->m_nUpdates, nUpdates + 1);

    // A WM_PAINT sent with nothing invalid still draws.
    pView->UpdateWindow();
    int nDraws = pView->m_nDraws;
    pView->SendMessage(WM_PAINT);
    EXPECT_EQ(pView->m_nDraws, nDraws + 1);
}

TEST_F(DocViewTest, CommandsRouteThroughViewDocumentFrameAndApplication)
{
    CTestApp app;
    app.OnFileNew();
    CFrameWnd* pFrame = app.Frame();
    CTextDoc* pDoc = app.Doc();

    // The document comes before the application for the same command.
    pFrame->SendMessage(WM_COMMAND, ID_TEST_DOCUMENT);
    EXPECT_EQ(pDoc->m_nCommands, 1);
    EXPECT_EQ(app.m_nAppCommands, 0);

    // Without an active view the application handles it.
    CView* pView = pFrame->GetActiveView();
    // Without an active view the frame has no active document, so the command skips the document.
    pFrame->SetActiveView(NULL);
    EXPECT_EQ(pFrame->GetActiveDocument(), (CDocument*)NULL);
    pFrame->SendMessage(WM_COMMAND, ID_TEST_DOCUMENT);
    EXPECT_EQ(pDoc->m_nCommands, 1);
    EXPECT_EQ(app.m_nAppCommands, 1);
    // Restores the active view so the menu updates below route to the document again.
    pFrame->SetActiveView(pView);

    // The menu's update: an item nobody handles is disabled, the others are enabled.
    HMENU hMenu = ::GetMenu(pFrame->m_hWnd);
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    ::EnableMenuItem(hPopup, ID_FILE_SAVE, MF_BYCOMMAND | MF_GRAYED);
    // Runs the update handlers for each item of the popup, routed like commands.
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hPopup, 0);
    EXPECT_EQ(::GetMenuState(hPopup, ID_TEST_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
    EXPECT_EQ(::GetMenuState(hPopup, ID_TEST_DOCUMENT, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(::GetMenuState(hPopup, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(::GetMenuState(hPopup, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Without auto-enabling the items keep their state.
    pFrame->m_bAutoMenuEnable = FALSE;
    ::EnableMenuItem(hPopup, ID_TEST_UNHANDLED, MF_BYCOMMAND | MF_ENABLED);
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hPopup, 0);
    EXPECT_EQ(::GetMenuState(hPopup, ID_TEST_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(DocViewTest, SaveCommandOfTheDocumentWritesItsFile)
{
    CTestApp app;
    app.OnFileNew();
    CTextDoc* pDoc = app.Doc();
    pDoc->Change(L"first");
    ASSERT_TRUE(pDoc->DoSave(Path(L"a.tst")));
    pDoc->Change(L"by command");
    // The document already has a path, so the routed save writes it without a dialog and clears
    // the modified flag.
    app.Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_EQ(StoredText(L"a.tst"), CString(L"by command"));
    EXPECT_FALSE(pDoc->IsModified());
}

TEST_F(DocViewTest, AcceleratorsOfTheFrameReachTheDocument)
{
    CTestApp app;
    app.OnFileNew();
    CTextView* pView = app.View();

    // Ctrl+D, as the message loop would see it on its way to the view.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE saved[256];
    CopyMemory(saved, keys, sizeof(keys));
    // The high bit marks Ctrl as down for the accelerator check.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg = {};
    msg.hwnd = pView->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'D';
    // A repeat count of 1, as for a single key press.
    msg.lParam = 1;
    // Walks from the view up to the frame, whose accelerator table turns Ctrl+D into
    // ID_TEST_DOCUMENT, which the document then handles.
    BOOL bTranslated = app.PreTranslateMessage(&msg);
    SetKeyboardState(saved);

    EXPECT_TRUE(bTranslated);
    EXPECT_EQ(app.Doc()->m_nCommands, 1);
}

// A bar that takes the top 20 pixels of what the layout leaves.
class CTopBar : public CWnd
{
public:
    // Answers WM_SIZEPARENT, which the frame's layout sends to its bars: it takes a 20-pixel strip
    // off the top of the remaining rectangle and shrinks that rectangle for the next window and
    // the view.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        AFX_SIZEPARENTPARAMS* pLayout = (AFX_SIZEPARENTPARAMS*)lParam;
        CRect rect(pLayout->rect);
        rect.bottom = rect.top + 20;
        // Moves the bar, or queues the move when the layout collects positions.
        AfxRepositionWindow(pLayout, m_hWnd, &rect);
        pLayout->rect.top += 20;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

TEST_F(DocViewTest, RecalcLayoutGivesTheBarsTheirPlaceAndTheViewTheRest)
{
    CTestApp app;
    app.OnFileNew();
    CFrameWnd* pFrame = app.Frame();
    CTopBar bar;
    ASSERT_TRUE(bar.CreateEx(0, NULL, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), pFrame,
                             AFX_IDW_TOOLBAR));
    // The size change sends WM_SIZE, whose handler lays the frame out again and sends
    // WM_SIZEPARENT to the bar.
    pFrame->SetWindowPos(NULL, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);   // OnSize lays out

    CRect rectClient;
    pFrame->GetClientRect(&rectClient);
    CRect rectBar;
    bar.GetWindowRect(&rectBar);
    pFrame->ScreenToClient(&rectBar);
    CRect rectView;
    app.View()->GetWindowRect(&rectView);
    pFrame->ScreenToClient(&rectView);
    // Bar on top with height 20, view below it to the bottom of the client area.
    EXPECT_EQ(rectBar, CRect(0, 0, rectClient.right, 20));
    EXPECT_EQ(rectView, CRect(0, 20, rectClient.right, rectClient.bottom));
    bar.DestroyWindow();
}

// A status bar of the simplest kind: a static child with the status bar's id.
TEST_F(DocViewTest, MessageTextGoesToTheStatusBarWhenThereIsOne)
{
    CTestApp app;
    app.OnFileNew();
    CFrameWnd* pFrame = app.Frame();
    // No child has the status bar's id yet, so the text goes nowhere.
    pFrame->SetMessageText(L"nowhere");   // no status bar: nothing happens

    CWnd bar;
    // The frame finds the status bar by its id only, so a plain hidden static is enough to receive
    // the text.
    ASSERT_TRUE(bar.CreateEx(0, L"Static", L"", WS_CHILD, CRect(0, 0, 10, 10), pFrame,
                             AFX_IDW_STATUS_BAR));
    pFrame->SetMessageText(L"Bonjour");
    EXPECT_EQ(WindowText(&bar), CString(L"Bonjour"));
    // By command id, the frame shows that id's prompt string from the resources.
    pFrame->SetMessageText(ID_TEST_DOCUMENT);
    EXPECT_EQ(WindowText(&bar), CString(L"Commande du document"));
    bar.DestroyWindow();
}

// ---- Recent files and the command line ----------------------------------------------------------

TEST(RecentFileList, NewestFirstWithoutRepeatsAndKeptInTheProfile)
{
    // A plain CWinApp is enough for the profile; SetRegistryKey sends profile reads and writes to
    // the registry.
    CWinApp app(L"MosaicRecentFilesTest");
    app.SetRegistryKey(L"MosaicTests");
    // Deletes the whole section so entries from an earlier run do not show up.
    app.WriteProfileString(L"Recent File List", NULL, NULL);

    // Holds at most three entries.
    CRecentFileList list(0, L"Recent File List", L"File%d", 3);
    list.Add(L"C:\\a.ms2");
    list.Add(L"C:\\b.ms2");
    list.Add(L"C:\\c.ms2");
    // Paths are compared without case; the entry moves to the top with its new spelling.
    list.Add(L"c:\\A.MS2");   // the same file moves up
    EXPECT_EQ(list[0], CString(L"c:\\A.MS2"));
    EXPECT_EQ(list[1], CString(L"C:\\c.ms2"));
    EXPECT_EQ(list[2], CString(L"C:\\b.ms2"));
    // The list is full (A, c, b), so b drops out: d, A, c.
    list.Add(L"C:\\d.ms2");   // the oldest drops out
    EXPECT_EQ(list[0], CString(L"C:\\d.ms2"));
    EXPECT_EQ(list[2], CString(L"C:\\c.ms2"));
    // Removing index 0 shifts the rest up and leaves the last slot empty: A, c, "".
    list.Remove(0);
    EXPECT_EQ(list[0], CString(L"c:\\A.MS2"));
    EXPECT_EQ(list[2], CString(L""));
    // The empty third slot is not written, so File3 falls back to "none".
    list.WriteList();

    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File1"), CString(L"c:\\A.MS2"));
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File2"), CString(L"C:\\c.ms2"));
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File3", L"none"), CString(L"none"));

    // Reads only the first two entries back into a new list.
    app.LoadStdProfileSettings(2);
    ASSERT_NE(app.m_pRecentFileList, (CRecentFileList*)NULL);
    EXPECT_EQ(app.m_pRecentFileList->GetSize(), 2);
    EXPECT_EQ((*app.m_pRecentFileList)[1], CString(L"C:\\c.ms2"));
    app.WriteProfileString(L"Recent File List", NULL, NULL);
}

// The entries take the place of the File menu's placeholder, newest first; an entry whose
// file is gone is reported when chosen and leaves the list.
TEST_F(DocViewTest, RecentFilesFillTheFileMenuAndAGoneFileLeavesIt)
{
    CTestApp app;
    app.SetRegistryKey(L"MosaicTests");
    // Clears the section before loading, so the list starts empty.
    app.WriteProfileString(L"Recent File List", NULL, NULL);
    app.LoadStdProfileSettings(4);
    app.OnFileNew();
    ASSERT_NE(app.Doc(), (CTextDoc*)NULL);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_FILE_NEW, L"&Nouveau");
    // The placeholder that the recent-file update replaces with entries, or greys when there are
    // none.
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, L"Fichier récent");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, L"&Quitter");
    auto texts = [&menu]() {
        std::vector<CString> items;
        for (int i = 0; i < menu.GetMenuItemCount(); i++)
        {
            CString strText;
            menu.GetMenuString(i, strText, MF_BYPOSITION);
            items.push_back(strText);
        }
        return items;
    };

    // With an empty list the placeholder stays and is greyed.
    app.Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu.m_hMenu, 0);
    EXPECT_EQ(texts(), (std::vector<CString>{L"&Nouveau", L"Fichier récent", L"", L"&Quitter"}));
    EXPECT_TRUE(menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);

    ASSERT_TRUE(app.Doc()->DoSave(Path(L"a.tst")));
    app.m_pRecentFileList->Add(Path(L"gone & lost.tst"));
    // Added last, so a.tst comes first and the gone file second.
    app.m_pRecentFileList->Add(Path(L"a.tst"));
    app.Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu.m_hMenu, 0);
    std::vector<CString> items = texts();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].Left(3), CString(L"&1 "));
    EXPECT_EQ(items[1].Right(5), CString(L"a.tst"));
    EXPECT_EQ(items[2].Left(3), CString(L"&2 "));
    // The '&' in the name is doubled so the menu shows it literally; "gone && lost.tst" is 16
    // characters.
    EXPECT_EQ(items[2].Right(16), CString(L"gone && lost.tst"));
    EXPECT_FALSE(menu.GetMenuState(ID_FILE_MRU_FILE1 + 1, MF_BYCOMMAND) & MF_GRAYED);

    {
        MessageBoxAnswerer answer;
        // The second entry's command tries to open the gone file; the failure is reported and the
        // entry removed.
        EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 1, CN_COMMAND, NULL, NULL));
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
    }
    EXPECT_EQ((*app.m_pRecentFileList)[0], Path(L"a.tst"));
    EXPECT_TRUE((*app.m_pRecentFileList)[1].IsEmpty());
    app.Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu.m_hMenu, 0);
    // One entry is left, so the menu has four items again.
    EXPECT_EQ(texts().size(), 4u);
    app.WriteProfileString(L"Recent File List", NULL, NULL);
}

// A long path shows its root, "..." and as many of its last folders as fit.
TEST(RecentFileList, LongPathsAreShortenedInTheMiddle)
{
    // The last argument limits displayed names to 30 characters.
    CRecentFileList list(0, L"Recent File List", L"File%d", 2, 30);
    list.Add(L"C:\\mosaics\\kitchen\\wall\\2026\\splashback.ms2");
    list.Add(L"C:\\short.ms2");
    CString strName;
    ASSERT_TRUE(list.GetDisplayName(strName, 0));
    EXPECT_EQ(strName, CString(L"C:\\short.ms2"));
    ASSERT_TRUE(list.GetDisplayName(strName, 1));
    // The root, "..." and the last folder make 26 characters; one more folder would make 31, over
    // the limit of 30.
    EXPECT_EQ(strName, CString(L"C:\\...\\2026\\splashback.ms2"));
    // Index 2 is past the two entries.
    EXPECT_FALSE(list.GetDisplayName(strName, 2));
}

TEST(CommandLineInfo, ParseCommandLine)
{
    CWinApp app(L"MosaicCommandLineTest");
    struct
    {
        LPCWSTR lpszLine;
        int nShellCommand;
        LPCWSTR lpszFileName;
        LPCWSTR lpszPrinter;
    } cases[] = {
        {L"", CCommandLineInfo::FileNew, L"", L""},
        {L"\"Z:\\mes plans\\a.ms2\"", CCommandLineInfo::FileOpen, L"Z:\\mes plans\\a.ms2", L""},
        {L"/p b.ms2", CCommandLineInfo::FilePrint, L"b.ms2", L""},
        {L"-pt b.ms2 Imprimante pilote port", CCommandLineInfo::FilePrintTo, L"b.ms2",
         L"Imprimante"},
        {L"/P b.ms2", CCommandLineInfo::FileOpen, L"b.ms2", L""},   // the shell's switches match case
        {L"/dde", CCommandLineInfo::FileDDE, L"", L""},
        {L"/REGSERVER", CCommandLineInfo::AppRegister, L"", L""},
        {L"-Unregister", CCommandLineInfo::AppUnregister, L"", L""},
    };
    for (const auto& c : cases)
    {
        CString strLine(c.lpszLine);
        // ParseCommandLine reads m_lpCmdLine, which points into strLine's buffer until
        // ReleaseBuffer.
        app.m_lpCmdLine = strLine.GetBuffer();
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        strLine.ReleaseBuffer();
        EXPECT_EQ((int)info.m_nShellCommand, c.nShellCommand) << CStringA(strLine).GetString();
        EXPECT_EQ(info.m_strFileName, CString(c.lpszFileName)) << CStringA(strLine).GetString();
        EXPECT_EQ(info.m_strPrinterName, CString(c.lpszPrinter)) << CStringA(strLine).GetString();
    }
    // Cleared so the application keeps no pointer into the released buffer.
    app.m_lpCmdLine = NULL;

    CCommandLineInfo embedded;
    // A flag given as the last parameter; it sets embedding and turns the splash off, while the
    // shell command stays FileNew.
    embedded.ParseParam(L"Embedding", TRUE, TRUE);
    EXPECT_TRUE(embedded.m_bRunEmbedded);
    EXPECT_FALSE(embedded.m_bShowSplash);
    EXPECT_EQ((int)embedded.m_nShellCommand, (int)CCommandLineInfo::FileNew);
}

TEST_F(DocViewTest, StartedFromACommandLineNamingAFile)
{
    {
        // In its own scope, so the writer and its frame are gone before the second application is
        // created.
        CTestApp writer;
        writer.OnFileNew();
        writer.Doc()->Change(L"from the command line");
        ASSERT_TRUE(writer.Doc()->DoSave(Path(L"a.tst")));
    }

    CTestApp app;
    CString strLine = L"\"" + Path(L"a.tst") + L"\"";
    app.m_lpCmdLine = strLine.GetBuffer();
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    strLine.ReleaseBuffer();
    app.m_lpCmdLine = NULL;
    ASSERT_EQ((int)info.m_nShellCommand, (int)CCommandLineInfo::FileOpen);

    // FileOpen goes through opening the file, which creates frame and view, so no New runs and
    // m_nNewCalls stays 0.
    ASSERT_TRUE(app.ProcessShellCommand(info));
    ASSERT_NE(app.m_pMainWnd, (CWnd*)NULL);
    CTextDoc* pDoc = app.Doc();
    ASSERT_NE(pDoc, (CTextDoc*)NULL);
    EXPECT_EQ(pDoc->m_strText, CString(L"from the command line"));
    EXPECT_EQ(pDoc->m_nNewCalls, 0);
    EXPECT_EQ(pDoc->GetPathName(), Path(L"a.tst"));
    EXPECT_EQ(WindowText(app.m_pMainWnd), CString(L"a.tst - Essai"));
    EXPECT_EQ(app.View()->m_nInitialUpdates, 1);
}

TEST_F(DocViewTest, ACommandLineFileThatCannotBeOpenedEndsTheStart)
{
    CTestApp app;
    int nAlive = CTextDoc::s_nAlive;
    CCommandLineInfo info;
    // Not a flag and the last parameter, so it becomes the file name and the command FileOpen.
    info.ParseParam(Path(L"missing.tst"), FALSE, TRUE);
    {
        MessageBoxAnswerer answer(IDOK);
        // The failed open is reported and ProcessShellCommand returns FALSE without leaving a main
        // frame.
        EXPECT_FALSE(app.ProcessShellCommand(info));
        EXPECT_EQ(MessageBoxAnswerer::s_nCount, 1);
    }
    EXPECT_EQ(app.m_pMainWnd, (CWnd*)NULL);
    EXPECT_EQ(CTextDoc::s_nAlive, nAlive);   // the document went with its frame

    // Without a file the application's New runs.
    CCommandLineInfo infoNew;
    // A default CCommandLineInfo asks for New, which the application's New handler carries out.
    EXPECT_TRUE(app.ProcessShellCommand(infoNew));
    ASSERT_NE(app.m_pMainWnd, (CWnd*)NULL);
    EXPECT_EQ(app.Doc()->m_nNewCalls, 1);
}

} // namespace
