/*
 * A dialog that asks for the text of a stamp: the edit's text is exchanged with m_text, and on
 * opening, the caption, label and buttons take their language texts.
 */
#include "TexteDlg.h"

#include "AfxDDX.h"
#include "DlgTexts.h"
#include "TextIds.h"
#include "resource.h"

CTexteDlg::CTexteDlg(CWnd* pParent) : CDialog(IDD_TEXT_STAMP, pParent) {}

void CTexteDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STAMP_TEXT, m_text);
}

BOOL CTexteDlg::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {
        {IDOK, TXT_OK}, {IDCANCEL, TXT_CANCEL}, {IDC_STAMP_LABEL, TXT_STAMP_ENTER_TEXT}};
    SetDlgTexts(this, TXT_CAPTION_TEXT_STAMP, texts);
    return bResult;
}
