#include "LC.h"

#include <initializer_list>

#include "AfxApp.h"
#include "AfxDDX.h"
#include "DlgTexts.h"
#include "LangText.h"
#include "TextIds.h"
#include "resource.h"

namespace
{

const int kCheckIds[GridSides::Count] = {IDC_LC_TOP, IDC_LC_BOTTOM, IDC_LC_LEFT, IDC_LC_RIGHT};
const int kCountIds[GridSides::Count] = {IDC_LC_COUNT_TOP, IDC_LC_COUNT_BOTTOM,
                                         IDC_LC_COUNT_LEFT, IDC_LC_COUNT_RIGHT};
// The largest count a side takes when the caller sets no limit.
const int kMaxCount = 10000;

}   // namespace

CLC::CLC(CWnd* pParent) : CDialog(IDD_ROWS_COLUMNS, pParent), m_sides()
{
    m_sides.maxRows = kMaxCount;
    m_sides.maxCols = kMaxCount;
}

void CLC::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LC_HEADING, m_heading);
    for (int side = 0; side < GridSides::Count; side++)
        DDX_Check(pDX, kCheckIds[side], m_sides.checked[side]);
    // The count of a side left unchosen is not used, whatever it holds.
    for (int side = 0; side < GridSides::Count; side++)
    {
        if (pDX->m_bSaveAndValidate && !m_sides.checked[side])
            continue;
        DDX_Text(pDX, kCountIds[side], m_sides.counts[side]);
        DDV_MinMaxInt(pDX, m_sides.counts[side], 1, m_sides.AxisLimit(side));
    }
    if (!pDX->m_bSaveAndValidate)
        return;
    // Each side fits its axis alone; the two together may not.
    for (int first : {GridSides::Top, GridSides::Left})
    {
        const int nTotal = m_sides.AxisTotal(first);
        const int nLimit = m_sides.AxisLimit(first);
        if (nTotal <= nLimit)
            continue;
        CString strMessage;
        strMessage.Format(GetLangText(first == GridSides::Top ? TXT_MSG_ROWS_TOGETHER
                                                              : TXT_MSG_COLUMNS_TOGETHER),
                          nTotal, nLimit);
        AfxMessageBox(strMessage, MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(kCountIds[first + 1]);
        pDX->Fail();
    }
}

BOOL CLC::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {{IDOK, TXT_OK},
                                    {IDCANCEL, TXT_CANCEL},
                                    {IDC_LC_ROW_LABEL, TXT_ROWS_COLUMNS_ROW},
                                    {IDC_LC_COLUMN_LABEL, TXT_ROWS_COLUMNS_COLUMN},
                                    {IDC_LC_COUNT_LABEL, TXT_ROWS_COLUMNS_COUNT},
                                    {IDC_LC_TOP, TXT_ROWS_COLUMNS_TOP},
                                    {IDC_LC_BOTTOM, TXT_ROWS_COLUMNS_BOTTOM},
                                    {IDC_LC_LEFT, TXT_ROWS_COLUMNS_LEFT},
                                    {IDC_LC_RIGHT, TXT_ROWS_COLUMNS_RIGHT}};
    SetDlgTexts(this, TXT_CAPTION_ROWS_COLUMNS, texts);
    // A mosaic of one row has no row to delete, nor room for one more by the limit on
    // additions: its sides show, but cannot be chosen.
    for (int side = 0; side < GridSides::Count; side++)
        if (m_sides.AxisLimit(side) < 1)
        {
            GetDlgItem(kCheckIds[side])->EnableWindow(FALSE);
            GetDlgItem(kCountIds[side])->EnableWindow(FALSE);
        }
    return bResult;
}
