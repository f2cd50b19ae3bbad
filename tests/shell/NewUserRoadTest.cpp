// A new user's main road, through the program's own window: the program started as its
// launcher starts it, with a photograph on its command line, beside the palettes it ships
// with and with no settings of an earlier start; the Palette menu, the tile palette bar, the
// colour reduction, the kept mosaic, the laying plan and the picture export.
#include "MosaicTest.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AfxDocTempl.h"
#include "AfxPath.h"
#include "AfxPrint.h"
#include "AfxRes.h"
#include "DialogAnswerer.h"
#include "DialogSteps.h"
#include "document/DocTestFiles.h"
#include "ExportPicture.h"
#include "FileDialogAnswerer.h"
#include "GridCtrl2.h"
#include "LangText.h"
#include "MessageBoxAnswerer.h"
#include "Paving.h"
#include "MainFrm.h"
#include "OpenCv.h"
#include "ProgramSession.h"
#include "RunningMainFrame.h"
#include "SavedLanguageValue.h"
#include "ShellTargets.h"
#include "ShippedPalettes.h"
#include "TextIds.h"
#include "VitrolanDoc.h"
#include "VitrolanView.h"
#include "output/PdfChecks.h"
#include "resource.h"

namespace
{

const int kEnglishUs = 1033;
const int kFrench = 1036;
const int kPalettePopup = 3;
const int kFixedPaletteItems = 5;

bool Exists(const CString& strPath)
{
    return GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES;
}

CString MenuText(HMENU hMenu, UINT nItem, UINT nFlags)
{
    WCHAR szText[256] = {};
    GetMenuStringW(hMenu, nItem, szText, 256, nFlags);
    return szText;
}

COLORREF ColourOf(const PaletteEntry& e)
{
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// Every dialog that shows while it lives is noted with its texts, and closed.
class AnyDialogRecorder : public DialogAnswerer<AnyDialogRecorder>
{
public:
    AnyDialogRecorder() : DialogAnswerer(30) { s_shown.clear(); }

    static inline std::vector<CString> s_shown;

    static BOOL OnDialog(HWND hWnd)
    {
        WCHAR szText[256] = {};
        GetWindowTextW(hWnd, szText, 256);
        s_shown.push_back(szText);
        EnumChildWindows(hWnd, OnChild, 0);
        ShowWindow(hWnd, SW_HIDE);
        PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

private:
    static BOOL CALLBACK OnChild(HWND hWnd, LPARAM)
    {
        WCHAR szText[512] = {};
        GetWindowTextW(hWnd, szText, 512);
        s_shown.back() += CString(L" | ") + szText;
        return TRUE;
    }
};

void PressOk(HWND hWnd)
{
    ShowWindow(hWnd, SW_HIDE);
    PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hWnd, IDOK));
}

// The colour choice of the reduction: every tile colour, and OK.
void ChooseEveryColour(HWND hWnd)
{
    SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDC_SELECT_ALL, BN_CLICKED),
                 (LPARAM)GetDlgItem(hWnd, IDC_SELECT_ALL));
    PressOk(hWnd);
}

// Every box of the program's own message box that shows while it lives is noted with its
// text and answered with the button given.
class MessageRecorder : public DialogAnswerer<MessageRecorder>
{
public:
    explicit MessageRecorder(int nButton = IDOK) : DialogAnswerer(30)
    {
        s_nButton = nButton;
        s_texts.clear();
    }

    static inline int s_nButton = IDOK;
    static inline std::vector<CString> s_texts;

    static BOOL OnDialog(HWND hWnd)
    {
        if (GetDlgItem(hWnd, IDC_MESSAGE_TEXT) == NULL)
            return FALSE;
        WCHAR szText[2048] = {};
        GetDlgItemTextW(hWnd, IDC_MESSAGE_TEXT, szText, ARRAYSIZE(szText));
        s_texts.push_back(szText);
        ShowWindow(hWnd, SW_HIDE);
        PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(s_nButton, BN_CLICKED),
                     (LPARAM)GetDlgItem(hWnd, s_nButton));
        return TRUE;
    }
};

// The one file the pattern finds; empty when there is none.
CString FoundFile(const CString& strFolder, LPCWSTR lpszPattern)
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW(strFolder + lpszPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return CString();
    FindClose(hFind);
    return strFolder + data.cFileName;
}

// The program's folder holds the palettes that ship with it, as the build lays them out
// beside the program, and the profile holds nothing of an earlier start. The folders the
// program makes there go when the test ends.
class NewUserRoad : public testing::Test, protected CProgramSession
{
protected:
    NewUserRoad() : m_savedNew(L"Software\\Orbalith"), m_savedOld(L"Software\\Mosaic") {}

    void SetUp() override
    {
        m_strProgram = ProgramFolder();
        for (LPCWSTR lpszFolder : {L"Palettes", L"Plans", L"Images", L"Excel"})
            ASSERT_FALSE(Exists(m_strProgram + lpszFolder))
                << "left by an earlier run: " << CStringA(lpszFolder).GetString();
        CopyTree(DataFolder() + L"Palettes\\", m_strProgram + L"Palettes\\");
        ForgetEarlierStarts();
        UseLanguage(kEnglishUs);
        SetLangTextFolder(DataFolder());
        m_strFolder = NewTempFolder(L"MosaicNewUser");
        // Where New writes its first file, and where file dialogs leave the process.
        WCHAR szCurrent[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, szCurrent);
        m_strCurrent = szCurrent;
        SetCurrentDirectoryW(m_strFolder);
        m_strPhotograph = m_strFolder + L"softwaves.png";
        ASSERT_TRUE(CopyFileW(CString(L"Z:") + CString(MOSAIC_FIXTURES "/softwaves-80x60.png"),
                              m_strPhotograph, FALSE));
    }
    void TearDown() override
    {
        Quit();
        CVitrolanDoc::s_uiHooks = DocUiHooks();
        SetLangTextFolder(L"");
        ClearLangTexts();
        SetCurrentDirectoryW(m_strCurrent);
        for (LPCWSTR lpszFolder : {L"Palettes", L"Plans", L"Images", L"Excel"})
            RemoveTree(m_strProgram + lpszFolder + L"\\");
        RemoveTree(m_strFolder);
        ForgetEarlierStarts();
    }

    static void ForgetEarlierStarts()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orbalith\\Mosaic");
    }
    static void UseLanguage(int nLanguageId)
    {
        WriteLanguageId(nLanguageId);
        ClearLangTexts();
    }
    void StartWith(const CString& strFile) { Start(L"\"" + strFile + L"\""); }

    HMENU PalettePopup() const { return GetSubMenu(::GetMenu(Frame()->m_hWnd), kPalettePopup); }
    // The palettes the Palette menu lists, by their item texts.
    std::set<CString> ListedPalettes() const
    {
        std::set<CString> names;
        HMENU hPopup = PalettePopup();
        for (int i = kFixedPaletteItems; i < GetMenuItemCount(hPopup); i++)
            names.insert(MenuText(hPopup, i, MF_BYPOSITION));
        return names;
    }
    // The command of the Palette menu's item with that text; 0 when there is none.
    UINT PaletteItem(LPCWSTR lpszText) const
    {
        HMENU hPopup = PalettePopup();
        for (int i = kFixedPaletteItems; i < GetMenuItemCount(hPopup); i++)
            if (MenuText(hPopup, i, MF_BYPOSITION) == lpszText)
                return GetMenuItemID(hPopup, i);
        return 0;
    }

    // A setting as the last start left it in the profile.
    static CString ProfileString(LPCWSTR lpszEntry)
    {
        WCHAR szValue[MAX_PATH] = {};
        DWORD cbValue = sizeof(szValue);
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Orbalith\\Mosaic\\Mosaic\\Orbalith\\Mosaic",
                     lpszEntry, RRF_RT_REG_SZ, NULL, szValue, &cbValue);
        return szValue;
    }

    // Where colour button i of the tile palette bar shows its colour on the screen: inside
    // its bevel, away from the label written over its middle.
    CPoint TileButtonPoint(int i) const
    {
        CPaletteBar& bar = Frame()->m_tileBar;
        CRect first, item;
        bar.GetItemRect(0, &first);
        bar.GetItemRect(i, &item);
        CPoint pt(item.left + 4, item.top - first.top + 4);
        bar.ClientToScreen(&pt);
        return pt;
    }
    // The tile palette bar is shown with the first colours of the tile palette.
    void ExpectTileBarShowsTheTilePalette()
    {
        ASSERT_TRUE(Frame()->m_tileBar.IsWindowVisible());
        const cv::Mat screen = CaptureScreen();
        const int n = std::min(Doc()->TileColoursInUse(), (int)CPaletteBar::ColoursPerPage);
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; i++)
        {
            const CPoint pt = TileButtonPoint(i);
            EXPECT_EQ(ColourOf(Doc()->m_tilePalette.m_colours[i]), PixelAt(screen, pt.x, pt.y))
                << "button " << i;
        }
    }

    CSavedLanguageValue m_savedNew;
    CSavedLanguageValue m_savedOld;
    CString m_strProgram;
    CString m_strFolder;
    CString m_strCurrent;
    CString m_strPhotograph;
};

const std::set<CString> kShippedPalettes = {L"Ceramique-Mate", L"Verre-Nuances"};

// The menu lists the palette files however the program starts, and keeps them through a
// change of language, the print preview and a new mosaic.
TEST_F(NewUserRoad, ThePaletteMenuListsTheShippedPalettesAfterEveryStart)
{
    StartWith(m_strPhotograph);
    EXPECT_EQ(kShippedPalettes, ListedPalettes()) << "started with a photograph";
    Command(ID_LANGUAGE_FRENCH);
    EXPECT_EQ(kShippedPalettes, ListedPalettes()) << "in French";
    Command(ID_LANGUAGE_ENGLISH);
    // The print preview takes the menu bar away while it shows.
    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = dynamic_cast<CPreviewView*>(Frame()->GetActiveView());
    ASSERT_NE((CPreviewView*)NULL, pPreview);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    Pump();
    EXPECT_EQ(kShippedPalettes, ListedPalettes()) << "after the print preview";
    Quit();

    Start();
    EXPECT_EQ(kShippedPalettes, ListedPalettes()) << "started without a file";
    {
        DialogSteps answer({{IDC_NEWMOS_WIDTH, [](HWND hWnd) {
                                 PostMessageW(hWnd, WM_COMMAND, IDOK, 0);
                             }}});
        Command(ID_FILE_NEW);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    EXPECT_EQ(kShippedPalettes, ListedPalettes()) << "after New";
}

// A first start takes the first palette that ships with the program, by name, shows its
// colours in the tile palette bar and keeps it for the next start.
TEST_F(NewUserRoad, AFirstStartShowsTheFirstShippedPalette)
{
    StartWith(m_strPhotograph);
    EXPECT_EQ(CString(L"Ceramique-Mate.pal"), Doc()->palettefile);
    ExpectTileBarShowsTheTilePalette();
    Quit();
    EXPECT_EQ(CString(L"Ceramique-Mate.pal"), ProfileString(L"palettefile"));
}

// Without any palette file the tile palette bar says so, and so does the colour choice in
// place of an empty table.
TEST_F(NewUserRoad, WithoutAnyPaletteFileTheBarAndTheColourChoiceSaySo)
{
    RemoveTree(m_strProgram + L"Palettes\\");
    StartWith(m_strPhotograph);
    EXPECT_EQ(0, Doc()->TileColoursInUse());
    ASSERT_TRUE(Frame()->m_tileBar.IsWindowVisible());
    CRect bar;
    Frame()->m_tileBar.GetWindowRect(&bar);
    const cv::Mat screen = CaptureScreen();
    int nInk = 0;
    for (int y = bar.top; y < bar.bottom; y++)
        for (int x = bar.left; x < bar.right; x++)
            nInk += PixelAt(screen, x, y) == RGB(0, 0, 0);
    EXPECT_GT(nInk, 50) << "the bar's text";

    CString strMessage;
    bool bTable = false;
    {
        DialogSteps answer({{IDOK, [&](HWND hWnd) {
                                 WCHAR szText[256] = {};
                                 GetDlgItemTextW(hWnd, IDC_MESSAGE_TEXT, szText, 256);
                                 strMessage = szText;
                                 bTable = GetDlgItem(hWnd, IDC_SELECT_GRID) != NULL;
                                 ShowWindow(hWnd, SW_HIDE);
                                 PostMessageW(hWnd, WM_COMMAND, bTable ? IDCANCEL : IDOK, 0);
                             }}});
        Command(ID_PROCESS_REDUCE_COLOURS);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    EXPECT_FALSE(bTable);
    EXPECT_EQ(GetLangText(TXT_MSG_NO_PALETTE_FILES), strMessage);
}

// Open a palette and Save the palette are offered with a mosaic, and saving writes the tile
// palette where the Palette menu then lists it.
TEST_F(NewUserRoad, SaveThePaletteWritesAFileTheMenuLists)
{
    StartWith(m_strPhotograph);
    HMENU hDisplay = GetSubMenu(PalettePopup(), 0);
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)hDisplay, 0);
    for (UINT nID : {(UINT)ID_PALETTE_OPEN_FILE, (UINT)ID_PALETTE_SAVE_FILE})
        EXPECT_EQ(0u, GetMenuState(hDisplay, nID, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))
            << nID;
    {
        FileDialogAnswerer save(m_strProgram + L"Palettes\\Mine.pal");
        Command(ID_PALETTE_SAVE_FILE);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
    }
    EXPECT_TRUE(Exists(m_strProgram + L"Palettes\\Mine.pal"));
    EXPECT_EQ(1u, ListedPalettes().count(L"Mine"));
}

// Saving the tile palette onto a palette file there is asks first: Cancel leaves the
// shipped file as it was, OK replaces it.
TEST_F(NewUserRoad, SaveThePaletteOverAShippedFileAsksFirst)
{
    StartWith(m_strPhotograph);
    ASSERT_EQ(CString(L"Ceramique-Mate.pal"), Doc()->palettefile);
    const CString strShipped = m_strProgram + L"Palettes\\Verre-Nuances.pal";
    const std::vector<BYTE> before = ReadBytes(strShipped);
    CString strQuestion;
    strQuestion.Format(GetLangText(TXT_ASK_REPLACE_PALETTE_FILE), (LPCTSTR)strShipped);
    for (int nButton : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(nButton);
        FileDialogAnswerer save(strShipped);
        MessageRecorder answer(nButton);
        Command(ID_PALETTE_SAVE_FILE);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
        EXPECT_EQ(std::vector<CString>{strQuestion}, MessageRecorder::s_texts);
        if (nButton == IDCANCEL)
            EXPECT_EQ(before, ReadBytes(strShipped));
    }
    std::unique_ptr<C2Palette> saved(new C2Palette);
    ASSERT_TRUE(saved->LoadFromFile(strShipped));
    EXPECT_EQ(Doc()->m_tilePalette.m_colourNames[0], saved->m_colourNames[0]);
}

// An edit of the palette table shows on the tile bar as soon as the table is left with OK,
// whether the palette is saved or not.
TEST_F(NewUserRoad, ThePaletteTablesEditShowsOnTheTileBarAtOnce)
{
    StartWith(m_strPhotograph);
    const UINT nItem = PaletteItem(L"Verre-Nuances");
    ASSERT_NE(0u, nItem);
    {
        DialogSteps table({{IDC_PALETTE_GRID, [this](HWND hWnd) {
                                CGridCtrl2* pGrid = Doc()->m_paletteGrid;
                                pGrid->SetItemText(1, CGridCtrl2::COL_RED, L"10");
                                pGrid->SetItemText(1, CGridCtrl2::COL_GREEN, L"200");
                                pGrid->SetItemText(1, CGridCtrl2::COL_BLUE, L"30");
                                PressOk(hWnd);
                            }}});
        FileDialogAnswerer notSaved(L"");
        Command(nItem);
        EXPECT_EQ(1, DialogSteps::s_nDone);
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
    }
    EXPECT_EQ(1, Doc()->m_tilePaletteModified);
    ExpectTileBarShowsTheTilePalette();
    const CPoint pt = TileButtonPoint(0);
    EXPECT_EQ(RGB(10, 200, 30), PixelAt(CaptureScreen(), pt.x, pt.y));
    // The edit is not kept: closing asks, and is told no.
    MessageRecorder noSave(IDCANCEL);
    Quit();
}

// The shipped palettes' textures are all there: a palette started with, and saved under
// a name of the user's, shows them without a word, and keeps them under its new name.
// With the textures of the palette gone, the user is told once, at the start, of every
// missing picture: never again while reducing, painting or exporting.
TEST_F(NewUserRoad, TexturesFollowASavedPaletteAndMissingOnesAreToldOnce)
{
    {
        MessageRecorder messages;
        StartWith(m_strPhotograph);
        ASSERT_EQ(1, Doc()->m_texturedTiles);
        ASSERT_GE(Doc()->m_tilePalette.m_paletteKind, 1);
        {
            FileDialogAnswerer save(m_strProgram + L"Palettes\\Mine.pal");
            Command(ID_PALETTE_SAVE_FILE);
            EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
        }
        ASSERT_EQ(CString(L"Mine"), Doc()->m_tilePalette.m_name);
        View()->Invalidate();
        Pump();
        EXPECT_TRUE(MessageRecorder::s_texts.empty())
            << CStringA(MessageRecorder::s_texts.front()).GetString();
    }
    int nNamed = 0;
    for (int i = 0; i < Doc()->m_tileColourCount; i++)
    {
        const CString& strName = Doc()->m_tilePalette.m_colourNames[i];
        if (strName.IsEmpty())
            continue;
        nNamed++;
        EXPECT_TRUE(Exists(m_strProgram + L"Palettes\\Mine\\" + strName + L"\\1.bmp"))
            << CStringA(strName).GetString();
    }
    ASSERT_GT(nNamed, 3);
    Quit();

    RemoveTree(m_strProgram + L"Palettes\\CeramiqueMate\\");
    ForgetEarlierStarts();
    MessageRecorder messages;
    StartWith(m_strPhotograph);
    ASSERT_EQ(CString(L"Ceramique-Mate.pal"), Doc()->palettefile);
    CString strMissing;
    strMissing.Format(GetLangText(TXT_MSG_TEXTURES_MISSING), nNamed,
                      (LPCTSTR)Doc()->TextureFilePath(Doc()->m_tilePalette.m_colourNames[0], 0));
    EXPECT_EQ(std::vector<CString>{strMissing}, MessageRecorder::s_texts);

    {
        DialogSteps choice({{IDC_SELECT_GRID, ChooseEveryColour}});
        Command(ID_PROCESS_REDUCE_COLOURS);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    Command(ID_VIEW_ZOOM_IN);
    Command(ID_TOOL_BRUSH);
    for (int k = 0; k < 4; k++)
    {
        Command(CMainFrame::ID_TILE_BUTTON_FIRST + 5 + k);
        const LPARAM lPoint = MAKELPARAM(10 + 20 * k, 10 + 10 * k);
        View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        View()->SendMessage(WM_LBUTTONUP, 0, lPoint);
        Pump();
    }
    CPdfOpenRecorder pictures(m_strFolder + L"opened-jpg.txt", L".jpg");
    {
        DialogSteps picture({{IDC_EXPORT_FILE_TYPE, PressOk}});
        Command(ID_FILE_EXPORT_MOSAIC);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    EXPECT_FALSE(FoundFile(m_strFolder, L"softwaves_E*.jpg").IsEmpty());
    EXPECT_EQ(1u, MessageRecorder::s_texts.size());
}

// A photograph at the starting zoom leaves no room for joints; a new mosaic with room shows
// them again, on the screen too.
TEST_F(NewUserRoad, NewAfterAPhotographShowsTheJointsAgain)
{
    StartWith(m_strPhotograph);
    ASSERT_EQ(2, Doc()->m_tileSize);
    EXPECT_EQ(0, Doc()->m_showJoints);
    {
        DialogSteps answer({{IDC_NEWMOS_WIDTH, PressOk}});
        Command(ID_FILE_NEW);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    const int n = Doc()->m_tileSize;
    ASSERT_GT(n, 2);
    EXPECT_EQ(1, Doc()->m_showJoints);
    const BYTE* joint = Doc()->m_colourTable[1];
    View()->Invalidate();
    View()->UpdateWindow();
    CClientDC dc(View());
    int nJoint = 0;
    for (int x = 0; x < 4 * n; x++)
        nJoint += dc.GetPixel(x, n / 2) == RGB(joint[0], joint[1], joint[2]);
    EXPECT_GE(nJoint, 4) << "a joint between each two tiles";
}

// A cancelled File New leaves the mosaic shown, and the caption that names it, also while
// the new mosaic's size is asked.
TEST_F(NewUserRoad, CancellingNewKeepsTheCaptionOfTheMosaicShown)
{
    StartWith(m_strPhotograph);
    const CString strTitle = Doc()->GetTitle();
    WCHAR szCaption[256] = {};
    ::GetWindowTextW(Frame()->m_hWnd, szCaption, 256);
    const CString strCaption = szCaption;
    ASSERT_NE(-1, strCaption.Find(L"softwaves"));
    CString strAsked;
    {
        DialogSteps answer({{IDC_NEWMOS_WIDTH, [&](HWND hWnd) {
                                 WCHAR szAsked[256] = {};
                                 ::GetWindowTextW(Frame()->m_hWnd, szAsked, 256);
                                 strAsked = szAsked;
                                 ShowWindow(hWnd, SW_HIDE);
                                 PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
                             }}});
        Command(ID_FILE_NEW);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    EXPECT_EQ(strCaption, strAsked) << "while the size is asked";
    EXPECT_EQ(80, Doc()->m_cols);
    EXPECT_EQ(strTitle, Doc()->GetTitle());
    ::GetWindowTextW(Frame()->m_hWnd, szCaption, 256);
    EXPECT_EQ(strCaption, CString(szCaption));
}

// ---- A changed mosaic, and the question before it goes ------------------------------------

// The ways a user leaves the mosaic shown.
enum Leaving { ByOpen, ByRecentFile, ByNew, ByExit, ByClosingTheWindow };

const char* const kLeavingNames[] = {"open", "recent file", "New", "Exit", "window closed"};

class ChangedMosaic : public NewUserRoad
{
protected:
    // A scales mosaic saved as "first.ms2" by the user; the photograph is the other file.
    void SaveFirstMosaic()
    {
        m_strFirst = m_strFolder + L"first.ms2";
        StartWith(m_strPhotograph);
        Command(ID_PAVING_SCALES_1);
        {
            FileDialogAnswerer saveAs(m_strFirst);
            Command(ID_FILE_SAVE_AS);
            ASSERT_EQ(1, FileDialogAnswerer::s_nAnswered);
        }
        ASSERT_FALSE(Doc()->IsModified());
        Quit();
        m_first = ReadBytes(m_strFirst);
        ASSERT_FALSE(m_first.empty());
    }
    // Leaves the mosaic shown as the user would; answer answers the save question, the
    // other dialogs are answered as the way needs them.
    void Leave(Leaving how, int nAnswer)
    {
        MessageBoxAnswerer question(nAnswer);
        DialogSteps size({{IDC_NEWMOS_WIDTH, PressOk}});
        FileDialogAnswerer open(m_strPhotograph);
        switch (how)
        {
        case ByOpen:
            Command(ID_FILE_OPEN);
            break;
        case ByRecentFile:
        {
            CRecentFileList& recent = *m_app->m_pRecentFileList;
            int i = 0;
            while (i < recent.GetSize() && recent[i].CompareNoCase(m_strPhotograph) != 0)
                i++;
            ASSERT_LT(i, recent.GetSize()) << "the photograph is no recent file";
            Command(ID_FILE_MRU_FILE1 + i);
            break;
        }
        case ByNew:
            Command(ID_FILE_NEW);
            break;
        case ByExit:
            Command(ID_APP_EXIT);
            break;
        case ByClosingTheWindow:
            Frame()->SendMessage(WM_CLOSE);
            Pump();
            break;
        }
        m_nQuestions = MessageBoxAnswerer::s_nCount;
        m_strQuestion = MessageBoxAnswerer::s_strText;
        m_nSizeAsked = DialogSteps::s_nDone;
    }
    bool Running() const { return m_app && m_app->m_pMainWnd != NULL; }

    CString m_strFirst;
    std::vector<BYTE> m_first;
    int m_nQuestions = 0;
    CString m_strQuestion;
    int m_nSizeAsked = 0;
};

// Open a saved scales mosaic, try the squares paving, then leave it by any of the five ways:
// the question comes; Save writes the file, Don't Save leaves every file as it was and goes
// on, Cancel keeps the mosaic as it is and the command undone.
TEST_F(ChangedMosaic, IsSavedOnlyWhenTheUserSaysSo)
{
    SaveFirstMosaic();
    const std::vector<BYTE> photograph = ReadBytes(m_strPhotograph);
    for (Leaving how : {ByOpen, ByRecentFile, ByNew, ByExit, ByClosingTheWindow})
        for (int nAnswer : {IDYES, IDNO, IDCANCEL})
        {
            SCOPED_TRACE(testing::Message() << kLeavingNames[how] << ", answer " << nAnswer);
            WriteBytes(m_strFirst, m_first.data(), (DWORD)m_first.size());
            DeleteFileW(m_strFolder + L"New.ms2");
            StartWith(m_strFirst);
            ASSERT_EQ(PavingScales1, Doc()->m_pavingType);
            const int nCols = Doc()->m_cols;
            Command(ID_PAVING_SQUARES);
            const std::set<std::string> listing = Listing(m_strFolder);

            Leave(how, nAnswer);

            EXPECT_EQ(1, m_nQuestions);
            EXPECT_NE(-1, m_strQuestion.Find(L"first.ms2")) << CStringA(m_strQuestion).GetString();
            EXPECT_EQ(photograph, ReadBytes(m_strPhotograph));
            std::set<std::string> expected = listing;
            if (how == ByNew && nAnswer != IDCANCEL)
                expected.insert("New.ms2");
            EXPECT_EQ(expected, Listing(m_strFolder));
            EXPECT_EQ(nAnswer == IDYES, m_first != ReadBytes(m_strFirst));

            if (nAnswer == IDCANCEL)
            {
                // Nothing happened: the same mosaic, changed, under its name.
                ASSERT_TRUE(Running());
                EXPECT_EQ(0, m_nSizeAsked);
                EXPECT_EQ(m_strFirst, Doc()->GetPathName());
                EXPECT_EQ(PavingSquares, Doc()->m_pavingType);
                EXPECT_EQ(nCols, Doc()->m_cols);
                EXPECT_TRUE(Doc()->IsModified());
            }
            else if (how == ByExit || how == ByClosingTheWindow)
            {
                EXPECT_FALSE(Running());
            }
            else
            {
                ASSERT_TRUE(Running());
                EXPECT_FALSE(Doc()->IsModified());
                EXPECT_NE(m_strFirst, Doc()->GetPathName());
                EXPECT_EQ(how == ByNew ? 1 : 0, m_nSizeAsked);
            }
            Quit();
            if (nAnswer == IDYES)
            {
                StartWith(m_strFirst);
                EXPECT_EQ(PavingSquares, Doc()->m_pavingType) << "what was saved";
                Quit();
            }
        }
}

// A file that fails to open after Don't Save leaves the changed mosaic shown, under its own
// name and still changed: leaving it later asks again, and nothing is written on the way.
TEST_F(ChangedMosaic, AFileThatFailsToOpenLeavesTheChangedMosaicAndItsQuestion)
{
    SaveFirstMosaic();
    const CString strEmpty = m_strFolder + L"empty.ms2";
    WriteBytes(strEmpty, "", 0);
    StartWith(m_strFirst);
    Command(ID_PAVING_SQUARES);
    CString strTitle = Doc()->GetTitle();
    {
        MessageBoxAnswerer question(IDNO);
        FileDialogAnswerer open(strEmpty);
        Command(ID_FILE_OPEN);
        // The question, then the report that names the file.
        EXPECT_EQ(2, MessageBoxAnswerer::s_nCount);
        EXPECT_NE(-1, MessageBoxAnswerer::s_strText.Find(L"empty.ms2"))
            << CStringA(MessageBoxAnswerer::s_strText).GetString();
    }
    EXPECT_EQ(strTitle, Doc()->GetTitle());
    EXPECT_EQ(m_strFirst, Doc()->GetPathName());
    EXPECT_EQ(PavingSquares, Doc()->m_pavingType);
    EXPECT_TRUE(Doc()->IsModified());
    {
        MessageBoxAnswerer question(IDNO);
        Command(ID_APP_EXIT);
        EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
    }
    EXPECT_FALSE(Running());
    EXPECT_EQ(m_first, ReadBytes(m_strFirst));
    EXPECT_TRUE(ReadBytes(strEmpty).empty());
}

// How the session chooses its palette, and in which language it runs.
struct Road
{
    const char* name;
    bool bOpenFile;   // "Open a palette..." in place of the palette's own menu item
    int nLanguage;
};

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.name;
}

class NewUserSession : public NewUserRoad, public testing::WithParamInterface<Road>
{
protected:
    // The colours the tile palette offers.
    std::set<COLORREF> TileColours() const
    {
        std::set<COLORREF> colours;
        for (int t = 0; t < Doc()->TileColoursInUse(); t++)
            colours.insert(ColourOf(Doc()->m_tilePalette.m_colours[t]));
        return colours;
    }
    // The colours of the tiles of the mosaic.
    std::set<COLORREF> MosaicColours() const
    {
        std::set<COLORREF> colours;
        CVitrolanDoc* pDoc = Doc();
        for (int row = 0; row < pDoc->m_rows; row++)
            for (int col = 0; col < pDoc->m_cols; col++)
            {
                int s, k, a, b, c, d, va, vb, vc, vd;
                pDoc->m_workingMap.GetCell(col, row, s, k, a, b, c, d, va, vb, vc, vd);
                colours.insert(ColourOf(pDoc->m_imagePalette.m_colours[a]));
            }
        return colours;
    }
    // The colours the view shows at the middle of every third tile it shows whole.
    std::set<COLORREF> ViewColours()
    {
        CVitrolanView* pView = View();
        pView->Invalidate();
        pView->UpdateWindow();
        CRect client;
        pView->GetClientRect(&client);
        const int n = Doc()->m_tileSize;
        std::set<COLORREF> colours;
        CClientDC dc(pView);
        for (int row = 0; row < Doc()->m_rows && (row + 1) * n <= client.bottom; row += 3)
            for (int col = 0; col < Doc()->m_cols && (col + 1) * n <= client.right; col += 3)
                colours.insert(dc.GetPixel(col * n + n / 2, row * n + n / 2));
        return colours;
    }
};

// The photograph goes to the tiles of a shipped palette, the mosaic is kept at exit and comes
// back as it was, and the laying plan and the picture of the mosaic are written.
TEST_P(NewUserSession, FromAPhotographToTheTilesOfAPalette)
{
    const Road road = GetParam();
    const bool bFrench = road.nLanguage == kFrench;
    UseLanguage(road.nLanguage);
    StartWith(m_strPhotograph);
    HMENU hBar = ::GetMenu(Frame()->m_hWnd);
    EXPECT_EQ(CString(bFrench ? L"&Fichier" : L"&File"), MenuText(hBar, 0, MF_BYPOSITION));
    EXPECT_EQ(CString(bFrench ? L"&Ouvrir une palette..." : L"&Open a palette..."),
              MenuText(hBar, ID_PALETTE_OPEN_FILE, MF_BYCOMMAND));
    EXPECT_EQ(kShippedPalettes, ListedPalettes());

    // The palette: from its menu item, or from its file; the palette table shows it.
    {
        DialogSteps table({{IDC_PALETTE_GRID, PressOk}});
        if (road.bOpenFile)
        {
            FileDialogAnswerer pick(DataFolder() + L"Palettes\\Verre-Nuances.pal");
            Command(ID_PALETTE_OPEN_FILE);
            EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
        }
        else
        {
            const UINT nItem = PaletteItem(L"Verre-Nuances");
            ASSERT_NE(0u, nItem);
            Command(nItem);
        }
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    EXPECT_EQ(CString(L"Verre-Nuances.pal"), Doc()->palettefile);
    ExpectTileBarShowsTheTilePalette();
    const std::set<CString> listed = ListedPalettes();
    EXPECT_EQ(kShippedPalettes, listed);

    // Every tile colour allowed: the mosaic has only tile colours, and the view shows them.
    {
        DialogSteps choice({{IDC_SELECT_GRID, ChooseEveryColour}});
        Command(ID_PROCESS_REDUCE_COLOURS);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    const std::set<COLORREF> tiles = TileColours();
    const std::set<COLORREF> used = MosaicColours();
    EXPECT_TRUE(std::includes(tiles.begin(), tiles.end(), used.begin(), used.end()));
    EXPECT_GT(used.size(), 3u);
    if (Doc()->m_texturedTiles)
        Command(ID_PALETTE_TEXTURED_TILES);
    while (Doc()->m_tileSize < 8)
        Command(ID_VIEW_ZOOM_IN);
    const std::set<COLORREF> shown = ViewColours();
    EXPECT_TRUE(std::includes(tiles.begin(), tiles.end(), shown.begin(), shown.end()));
    const std::vector<BYTE> map = Bytes(Doc()->m_workingMap);
    const int nColours = Doc()->m_colourCount;

    // File > Exit asks whether to keep the changed mosaic; Save offers it beside the
    // photograph. It opens again as it was, and without a word.
    const CString strKept = m_strFolder + L"softwaves.ms2";
    {
        MessageBoxAnswerer question(IDYES);
        FileDialogAnswerer saveAs(strKept);
        Command(ID_APP_EXIT);
        EXPECT_EQ(1, MessageBoxAnswerer::s_nCount);
        EXPECT_NE(-1, MessageBoxAnswerer::s_strText.Find(L"softwaves.png"));
        EXPECT_EQ(1, FileDialogAnswerer::s_nAnswered);
        EXPECT_EQ(CString(L"softwaves.ms2"),
                  FileDialogAnswerer::s_strProposed.Mid(FileDialogAnswerer::s_strProposed.ReverseFind(L'\\') + 1));
    }
    ASSERT_TRUE(Exists(strKept));
    {
        AnyDialogRecorder dialogs;
        StartWith(strKept);
        EXPECT_TRUE(AnyDialogRecorder::s_shown.empty())
            << CStringA(AnyDialogRecorder::s_shown.front()).GetString();
    }
    ASSERT_EQ(1, Doc()->m_loaded);
    EXPECT_EQ(map, Bytes(Doc()->m_workingMap));
    EXPECT_EQ(nColours, Doc()->m_colourCount);
    EXPECT_EQ(CString(L"Verre-Nuances.pal"), Doc()->palettefile);
    EXPECT_EQ(tiles, TileColours());
    ExpectTileBarShowsTheTilePalette();

    // Mosaic > Print grids writes the plan; File > Export mosaic the picture of the whole
    // mosaic, each tile at the export's zoom. The files are handed on, not shown.
    CPdfOpenRecorder pdfs(m_strFolder + L"opened-pdf.txt");
    CPdfOpenRecorder pictures(m_strFolder + L"opened-jpg.txt", L".jpg");
    {
        DialogSteps plan({{IDC_MESSAGE_TEXT, PressOk}, {IDC_PRINT_RULERS, PressOk}});
        Command(ID_MOSAIC_PRINT_GRIDS);
        EXPECT_EQ(2, DialogSteps::s_nDone);
    }
    const CString strPlan = FoundFile(m_strProgram + L"Plans\\", L"Plan_softwaves_*.pdf");
    ASSERT_FALSE(strPlan.IsEmpty());
    EXPECT_EQ("ok", QpdfCheck(UnixPath(strPlan)));
    {
        DialogSteps picture({{IDC_EXPORT_FILE_TYPE, PressOk}});
        Command(ID_FILE_EXPORT_MOSAIC);
        EXPECT_EQ(1, DialogSteps::s_nDone);
    }
    const CString strPicture = FoundFile(m_strFolder, L"softwaves_E*.jpg");
    ASSERT_FALSE(strPicture.IsEmpty());
    const cv::Mat exported = cv::imread(UnixPath(strPicture));
    const int z = ExportZoom(Doc()->m_tileSize);
    EXPECT_EQ(Doc()->m_cols * z, exported.cols);
    EXPECT_EQ(Doc()->m_rows * z, exported.rows);
}

INSTANTIATE_TEST_SUITE_P(Roads, NewUserSession,
                         testing::Values(Road{"PaletteMenu", false, kEnglishUs},
                                         Road{"OpenAPalette", true, kEnglishUs},
                                         Road{"InFrench", false, kFrench}),
                         [](const testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

}   // namespace

// ---- Pictures for the manual ---------------------------------------------------------------

namespace
{

// A sunset over the sea, drawn soft like a photograph, to be made into a mosaic: the sun
// stands in the first grid, so that the laying plan's first page shows several colours.
void WriteSunset(const CString& strPath)
{
    cv::Mat picture(64, 96, CV_8UC3);
    for (int y = 0; y < picture.rows; y++)
    {
        const double t = std::min(1.0, y / 40.0);
        const cv::Vec3b sky((uchar)(210 - 130 * t), (uchar)(140 + 20 * t), (uchar)(70 + 170 * t));
        for (int x = 0; x < picture.cols; x++)
            picture.at<cv::Vec3b>(y, x) = sky;
    }
    cv::circle(picture, cv::Point(13, 12), 9, cv::Scalar(40, 190, 250), cv::FILLED);
    cv::rectangle(picture, cv::Rect(0, 40, 96, 14), cv::Scalar(150, 95, 35), cv::FILLED);
    cv::rectangle(picture, cv::Rect(0, 46, 96, 8), cv::Scalar(110, 60, 25), cv::FILLED);
    cv::rectangle(picture, cv::Rect(0, 54, 96, 10), cv::Scalar(120, 195, 230), cv::FILLED);
    cv::GaussianBlur(picture, picture, cv::Size(3, 3), 0.8);
    cv::imwrite(UnixPath(strPath), picture);
}

// The rectangle of the screen that the window covers, painted first.
cv::Mat WindowPicture(HWND hWnd)
{
    RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                       RDW_UPDATENOW);
    return WindowArea(CaptureScreen(), hWnd).clone();
}

}   // namespace

// Not a test: tools/make-manual-pictures.sh runs it to write the manual's pictures of the
// program into the folder named by MOSAIC_MANUAL_PICTURES, one folder per language, and the
// pictures that no language changes (the paving patterns, the toolbar) beside them.
TEST_F(NewUserRoad, DISABLED_PicturesForTheManual)
{
    const char* pszOut = getenv("MOSAIC_MANUAL_PICTURES");
    ASSERT_TRUE(pszOut != NULL && *pszOut != 0) << "MOSAIC_MANUAL_PICTURES names no folder";
    const std::string out = std::string(pszOut) + "/";
    // A folder whose name the pictures may show.
    const CString strMosaics = L"C:\\Mosaics\\";
    CreateDirectoryW(strMosaics, NULL);
    SetCurrentDirectoryW(strMosaics);
    const CString strSunset = strMosaics + L"sunset.png";
    WriteSunset(strSunset);
    // The plans are written, not shown.
    CShellTargets shown;

    for (const auto& language : {std::make_pair(kEnglishUs, std::string("en")),
                                 std::make_pair(kFrench, std::string("fr"))})
    {
        const std::string folder = out + language.second + "/";
        CString strFolder = CString(L"Z:") + CString(folder.c_str());
        strFolder.Replace(L"/", L"\\");
        CreateDirectoryW(strFolder, NULL);
        auto keep = [&](const std::string& name, const cv::Mat& picture) {
            ASSERT_TRUE(cv::imwrite(folder + name + ".png", picture)) << folder << name;
        };
        auto keepDialog = [&](const std::string& name, int nControl, UINT nCommand,
                              int nButton = IDCANCEL) {
            DialogSteps steps({{nControl, [&](HWND hWnd) {
                                    keep(name, WindowPicture(hWnd));
                                    ShowWindow(hWnd, SW_HIDE);
                                    PostMessageW(hWnd, WM_COMMAND, nButton, 0);
                                }}});
            Command(nCommand);
            EXPECT_EQ(1, DialogSteps::s_nDone) << name;
        };

        ForgetEarlierStarts();
        UseLanguage(language.first);
        StartWith(strSunset);
        CMainFrame* pFrame = Frame();
        pFrame->ShowWindow(SW_RESTORE);
        pFrame->MoveWindow(0, 0, 1000, 720);
        Pump();

        keepDialog("reduce-colours", IDC_SELECT_GRID, ID_PROCESS_REDUCE_COLOURS);
        {
            DialogSteps choice({{IDC_SELECT_GRID, ChooseEveryColour}});
            Command(ID_PROCESS_REDUCE_COLOURS);
        }
        while (Doc()->m_tileSize < 8)
            Command(ID_VIEW_ZOOM_IN);
        keep("window", WindowPicture(pFrame->m_hWnd));

        if (language.first == kEnglishUs)
        {
            keep("../toolbar", WindowPicture(pFrame->m_wndToolBar.m_hWnd));
            const UINT patterns[] = {ID_PAVING_SQUARES,   ID_PAVING_DIAMONDS,
                                     ID_PAVING_CIRCLES,   ID_PAVING_TRIANGLES,
                                     ID_PAVING_HEXAGONS,  ID_PAVING_SCALES_1,
                                     ID_PAVING_SCALES_2,  ID_PAVING_CROSSED_JOINTS};
            for (int i = 0; i < 8; i++)
            {
                Command(patterns[i]);
                while (Doc()->m_tileSize < 16)
                    Command(ID_VIEW_ZOOM_IN);
                const cv::Mat view = WindowPicture(View()->m_hWnd);
                keep("../paving-" + std::to_string(i),
                     view(cv::Rect(2, 2, std::min(240, view.cols - 4), std::min(150, view.rows - 4))));
            }
            Command(ID_PAVING_SQUARES);
            while (Doc()->m_tileSize > 8)
                Command(ID_VIEW_ZOOM_OUT);
        }

        keepDialog("configuration", IDC_CONFIG_TILE_SIZE, ID_MOSAIC_CONFIGURATION);
        keepDialog("preferences", IDC_PREFS_MILLIMETRES, ID_FILE_PREFERENCES);
        keepDialog("information", IDC_INFO_GRID, ID_MOSAIC_INFORMATION);
        keepDialog("export-picture", IDC_EXPORT_FILE_TYPE, ID_FILE_EXPORT_MOSAIC);
        keepDialog("rows-columns", IDC_LC_TOP, ID_EDIT_ADD_ROWS_COLUMNS);
        keepDialog("palette-table", IDC_PALETTE_GRID, PaletteItem(L"Ceramique-Mate"));

        // The laying plan: its options, then the PDF it writes, kept for the script to show.
        {
            DialogSteps plan({{IDC_MESSAGE_TEXT, PressOk},
                              {IDC_PRINT_RULERS, [&](HWND hWnd) {
                                   keep("plan-options", WindowPicture(hWnd));
                                   PressOk(hWnd);
                               }}});
            Command(ID_MOSAIC_PRINT_GRIDS);
            EXPECT_EQ(2, DialogSteps::s_nDone);
        }
        const CString strPlan = FoundFile(m_strProgram + L"Plans\\", L"Plan_sunset_*.pdf");
        ASSERT_FALSE(strPlan.IsEmpty());
        ASSERT_TRUE(CopyFileW(strPlan, strFolder + L"plan.pdf", FALSE));
        RemoveTree(m_strProgram + L"Plans\\");
        Quit();
    }
    SetCurrentDirectoryW(m_strFolder);
    RemoveTree(strMosaics);
}
