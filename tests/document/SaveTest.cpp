/*
 * Runs the mosaic document's New, Save, Save As and Close paths, and its handling of a changed
 * mosaic that is about to be replaced, against real files in a fresh temporary folder. The
 * SaveTest fixture swaps the document's static UI hooks for recorders of the grid-size question,
 * message boxes and shape erasures, and restores them after each test. Helpers paint cells in
 * recognisable colours and read back what a mosaic shows, so a reopened document can be compared
 * even after its colours are renumbered. Small CWinApp and CFile subclasses answer or cancel save
 * dialogs, or fail writes, so that failed or cancelled saves can be checked to leave files and the
 * modified state untouched.
 */
#include "MosaicTest.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AfxApp.h"
#include "AfxDocTempl.h"
#include "AfxException.h"
#include "AfxFile.h"
#include "AfxPath.h"
#include "DocSettings.h"
#include "DocTestFiles.h"
#include "LangText.h"
#include "TextIds.h"
#include "MessageBoxAnswerer.h"
#include "OpenCv.h"
#include "Paving.h"
#include "VitrolanDoc.h"
#include "WriteFailures.h"

namespace
{

// Text table of "id;text" lines installed for the whole suite: the tests expect id 3 as the
// start-up title, 514 as the palette question, and 903 to 906 as the short and long unit words for
// metric and imperial.
const char kTexts[] = "3;My mosaic 1.x\r\n514;Save the tile palette?\r\n"
                      "903;mm\r\n904;in\r\n905;m\r\n906;ft\r\n";

// Reports a path as absent only when the attribute query fails, so a folder counts as existing
// just as a file does.
bool Exists(const CString& strPath)
{
    return GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES;
}

struct Cell
{
    // Shape and kind, then the palette indices of the cell's four parts; RedAt and Looks use a to
    // d to index m_imagePalette.m_colours.
    int shape, kind, a, b, c, d;
};

Cell CellAt(const CRasterImage& map, int nCol, int nRow)
{
    Cell cell;
    int va, vb, vc, vd;
    // GetCell fills ten outputs; the last four go into va to vd and are dropped, so Cell and every
    // comparison built on it ignore them.
    map.GetCell(nCol, nRow, cell.shape, cell.kind, cell.a, cell.b, cell.c, cell.d, va, vb, vc,
                vd);
    return cell;
}

// An edit of the working map in a colour of its own, waiting to be settled as the view
// leaves it.
void PaintCell(CVitrolanDoc& doc, int nCol, int nRow, int nColour)
{
    // Red is 20 times the index, so a colour can be recognised on reopening by its red alone, e.g.
    // index 7 gives 140; the BYTE cast keeps the values distinct only up to index 12, and the
    // tests use indices 2 to 9.
    PaletteEntry& entry = doc.m_imagePalette.m_colours[nColour];
    entry.peRed = (BYTE)(nColour * 20);
    entry.peGreen = 100;
    entry.peBlue = 50;
    entry.peFlags = 1;
    // All four parts take the same index, with shape and kind 0, so RedAt can read part a alone.
    doc.m_workingMap.SetCell(nCol, nRow, 0, 0, nColour, nColour, nColour, nColour, 0, 0, 0, 0);
    // Marks the edit as pending, as the checks on m_undoPending in the cancelled-New test expect.
    doc.m_undoPending = 1;
}

// Red of the colour of the cell's first part: opening packs the colours, which renumbers them.
int RedAt(const CVitrolanDoc& doc, int nCol, int nRow)
{
    return doc.m_imagePalette.m_colours[CellAt(doc.m_workingMap, nCol, nRow).a].peRed;
}

// What the mosaic shows, cell by cell: shape, kind and the RGB of the four parts. Opening
// renumbers the colours and draws new texture variants, so map bytes cannot be compared.
std::vector<int> Looks(const CVitrolanDoc& doc, const CRasterImage& map)
{
    std::vector<int> looks;
    // Row by row, and within a row column by column, six ints per cell: shape, kind and four
    // COLORREFs. A 7 x 6 mosaic therefore gives 252 values, and two mosaics match only when their
    // sizes match as well.
    for (int row = 0; row < doc.m_rows; row++)
        for (int col = 0; col < doc.m_cols; col++)
        {
            const Cell cell = CellAt(map, col, row);
            looks.push_back(cell.shape);
            looks.push_back(cell.kind);
            for (int colour : {cell.a, cell.b, cell.c, cell.d})
            {
                const PaletteEntry& e = doc.m_imagePalette.m_colours[colour];
                looks.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
            }
        }
    return looks;
}

// Each test runs with the document's UI hooks replaced, inside its own temporary folder that is
// also the current directory; the recorders are static because the hooks are plain function
// pointers.
class SaveTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The value UseOwnTexts returns is kept so that TearDownTestSuite can hand it back to
        // RestoreSharedTexts once every test has run.
        s_strTexts = UseOwnTexts(L"MosaicSaveTexts", kTexts);
    }
    static void TearDownTestSuite() { RestoreSharedTexts(s_strTexts); }

    void SetUp() override
    {
        // Copied before any hook is replaced, so that TearDown can put back the exact hooks later
        // suites expect.
        m_savedHooks = CVitrolanDoc::s_uiHooks;
        // The recorders are statics shared by every test, so each test starts them empty, and the
        // dialog answer returns to OK at 30 x 40.
        s_asked.clear();
        s_messages.clear();
        s_erased.clear();
        s_nAskResult = IDOK;
        s_nAskWidth = 30;
        s_nAskHeight = 40;
        CVitrolanDoc::s_uiHooks.pfnAskGridSize = AskGridSize;
        CVitrolanDoc::s_uiHooks.pfnMessageBox = RecordMessage;
        CVitrolanDoc::s_uiHooks.pfnEraseShape = RecordErase;

        // The current directory is remembered so TearDown can return to it; the tests expect New
        // to write New.ms2 into the folder made here, and they build paths as m_strFolder plus a
        // file name, so the folder string ends in a separator.
        WCHAR szCurrent[MAX_PATH] = {0};
        GetCurrentDirectoryW(MAX_PATH, szCurrent);
        m_strPreviousFolder = szCurrent;
        m_strFolder = NewTempFolder(L"MosaicSave");
        ASSERT_TRUE(SetCurrentDirectoryW(m_strFolder));
    }
    void TearDown() override
    {
        // Leaving the folder comes first, because Windows refuses to remove a process's current
        // directory.
        SetCurrentDirectoryW(m_strPreviousFolder);
        RemoveTree(m_strFolder);
        CVitrolanDoc::s_uiHooks = m_savedHooks;
    }

    // Records the size the document proposes as a width-then-height pair, and overwrites it only
    // when the answer is IDOK, so any other answer leaves the proposal in place; the first New
    // proposes 20 x 20.
    static INT_PTR AskGridSize(int* pWidth, int* pHeight)
    {
        s_asked.push_back(*pWidth);
        s_asked.push_back(*pHeight);
        if (s_nAskResult == IDOK)
        {
            *pWidth = s_nAskWidth;
            *pHeight = s_nAskHeight;
        }
        return s_nAskResult;
    }
    // Records every message and answers Cancel; the palette question at close arrives here, not
    // through MessageBoxAnswerer.
    static int RecordMessage(LPCTSTR lpszText)
    {
        s_messages.push_back(lpszText);
        return IDCANCEL;
    }
    // Only the pointer is stored, never dereferenced, so CloseWritesNothing can pass addresses
    // that are not shapes.
    static void RecordErase(CShpRectangle* pShape) { s_erased.push_back(pShape); }

    // A document the test owns, on a screen of a known size.
    static std::unique_ptr<CVitrolanDoc> MakeDocument()
    {
        // With m_bAutoDelete FALSE, MFC's OnCloseDocument does not delete the document, so the
        // unique_ptr keeps sole ownership after a close.
        std::unique_ptr<CVitrolanDoc> doc(new CVitrolanDoc);
        doc->m_bAutoDelete = FALSE;
        // A fixed 1000 x 700 screen makes the tile size predictable: a 30 x 40 grid gets 16.
        doc->m_screenWidth = 1000;
        doc->m_screenHeight = 700;
        return doc;
    }
    // A white mosaic of that size, made by the New command (the start-up call is past).
    static void MakeNew(CVitrolanDoc& doc, int nWidth, int nHeight)
    {
        s_nAskResult = IDOK;
        s_nAskWidth = nWidth;
        s_nAskHeight = nHeight;
        // With m_newCount at 1, OnNewDocument acts as the New command: it asks for a size and
        // saves, and afterwards the count reads 2. Without this, the start-up path asks nothing.
        doc.m_newCount = 1;
        ASSERT_TRUE(doc.OnNewDocument());
    }

    CString m_strFolder;
    CString m_strPreviousFolder;
    DocUiHooks m_savedHooks;

    static CString s_strTexts;
    // Width and height pairs in call order; one New adds two values.
    static std::vector<int> s_asked;
    static std::vector<CString> s_messages;
    static std::vector<CShpRectangle*> s_erased;
    // The answer AskGridSize returns, and the size it writes back when that answer is IDOK.
    static INT_PTR s_nAskResult;
    static int s_nAskWidth;
    static int s_nAskHeight;
};
// These starting values match what SetUp sets before every test.
CString SaveTest::s_strTexts;
std::vector<int> SaveTest::s_asked;
std::vector<CString> SaveTest::s_messages;
std::vector<CShpRectangle*> SaveTest::s_erased;
INT_PTR SaveTest::s_nAskResult = IDOK;
int SaveTest::s_nAskWidth = 30;
int SaveTest::s_nAskHeight = 40;

// ---- New ---------------------------------------------------------------------------------------

TEST_F(SaveTest, NewMakesAWhiteGridOfTheChosenSizeAndSavesItAsNewMs2)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    // Starting dirty and with a path shows that New resets both: the path becomes the new file,
    // and dirty becomes 0.
    doc->m_dirty = 1;
    doc->m_path = m_strFolder + L"previous.ms2";

    MakeNew(*doc, 30, 40);

    // The dialog was offered 20 x 20 before it answered 30 x 40.
    EXPECT_EQ((std::vector<int>{20, 20}), s_asked);
    EXPECT_EQ(30, doc->m_cols);
    EXPECT_EQ(40, doc->m_rows);
    // The bitmap header holds one pixel per cell, so 30 x 40 gives 1200 image bytes.
    EXPECT_EQ(30, doc->m_bmpHeader->biWidth);
    EXPECT_EQ(40, doc->m_bmpHeader->biHeight);
    EXPECT_EQ(30u * 40u, doc->m_bmpHeader->biSizeImage);
    // The maps hold four units per cell in each direction: 30 x 40 cells give 120 x 160.
    ASSERT_EQ(120, doc->m_workingMap.width);
    ASSERT_EQ(160, doc->m_workingMap.height);
    // Working and committed maps are equal right after New, so there is no edit to undo.
    EXPECT_EQ(Bytes(doc->m_workingMap), Bytes(doc->m_committedMap));
    for (int row = 0; row < 40; row++)
        for (int col = 0; col < 30; col++)
        {
            const Cell cell = CellAt(doc->m_workingMap, col, row);
            ASSERT_EQ(0, cell.kind) << col << "," << row;
            ASSERT_EQ(0, cell.shape) << col << "," << row;
            ASSERT_EQ(0, cell.a) << col << "," << row;
        }
    // A new mosaic holds a single colour, white, at index 0.
    const PaletteEntry& white = doc->m_imagePalette.m_colours[0];
    EXPECT_EQ(255, white.peRed);
    EXPECT_EQ(255, white.peGreen);
    EXPECT_EQ(255, white.peBlue);
    EXPECT_EQ(1, doc->m_colourCount);

    // New saves at once as New.ms2 in the current folder, and that file is the only one it leaves
    // there.
    const CString strSaved = m_strFolder + L"New.ms2";
    EXPECT_TRUE(Exists(strSaved));
    EXPECT_EQ(strSaved, doc->m_path);
    EXPECT_EQ(strSaved, doc->m_saveName);
    EXPECT_EQ(strSaved, doc->GetPathName());
    EXPECT_EQ(CString(L"New.ms2"), doc->GetTitle());
    EXPECT_EQ(0, doc->m_dirty);
    EXPECT_EQ(1, doc->m_loaded);
    EXPECT_EQ(2, doc->m_newCount);
    EXPECT_EQ(doc->taillecar + doc->intercar, doc->m_pitch);
    EXPECT_TRUE(s_messages.empty());
    EXPECT_EQ((std::set<std::string>{".", "..", "New.ms2"}), Listing(m_strFolder));
}

TEST_F(SaveTest, NewSizeAndZoomFollowTheDialogAndTheScreen)
{
    struct Case
    {
        INT_PTR result;      // of the dialog; 0 for no dialog at all
        int width, height;   // the dialog's answer
        int screenWidth, screenHeight;
        int cols, rows, tileSize, joints;
    };
    // The tile size follows the tighter of screen width over columns and screen height over rows,
    // e.g. 100 x 10 on 1000 x 700 takes min(10, 70) = 10, less 2 = 8, and 20 x 20 takes 35, less 2
    // = 33, made even = 34; the 1 x 1 case gives 700 - 2 = 698.
    const Case cases[] = {
        {IDOK, 30, 40, 1000, 700, 30, 40, 16, 1},      // 700 / 40 = 17, less 2, made even
        {IDOK, 30, 40, 1000, 100, 30, 40, 2, 0},       // too small: 2 without joints
        {IDOK, 100, 10, 1000, 700, 100, 10, 8, 1},     // the width decides
        {IDOK, 0, -3, 1000, 700, 1, 1, 698, 1},        // never an empty grid
        {IDABORT, 5, 5, 1000, 700, 20, 20, 34, 1},     // any other end: 20 x 20
        {0, 5, 5, 1000, 700, 20, 20, 34, 1},
        {IDOK, 1, 1, 9000, 9000, 1, 1, MaxTileDisplaySize, 1},   // kept readable
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.result << " " << c.width << "x" << c.height
                                        << " on " << c.screenWidth << "x" << c.screenHeight);
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        doc->m_screenWidth = c.screenWidth;
        doc->m_screenHeight = c.screenHeight;
        doc->m_showJoints = 1;
        // A result of 0 removes the hook altogether, so no dialog is shown, and the document falls
        // back to the same 20 x 20 as an aborted dialog.
        CVitrolanDoc::s_uiHooks.pfnAskGridSize = c.result == 0 ? NULL : AskGridSize;
        s_nAskResult = c.result;
        s_nAskWidth = c.width;
        s_nAskHeight = c.height;
        doc->m_newCount = 1;

        ASSERT_TRUE(doc->OnNewDocument());
        EXPECT_EQ(c.cols, doc->m_cols);
        EXPECT_EQ(c.rows, doc->m_rows);
        // The committed map follows the grid at four units per cell, in both directions.
        EXPECT_EQ(4 * c.cols, doc->m_committedMap.width);
        EXPECT_EQ(4 * c.rows, doc->m_committedMap.height);
        EXPECT_EQ(c.tileSize, doc->m_tileSize);
        EXPECT_EQ(c.joints, doc->m_showJoints);
        EXPECT_EQ(0, doc->m_dirty);
    }
}

TEST_F(SaveTest, NewCancelledLeavesTheMosaicAsItWas)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    MakeNew(*doc, 6, 5);
    // Each of these states is set to a distinct value, so the checks after the cancel can tell
    // that none of them was reset.
    PaintCell(*doc, 2, 3, 7);
    doc->m_colourCount = 8;
    doc->m_dirty = 1;
    doc->affichage = 2;
    const std::vector<BYTE> working = Bytes(doc->m_workingMap);
    const std::vector<BYTE> committed = Bytes(doc->m_committedMap);
    // The saved file is captured too, since a cancelled New must neither write nor replace it.
    const std::vector<BYTE> file = ReadBytes(m_strFolder + L"New.ms2");
    const CString strPathName = doc->GetPathName();
    const CString strPath = doc->m_path;
    const CString strSaveName = doc->m_saveName;

    // The size dialog is cancelled, so OnNewDocument reports failure and leaves the whole document
    // untouched.
    s_nAskResult = IDCANCEL;
    EXPECT_FALSE(doc->OnNewDocument());

    EXPECT_EQ(6, doc->m_cols);
    EXPECT_EQ(5, doc->m_rows);
    EXPECT_EQ(working, Bytes(doc->m_workingMap));
    EXPECT_EQ(committed, Bytes(doc->m_committedMap));
    EXPECT_EQ(8, doc->m_colourCount);
    EXPECT_EQ(1, doc->m_dirty);
    EXPECT_EQ(1, doc->m_undoPending);
    EXPECT_EQ(2, doc->affichage);
    // The cancelled New is not counted: the count stays at 2, where the first New left it.
    EXPECT_EQ(2, doc->m_newCount);
    EXPECT_EQ(strPathName, doc->GetPathName());
    EXPECT_EQ(strPath, doc->m_path);
    EXPECT_EQ(strSaveName, doc->m_saveName);
    EXPECT_EQ(file, ReadBytes(m_strFolder + L"New.ms2"));
}

TEST_F(SaveTest, StartUpNewOnlyNamesTheDocument)
{
    // No m_newCount is set, so this call takes the start-up path: no size dialog, no file, and the
    // title comes from text id 3.
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();

    ASSERT_TRUE(doc->OnNewDocument());

    EXPECT_TRUE(s_asked.empty());
    EXPECT_EQ(CString(L"My mosaic 1.x"), doc->GetTitle());
    EXPECT_EQ(1, doc->m_newCount);
    EXPECT_EQ(0, doc->m_loaded);
    EXPECT_EQ(0, doc->m_dirty);
    EXPECT_EQ((std::set<std::string>{".", ".."}), Listing(m_strFolder));
    // Save As of this document proposes the title cut to a file name.
    EXPECT_EQ(CString(L"My.ms2"), doc->ProposeSaveName(TRUE));
}

// An earlier "New.ms2" is the user's: New saves beside it, also when a folder has that name.
TEST_F(SaveTest, NewBesideAnEarlierNewKeepsIt)
{
    const CString strEarlier = m_strFolder + L"New.ms2";
    // A seven-byte file that New must not overwrite.
    WriteBytes(strEarlier, "earlier", 7);
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    MakeNew(*doc, 3, 3);
    EXPECT_EQ((std::vector<BYTE>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}), ReadBytes(strEarlier));
    // The first free name adds " (2)" before the extension.
    EXPECT_EQ(m_strFolder + L"New (2).ms2", doc->m_path);

    // The next New finds both taken; the mosaic just made is left as it was saved.
    const std::vector<BYTE> second = ReadBytes(m_strFolder + L"New (2).ms2");
    MakeNew(*doc, 4, 4);
    EXPECT_EQ(second, ReadBytes(m_strFolder + L"New (2).ms2"));
    EXPECT_EQ(m_strFolder + L"New (3).ms2", doc->m_path);

    DeleteFileW(strEarlier);
    // With the earlier file replaced by a folder of the same name and "New (2).ms2" deleted, New
    // picks " (2)" again, because the folder still holds "New.ms2" while "New (3).ms2" is still
    // taken.
    ASSERT_TRUE(CreateDirectoryW(strEarlier, NULL));
    DeleteFileW(m_strFolder + L"New (2).ms2");
    MakeNew(*doc, 2, 2);
    EXPECT_EQ(m_strFolder + L"New (2).ms2", doc->m_path);
}

// ---- Save ---------------------------------------------------------------------------------------

TEST_F(SaveTest, ProposedNameForSaveAs)
{
    struct Case
    {
        LPCWSTR pathName;
        LPCWSTR title;
        BOOL replace;
        LPCWSTR expected;
    };
    // With a path, its extension is replaced by .ms2 whatever the title, and a path with no
    // extension gets one. Without a path, the title is cut at the first space, '#', '%', ';', '\'
    // or '/' seen here, and a leading '.' is kept. Both replace values give the same result in the
    // case shown.
    const Case cases[] = {
        {L"C:\\mosaics\\b.ms2", L"b.ms2", TRUE, L"C:\\mosaics\\b.ms2"},
        {L"C:\\pictures\\photo.jpg", L"photo.jpg", TRUE, L"C:\\pictures\\photo.ms2"},
        {L"C:\\pictures\\photo.old.png", L"x", TRUE, L"C:\\pictures\\photo.old.ms2"},
        // A "." in a folder name is no extension.
        {L"C:\\v1.2\\plan", L"plan", TRUE, L"C:\\v1.2\\plan.ms2"},
        {L"C:\\pictures\\photo.jpg", L"photo.jpg", FALSE, L"C:\\pictures\\photo.ms2"},
        {L"", L"My mosaic 1.x", TRUE, L"My.ms2"},
        {L"", L"Plan#3.old", TRUE, L"Plan.ms2"},
        {L"", L"50%off", TRUE, L"50.ms2"},
        {L"", L"a;b.c.d", TRUE, L"a.ms2"},
        {L"", L"dir\\name.x", TRUE, L"dir.ms2"},
        {L"", L"dir/name", TRUE, L"dir.ms2"},
        {L"", L"Mosaic", TRUE, L"Mosaic.ms2"},
        {L"", L".hidden", TRUE, L".hidden.ms2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.pathName).GetString() << " | "
                                        << CStringA(c.title).GetString());
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        // An empty path is left unset, so the document stays untitled and ProposeSaveName works
        // from the title alone.
        if (c.pathName[0] != 0)
            doc->SetPathName(c.pathName, FALSE);
        doc->SetTitle(c.title);
        EXPECT_EQ(CString(c.expected), doc->ProposeSaveName(c.replace));
    }
}

TEST_F(SaveTest, SaveOfAnOpenedMosaicWritesItsFileDirectly)
{
    const CString strB = m_strFolder + L"b.ms2";
    {
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        MakeNew(*doc, 6, 5);
        ASSERT_TRUE(doc->DoSave(strB, TRUE));
    }
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(strB));
    doc->SetPathName(strB, FALSE);   // as the framework does after opening
    // An opened .ms2 proposes its own path for Save As.
    EXPECT_EQ(strB, doc->ProposeSaveName(TRUE));
    PaintCell(*doc, 4, 1, 9);
    const std::set<std::string> listing = Listing(m_strFolder);

    // Save writes b.ms2 in place: no question, no message, and the folder listing is unchanged.
    doc->OnFileSave();

    EXPECT_TRUE(s_messages.empty());
    EXPECT_EQ(0, doc->m_dirty);
    EXPECT_EQ(strB, doc->m_path);
    EXPECT_EQ(strB, doc->GetPathName());
    EXPECT_EQ(listing, Listing(m_strFolder));
    std::unique_ptr<CVitrolanDoc> reopened = MakeDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(strB));
    // Colour index 9 was painted, so the reopened cell's red is 9 x 20 = 180, whatever index the
    // colour has after opening.
    EXPECT_EQ(9 * 20, RedAt(*reopened, 4, 1));
    EXPECT_EQ(Looks(*doc, doc->m_workingMap), Looks(*reopened, reopened->m_workingMap));
}

TEST_F(SaveTest, SaveOfAReadOnlyOrMissingFileAsksForAName)
{
    const CString strReadOnly = m_strFolder + L"locked.ms2";
    WriteBytes(strReadOnly, "locked", 6);
    ASSERT_TRUE(SetFileAttributesW(strReadOnly, FILE_ATTRIBUTE_READONLY));
    const CString strMissing = m_strFolder + L"gone.ms2";

    // One case is a read-only file of six bytes, the other a path with no file behind it.
    for (const CString& strPath : {strReadOnly, strMissing})
    {
        SCOPED_TRACE(CStringA(strPath).GetString());
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        MakeNew(*doc, 3, 3);
        // The New.ms2 that MakeNew wrote is deleted, so the listing comparison catches any file
        // the save would add.
        DeleteFileW(m_strFolder + L"New.ms2");
        doc->SetPathName(strPath, FALSE);
        // Both the framework's path name and m_path are pointed at the target.
        doc->m_path = strPath;
        doc->m_dirty = 1;
        const std::set<std::string> listing = Listing(m_strFolder);
        const CString strTitle = doc->GetTitle();

        // Without an application no dialog can ask: nothing is written.
        EXPECT_FALSE(doc->DoFileSave());
        EXPECT_EQ(strTitle, doc->GetTitle());
        EXPECT_EQ(1, doc->m_dirty);
        EXPECT_EQ(listing, Listing(m_strFolder));
    }
    EXPECT_EQ((std::vector<BYTE>{'l', 'o', 'c', 'k', 'e', 'd'}), ReadBytes(strReadOnly));
}

// An application with a list of recent files, whose save dialog the user cancels.
class CCancelledSaveApp : public CWinApp
{
public:
    CCancelledSaveApp() : CWinApp(L"MosaicSaveTest")
    {
        // A recent-file list of four entries, starting at 0, under the "Recent File List" section.
        m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
    }
    // Counts every save dialog and cancels it, so no name is ever chosen.
    BOOL DoPromptFileName(CString&, UINT, DWORD, BOOL, CDocTemplate*) override
    {
        m_nPrompts++;
        return FALSE;
    }
    // Empty slots in the list are skipped, so the result holds only files that were actually
    // added.
    std::vector<CString> RecentFiles()
    {
        std::vector<CString> files;
        for (int i = 0; i < m_pRecentFileList->GetSize(); i++)
            if (!(*m_pRecentFileList)[i].IsEmpty())
                files.push_back((*m_pRecentFileList)[i]);
        return files;
    }
    int m_nPrompts = 0;
};

// Only files that exist go to the recent files: not the ".ms2" an imported picture would be
// saved as, when its Save As or Save is cancelled; the mosaic's file once it is written.
TEST_F(SaveTest, OnlyWrittenFilesGoToTheRecentFiles)
{
    // A CWinApp constructed here becomes the application that MFC's document code reaches, with
    // its dialog override and its recent-file list.
    CCancelledSaveApp app;
    const CString strPicture = m_strFolder + L"photo.png";
    // A 20 x 16 three-channel picture is written, for the document to import.
    cv::imwrite(std::string(AfxGetUnixPath(strPicture).GetString()),
                cv::Mat(16, 20, CV_8UC3, cv::Scalar(10, 120, 200)));
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(strPicture));
    // The default add-to-MRU argument puts the picture into the recent files, as the assertion
    // below checks.
    doc->SetPathName(strPicture);
    ASSERT_EQ(std::vector<CString>{strPicture}, app.RecentFiles());
    const CString strTitle = doc->GetTitle();

    // Both Save As and Save of an imported picture open the dialog, which cancels, so there are
    // two prompts and nothing is written.
    doc->OnFileSaveAs();
    doc->OnFileSave();
    EXPECT_EQ(2, app.m_nPrompts);
    EXPECT_EQ(std::vector<CString>{strPicture}, app.RecentFiles());
    // Nor does the caption name the file that was not written.
    EXPECT_EQ(strTitle, doc->GetTitle());
    EXPECT_FALSE(Exists(m_strFolder + L"photo.ms2"));

    // Once the mosaic has its own .ms2, Save writes it without a prompt; the count stays at 2, and
    // the new file goes in front of the picture in the list.
    ASSERT_TRUE(doc->DoSave(m_strFolder + L"photo.ms2", TRUE));
    doc->OnFileSave();
    EXPECT_EQ(2, app.m_nPrompts);
    EXPECT_EQ((std::vector<CString>{m_strFolder + L"photo.ms2", strPicture}), app.RecentFiles());
}

TEST_F(SaveTest, NewSaveOpenGivesTheSameMosaic)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    // The paving type is set before New, so the hexagon pattern shapes the new grid.
    doc->m_pavingType = PavingHexagons;
    MakeNew(*doc, 7, 6);
    // The pattern's edge is part of what is saved, and of what undo returns to.
    EXPECT_NE(0, CellAt(doc->m_committedMap, 0, 0).kind);
    EXPECT_EQ(Bytes(doc->m_workingMap), Bytes(doc->m_committedMap));
    PaintCell(*doc, 3, 3, 5);
    PaintCell(*doc, 5, 4, 2);
    const CString strPath = m_strFolder + L"round trip.ms2";

    // A name containing a space is saved and reopened like any other.
    ASSERT_TRUE(doc->DoSave(strPath, TRUE));
    EXPECT_EQ(strPath, doc->m_path);

    std::unique_ptr<CVitrolanDoc> reopened = MakeDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(strPath));
    EXPECT_EQ(7, reopened->m_cols);
    EXPECT_EQ(6, reopened->m_rows);
    EXPECT_EQ(7, reopened->m_bmpHeader->biWidth);
    EXPECT_EQ(6, reopened->m_bmpHeader->biHeight);
    EXPECT_EQ(PavingHexagons, reopened->m_pavingType);
    EXPECT_EQ(doc->m_tileSize, reopened->m_tileSize);
    EXPECT_EQ(Looks(*doc, doc->m_workingMap), Looks(*reopened, reopened->m_workingMap));
    // Opening also leaves nothing to undo: the working and committed maps are equal.
    EXPECT_EQ(Bytes(reopened->m_workingMap), Bytes(reopened->m_committedMap));
    // Index 5 was painted at (3,3), so red 5 x 20 = 100 survives the renumbering.
    EXPECT_EQ(5 * 20, RedAt(*reopened, 3, 3));
}

// Accepts the first bytes of a save, then finds the disk full.
class CDiskFullFile : public CFile
{
public:
    // The first call writes through; every later call throws a disk-full CFileException naming the
    // file. A first call with nCount 0 leaves the counter at 0, so the next call also passes.
    void Write(const void* lpBuf, UINT nCount) override
    {
        if (m_nWritten > 0)
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, GetFilePath());
        CFile::Write(lpBuf, nCount);
        m_nWritten += nCount;
    }

private:
    UINT m_nWritten = 0;
};

class CDiskFullDoc : public CVitrolanDoc
{
public:
    // CDocument's save path opens its file through GetFile; with the flag set, this override opens
    // a CDiskFullFile with the same flags, and on failure deletes it and returns NULL, leaving the
    // error in pError.
    CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override
    {
        if (!m_bDiskFull)
            return CVitrolanDoc::GetFile(lpszFileName, nOpenFlags, pError);
        CFile* pFile = new CDiskFullFile;
        if (!pFile->Open(lpszFileName, nOpenFlags, pError))
        {
            delete pFile;
            return NULL;
        }
        return pFile;
    }

    // Off by default, so MakeNew still saves normally until the test turns the flag on.
    bool m_bDiskFull = false;
};

TEST_F(SaveTest, FailedSaveKeepsTheChangesAndThePreviousFile)
{
    const CString strDirectory = m_strFolder + L"folder.ms2";
    ASSERT_TRUE(CreateDirectoryW(strDirectory, NULL));
    const CString strReadOnly = m_strFolder + L"locked.ms2";
    WriteBytes(strReadOnly, "locked", 6);
    ASSERT_TRUE(SetFileAttributesW(strReadOnly, FILE_ATTRIBUTE_READONLY));
    const CString strPrevious = m_strFolder + L"previous.ms2";
    WriteBytes(strPrevious, "previous", 8);
    const CString strNoFolder = m_strFolder + L"missing\\new.ms2";

    struct Case
    {
        CString target;
        bool diskFull;
    };
    // The target is a folder, a read-only file, a path in a folder that does not exist, or an
    // existing file on a disk that fills after the first write.
    const Case cases[] = {
        {strDirectory, false}, {strReadOnly, false}, {strNoFolder, false}, {strPrevious, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CStringA(c.target).GetString());
        CDiskFullDoc* pDoc = new CDiskFullDoc;
        std::unique_ptr<CVitrolanDoc> doc(pDoc);
        doc->m_bAutoDelete = FALSE;
        MakeNew(*doc, 4, 3);
        pDoc->m_bDiskFull = c.diskFull;
        // Deleting New.ms2 and marking the document dirty leave a state in which a successful save
        // would show, both in the listing and in the dirty flag.
        DeleteFileW(m_strFolder + L"New.ms2");
        doc->m_dirty = 1;
        const CString strPath = doc->m_path;
        const std::vector<BYTE> before = ReadBytes(c.target);
        const std::set<std::string> listing = Listing(m_strFolder);

        {
            MessageBoxAnswerer answerer;
            // Each failure is reported in exactly one message box, and DoSave returns FALSE.
            EXPECT_FALSE(doc->DoSave(c.target, TRUE));
            EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
        }
        // The failed save keeps the changes marked, keeps the document's path, and leaves the
        // target's bytes and the folder listing as they were.
        EXPECT_EQ(1, doc->m_dirty);
        EXPECT_EQ(strPath, doc->m_path);
        EXPECT_EQ(before, ReadBytes(c.target));
        EXPECT_EQ(listing, Listing(m_strFolder));
    }
    EXPECT_TRUE(GetFileAttributesW(strDirectory) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(Exists(strNoFolder));
}

// A save that fails for real, on a disk that takes no more or into a folder that takes no
// new file, is reported with the file's name and leaves the earlier file as it was.
TEST_F(SaveTest, ARealWriteFailureLeavesTheEarlierFileAndNamesIt)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    // A 40 x 30 grid makes the file larger than 4096 bytes, as the assertion below requires, so a
    // 4096-byte FullDisk limit stops the save partway.
    MakeNew(*doc, 40, 30);
    const CString strTarget = m_strFolder + L"garden.ms2";
    ASSERT_TRUE(doc->DoSave(strTarget, TRUE));
    const std::vector<BYTE> before = ReadBytes(strTarget);
    ASSERT_GT(before.size(), 4096u);
    // One cell is changed, so the new content differs from the file on disk.
    doc->m_workingMap.SetCell(3, 3, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0);
    const std::set<std::string> listing = Listing(m_strFolder);
    for (const char* pszCase : {"full disk", "read-only folder"})
    {
        SCOPED_TRACE(pszCase);
        doc->m_dirty = 1;
        MessageBoxAnswerer answerer;
        BOOL bSaved = TRUE;
        // The two case names differ in their first letter, which selects the route.
        if (pszCase[0] == 'f')
        {
            FullDisk full(4096);
            bSaved = doc->DoSave(strTarget, TRUE);
        }
        else
        {
            ReadOnlyFolder readOnly(m_strFolder);
            // Where the folder cannot be made read-only, the case is skipped rather than checked.
            if (!readOnly.IsReadOnly())
                continue;
            bSaved = doc->DoSave(strTarget, TRUE);
        }
        EXPECT_FALSE(bSaved);
        EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
        // The report must name the file, so the message text is searched for "garden.ms2".
        EXPECT_NE(-1, MessageBoxAnswerer::s_strText.Find(L"garden.ms2"))
            << CStringA(MessageBoxAnswerer::s_strText).GetString();
        EXPECT_EQ(before, ReadBytes(strTarget));
        EXPECT_EQ(1, doc->m_dirty);
        EXPECT_EQ(listing, Listing(m_strFolder));
    }
}

// Folders of any length the system takes are saved into: those just under and over the old
// limit of 260 characters among them.
TEST_F(SaveTest, SavesIntoFoldersOfAnyLength)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    MakeNew(*doc, 5, 4);
    WCHAR chName = L'a';
    for (int nLength : {248, 250, 252, 259, 300})
    {
        SCOPED_TRACE(nLength);
        CString strFolder = m_strFolder;
        // Each length gets its own letter and so its own tree, apart from the trees of the shorter
        // lengths.
        chName++;
        while (strFolder.GetLength() < nLength)
        {
            // CreateDirectoryW makes one level at a time, so the folder is built in parts of at
            // most 100 characters, each followed by a separator. The path ends one character past
            // nLength; from a hypothetical 40 characters, 248 is reached by parts of 100, 100 and
            // 6, giving 249.
            const int nPart = nLength - strFolder.GetLength() > 100 ? 100
                                                                    : nLength - strFolder.GetLength();
            strFolder += CString(chName, nPart) + L"\\";
            ASSERT_TRUE(CreateDirectoryW(strFolder, NULL));
        }
        const CString strPath = strFolder + L"mosaic.ms2";
        MessageBoxAnswerer noReport;
        ASSERT_TRUE(doc->DoSave(strPath, TRUE));
        EXPECT_EQ(0, MessageBoxAnswerer::s_nCount);
        EXPECT_EQ(strPath, doc->m_path);
        std::unique_ptr<CVitrolanDoc> again = MakeDocument();
        ASSERT_TRUE(again->OnOpenDocument(strPath));
        EXPECT_EQ(5, again->m_cols);
        EXPECT_EQ(4, again->m_rows);
    }
}

TEST_F(SaveTest, NewWhoseFirstSaveFailsLeavesThePreviousFileAlone)
{
    // A disk-full document from the start, so the save that New makes right away fails.
    CDiskFullDoc* pDoc = new CDiskFullDoc;
    std::unique_ptr<CVitrolanDoc> doc(pDoc);
    doc->m_bAutoDelete = FALSE;
    const CString strPrevious = m_strFolder + L"previous.ms2";
    WriteBytes(strPrevious, "previous", 8);
    // m_path already names an existing file, to show that the failed New does not keep it as its
    // target.
    doc->m_path = strPrevious;
    pDoc->m_bDiskFull = true;

    {
        MessageBoxAnswerer answerer;
        MakeNew(*doc, 4, 4);
        // The failed first save is reported once, yet the grid of the New is kept: 4 columns.
        EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
    }
    EXPECT_EQ(4, doc->m_cols);
    // The path is cleared, so the blank mosaic is tied to no file.
    EXPECT_TRUE(doc->m_path.IsEmpty());
    // Save now asks for a name instead of writing the blank mosaic over the previous one.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ((std::vector<BYTE>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}), ReadBytes(strPrevious));
    EXPECT_EQ((std::set<std::string>{".", "..", "previous.ms2"}), Listing(m_strFolder));
}

// ---- Close ------------------------------------------------------------------------------------

// Closing frees the mosaic and writes nothing: what was to be saved the user chose before.
TEST_F(SaveTest, CloseWritesNothing)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    MakeNew(*doc, 5, 4);
    const std::vector<BYTE> saved = ReadBytes(m_strFolder + L"New.ms2");
    PaintCell(*doc, 1, 2, 6);
    doc->m_dirty = 1;
    int nSelection = 0, nStamp = 0;
    // The addresses of two local ints serve as non-null selection and stamp pointers; RecordErase
    // only stores them, so they are never used as shapes.
    doc->m_selection = reinterpret_cast<CShpRectangle*>(&nSelection);
    doc->m_stampShape = reinterpret_cast<CShpRectangle*>(&nStamp);
    const std::set<std::string> listing = Listing(m_strFolder);

    {
        MessageBoxAnswerer answerer;
        doc->OnCloseDocument();
        EXPECT_EQ(0, MessageBoxAnswerer::s_nCount);
    }
    EXPECT_TRUE(s_messages.empty());
    // The erase hook receives the selection, then the stamp.
    EXPECT_EQ((std::vector<CShpRectangle*>{doc->m_selection, doc->m_stampShape}), s_erased);
    // Closing releases the pixel data of all three images.
    EXPECT_TRUE(doc->m_workingMap.data == NULL);
    EXPECT_TRUE(doc->m_committedMap.data == NULL);
    EXPECT_TRUE(doc->m_screenImage.data == NULL);
    // The pointers to the locals are cleared once the checks on them are done.
    doc->m_selection = NULL;
    doc->m_stampShape = NULL;
    EXPECT_EQ(saved, ReadBytes(m_strFolder + L"New.ms2"));
    EXPECT_EQ(listing, Listing(m_strFolder));
}

TEST_F(SaveTest, CloseAsksAboutAChangedTilePaletteOnly)
{
    for (int nModified : {1, 0})
    {
        SCOPED_TRACE(nModified);
        // The fixture clears the messages only once per test, so each pass of the loop clears them
        // itself.
        s_messages.clear();
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        doc->m_tilePaletteModified = nModified;
        doc->OnCloseDocument();
        if (nModified)
            EXPECT_EQ((std::vector<CString>{L"Save the tile palette?"}), s_messages);
        else
            EXPECT_TRUE(s_messages.empty());
    }
}

// ---- Replacing or closing a changed mosaic ----------------------------------------------------

// An application whose save dialog answers with a path, or is cancelled when it has none.
class CSaveAsApp : public CWinApp
{
public:
    explicit CSaveAsApp(const CString& strAnswer) : CWinApp(L"MosaicSaveTest"), m_strAnswer(strAnswer)
    {
    }
    // Records the name the document proposes; an empty answer cancels the dialog, otherwise the
    // answer replaces the name and the dialog reports success.
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override
    {
        m_proposed.push_back(fileName);
        if (m_strAnswer.IsEmpty())
            return FALSE;
        fileName = m_strAnswer;
        return TRUE;
    }
    CString m_strAnswer;
    std::vector<CString> m_proposed;
};

// Before another file, New, Exit or closing the window replaces a changed mosaic, the user
// is asked: Save writes its file (Save As for a mosaic that has none), Don't Save leaves every
// file as it was, Cancel keeps the mosaic as it is. An unchanged mosaic asks nothing.
TEST_F(SaveTest, AChangedMosaicIsSavedOnlyWhenTheUserSaysSo)
{
    const CString strB = m_strFolder + L"b.ms2";
    const CString strPicture = m_strFolder + L"photo.png";
    ASSERT_TRUE(cv::imwrite(std::string(AfxGetUnixPath(strPicture).GetString()),
                            cv::Mat(12, 16, CV_8UC3, cv::Scalar(40, 80, 120))));
    // The ".ms2" of another mosaic beside the picture, which Save must not take unasked.
    const CString strOther = m_strFolder + L"photo.ms2";
    // Five bytes of another mosaic, which every case must leave intact.
    WriteBytes(strOther, "other", 5);
    const CString strChosen = m_strFolder + L"chosen.ms2";

    struct Case
    {
        const char* name;
        bool bPicture;        // imported from the picture, no file of its own yet
        int nAnswer;
        bool bSaveAsChosen;   // the Save As dialog, when it comes, is answered
        BOOL bResult;
        const char* written;   // "b", "chosen" or nothing
    };
    // An opened .ms2 is saved in place on Yes; an imported picture needs Save As, whose
    // cancellation makes SaveModified fail just as Cancel does; No leaves every file alone and
    // returns TRUE.
    const Case cases[] = {
        {"opened, Save", false, IDYES, false, TRUE, "b"},
        {"opened, Don't Save", false, IDNO, false, TRUE, ""},
        {"opened, Cancel", false, IDCANCEL, false, FALSE, ""},
        {"picture, Save As", true, IDYES, true, TRUE, "chosen"},
        {"picture, Save As cancelled", true, IDYES, false, FALSE, ""},
        {"picture, Don't Save", true, IDNO, false, TRUE, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The chosen file from the previous case is removed, so the listing and read-back checks
        // see only this case's writes.
        DeleteFileW(strChosen);
        {
            // b.ms2 is rewritten fresh for every case, since the Save cases overwrite it.
            std::unique_ptr<CVitrolanDoc> maker = MakeDocument();
            MakeNew(*maker, 6, 5);
            ASSERT_TRUE(maker->DoSave(strB, TRUE));
        }
        DeleteFileW(m_strFolder + L"New.ms2");
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        const CString strOpened = c.bPicture ? strPicture : strB;
        ASSERT_TRUE(doc->OnOpenDocument(strOpened));
        doc->SetPathName(strOpened, FALSE);
        {
            // An unchanged document returns TRUE without a question, whatever the answer would
            // have been.
            MessageBoxAnswerer answerer(c.nAnswer);
            EXPECT_TRUE(doc->SaveModified());
            EXPECT_EQ(0, MessageBoxAnswerer::s_nCount) << "asked although nothing changed";
        }
        PaintCell(*doc, 2, 3, 7);
        doc->m_dirty = 1;
        const std::vector<BYTE> b = ReadBytes(strB);
        const std::vector<BYTE> picture = ReadBytes(strPicture);
        const std::set<std::string> listing = Listing(m_strFolder);
        const std::vector<BYTE> map = Bytes(doc->m_workingMap);

        // The Save As dialog answers only in the case that chooses a file; in every other case it
        // cancels.
        CSaveAsApp app(c.bSaveAsChosen ? strChosen : CString());
        BOOL bResult;
        {
            MessageBoxAnswerer answerer(c.nAnswer);
            bResult = doc->SaveModified();
            EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
            // The question names the document's own file: the picture for an import, b.ms2 for an
            // opened mosaic.
            EXPECT_NE(-1, MessageBoxAnswerer::s_strText.Find(c.bPicture ? L"photo.png" : L"b.ms2"))
                << CStringA(MessageBoxAnswerer::s_strText).GetString();
        }
        EXPECT_EQ(c.bResult, bResult);
        // The Save As dialog comes only for an import answered Yes.
        EXPECT_EQ(c.bPicture && c.nAnswer == IDYES ? 1u : 0u, app.m_proposed.size());
        if (!app.m_proposed.empty())
        {
            // It proposes photo.ms2, which already exists and must keep its content, because the
            // dialog's answer decides.
            EXPECT_EQ(strOther, app.m_proposed[0]);
        }
        EXPECT_EQ(picture, ReadBytes(strPicture));
        EXPECT_EQ((std::vector<BYTE>{'o', 't', 'h', 'e', 'r'}), ReadBytes(strOther));
        const std::string written = c.written;
        if (written.empty())
        {
            EXPECT_EQ(b, ReadBytes(strB));
            EXPECT_EQ(listing, Listing(m_strFolder));
            // The mosaic stays as it is, changes and all, for a later question.
            EXPECT_EQ(map, Bytes(doc->m_workingMap));
            EXPECT_TRUE(doc->IsModified());
        }
        else
        {
            EXPECT_FALSE(doc->IsModified());
            std::unique_ptr<CVitrolanDoc> reopened = MakeDocument();
            ASSERT_TRUE(reopened->OnOpenDocument(written == "b" ? strB : strChosen));
            // Index 7 was painted at (2,3), so the saved file shows red 7 x 20 = 140.
            EXPECT_EQ(7 * 20, RedAt(*reopened, 2, 3));
            if (written == "chosen")
            {
                EXPECT_EQ(b, ReadBytes(strB));
            }
        }
        // Closing afterwards writes nothing more.
        const std::set<std::string> before = Listing(m_strFolder);
        const std::vector<BYTE> bBefore = ReadBytes(strB);
        // Closing after any answer writes nothing: the folder listing and b.ms2 keep what the
        // question left.
        doc->OnCloseDocument();
        EXPECT_EQ(before, Listing(m_strFolder));
        EXPECT_EQ(bBefore, ReadBytes(strB));
    }
}

// The changed tile palette is offered once, after the mosaic's question, whatever its answer;
// a save that fails keeps the mosaic open.
TEST_F(SaveTest, APaletteChangeIsOfferedOnceAndAFailedSaveKeepsTheMosaic)
{
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    MakeNew(*doc, 4, 4);
    PaintCell(*doc, 1, 1, 5);
    doc->m_dirty = 1;
    doc->m_tilePaletteModified = 1;
    {
        // No to the mosaic's question still leads to the palette question, through the message
        // hook, which answers Cancel.
        MessageBoxAnswerer answerer(IDNO);
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
    }
    EXPECT_EQ((std::vector<CString>{L"Save the tile palette?"}), s_messages);
    // Closing afterwards asks no second time, so exactly one message was recorded.
    doc->OnCloseDocument();
    EXPECT_EQ(1u, s_messages.size()) << "the palette the user did not keep is asked about again";

    CDiskFullDoc* pFull = new CDiskFullDoc;
    std::unique_ptr<CVitrolanDoc> full(pFull);
    full->m_bAutoDelete = FALSE;
    MakeNew(*full, 3, 3);
    // The file that New wrote is captured before later writes are made to fail.
    const std::vector<BYTE> before = ReadBytes(full->m_path);
    pFull->m_bDiskFull = true;
    full->m_dirty = 1;
    {
        // The question, then the report of the failure.
        MessageBoxAnswerer answerer(IDYES);
        // Yes to the question, then a failed write reported in a second box: SaveModified returns
        // FALSE and the mosaic stays open and modified.
        EXPECT_FALSE(full->SaveModified());
        EXPECT_EQ(2, MessageBoxAnswerer::s_nCount);
    }
    EXPECT_TRUE(full->IsModified());
    EXPECT_EQ(before, ReadBytes(full->m_path));
}

// An edit pending when another mosaic takes the document's place, or when the paving
// pattern changes, can no longer be undone: Undo never puts the old size or colours into
// what is shown now.
TEST_F(SaveTest, UndoNeverReachesAcrossOpenNewOrAPatternChange)
{
    const CString strOther = m_strFolder + L"other.ms2";
    {
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        MakeNew(*doc, 3, 2);
        ASSERT_TRUE(doc->DoSave(strOther, TRUE));
    }
    for (const char* route : {"open", "new", "paving"})
    {
        SCOPED_TRACE(route);
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        MakeNew(*doc, 5, 4);
        // A resize from 5 x 4 to 2 x 2 and a colour change, both pending.
        doc->m_savedCols = 5;
        doc->m_savedRows = 4;
        doc->m_cols = doc->m_rows = 2;
        doc->m_workingMap.Create(0, 8, 8);
        doc->m_resizePending = 1;
        doc->m_coloursPending = 1;
        // The undo palette and colour count are given values unlike the current ones, so an Undo
        // that reached them would show.
        doc->m_imagePaletteUndo.m_colours[0] = {1, 2, 3, 0};
        doc->m_colourCountUndo = 7;
        doc->m_undoPending = 1;
        doc->SetUndoItem(TXT_UNDO_RESIZE);
        doc->m_dirty = 1;

        // The routes are told apart by their first letter: open, new or a paving change.
        if (route[0] == 'o')
            ASSERT_TRUE(doc->OnOpenDocument(strOther));
        else if (route[0] == 'n')
            MakeNew(*doc, 6, 6);
        else
            doc->SetPavingPattern(PavingHexagons);
        // Every route disables the undo item.
        EXPECT_EQ(0, doc->m_undoItemEnabled);
        const int nCols = doc->m_cols, nRows = doc->m_rows, nColours = doc->m_colourCount;
        const PaletteEntry first = doc->m_imagePalette.m_colours[0];
        const std::vector<BYTE> shown = Bytes(doc->m_workingMap);

        // Undo then changes nothing: size, maps, colour count and first colour all stay as the
        // route left them.
        doc->OnEditUndo();
        EXPECT_EQ(nCols, doc->m_cols);
        EXPECT_EQ(nRows, doc->m_rows);
        EXPECT_EQ(4 * nCols, doc->m_workingMap.width);
        EXPECT_EQ(4 * nRows, doc->m_workingMap.height);
        EXPECT_EQ(shown, Bytes(doc->m_workingMap));
        EXPECT_EQ(shown, Bytes(doc->m_committedMap));
        EXPECT_EQ(nColours, doc->m_colourCount);
        EXPECT_EQ(0, memcmp(&first, &doc->m_imagePalette.m_colours[0], sizeof(first)));
    }
}

// ---- Settings of an opened file -------------------------------------------------------------

// An imperial file opened in a metric session brings its units, joint and background at
// once: the unit words, the display colours and the length the file does not store follow.
// A custom joint colour stays the session's, or comes from the profile.
TEST_F(SaveTest, AnOpenedFileBringsItsUnitsAndColoursAtOnce)
{
    const CString strImperial = m_strFolder + L"imperial.ms2";
    const CString strCustom = m_strFolder + L"custom.ms2";
    {
        std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
        MakeNew(*doc, 3, 3);
        // One file is imperial with coljoint 2 and colfond 1; the other is metric with coljoint 3
        // and colfond 0.
        doc->unites = 1;
        doc->coljoint = 2;
        doc->colfond = 1;
        ASSERT_TRUE(doc->DoSave(strImperial, TRUE));
        doc->unites = 0;
        doc->coljoint = 3;
        doc->colfond = 0;
        ASSERT_TRUE(doc->DoSave(strCustom, TRUE));
    }
    std::unique_ptr<CVitrolanDoc> doc = MakeDocument();
    // The session starts metric, with cresol 15, coljoint 1 and the metric unit words, so each
    // value the file brings shows as a change.
    doc->unites = 0;
    doc->cresol = 15;
    doc->coljoint = 1;
    doc->colfond = 0;
    doc->m_unitText = L"mm";
    doc->m_unitTextLong = L"m";

    ASSERT_TRUE(doc->OnOpenDocument(strImperial));
    EXPECT_EQ(1, doc->unites);
    EXPECT_EQ(CString(L"in"), doc->m_unitText);
    EXPECT_EQ(CString(L"ft"), doc->m_unitTextLong);
    // The imperial file changes cresol from the session's 15 to 6.
    EXPECT_EQ(6, doc->cresol);
    const BYTE black[3] = {0, 0, 0}, grey[3] = {192, 192, 192};
    // The expected display colours: black in table entry 1 and 192 grey in entry 0.
    EXPECT_EQ(0, memcmp(black, doc->m_colourTable[1], 3));
    EXPECT_EQ(0, memcmp(grey, doc->m_colourTable[0], 3));

    const CString strSection = CVitrolanDoc::GetSettingsSection();
    // The profile's joint colour, 10, 20, 30, is set before the custom file is opened.
    DocWriteProfileInt(strSection, L"coljointR", 10);
    DocWriteProfileInt(strSection, L"coljointV", 20);
    DocWriteProfileInt(strSection, L"coljointB", 30);
    ASSERT_TRUE(doc->OnOpenDocument(strCustom));
    // Opening the metric file brings back "mm", and cresol returns to 15.
    EXPECT_EQ(CString(L"mm"), doc->m_unitText);
    EXPECT_EQ(15, doc->cresol);
    const BYTE profile[3] = {10, 20, 30}, white[3] = {255, 255, 255};
    // With coljoint 3, entry 1 takes the profile's colour; with colfond 0, entry 0 is white.
    EXPECT_EQ(0, memcmp(profile, doc->m_colourTable[1], 3));
    EXPECT_EQ(0, memcmp(white, doc->m_colourTable[0], 3));
    const BYTE session[3] = {40, 50, 60};
    // A custom joint colour already in the session table survives reopening the same file, rather
    // than being replaced by the profile's.
    memcpy(doc->m_colourTable[1], session, 3);
    ASSERT_TRUE(doc->OnOpenDocument(strCustom));
    EXPECT_EQ(0, memcmp(session, doc->m_colourTable[1], 3));
}

}   // namespace
