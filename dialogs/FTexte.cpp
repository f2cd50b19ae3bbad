#include "FTexte.h"

#include "AfxDDX.h"
#include "DlgTexts.h"
#include "DocPaths.h"
#include "SaveFileName.h"
#include "TextIds.h"
#include "resource.h"

namespace
{
const LPCWSTR kExtension = L".txt";
}

CFTexte::CFTexte(CWnd* pParent) : CDialog(IDD_TEXT_SUMMARY, pParent) {}

void CFTexte::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_FileName(pDX, IDC_SUMMARY_FILE_NAME, m_fileName);
    // As a save dialog adds its type's extension: a name of a kind the program knows keeps
    // its own, and the program asks before it replaces such a file.
    if (pDX->m_bSaveAndValidate && !IsProgramFileKind(m_fileName) &&
        m_fileName.Mid(CutExtension(m_fileName).GetLength()).CompareNoCase(kExtension) != 0)
        m_fileName += kExtension;
}

BOOL CFTexte::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {
        {IDOK, TXT_OK}, {IDCANCEL, TXT_CANCEL}, {IDC_SUMMARY_LABEL, TXT_SUMMARY_FILE_NAME}};
    SetDlgTexts(this, TXT_CAPTION_TEXT_SUMMARY, texts);
    return bResult;
}
