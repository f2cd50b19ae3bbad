/*
 * A modal dialog over a palette grid that the caller owns, with OK and Print. Both buttons find
 * the document through GetDocument, and both have ApplyTable hand the grid to the document. The
 * document returns a result code and an index. A faulty table is reported on the frame's message
 * line and in a message box, and the dialog stays open. Clicks in the table only record the
 * clicked row.
 */
#include "DialPalette.h"

#include "AfxDDX.h"
#include "AfxFrame.h"
#include "DlgGrid.h"
#include "DlgMessageBox.h"
#include "DlgTexts.h"
#include "LangText.h"
#include "TextIds.h"
#include "VitrolanDoc.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDialPalette, CDialog)
    ON_BN_CLICKED(IDC_PALETTE_PRINT, OnPrint)
    ON_NOTIFY(NM_CLICK, IDC_PALETTE_GRID, OnGridClick)
END_MESSAGE_MAP()

CDialPalette::CDialPalette(CWnd* pParent)
    : CDialog(IDD_PALETTE_TABLE, pParent), m_pGrid(NULL), m_pDoc(NULL), m_nClickedRow(-1)
{
    // The template's table is a control of the grid's class.
    CGridCtrl::RegisterWindowClass();
}

void CDialPalette::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Binds and fits the grid only while the controls are being filled, and only when the caller
    // set a grid.
    DDX_Grid(pDX, IDC_PALETTE_GRID, m_pGrid, SB_VERT);
}

BOOL CDialPalette::OnInitDialog()
{
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {{IDOK, TXT_OK}, {IDC_PALETTE_PRINT, TXT_PALETTE_TABLE_PRINT}};
    SetDlgTexts(this, texts);
    SetWindowText(m_caption.IsEmpty() ? GetLangText(TXT_PALETTE) : m_caption);
    if (m_pGrid != NULL)
    {
        // The vertical bar is enabled and the bars are reset again once the dialog's window is
        // fully set up.
        m_pGrid->EnableScrollBars(SB_VERT, TRUE);
        m_pGrid->ResetScrollBars();
    }
    return bResult;
}

namespace {

void SetFrameMessage(LPCTSTR lpszText)
{
    // When the main window is not a frame window, or there is none, the message is dropped.
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        pFrame->SetMessageText(lpszText);
}

} // namespace

CVitrolanDoc* CDialPalette::GetDocument() const
{
    // A document the caller set takes priority over the active one.
    if (m_pDoc != NULL)
        return m_pDoc;
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return pFrame != NULL ? dynamic_cast<CVitrolanDoc*>(pFrame->GetActiveDocument()) : NULL;
}

BOOL CDialPalette::ApplyTable(CVitrolanDoc* pDoc)
{
    int nIndex = 0;
    // nIndex receives the place the document reports along with the result; it is used only to
    // word the message.
    const int nResult = pDoc->ApplyPaletteGrid(m_pGrid, nIndex);
    if (nResult == CVitrolanDoc::PaletteTableValid)
        return TRUE;
    // Told in a box as well: the frame has no line that would show its message.
    const CString strMessage = CVitrolanDoc::GetPaletteTableMessage(m_pGrid, nResult, nIndex);
    SetFrameMessage(strMessage);
    CDlgMessageBox box(this);
    box.m_message = strMessage;
    box.DoModal();
    return FALSE;
}

void CDialPalette::OnOK()
{
    CVitrolanDoc* pDoc = GetDocument();
    if (pDoc != NULL && m_pGrid != NULL)
    {
        // A faulty table keeps the dialog open for correction. AcceptPaletteTable runs only after
        // the table applied.
        if (!ApplyTable(pDoc))
            return;
        pDoc->AcceptPaletteTable();
        // Clears any fault message that an earlier failed try left in the frame.
        SetFrameMessage(L"");
    }
    CDialog::OnOK();
}

void CDialPalette::OnPrint()
{
    CVitrolanDoc* pDoc = GetDocument();
    // With no grid, the chart is written from the palette as it stands. With a grid, it is written
    // only once the table applied.
    if (pDoc != NULL && (m_pGrid == NULL || ApplyTable(pDoc)))
        pDoc->WriteColourChart();
}

void CDialPalette::OnGridClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The notification is read as the grid's own notify structure to get the row.
    m_nClickedRow = ((const NM_GRIDVIEW*)pNMHDR)->iRow;
    *pResult = 0;
}
