/*
 * The resize dialog exchanges a size and a radio choice between width and height. It replaces its
 * labels with language texts and names its unit by the long unit text of m_units.
 */
#include "Fusion.h"

#include "AfxDDX.h"
#include "DlgTexts.h"
#include "TextIds.h"
#include "resource.h"

CFusion::CFusion(CWnd* pParent)
    : CDialog(IDD_RESIZE, pParent), m_size(10.0f), m_dimension(0), m_units(0)
{
}

void CFusion::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // A size of zero or below gives no resize factor.
    DDX_Text(pDX, IDC_RESIZE_SIZE, m_size);
    // A size outside MIN_SIZE to MAX_SIZE fails the exchange, so the dialog stays open.
    DDV_MinMaxFloat(pDX, m_size, MIN_SIZE, MAX_SIZE);
    // m_dimension is the index of the checked button in the group that starts at IDC_RESIZE_WIDTH.
    DDX_Radio(pDX, IDC_RESIZE_WIDTH, m_dimension);
}

BOOL CFusion::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {{IDOK, TXT_OK},
                                    {IDCANCEL, TXT_CANCEL},
                                    {IDC_RESIZE_LABEL, TXT_RESIZE_SIZE},
                                    {IDC_RESIZE_WIDTH, TXT_LABEL_WIDTH},
                                    {IDC_RESIZE_HEIGHT, TXT_LABEL_HEIGHT}};
    SetDlgTexts(this, TXT_CAPTION_RESIZE, texts);
    // Uses m_units as the caller set it before the dialog opened.
    SetDlgItemText(IDC_RESIZE_UNIT, GetLongUnitText(m_units));
    return bResult;
}
