/*
 * Edits, for each allowed colour, its mix rule, start and step in a grid, along with the number of
 * steps and their direction. The caller sets m_pGrid and calls FillGrid before DoModal, because
 * FillGrid also sets the step count and direction that the exchange shows. After IDOK the caller
 * calls ApplyTo. On OK, CheckShares validates the start and step columns first. The rule column is
 * a drop-down list, and ApplyTo turns its text back into a rule value by matching it against the
 * language texts.
 */
#include "OptionsMelange.h"

#include <initializer_list>

#include "AfxDDX.h"
#include "ColourTable.h"
#include "DlgGrid.h"
#include "DlgMessageBox.h"
#include "DlgTexts.h"
#include "GridCtrl2.h"
#include "GridCellCombo.h"
#include "LangText.h"
#include "TextIds.h"
#include "VitrolanDoc.h"
#include "resource.h"

namespace
{

// The rule names in the order of their values.
const UINT kRuleTexts[] = {TXT_MIX_RULE_REST, TXT_MIX_RULE_RISING, TXT_MIX_RULE_FALLING};
// Must equal the number of entries in kRuleTexts; a rule value is an index into it.
const int kRuleCount = 3;
// Column indices in the grid: 0 colour, 1 rule, 2 start, 3 step.
const int kStartColumn = 2;
const int kStepColumn = 3;
// An accepted value shows on the table's own background.
const COLORREF kAccepted = CLR_DEFAULT;

}   // namespace

COptionsMelange::COptionsMelange(CWnd* pParent)
    : CDialog(IDD_MIX_OPTIONS, pParent), m_pGrid(NULL), m_stepCount(1), m_direction(1)
{
    // The template's table is a control of the grid's class.
    CGridCtrl::RegisterWindowClass();
}

void COptionsMelange::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Grid(pDX, IDC_MIXOPT_GRID, m_pGrid, SB_BOTH);
    DDX_Text(pDX, IDC_MIXOPT_STEPS, m_stepCount);
    // The mixing tables hold MAX_STEPS steps: more would be written past their end.
    DDV_MinMaxInt(pDX, m_stepCount, 1, MAX_STEPS);
    DDX_Radio(pDX, IDC_MIXOPT_VERTICAL, m_direction);
}

BOOL COptionsMelange::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {{IDOK, TXT_OK},
                                    {IDCANCEL, TXT_CANCEL},
                                    {IDC_MIXOPT_STEPS_LABEL, TXT_MIX_STEP_COUNT},
                                    {IDC_MIXOPT_KIND_LABEL, TXT_MIX_STEP_DIRECTION},
                                    {IDC_MIXOPT_VERTICAL, TXT_MIX_VERTICAL},
                                    {IDC_MIXOPT_HORIZONTAL, TXT_MIX_HORIZONTAL}};
    SetDlgTexts(this, TXT_CAPTION_MIX_OPTIONS, texts);
    return bResult;
}

void COptionsMelange::FillGrid(const CVitrolanDoc& doc)
{
    m_stepCount = CVitrolanDoc::ClampMixCount(doc.m_mixCount);
    // Any direction other than 1 is shown as 0.
    m_direction = doc.m_mixDirection == 1 ? 1 : 0;
    const int n = doc.TileColoursInUse();
    int nRows = 1;
    for (int c = 0; c < n; c++)
        nRows += doc.m_allowedColours[c] != 0;
    CGridCtrl& grid = *m_pGrid;
    SetUpColourTable(grid, nRows, 4);
    static const int widths[] = {80, 90, 90, 90};
    static const UINT headings[] = {TXT_COLUMN_COLOUR, TXT_COLUMN_MIX_RULE, TXT_COLUMN_MIX_START,
                                    TXT_COLUMN_MIX_STEP};
    for (int nCol = 0; nCol < 4; nCol++)
    {
        grid.SetColumnWidth(nCol, widths[nCol]);
        grid.SetItemText(0, nCol, GetLangText(headings[nCol]));
        CentreCell(grid, 0, nCol);
    }
    CStringArray rules;
    for (int r = 0; r < kRuleCount; r++)
        rules.Add(GetLangText(kRuleTexts[r]));
    int nRow = 1;
    for (int c = 0; c < n; c++)
    {
        if (doc.m_allowedColours[c] == 0)
            continue;
        SetColourNameCell(grid, nRow, 0, doc.m_tilePalette, c);
        grid.SetCellType(nRow, 1, RUNTIME_CLASS(CGridCellCombo));
        // If the cell is not a combo cell, the rule still shows as plain text.
        if (CGridCellCombo* pCombo = dynamic_cast<CGridCellCombo*>(grid.GetCell(nRow, 1)))
        {
            pCombo->SetOptions(rules);
            pCombo->SetStyle(CBS_DROPDOWNLIST);
        }
        const int nRule = doc.m_mixOptions[c];
        // A rule outside 0 to 2 shows empty; ApplyTo then matches no text and leaves that rule
        // unchanged.
        grid.SetItemText(nRow, 1, nRule >= 0 && nRule < kRuleCount ? rules[nRule] : CString());
        // Start goes to column 2 and step to column 3, the same as kStartColumn and kStepColumn.
        const int values[] = {doc.m_mixStart[c], doc.m_mixStep[c]};
        for (int v = 0; v < 2; v++)
        {
            CString strValue;
            strValue.Format(L"%d", values[v]);
            grid.SetItemText(nRow, 2 + v, strValue);
            CentreCell(grid, nRow, 2 + v);
        }
        nRow++;
    }
}

void COptionsMelange::ApplyTo(CVitrolanDoc& doc) const
{
    // Clamped again, so a count set without the exchange still fits the tables.
    doc.m_mixCount = CVitrolanDoc::ClampMixCount(m_stepCount);
    doc.m_mixDirection = m_direction == 1 ? 1 : 0;
    const int n = doc.TileColoursInUse();
    int nRow = 1;
    // Rows are walked in the same colour order as FillGrid, so row nRow belongs to colour c only
    // if the allowed colours did not change in between.
    for (int c = 0; c < n && nRow < m_pGrid->GetRowCount(); c++)
    {
        if (doc.m_allowedColours[c] == 0)
            continue;
        const CString strRule = m_pGrid->GetItemText(nRow, 1);
        for (int r = 0; r < kRuleCount; r++)
            if (strRule == GetLangText(kRuleTexts[r]))
                doc.m_mixOptions[c] = r;
        int nShare;
        // A cell that is not a share leaves the document's value as it was.
        if (ReadShareCell(*m_pGrid, nRow, kStartColumn, nShare))
            doc.m_mixStart[c] = nShare;
        if (ReadShareCell(*m_pGrid, nRow, kStepColumn, nShare))
            doc.m_mixStep[c] = nShare;
        nRow++;
    }
}

CString COptionsMelange::CheckShares()
{
    CString strRefused;
    CGridCtrl& grid = *m_pGrid;
    for (int nRow = 1; nRow < grid.GetRowCount(); nRow++)
        for (int nCol : {kStartColumn, kStepColumn})
        {
            int nShare;
            const BOOL bRefused = !ReadShareCell(grid, nRow, nCol, nShare);
            // A cell that is accepted goes back to the table's own background, so an earlier red
            // mark is cleared.
            MarkRefusedCell(grid, nRow, nCol, bRefused, kAccepted);
            // The message names the colour from column 0 of the first row that has a refused cell.
            if (bRefused && strRefused.IsEmpty())
                strRefused.Format(GetLangText(TXT_MSG_MIX_RULE_REFUSED),
                                  (LPCTSTR)grid.GetItemText(nRow, 0));
        }
    ShowMarkedCells(grid, !strRefused.IsEmpty());
    return strRefused;
}

void COptionsMelange::OnOK()
{
    if (m_pGrid != NULL)
    {
        // A value being typed counts as typed.
        m_pGrid->EndEditing();
        // The grid is checked before CDialog::OnOK, so its messages come before those of the
        // step-count check.
        const CString strRefused = CheckShares();
        if (!strRefused.IsEmpty())
        {
            CDlgMessageBox box(this);
            box.m_message = strRefused;
            box.DoModal();
            return;
        }
    }
    // Runs the exchange, which checks the step count and direction.
    CDialog::OnOK();
}
