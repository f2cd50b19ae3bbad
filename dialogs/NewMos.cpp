/*
 * Asks for the width and height in tiles of a new mosaic, starting at 20 by 20. On OK each value
 * must lie from 1 to MAX_TILES; otherwise the exchange fails and the dialog stays open.
 */
#include "NewMos.h"

#include "AfxDDX.h"
#include "DlgTexts.h"
#include "TextIds.h"
#include "resource.h"

CNewMos::CNewMos(CWnd* pParent) : CDialog(IDD_NEW_MOSAIC, pParent), m_width(20), m_height(20) {}

void CNewMos::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // A mosaic of no tile, or of a negative number of them, cannot be created.
    DDX_Text(pDX, IDC_NEWMOS_WIDTH, m_width);
    // An out-of-range width stops the exchange before the height is read.
    DDV_MinMaxInt(pDX, m_width, 1, MAX_TILES);
    DDX_Text(pDX, IDC_NEWMOS_HEIGHT, m_height);
    DDV_MinMaxInt(pDX, m_height, 1, MAX_TILES);
}

BOOL CNewMos::OnInitDialog()
{
    // The texts are set after the base class has run the exchange, so they replace those of the
    // template.
    BOOL bResult = CDialog::OnInitDialog();
    static const DlgText texts[] = {{IDOK, TXT_OK},
                                    {IDCANCEL, TXT_CANCEL},
                                    {IDC_NEWMOS_WIDTH_LABEL, TXT_LABEL_WIDTH},
                                    {IDC_NEWMOS_HEIGHT_LABEL, TXT_LABEL_HEIGHT},
                                    {IDC_NEWMOS_WIDTH_UNIT, TXT_TILES},
                                    {IDC_NEWMOS_HEIGHT_UNIT, TXT_TILES}};
    SetDlgTexts(this, TXT_CAPTION_NEW_MOSAIC, texts);
    return bResult;
}
