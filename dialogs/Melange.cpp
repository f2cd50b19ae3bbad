/*
 * Shows the mix shares of the document as a grid: a header row, then one row per step, with the
 * step number in column 0 and one column per allowed colour. FillGrid writes the shares from the
 * document into the grid. OK first ends any edit and copies the document's shares. ReadShares then
 * writes the typed values into the document, and ScaledStepsNotice reports the steps that will be
 * laid in proportion. If a share is refused or the user declines the notice, the copy is put back.
 * The Options button runs COptionsMelange on a grid of its own, recomputes the shares and refills
 * this table. FillGrid and OnOK do their work only when both m_pGrid and m_pDoc are set.
 */
#include "Melange.h"

#include <string.h>

#include <vector>

#include "AfxDDX.h"
#include "ColourTable.h"
#include "DlgGrid.h"
#include "DlgMessageBox.h"
#include "DlgTexts.h"
#include "GridCtrl2.h"
#include "LangText.h"
#include "OptionsMelange.h"
#include "TextIds.h"
#include "VitrolanDoc.h"
#include "resource.h"

namespace
{

// Background of every share in a step whose total is over the limit or zero.
const COLORREF kRefusedStep = 0xC0C0C0;
// Background of the shares in a step that can be laid.
const COLORREF kShare = RGB(255, 255, 255);

}   // namespace

BEGIN_MESSAGE_MAP(CMelange, CDialog)
    ON_BN_CLICKED(IDC_MIX_OPTIONS, OnOptions)
END_MESSAGE_MAP()

CMelange::CMelange(CWnd* pParent) : CDialog(IDD_MIX, pParent), m_pGrid(NULL), m_pDoc(NULL)
{
    // The template's table is a control of the grid's class.
    CGridCtrl::RegisterWindowClass();
}

void CMelange::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Ties the template's table to the caller's grid object, with both scroll bars.
    DDX_Grid(pDX, IDC_MIX_GRID, m_pGrid, SB_BOTH);
}

BOOL CMelange::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {
        {IDOK, TXT_OK}, {IDCANCEL, TXT_CANCEL}, {IDC_MIX_OPTIONS, TXT_MIX_OPTIONS}};
    // Caption and button texts come from the language table, so the template's own texts are
    // replaced.
    SetDlgTexts(this, TXT_CAPTION_MIX, texts);
    return bResult;
}

void CMelange::FillGrid()
{
    if (m_pGrid == NULL || m_pDoc == NULL)
        return;
    CGridCtrl& grid = *m_pGrid;
    const CVitrolanDoc& doc = *m_pDoc;
    // The clamped count keeps the step index inside the mix tables' rows.
    const int nSteps = CVitrolanDoc::ClampMixCount(doc.m_mixCount);
    // Column 0 holds the step numbers; each allowed colour in use adds one column.
    int nColumns = 1;
    for (int c = 0; c < doc.TileColoursInUse(); c++)
        nColumns += doc.m_allowedColours[c] != 0;
    // Filled again while the dialog shows, after its options: the scroll bars are fitted
    // and the table redrawn once, at the end.
    grid.SetRedraw(FALSE);
    // One extra row for the heading: 3 steps give 4 rows.
    SetUpColourTable(grid, nSteps + 1, nColumns);
    grid.SetColumnWidth(0, 50);
    int nCol = 1;
    for (int c = 0; c < doc.TileColoursInUse(); c++)
    {
        if (doc.m_allowedColours[c] == 0)
            continue;
        grid.SetColumnWidth(nCol, 80);
        // Grid column nCol matches colour index c only until a colour is skipped; ReadShares walks
        // the colours in the same order, so both agree on which column is which colour.
        SetColourNameCell(grid, 0, nCol, doc.m_tilePalette, c);
        for (int s = 0; s < nSteps; s++)
        {
            CString strShare;
            strShare.Format(L"%d", doc.m_mixPercent[s][c]);
            grid.SetItemText(s + 1, nCol, strShare);
            CentreCell(grid, s + 1, nCol);
        }
        nCol++;
    }
    grid.SetItemText(0, 0, GetLangText(TXT_MIX_STEP));
    CentreCell(grid, 0, 0);
    for (int s = 0; s < nSteps; s++)
    {
        CString strStep;
        // Steps are numbered from 0, so row 1 shows step 0.
        strStep.Format(L"%d", s);
        grid.SetItemText(s + 1, 0, strStep);
        CentreCell(grid, s + 1, 0);
        // The step numbers are labels, so only the share cells can be edited.
        grid.SetItemState(s + 1, 0, grid.GetItemState(s + 1, 0) | GridCellReadOnly);
    }
    // Filled again after the options: the dialog's binding fitted the first filling.
    if (grid.GetSafeHwnd() != NULL)
        FitColumnsToTexts(grid);
    grid.SetRedraw(TRUE);
}

CString CMelange::ReadShares()
{
    CGridCtrl& grid = *m_pGrid;
    CVitrolanDoc& doc = *m_pDoc;
    const int nSteps = CVitrolanDoc::ClampMixCount(doc.m_mixCount);
    BOOL bOverfull = FALSE, bEmpty = FALSE;
    CString strRefused;
    // The row check stops at the grid's last row if the grid has fewer rows than the document has
    // steps.
    for (int s = 0; s < nSteps && s + 1 < grid.GetRowCount(); s++)
    {
        // Indexed by grid column; column 0, the step numbers, is never marked.
        std::vector<BOOL> refused((size_t)grid.GetColumnCount(), FALSE);
        // A step with a refused share has no total to judge.
        BOOL bStepRefused = FALSE;
        int nCol = 1;
        for (int c = 0; c < doc.TileColoursInUse(); c++)
        {
            if (doc.m_allowedColours[c] == 0)
                continue;
            // ReadShareCell writes straight into the document's share, so a refused table leaves
            // the document changed until OnOK restores it.
            if (!ReadShareCell(grid, s + 1, nCol, doc.m_mixPercent[s][c]))
            {
                refused[(size_t)nCol] = TRUE;
                bStepRefused = TRUE;
                // The first refused share is named; every one is marked.
                if (strRefused.IsEmpty())
                    strRefused.Format(GetLangText(TXT_MSG_MIX_SHARE_REFUSED),
                                      (LPCTSTR)doc.m_tilePalette.m_colourNames[c], s);
            }
            nCol++;
        }
        // Totals are judged only on a step whose every share was read.
        const BOOL bStepOverfull = !bStepRefused && doc.IsMixStepOverfull(s);
        const BOOL bStepEmpty = !bStepRefused && doc.MixStepTotal(s) == 0;
        bOverfull = bOverfull || bStepOverfull;
        bEmpty = bEmpty || bStepEmpty;
        // Every share cell of the row is marked: red where refused, and the step's background for
        // the rest.
        for (int k = 1; k < grid.GetColumnCount(); k++)
            MarkRefusedCell(grid, s + 1, k, refused[(size_t)k],
                            bStepOverfull || bStepEmpty ? kRefusedStep : kShare);
    }
    // The marks are shown only when something is wrong.
    ShowMarkedCells(grid, !strRefused.IsEmpty() || bOverfull || bEmpty);
    // A refused share outranks the step messages, so those are not shown until every share is
    // read.
    if (!strRefused.IsEmpty())
        return strRefused;
    CString strWhy;
    if (bOverfull)
        strWhy = GetLangText(TXT_MSG_MIX_STEP_OVER_100);
    // When both faults occur, the two messages are joined by a line break.
    if (bEmpty)
        strWhy += (strWhy.IsEmpty() ? L"" : L"\r\n") + GetLangText(TXT_MSG_MIX_STEP_EMPTY);
    return strWhy;
}

CString CMelange::ScaledStepsNotice() const
{
    const CVitrolanDoc& doc = *m_pDoc;
    const int nSteps = CVitrolanDoc::ClampMixCount(doc.m_mixCount);
    const CString strPercent = GetLangText(TXT_PERCENT);
    CString strNotice;
    for (int s = 0; s < nSteps; s++)
    {
        const int nTotal = doc.MixStepTotal(s);
        // Only steps that total 1 to 99 are laid in proportion; a step totalling 100 or more is
        // left as typed.
        if (nTotal <= 0 || nTotal >= 100)
            continue;
        CString strTyped, strLaid;
        bool bChanged = false;
        for (int c = 0; c < doc.TileColoursInUse(); c++)
        {
            const int nShare = doc.m_mixPercent[s][c];
            if (doc.m_allowedColours[c] == 0 || nShare <= 0)
                continue;
            // The fill draws each colour with its share of the step's total.
            const int nLaid = (nShare * 200 + nTotal) / (2 * nTotal);
            bChanged = bChanged || nLaid != nShare;
            CString strShare;
            // strPercent is a format for one number, used for both the typed and the laid share.
            strShare.Format(strPercent, nShare);
            strTyped += (strTyped.IsEmpty() ? L"" : L" + ") + strShare;
            strShare.Format(strPercent, nLaid);
            strLaid += (strLaid.IsEmpty() ? L"" : L" + ") + strShare;
        }
        // What the rest rule's division leaves out (3 x 33 %) changes no share.
        if (!bChanged)
            continue;
        CString strStep;
        strStep.Format(GetLangText(TXT_MIX_STEP_SCALED), s, (LPCTSTR)strTyped, (LPCTSTR)strLaid);
        strNotice += L"\r\n" + strStep;
    }
    if (strNotice.IsEmpty())
        return strNotice;
    // Heading, one line per changed step, then the question the user answers in the message box.
    return GetLangText(TXT_MSG_MIX_STEPS_SCALED) + strNotice + L"\r\n" +
           GetLangText(TXT_MSG_MIX_SCALED_CHOICE);
}

void CMelange::OnOK()
{
    if (m_pDoc == NULL || m_pGrid == NULL)
    {
        CDialog::OnOK();
        return;
    }
    // A share being typed counts as typed.
    m_pGrid->EndEditing();
    // A refused or withdrawn table must not replace the shares the document holds: the user
    // may still cancel.
    auto& shares = m_pDoc->m_mixPercent;
    // Copies every element of the two-dimensional share table, in memory order, as ints.
    const std::vector<int> stored(&shares[0][0], &shares[0][0] + sizeof(shares) / sizeof(int));
    auto restore = [&]() { memcpy(shares, stored.data(), sizeof(shares)); };
    const CString strRefused = ReadShares();
    if (!strRefused.IsEmpty())
    {
        // Put back before the message, so the document never keeps a refused table while the
        // dialog waits.
        restore();
        ShowMessage(strRefused);
        return;
    }
    const CString strNotice = ScaledStepsNotice();
    // Anything other than IDOK sends the user back to the table with the document's old shares.
    if (!strNotice.IsEmpty() && ShowMessage(strNotice) != IDOK)
    {
        restore();
        return;
    }
    // Making room tells the user when there is none.
    if (!m_pDoc->AppendMixColours() &&
        !(m_pDoc->MakeRoomForMixColours() && m_pDoc->AppendMixColours()))
        return;
    CDialog::OnOK();
}

INT_PTR CMelange::ShowMessage(const CString& strMessage)
{
    CDlgMessageBox box(this);
    box.m_message = strMessage;
    // Returns the modal result, which OnOK compares with IDOK.
    return box.DoModal();
}

void CMelange::ShowOptions()
{
    if (m_pDoc == NULL)
        return;
    // ApplyTo reads this grid after DoModal returns, so the grid must live as long as this
    // function, which it does.
    CGridCtrl grid;
    COptionsMelange options(this);
    options.m_pGrid = &grid;
    // FillGrid also sets the step count and direction that the options dialog's exchange then
    // shows.
    options.FillGrid(*m_pDoc);
    if (options.DoModal() != IDOK)
        return;
    options.ApplyTo(*m_pDoc);
    // The shares are computed again from the new rules before the table is refilled from them.
    m_pDoc->ComputeMixShares();
    FillGrid();
}

void CMelange::OnOptions()
{
    ShowOptions();
}
