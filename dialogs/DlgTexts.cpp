/*
 * Fills dialog captions and control texts from the language table, and picks unit texts by a units
 * flag.
 */
#include "DlgTexts.h"

#include "LangText.h"
#include "TextIds.h"

void SetDlgTexts(CWnd* pDlg, const DlgText* pTexts, int nCount)
{
    for (int i = 0; i < nCount; i++)
    {
        // Looked up by raw handle, so a control the template lacks yields NULL and is skipped.
        HWND hItem = ::GetDlgItem(pDlg->GetSafeHwnd(), pTexts[i].nIDC);
        if (hItem != NULL)
            ::SetWindowTextW(hItem, GetLangText(pTexts[i].nTextId));
    }
}

void SetDlgCaption(CWnd* pDlg, UINT nCaptionId)
{
    ::SetWindowTextW(pDlg->GetSafeHwnd(), GetLangText(nCaptionId));
}

CString GetShortUnitText(int nUnits)
{
    // Only 0 chooses the metric text; any other value gives the imperial one.
    return GetLangText(nUnits == 0 ? TXT_UNIT_MILLIMETRES : TXT_UNIT_INCHES);
}

CString GetLongUnitText(int nUnits)
{
    return GetLangText(nUnits == 0 ? TXT_UNIT_METRES : TXT_UNIT_FEET);
}
