// The laying plan command: its questions and refusals, the file it names and writes through
// the view's pages, and the document values it leaves as they were.
#include "MosaicTest.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LangText.h"
#include "Pdf.h"
#include "SavedLanguageValue.h"
#include "TextIds.h"
#include "ViewTestSupport.h"
#include "text/TextTestFiles.h"
#include "output/PdfChecks.h"

namespace
{

// The boxes and the dialog of the command, answered without windows.
struct PlanAnswers
{
    static inline std::vector<CString> messages;
    static inline std::vector<PlanOptions> asked;
    static inline INT_PTR result = IDOK;
    static inline int answer = IDOK;

    static int Message(LPCTSTR lpszText)
    {
        messages.push_back(lpszText);
        return answer;
    }
    static INT_PTR AskOptions(PlanOptions* pOptions)
    {
        asked.push_back(*pOptions);
        return result;
    }
};

class PlanFile : public testing::Test
{
protected:
    PlanFile() : m_opened(m_folder.Path(L"opened.txt")) {}

    // A mosaic of 20 x 8 squares in plates of 8 x 8; the tile palette holds its colours, each
    // with a symbol, which the image colours take.
    void SetUp() override
    {
        m_savedHooks = CVitrolanDoc::s_uiHooks;
        CVitrolanDoc::s_uiHooks.pfnMessageBox = PlanAnswers::Message;
        CVitrolanDoc::s_uiHooks.pfnAskPlanOptions = PlanAnswers::AskOptions;
        PlanAnswers::messages.clear();
        PlanAnswers::asked.clear();
        PlanAnswers::result = IDOK;
        PlanAnswers::answer = IDOK;

        m_app.OnFileNew();
        ASSERT_NE(nullptr, m_app.View());
        m_pDoc = m_app.Doc();
        LoadTestMosaic(*m_pDoc, 20, 8, PavingSquares, 10);
        for (int i = 0; i < 251; i++)
        {
            m_pDoc->m_tilePalette.m_colours[i] = m_pDoc->m_imagePalette.m_colours[i];
            m_pDoc->m_tilePalette.m_symbols[i].Format(L"s%d", i);
        }
        m_pDoc->m_tileColourCount = 251;
        m_pDoc->m_programFolder = m_folder.Folder();
        m_pDoc->carplaquex = m_pDoc->carplaquey = 8;
        m_pDoc->direction = m_pDoc->decalage = 0;
        m_pDoc->format = 0;
        m_pDoc->unites = 0;
        m_pDoc->impression = 2;
        m_pDoc->responsive = 0;
        m_pDoc->m_pitch = m_pDoc->taillecar + m_pDoc->intercar;
        m_pDoc->UpdateAllViews(NULL);
        PumpMessages();
    }

    void TearDown() override
    {
        for (const CString& strPlan : Plans())
        {
            DeleteFileW(m_folder.Path(L"Plans\\") + strPlan);
        }
        RemoveDirectoryW(m_folder.Path(L"Plans"));
        CVitrolanDoc::s_uiHooks = m_savedHooks;
    }

    // The names of the files in "Plans".
    std::vector<CString> Plans() const
    {
        std::vector<CString> names;
        WIN32_FIND_DATAW data;
        HANDLE hFind = FindFirstFileW(m_folder.Path(L"Plans\\*.pdf"), &data);
        if (hFind == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileW(hFind, &data));
        FindClose(hFind);
        return names;
    }

    std::string Opened() { return m_folder.ReadBytes(L"opened.txt"); }

    // The case run in English, then in French, with that language's texts and nothing yet
    // asked.
    template <typename Case>
    void InEachLanguage(Case runCase)
    {
        CSavedLanguageValue savedNew(L"Software\\Orbalith");
        CSavedLanguageValue savedOld(L"Software\\Mosaic");
        for (int nLanguage : {0x409, 0x40C})
        {
            SCOPED_TRACE(nLanguage);
            ASSERT_TRUE(WriteLanguageId(nLanguage));
            ClearLangTexts();
            PlanAnswers::messages.clear();
            PlanAnswers::asked.clear();
            runCase(nLanguage);
        }
        ClearLangTexts();
    }

    static std::vector<CString> Texts(std::initializer_list<UINT> ids)
    {
        std::vector<CString> texts;
        for (UINT id : ids)
            texts.push_back(GetLangText(id));
        return texts;
    }

    CTempFolder m_folder;
    CPdfOpenRecorder m_opened;
    CViewTestApp m_app;
    CVitrolanDoc* m_pDoc = NULL;
    DocUiHooks m_savedHooks;
};

// A mosaic of 20 x 8 squares in 9 colours, some tiles cut into each kind of part, in plates
// of 8 x 8 tiles of which a page holds 6 x 9: plates 1 and 2 take two pages each, plate 3
// one. The plan holds the picture page, every page of every plate and information pages
// that list every colour once, their counts adding up to the totals; in either language.
TEST_F(PlanFile, PlanHoldsEveryPlatePageAndEveryColour)
{
    InEachLanguage([&](int) {
        for (int row = 0; row < 8; row++)
            for (int col = 0; col < 20; col++)
            {
                const int c = 1 + (col + 2 * row) % 9;
                m_pDoc->m_workingMap.SetCell(col, row, 0, 0, c, c, c, c, 0, 0, 0, 0);
            }
        for (int kind = CellDiagonalB3; kind <= CellTriangles; kind++)
            m_pDoc->m_workingMap.SetCell(kind, 0, 0, kind, 9, 8, 9, 8, 0, 0, 0, 0);
        m_pDoc->m_workingMap.CopyBlock(&m_pDoc->m_committedMap, 4 * 20, 4 * 8);
        m_pDoc->m_path.Empty();
        m_pDoc->m_plaquesValid = 0;
        m_pDoc->regles = 1;
        m_pDoc->m_dirty = 0;
        m_pDoc->OnPrintGrids();

        EXPECT_EQ(Texts({TXT_MSG_PLAN_AS_PDF}), PlanAnswers::messages);
        // The dialog counts the three plates, all of which are printed.
        ASSERT_EQ(1u, PlanAnswers::asked.size());
        EXPECT_EQ(3, PlanAnswers::asked[0].plateCount);
        EXPECT_EQ(1, PlanAnswers::asked[0].firstPlate);
        EXPECT_EQ(3, PlanAnswers::asked[0].lastPlate);
        EXPECT_EQ(1, PlanAnswers::asked[0].rulers);
        EXPECT_EQ(1, m_pDoc->m_dirty);
        EXPECT_TRUE(AfxGetMainWnd()->IsWindowEnabled());

        const std::vector<CString> plans = Plans();
        ASSERT_EQ(1u, plans.size());
        // "Plan_", an empty title, "_", the date and the time; shown once written.
        EXPECT_EQ(0, plans[0].Find(L"Plan__")) << CStringA(plans[0]).GetString();
        EXPECT_EQ(25, plans[0].GetLength()) << CStringA(plans[0]).GetString();
        EXPECT_NE(std::string::npos, Opened().find(Utf8(plans[0]))) << Opened();
        const std::string path = UnixPath(m_folder.Path(L"Plans\\") + plans[0]);
        ASSERT_EQ("ok", QpdfCheck(path));
        ASSERT_EQ("8", InfoValue(PdfInfo(path), "Pages"));

        auto pageText = [&](int nPage) {
            return RunCommand("pdftotext -f " + std::to_string(nPage) + " -l " +
                              std::to_string(nPage) + " " + Quoted(path) + " -");
        };
        EXPECT_NE(std::string::npos, pageText(1).find(Utf8(GetLangText(TXT_PRINT_PLAN))));
        const char* titles[] = {" 1 (1)", " 1 (2)", " 2 (1)", " 2 (2)", " 3 (1)"};
        for (int i = 0; i < 5; i++)
            EXPECT_NE(std::string::npos,
                      pageText(i + 2).find(Utf8(GetLangText(TXT_PLATE)) + titles[i]))
                << pageText(i + 2);

        // The information pages: the mosaic's lines, then each colour's name and the lines
        // of the counts it has.
        const std::string info = pageText(7) + pageText(8);
        EXPECT_NE(std::string::npos,
                  info.find(Utf8(GetLangText(TXT_WIDTH) + L" = 20 " + GetLangText(TXT_TILES))))
            << info;
        const std::string colour = Utf8(GetLangText(TXT_COLOUR)) + " ";
        std::set<std::string> labels;
        size_t nColours = 0;
        for (size_t at = info.find(colour); at != std::string::npos;
             at = info.find(colour, at + 1), nColours++)
            labels.insert(info.substr(at + colour.size(), info.find(' ', at + colour.size()) -
                                                               at - colour.size()));
        EXPECT_EQ(9u, nColours) << info;
        EXPECT_EQ(9u, labels.size()) << info;
        EXPECT_EQ(std::string::npos, info.find("()")) << info;

        const UINT kinds[5] = {TXT_TILES, TXT_DIAGONAL_HALF_TILES, TXT_HALF_TILES,
                               TXT_QUARTER_TILES, TXT_DIAGONAL_QUARTER_TILES};
        double sums[5] = {};
        std::istringstream lines(info);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.size() < 2 || line.front() != '(' || line.back() != ')')
                continue;
            std::istringstream parts(line.substr(1, line.size() - 2));
            std::string part;
            while (std::getline(parts, part, '+'))
            {
                std::istringstream words(part);
                int nCount = 0;
                words >> nCount;
                std::string kind;
                std::getline(words, kind);
                kind = kind.substr(kind.find_first_not_of(' '));
                kind = kind.substr(0, kind.find_last_not_of(' ') + 1);
                const UINT* found = std::find_if(kinds, kinds + 5, [&](UINT id) {
                    return Utf8(GetLangText(id)) == kind;
                });
                ASSERT_NE(kinds + 5, found) << line;
                sums[found - kinds] += nCount;
            }
        }
        const double expected[5] = {154, 4, 4, 4, 4};
        for (int k = 0; k < 5; k++)
        {
            EXPECT_EQ(expected[k], m_pDoc->m_countTotals[k]) << k;
            EXPECT_EQ(m_pDoc->m_countTotals[k], sums[k]) << k;
        }
        for (const CString& strPlan : plans)
            DeleteFileW(m_folder.Path(L"Plans\\") + strPlan);
    });
}

TEST_F(PlanFile, RefusalsWriteNothing)
{
    const struct
    {
        const char* name;
        int pavingType;
        int impression;
        int carplaquey;
        INT_PTR dialogResult;
        std::vector<UINT> messages;
        int carplaqueyAfter;
        int noticeAnswer = IDOK;
        int plateCount = 0;   // that the dialog shows, where it is checked
    } cases[] = {
        {"cancel", PavingSquares, 2, 8, IDCANCEL, {TXT_MSG_PLAN_AS_PDF}, 8},
        {"notice cancelled", PavingSquares, 2, 8, IDOK, {TXT_MSG_PLAN_AS_PDF}, 8, IDCANCEL},
        // The correction of odd triangle grids stays although the plan is cancelled; the
        // dialog counts the plates of 8 x 2 tiles that it makes.
        {"odd triangles, cancel", PavingTriangles, 2, 3, IDCANCEL,
         {TXT_MSG_TRIANGLES_EVEN_ROWS, TXT_MSG_PLAN_AS_PDF}, 2, IDOK, 12},
        // Cancelled at the correction's own notice, the grids stay as they were.
        {"odd triangles, correction cancelled", PavingTriangles, 2, 3, IDOK,
         {TXT_MSG_TRIANGLES_EVEN_ROWS}, 3, IDCANCEL},
        // Lowered to no row, the plates would never end.
        {"triangles of one row", PavingTriangles, 2, 1, IDOK,
         {TXT_MSG_TRIANGLE_PLATES_TOO_LOW}, 1},
        {"scales without labels", PavingScales1, 3, 8, IDOK,
         {TXT_MSG_PLAN_AS_PDF, TXT_MSG_SCALES_NEED_LABELS}, 8},
        {"colour without symbol", PavingSquares, 1, 8, IDOK,
         {TXT_MSG_PLAN_AS_PDF, TXT_MSG_COLOUR_WITHOUT_SYMBOL}, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlanAnswers::messages.clear();
        PlanAnswers::asked.clear();
        PlanAnswers::result = c.dialogResult;
        PlanAnswers::answer = c.noticeAnswer;
        m_pDoc->m_pavingType = c.pavingType;
        m_pDoc->impression = c.impression;
        m_pDoc->carplaquey = c.carplaquey;
        m_pDoc->m_tilePalette.m_symbols[5] = c.impression == 1 ? L"" : L"s5";
        m_pDoc->m_dirty = 0;
        m_pDoc->OnPrintGrids();
        std::vector<CString> expected;
        for (UINT id : c.messages)
            expected.push_back(GetLangText(id));
        EXPECT_EQ(expected, PlanAnswers::messages);
        EXPECT_EQ(c.carplaqueyAfter, m_pDoc->carplaquey);
        // The dialog follows the notice, unless it was cancelled.
        const bool bNotice = std::find(c.messages.begin(), c.messages.end(),
                                       (UINT)TXT_MSG_PLAN_AS_PDF) != c.messages.end();
        EXPECT_EQ(bNotice && c.noticeAnswer != IDCANCEL ? 1u : 0u, PlanAnswers::asked.size());
        if (c.plateCount != 0 && !PlanAnswers::asked.empty())
            EXPECT_EQ(c.plateCount, PlanAnswers::asked[0].plateCount);
        EXPECT_TRUE(Plans().empty());
        EXPECT_TRUE(AfxGetMainWnd()->IsWindowEnabled());
    }
    EXPECT_EQ("", Opened());
}

TEST_F(PlanFile, OnePlatePerPageChangesTheTileSizeForThePlanPageOnly)
{
    m_pDoc->m_path = L"C:\\mosaics\\Garden.ms2";
    m_pDoc->responsive = 1;
    const int nTileSize = m_pDoc->taillecar, nPitch = m_pDoc->m_pitch;
    m_pDoc->OnPrintGrids();
    EXPECT_EQ(nTileSize, m_pDoc->taillecar);
    EXPECT_EQ(nPitch, m_pDoc->m_pitch);
    const std::vector<CString> plans = Plans();
    ASSERT_EQ(1u, plans.size());
    EXPECT_EQ(0, plans[0].Find(L"Plan_Garden_"));

    // A plate wider than a page has room for: each tile would be less than its joint.
    for (const CString& strPlan : Plans())
        DeleteFileW(m_folder.Path(L"Plans\\") + strPlan);
    PlanAnswers::messages.clear();
    m_pDoc->carplaquex = 400;
    m_pDoc->OnPrintGrids();
    EXPECT_EQ(Texts({TXT_MSG_PLAN_AS_PDF, TXT_MSG_PLAN_TILES_DO_NOT_FIT}),
              PlanAnswers::messages);
    EXPECT_TRUE(Plans().empty());
    EXPECT_EQ(nTileSize, m_pDoc->taillecar);
    EXPECT_EQ(nPitch, m_pDoc->m_pitch);
}

TEST(PlanFileName, TitleFromTheDocumentPath)
{
    const SYSTEMTIME time = {2026, 3, 0, 7, 9, 5, 4, 0};
    const struct
    {
        LPCWSTR path;
        LPCWSTR expected;
    } cases[] = {
        {L"C:\\mosaics\\Garden.ms2", L"P\\Plans\\Plan_Garden_20260307_090504.pdf"},
        {L"", L"P\\Plans\\Plan__20260307_090504.pdf"},
        {L"C:\\a.b\\NoPoint", L"P\\Plans\\Plan_NoPoint_20260307_090504.pdf"},
        {L"C:\\a\\.hidden", L"P\\Plans\\Plan_.hidden_20260307_090504.pdf"},
        {L"Two.dots.ms2", L"P\\Plans\\Plan_Two.dots_20260307_090504.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.expected), CVitrolanDoc::PlanFileName(L"P\\", c.path, time));
}

}   // namespace

namespace
{

// A symbol no installed font has is told once, however many tiles carry it, with each line
// of the information that shows it; the picture page leaves the zoom at most the one at
// which the whole mosaic fits the window's height.
TEST_F(PlanFile, PlanTellsTextsNoFontShowsAndFitsTheZoom)
{
    m_pDoc->m_path = L"C:\\mosaics\\Garden.ms2";
    m_pDoc->m_tilePalette.m_symbols[5] = L"\u6f22";
    m_pDoc->m_tilePalette.m_symbols[6] = L"\u6f22";
    m_pDoc->m_tileSize = 300;
    m_pDoc->OnPrintGrids();

    // The symbol on the tiles, and the lines of the information that carry it.
    CString strTexts = L"\u6f22";
    for (int i = 0; i < m_pDoc->m_colourCount; i++)
        if (m_pDoc->m_imagePalette.m_symbols[i] == L"\u6f22")
            strTexts += L", " + m_pDoc->GetColourNameLine(i, FALSE);
    EXPECT_EQ(3, strTexts.Replace(L"\u6f22", L"\u6f22"));
    CString strMessage;
    strMessage.Format(GetLangText(TXT_MSG_TEXTS_WITHOUT_FONT), (LPCTSTR)strTexts);
    EXPECT_EQ((std::vector<CString>{GetLangText(TXT_MSG_PLAN_AS_PDF), strMessage}),
              PlanAnswers::messages);
    ASSERT_EQ(1u, Plans().size());
    const int H = m_pDoc->m_screenHeight;
    EXPECT_LE(m_pDoc->m_tileSize, std::max(std::min(H / m_pDoc->m_rows, H / m_pDoc->m_cols), 1));
    EXPECT_EQ(0, m_pDoc->m_tileSize % 2);
}

// Labels too small to read are left out, and the plan says so once it is written, in the
// user's language, naming the parts left without theirs.
TEST_F(PlanFile, PlanTellsOnceWhichLabelsItLeftOut)
{
    InEachLanguage([&](int nLanguage) {
        LoadTestMosaic(*m_pDoc, 20, 8, PavingTriangles, 10);
        m_pDoc->m_path = L"C:\\mosaics\\Garden.ms2";
        m_pDoc->impression = 0;
        m_pDoc->taillecar = 500;
        m_pDoc->OnPrintGrids();

        // The halves at the ends of the rows have no room for two digits.
        const std::map<int, int>& leftOut = m_app.View()->GetPdf()->GetTextsLeftOut();
        ASSERT_EQ(1u, leftOut.size());
        ASSERT_EQ(1u, leftOut.count(1));
        CString strParts;
        strParts.Format(L"%d %s", leftOut.at(1), (LPCTSTR)GetLangText(TXT_DIAGONAL_HALF_TILES));
        CString strMessage;
        strMessage.Format(GetLangText(TXT_MSG_LABELS_LEFT_OUT), 4, (LPCTSTR)strParts);
        EXPECT_EQ((std::vector<CString>{GetLangText(TXT_MSG_PLAN_AS_PDF), strMessage}),
                  PlanAnswers::messages);
        EXPECT_NE(-1, strMessage.Find(nLanguage == 0x40C ? L"trop petits" : L"too small"));
    });
}

TEST_F(PlanFile, ColourLinesJoinOnlyTheCountsThereAre)
{
    const CString strColour = GetLangText(TXT_COLOUR);
    const CString strTiles = GetLangText(TXT_TILES);
    const CString strDiagonalHalves = GetLangText(TXT_DIAGONAL_HALF_TILES);
    const CString strHalves = GetLangText(TXT_HALF_TILES);
    const CString strQuarters = GetLangText(TXT_QUARTER_TILES);
    const CString strDiagonalQuarters = GetLangText(TXT_DIAGONAL_QUARTER_TILES);
    C2Palette& image = m_pDoc->m_imagePalette;
    image.m_colourNames[7] = L"Amber";
    image.m_colourNames[8].Empty();
    image.m_colours[8].peRed = 1;
    image.m_colours[8].peGreen = 2;
    image.m_colours[8].peBlue = 3;
    const int counts[2][5] = {{12, 3, 0, 0, 0}, {0, 0, 5, 2, 4}};
    for (int table = 0; table < 5; table++)
    {
        m_pDoc->m_tileCounts[table][7] = counts[0][table];
        m_pDoc->m_tileCounts[table][8] = counts[1][table];
    }
    m_pDoc->impression = 2;
    image.m_symbols[7] = L"s7";
    CStringArray lines;
    m_pDoc->GetColourInfoLines(7, lines);
    ASSERT_EQ(2, lines.GetSize());   // no quarters: no line for them
    EXPECT_EQ(strColour + L" s7: Amber", lines[0]);
    EXPECT_EQ(L"(12 " + strTiles + L" + 3 " + strDiagonalHalves + L")", lines[1]);

    // Without a name its RGB; the first count written has no plus sign.
    m_pDoc->impression = 0;
    m_pDoc->GetColourInfoLines(8, lines);
    ASSERT_EQ(3, lines.GetSize());
    EXPECT_EQ(strColour + L" 8: " + GetLangText(TXT_RED) + L" = 1, " +
                  GetLangText(TXT_GREEN) + L" = 2, " + GetLangText(TXT_BLUE) + L" = 3",
              lines[0]);
    EXPECT_EQ(L"(5 " + strHalves + L")", lines[1]);
    EXPECT_EQ(L"(2 " + strQuarters + L" + 4 " + strDiagonalQuarters + L")", lines[2]);

    // A tile number for a colour the tile palette lacks.
    m_pDoc->impression = 1;
    m_pDoc->m_tilePalette.m_colours[0] = {9, 9, 9, 1};
    m_pDoc->m_tileColourCount = 1;
    m_pDoc->GetColourInfoLines(8, lines);
    EXPECT_EQ(0, lines[0].Find(strColour + L" ?:"));
}

}   // namespace
