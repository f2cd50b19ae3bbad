// The dialogs that show a table, running modally with the caller's grid: binding it on
// every run with its scroll bars, the check buttons of the colour choice, the click the
// palette table hears, and the keys a user presses in a table inside a dialog.
#include "MosaicTest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdlib.h>
#include <string>

#include "AfxApp.h"
#include "DialPalette.h"
#include "DialogDriver.h"
#include "DialogFaults.h"
#include "GridCellCheck.h"
#include "GridCtrl2.h"
#include "InfoMos.h"
#include "LangText.h"
#include "Melange.h"
#include "OptionsMelange.h"
#include "SelCouleurs.h"
#include "TextIds.h"
#include "VitrolanDoc.h"
#include "document/SettingsFixture.h"
#include "resource.h"

namespace
{

using D = CDialogDriver;

class CGridDialogApp : public CWinApp
{
public:
    CGridDialogApp() : CWinApp(L"MosaicGridDialogTest") {}
};

// A table as the program fills one: a heading row and column, rows 35 pixels high.
void FillTable(CGridCtrl& grid, int nRows, int nCols)
{
    grid.DeleteAllItems();
    grid.SetColumnCount(nCols);
    grid.SetRowCount(nRows);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowSelection(FALSE);
    grid.SetFixedColumnSelection(FALSE);
    grid.SetHandleTabKey(TRUE);
    for (int nCol = 0; nCol < nCols; nCol++)
        grid.SetColumnWidth(nCol, 80);
    for (int nRow = 0; nRow < nRows; nRow++)
    {
        grid.SetRowHeight(nRow, 35);
        for (int nCol = 0; nCol < nCols; nCol++)
        {
            CString strText;
            strText.Format(L"%d.%d", nRow, nCol);
            grid.SetItemText(nRow, nCol, strText);
            grid.SetItemFormat(nRow, nCol, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

// The palette table as the program fills it: index, swatch, name, symbol, red, green, blue.
void FillPaletteTable(CGridCtrl2& grid)
{
    static const struct
    {
        LPCWSTR szName, szSymbol;
        int r, g, b;
    } colours[] = {
        { L"Blanc", L"A", 250, 250, 245 }, { L"Rouge vif", L"B", 200, 30, 40 },
        { L"Bleu, nuit", L"C", 20, 30, 90 }, { L"Vert d'eau", L"D", 120, 200, 170 },
        { L"Ocre", L"E", 200, 150, 60 },
    };
    const int nColours = ARRAYSIZE(colours);
    FillTable(grid, nColours + 1, 7);
    grid.SetColourRowCount(nColours);
    const int widths[] = { 60, 80, 80, 80, 70, 70, 70 };
    const LPCWSTR headings[] = { L"N\u00b0", L"Couleur", L"Nom", L"Symbole", L"R", L"V", L"B" };
    for (int nCol = 0; nCol < 7; nCol++)
    {
        grid.SetColumnWidth(nCol, widths[nCol]);
        grid.SetItemText(0, nCol, headings[nCol]);
    }
    for (int i = 0; i < nColours; i++)
    {
        const int nRow = i + 1;
        CString strText;
        strText.Format(L"%d", i);
        grid.SetItemText(nRow, 0, strText);
        grid.SetItemText(nRow, 1, L"");
        grid.SetItemText(nRow, 2, colours[i].szName);
        grid.SetItemFormat(nRow, 2, DT_VCENTER | DT_SINGLELINE);
        grid.SetItemText(nRow, 3, colours[i].szSymbol);
        const int rgb[] = { colours[i].r, colours[i].g, colours[i].b };
        for (int c = 0; c < 3; c++)
        {
            strText.Format(L"%d", rgb[c]);
            grid.SetItemText(nRow, 4 + c, strText);
        }
    }
    grid.SetFocusCellRowCol(1, 1);
}

class GridDialogTest : public testing::Test
{
protected:
    // The program's own language files.
    void SetUp() override
    {
        CString strFolder = CString(L"Z:") + CString(MOSAIC_DATA_DIR "/");
        strFolder.Replace(L"/", L"\\");
        SetLangTextFolder(strFolder);
    }
    void TearDown() override { SetLangTextFolder(L""); }

    // While MOSAIC_DIALOG_SHOTS is set, each dialog stays a moment for a screen capture.
    static void HoldForLooking(HWND hDlg)
    {
        if (getenv("MOSAIC_DIALOG_SHOTS") == NULL)
            return;
        ::RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::Sleep(1500);
    }

    CGridDialogApp m_app;
};

struct GridDialogCase
{
    const char* name;
    std::function<std::unique_ptr<CDialog>(CGridCtrl2*)> create;
    int nIDC;
};

template <class T>
std::function<std::unique_ptr<CDialog>(CGridCtrl2*)> WithGrid()
{
    return [](CGridCtrl2* pGrid) {
        auto p = std::make_unique<T>();
        p->m_pGrid = pGrid;
        return std::unique_ptr<CDialog>(std::move(p));
    };
}

// The grid belongs to the caller and outlives the dialog: each run binds it to the dialog's
// control again, with its bars, and lets it go when the window goes.
TEST_F(GridDialogTest, GridDialogsBindTheCallersGridOnEveryRun)
{
    const GridDialogCase cases[] = {
        { "CDialPalette", WithGrid<CDialPalette>(), IDC_PALETTE_GRID },
        { "CSelCouleurs", WithGrid<CSelCouleurs>(), IDC_SELECT_GRID },
        { "CMelange", WithGrid<CMelange>(), IDC_MIX_GRID },
        { "COptionsMelange", WithGrid<COptionsMelange>(), IDC_MIXOPT_GRID },
        { "CInfoMos", WithGrid<CInfoMos>(), IDC_INFO_GRID },
    };
    for (const GridDialogCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGridCtrl2 grid(0, 0, 0, 0);
        // Wide enough to scroll across, too short to scroll down.
        FillTable(grid, 3, 12);
        for (int nCol = 0; nCol < 12; nCol++)
            grid.SetItemText(0, nCol, L"A heading as wide as a column");
        std::unique_ptr<CDialog> pDlg = c.create(&grid);
        for (int nRun = 0; nRun < 2; nRun++)
        {
            bool bBound = false;
            DWORD dwStyle = 0, dwExStyle = 0;
            int nBarState = 0;
            INT_PTR nResult = D::Run(*pDlg, [&](HWND hDlg) {
                bBound = grid.m_hWnd != NULL && grid.m_hWnd == ::GetDlgItem(hDlg, c.nIDC);
                dwStyle = grid.GetStyle();
                dwExStyle = grid.GetExStyle();
                nBarState = grid.GetScrollBarState();
                HoldForLooking(hDlg);
                // Cancel: the tables' texts are no values their OK would take.
                D::Click(hDlg, IDCANCEL);
            });
            EXPECT_EQ(nResult, IDCANCEL) << "run " << nRun;
            EXPECT_TRUE(bBound) << "run " << nRun;
            EXPECT_EQ(grid.m_hWnd, nullptr) << "run " << nRun;
            EXPECT_TRUE(dwStyle & WS_VSCROLL) << "the vertical bar always shows";
            EXPECT_TRUE(dwStyle & WS_HSCROLL) << "the table is wider than the dialog";
            EXPECT_TRUE(dwExStyle & WS_EX_CLIENTEDGE);
            EXPECT_TRUE(nBarState & 2);
        }
        // A click on a table would post its id as a command: no table takes OK's or
        // Cancel's.
        EXPECT_NE(IDOK, c.nIDC);
        EXPECT_NE(IDCANCEL, c.nIDC);
    }
}

// A table's columns widen to their widest texts, headings included. Where they then need more
// room than the table has, the columns wider than their texts give their spare room back,
// down to their texts; no column grows wider than the table shows at once, the others then
// scroll.
TEST_F(GridDialogTest, ColumnsTakeTheirTextsWithinTheTable)
{
    const CString strLong(L"A name much too long for a column of eighty pixels");
    CString strLonger;
    for (int i = 0; i < 6; i++)
        strLonger += strLong + L" ";
    const struct
    {
        const char* what;
        int nCols;
        LPCWSTR lpszWide;     // the text of cell (1, 2)
        bool bScrolls;        // the columns need more room than the table has
    } cases[] = {
        {"room to spare", 3, L"VN22 Bleu outremer", false},
        {"spare room given back", 6, strLong, false},
        {"too wide even at the texts' widths", 12, strLong, true},
        {"a text wider than the table", 3, strLonger, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGridCtrl2 grid;
        FillTable(grid, 4, c.nCols);
        grid.SetItemText(1, 2, c.lpszWide);
        CDialPalette dlg;
        dlg.m_pGrid = &grid;
        std::vector<int> widths, texts;
        int cxRoom = 0, cxFixed = 0;
        DWORD dwStyle = 0;
        D::Run(dlg, [&](HWND hDlg) {
            CRect rect;
            grid.GetClientRect(rect);
            cxRoom = rect.Width();
            cxFixed = grid.GetFixedColumnWidth();
            dwStyle = grid.GetStyle();
            CClientDC dc(&grid);
            for (int nCol = 0; nCol < c.nCols; nCol++)
            {
                widths.push_back(grid.GetColumnWidth(nCol));
                int cxText = 0;
                for (int nRow = 0; nRow < grid.GetRowCount(); nRow++)
                    cxText = std::max(cxText, DialogFaults::CellTextWidth(grid, dc, nRow, nCol));
                texts.push_back(cxText);
            }
            D::Click(hDlg, IDCANCEL);
        });
        ASSERT_EQ((size_t)c.nCols, widths.size());
        int cxTotal = 0;
        for (int nCol = 0; nCol < c.nCols; nCol++)
        {
            SCOPED_TRACE(nCol);
            cxTotal += widths[nCol];
            const int cxMost = cxRoom - (nCol == 0 ? 0 : cxFixed);
            EXPECT_LE(widths[nCol], cxMost);
            EXPECT_GE(widths[nCol], std::min(texts[nCol], cxMost));
            // With room to spare every column keeps the width the table was given.
            if (std::string(c.what) == "room to spare" && nCol != 2)
                EXPECT_EQ(80, widths[nCol]);
            // The wide text's column, and every column of a table too wide anyway, are as
            // narrow as their texts (and their grid lines).
            if ((c.bScrolls && nCol != 2) || (!c.bScrolls && nCol == 2))
                EXPECT_NEAR(texts[nCol], widths[nCol], 2);
        }
        EXPECT_EQ(c.bScrolls, cxTotal > cxRoom);
        EXPECT_EQ(c.bScrolls, (dwStyle & WS_HSCROLL) != 0);
    }
}

TEST_F(GridDialogTest, ChooseAllAndNoneSetEveryColoursCheck)
{
    for (int nColours : { 0, 3 })
    {
        SCOPED_TRACE(nColours);
        CGridCtrl grid;
        FillTable(grid, nColours + 1, 2);
        for (int nRow = 1; nRow <= nColours; nRow++)
            ASSERT_TRUE(grid.SetCellType(nRow, 1, RUNTIME_CLASS(CGridCellCheck)));
        CSelCouleurs dlg;
        dlg.m_pGrid = &grid;
        std::vector<BOOL> afterAll, afterNone;
        auto checks = [&grid]() {
            std::vector<BOOL> result;
            for (int nRow = 0; nRow < grid.GetRowCount(); nRow++)
            {
                CGridCellCheck* pCheck = dynamic_cast<CGridCellCheck*>(grid.GetCell(nRow, 1));
                result.push_back(pCheck != NULL && pCheck->GetCheck());
            }
            return result;
        };
        INT_PTR nResult = D::RunSteps(dlg, {
            [&](HWND hDlg) { D::Click(hDlg, IDC_SELECT_ALL); return true; },
            [&](HWND hDlg) {
                afterAll = checks();
                HoldForLooking(hDlg);
                D::Click(hDlg, IDC_SELECT_NONE);
                return true;
            },
            [&](HWND hDlg) { afterNone = checks(); D::Click(hDlg, IDOK); return true; },
        });
        EXPECT_EQ(IDOK, nResult);
        std::vector<BOOL> expectedAll(nColours + 1, TRUE);
        expectedAll[0] = FALSE;   // the heading is no check cell
        EXPECT_EQ(expectedAll, afterAll);
        EXPECT_EQ(std::vector<BOOL>(nColours + 1, FALSE), afterNone);
    }
}

TEST_F(GridDialogTest, ThePaletteTableHearsAClickInItsGrid)
{
    CGridCtrl2 grid;
    FillPaletteTable(grid);
    CDialPalette dlg;
    dlg.m_pGrid = &grid;
    INT_PTR nResult = D::RunSteps(dlg, {
        [&](HWND) {
            CRect rect;
            grid.GetCellRect(3, 2, rect);
            const CPoint point = rect.CenterPoint();
            grid.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
            grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
            return true;
        },
        [&](HWND hDlg) {
            HoldForLooking(hDlg);
            D::Click(hDlg, IDOK);
            return true;
        },
    });
    EXPECT_EQ(IDOK, nResult) << "the grid's command closes nothing";
    EXPECT_EQ(3, dlg.m_nClickedRow);
    EXPECT_EQ(CCellID(3, 2), grid.GetFocusCell());
}

// Holds Ctrl down, as GetKeyState reads it, while the dialog's loop handles posted keys.
void SetCtrl(bool bDown)
{
    BYTE state[256];
    ::GetKeyboardState(state);
    state[VK_CONTROL] = bDown ? 0x80 : 0;
    ::SetKeyboardState(state);
}

CString ClipboardText()
{
    CString strText;
    if (::OpenClipboard(NULL))
    {
        if (HGLOBAL hGlobal = ::GetClipboardData(CF_UNICODETEXT))
        {
            strText = (LPCWSTR)::GlobalLock(hGlobal);
            ::GlobalUnlock(hGlobal);
        }
        ::CloseClipboard();
    }
    return strText;
}

// Inside the modal dialog the keys reach the table: select all, copy, cut and paste with
// Ctrl, Tab from cell to cell, typing into a cell and the editor's own Enter and Escape.
TEST_F(GridDialogTest, KeysReachTheTableInsideItsDialog)
{
    CGridCtrl grid;
    FillTable(grid, 4, 3);
    CMelange dlg;
    dlg.m_pGrid = &grid;
    std::vector<CCellID> selectedAll;
    CString strCopied, strCut, strTyped, strAfterEscape;
    CCellID focusAfterTab;
    HWND hGrid = NULL;
    INT_PTR nResult = D::RunSteps(dlg, {
        [&](HWND) {
            hGrid = grid.m_hWnd;
            grid.SetFocus();
            grid.SetFocusCellRowCol(1, 1);
            SetCtrl(true);
            D::Key(hGrid, 'A');
            return true;
        },
        [&](HWND) {
            selectedAll = {};
            for (int nRow = 0; nRow < 4; nRow++)
                for (int nCol = 0; nCol < 3; nCol++)
                    if (grid.IsCellSelected(nRow, nCol))
                        selectedAll.push_back(CCellID(nRow, nCol));
            grid.SetSelectedRange(1, 1, 1, 2);
            D::Key(hGrid, 'C');
            return true;
        },
        [&](HWND) {
            strCopied = ClipboardText();
            grid.SetSelectedRange(2, 1, 2, 1);
            D::Key(hGrid, 'X');
            return true;
        },
        [&](HWND) {
            strCut = grid.GetItemText(2, 1);
            grid.SetSelectedRange(3, 1, 3, 1);
            D::Key(hGrid, 'V');
            return true;
        },
        [&](HWND) {
            SetCtrl(false);
            grid.ResetSelectedRange();
            grid.SetFocusCellRowCol(1, 1);
            D::Key(hGrid, VK_TAB);
            return true;
        },
        [&](HWND) {
            focusAfterTab = grid.GetFocusCell();
            ::PostMessageW(hGrid, WM_CHAR, L'w', 1);
            return true;
        },
        [&](HWND) {
            // The editor has the focus: the dialog leaves its Enter alone.
            HWND hEdit = ::GetFocus();
            D::Key(hEdit, VK_RETURN);
            ::PostMessageW(hEdit, WM_CHAR, VK_RETURN, 1);
            return true;
        },
        [&](HWND) {
            strTyped = grid.GetItemText(1, 2);
            ::PostMessageW(hGrid, WM_CHAR, L'q', 1);
            return true;
        },
        [&](HWND) {
            HWND hEdit = ::GetFocus();
            D::Key(hEdit, VK_ESCAPE);
            ::PostMessageW(hEdit, WM_CHAR, VK_ESCAPE, 1);
            return true;
        },
        [&](HWND hDlg) {
            strAfterEscape = grid.GetItemText(1, 2);
            HoldForLooking(hDlg);
            D::Click(hDlg, IDOK);
            return true;
        },
    });
    SetCtrl(false);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(6u, selectedAll.size());
    EXPECT_EQ(CString(L"1.1\t1.2"), strCopied);
    EXPECT_EQ(CString(), strCut);
    EXPECT_EQ(CString(L"2.1"), grid.GetItemText(3, 1)) << "the cut text pasted";
    EXPECT_EQ(CCellID(1, 2), focusAfterTab);
    EXPECT_EQ(CString(L"w"), strTyped);
    EXPECT_EQ(CString(L"w"), strAfterEscape);
}

// A keyboard user in the tables of the colour list and of the mix options: Tab reaches the
// table, whose focus starts on its first cell; Space ticks a check cell, F2 opens a list cell,
// whose arrows choose; typing opens a text cell; Tab past the last cell goes on to the
// buttons, and Enter ends the dialog with OK.
class KeyboardUser
{
public:
    // Steps that press Tab, from OK on, until the grid has the focus.
    static std::vector<D::Step> TabToGrid(const CGridCtrl& grid)
    {
        return {[](HWND hDlg) {
                    ::SetFocus(::GetDlgItem(hDlg, IDOK));
                    return true;
                },
                [&grid](HWND) {
                    if (::GetFocus() == grid.m_hWnd)
                        return true;
                    D::Key(::GetFocus(), VK_TAB);
                    return false;
                }};
    }
    static D::Step Press(UINT vk)
    {
        return [vk](HWND) {
            D::Key(::GetFocus(), vk);
            return true;
        };
    }
    // One character a tick: each goes to the window the one before gave the focus.
    static D::Step Type(LPCWSTR lpszText)
    {
        auto pNext = std::make_shared<LPCWSTR>(lpszText);
        return [pNext](HWND) {
            ::PostMessageW(::GetFocus(), WM_CHAR, **pNext, 1);
            return *++*pNext == 0;
        };
    }
};

TEST_F(GridDialogTest, AKeyboardUserWorksTheColourListAndTheMixOptions)
{
    std::unique_ptr<CVitrolanDoc> pDoc(new CVitrolanDoc);
    UseEightTileColours(*pDoc);
    pDoc->m_tileColourCount = 3;
    using K = KeyboardUser;
    {
        CGridCtrl grid;
        CSelCouleurs dlg;
        dlg.m_pGrid = &grid;
        dlg.FillGrid(*pDoc);
        HWND hAfterLastCell = NULL;
        std::vector<D::Step> steps = K::TabToGrid(grid);
        steps.insert(steps.end(),
                     {K::Type(L" "), K::Press(VK_DOWN), K::Press(VK_DOWN), K::Type(L" "),
                      K::Press(VK_TAB),
                      [&](HWND) {
                          hAfterLastCell = ::GetFocus();
                          ::SetFocus(grid.m_hWnd);
                          return true;
                      },
                      K::Press(VK_RETURN)});
        EXPECT_EQ(IDOK, D::RunSteps(dlg, steps));
        EXPECT_NE(grid.m_hWnd, hAfterLastCell);
        EXPECT_NE((HWND)NULL, hAfterLastCell);
        dlg.ApplyChoice(*pDoc);
        EXPECT_EQ(std::vector<int>({1, 0, 1}),
                  std::vector<int>(pDoc->m_allowedColours, pDoc->m_allowedColours + 3));
    }
    {
        CGridCtrl grid;
        COptionsMelange dlg;
        dlg.m_pGrid = &grid;
        dlg.FillGrid(*pDoc);
        CCellID focusOnArrival;
        std::vector<D::Step> steps = K::TabToGrid(grid);
        steps.insert(steps.end(),
                     {[&](HWND) {
                          focusOnArrival = grid.GetFocusCell();
                          return true;
                      },
                      K::Press(VK_F2), K::Press(VK_DOWN), K::Press(VK_RETURN), K::Press(VK_RIGHT),
                      K::Type(L"40"), K::Press(VK_RETURN), K::Press(VK_RETURN)});
        EXPECT_EQ(IDOK, D::RunSteps(dlg, steps));
        EXPECT_EQ(CCellID(1, 1), focusOnArrival);
        EXPECT_EQ(GetLangText(TXT_MIX_RULE_RISING), grid.GetItemText(1, 1));
        EXPECT_EQ(CString(L"40"), grid.GetItemText(1, 2));
        dlg.ApplyTo(*pDoc);
        EXPECT_EQ(MixRising, pDoc->m_mixOptions[0]);
        EXPECT_EQ(40, pDoc->m_mixStart[0]);
    }
}

// What the table refuses shows in red on screen, every cell of it: also the cell the user
// typed into last, which is still selected when OK is pressed, whether it holds letters or a
// number past 255.
TEST_F(GridDialogTest, ThePaletteTableShowsEveryCellItRefusesInRed)
{
    struct Typing
    {
        int nRow, nCol;
        LPCWSTR text;
    };
    const std::vector<std::vector<Typing>> cases = {
        {{1, CGridCtrl2::COL_RED, L"300"}, {2, CGridCtrl2::COL_GREEN, L"ab"}},
        {{2, CGridCtrl2::COL_GREEN, L"ab"}, {1, CGridCtrl2::COL_RED, L"300"}},
        {{3, CGridCtrl2::COL_SYMBOL, L"a"}},
    };
    for (const std::vector<Typing>& typings : cases)
    {
        SCOPED_TRACE(CStringA(typings.back().text).GetString());
        std::unique_ptr<CVitrolanDoc> pDoc(new CVitrolanDoc);
        for (int i = 0; i < 3; i++)
        {
            pDoc->m_tilePalette.m_colours[i] = {(BYTE)(50 * i), 100, 150, 1};
            pDoc->m_tilePalette.m_colourNames[i].Format(L"C%d", i);
            pDoc->m_tilePalette.m_symbols[i].Format(L"%c", L'a' + i);
        }
        pDoc->m_tileColourCount = 3;
        pDoc->FillPaletteGrid();
        CGridCtrl2& grid = *pDoc->m_paletteGrid;
        CDialPalette dlg;
        dlg.m_pGrid = &grid;
        dlg.m_pDoc = pDoc.get();
        // As the user types: a click on the cell, its first character to the table, which
        // opens the cell's editor for the others and Enter.
        std::vector<CDialogDriver::Step> steps;
        for (const Typing& t : typings)
        {
            steps.push_back([&grid, t](HWND) {
                CRect rect;
                grid.GetCellRect(t.nRow, t.nCol, rect);
                const LPARAM lPoint = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
                grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
                grid.SendMessage(WM_LBUTTONUP, 0, lPoint);
                ::PostMessageW(::GetFocus(), WM_CHAR, t.text[0], 1);
                return true;
            });
            steps.push_back([t](HWND) {
                HWND hEdit = ::GetFocus();
                for (const WCHAR* p = t.text + 1; *p; p++)
                    ::PostMessageW(hEdit, WM_CHAR, *p, 1);
                D::Key(hEdit, VK_RETURN);
                ::PostMessageW(hEdit, WM_CHAR, VK_RETURN, 1);
                return true;
            });
        }
        std::vector<COLORREF> shown;
        steps.push_back([](HWND hDlg) {
            D::Click(hDlg, IDOK);
            return true;
        });
        steps.push_back([&](HWND hDlg) {
            HWND hBox = FindOwnedPopup(hDlg);
            if (hBox == NULL)
                return false;
            ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        });
        steps.push_back([&](HWND hDlg) {
            if (FindOwnedPopup(hDlg) != NULL)
                return false;
            grid.UpdateWindow();
            grid.UpdateWindow();
            HDC hDC = ::GetDC(grid.m_hWnd);
            for (const Typing& t : typings)
            {
                CRect rect;
                grid.GetCellRect(t.nRow, t.nCol, rect);
                shown.push_back(::GetPixel(hDC, rect.left + 4, rect.top + 4));
            }
            ::ReleaseDC(grid.m_hWnd, hDC);
            HoldForLooking(hDlg);
            D::Key(hDlg, VK_ESCAPE);
            ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        D::RunSteps(dlg, steps);
        for (size_t i = 0; i < typings.size(); i++)
            EXPECT_EQ(grid.GetItemText(typings[i].nRow, typings[i].nCol),
                      CString(typings[i].text));
        EXPECT_EQ(std::vector<COLORREF>(typings.size(), CGridCtrl2::REFUSED_COLOUR), shown);
    }
}

} // namespace

