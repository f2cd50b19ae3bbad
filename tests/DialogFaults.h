// What a user would find wrong in a dialog on the screen: an empty title bar, a label or a
// button without its access key or with one another control has, a text cut by its control,
// a table cell whose text is wider than the cell. Measured with the fonts the controls and
// cells draw with.
#pragma once

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "AfxGdi.h"
#include "AfxString.h"
#include "AfxWin.h"
#include "GridCellCheck.h"
#include "GridCellCombo.h"
#include "GridCtrl.h"

namespace DialogFaults
{

inline CString WindowText(HWND hWnd)
{
    const int nLength = ::GetWindowTextLengthW(hWnd);
    CString str;
    ::GetWindowTextW(hWnd, str.GetBuffer(nLength + 1), nLength + 1);
    str.ReleaseBuffer();
    return str;
}

inline bool IsClass(HWND hWnd, LPCWSTR lpszClass)
{
    WCHAR szClass[32] = {};
    ::GetClassNameW(hWnd, szClass, 32);
    return lstrcmpiW(szClass, lpszClass) == 0;
}

inline LONG ButtonKind(HWND hWnd)
{
    return ::GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK;
}

inline bool IsFrame(HWND hWnd)
{
    return IsClass(hWnd, L"Button") && ButtonKind(hWnd) == BS_GROUPBOX;
}

inline bool IsCheckOrRadio(HWND hWnd)
{
    const LONG nKind = ButtonKind(hWnd);
    return IsClass(hWnd, L"Button") &&
           (nKind == BS_AUTOCHECKBOX || nKind == BS_CHECKBOX || nKind == BS_AUTORADIOBUTTON ||
            nKind == BS_RADIOBUTTON || nKind == BS_AUTO3STATE || nKind == BS_3STATE);
}

// A control without a text of its own, which the label before it names.
inline bool NeedsLabel(HWND hWnd)
{
    return IsClass(hWnd, L"Edit") || IsClass(hWnd, L"ComboBox") || IsClass(hWnd, L"ListBox");
}

// A control the user works with: where a label's access key may lead.
inline bool TakesInput(HWND hWnd)
{
    return NeedsLabel(hWnd) || IsClass(hWnd, GRIDCTRL_CLASSNAME) || IsCheckOrRadio(hWnd);
}

inline bool ShowsPrefix(HWND hWnd)
{
    return !IsClass(hWnd, L"Static") || (::GetWindowLongW(hWnd, GWL_STYLE) & SS_NOPREFIX) == 0;
}

// The character a single "&" marks, upper case; 0 when there is none.
inline WCHAR AccessKeyOf(const CString& strText)
{
    for (int i = 0; i + 1 < strText.GetLength(); i++)
    {
        if (strText[i] != L'&')
            continue;
        if (strText[i + 1] != L'&')
            return (WCHAR)(UINT_PTR)::CharUpperW((LPWSTR)(UINT_PTR)strText[i + 1]);
        i++;
    }
    return 0;
}

inline std::vector<HWND> Controls(HWND hDlg)
{
    std::vector<HWND> controls;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
        controls.push_back(h);
    return controls;
}

inline CString Describe(HWND hCtrl)
{
    CString str;
    str.Format(L"control %d \"%s\"", ::GetDlgCtrlID(hCtrl), (LPCWSTR)WindowText(hCtrl));
    return str;
}

inline std::vector<CString> CaptionFaults(HWND hDlg)
{
    if (WindowText(hDlg).IsEmpty())
        return {L"the title bar is empty"};
    return {};
}

// Every button but OK and Cancel (Enter and Escape are theirs) and every label of a box or a
// list carries an access key; a label's key leads to the control after it, which takes input;
// no two controls share one. The headings of check boxes and radio buttons, which carry keys
// of their own, need none.
inline std::vector<CString> AccessKeyFaults(HWND hDlg)
{
    std::vector<CString> faults;
    std::map<WCHAR, HWND> owners;
    const std::vector<HWND> controls = Controls(hDlg);
    for (size_t i = 0; i < controls.size(); i++)
    {
        HWND h = controls[i];
        if (!::IsWindowVisible(h))
            continue;
        const CString strText = WindowText(h);
        const WCHAR chKey = ShowsPrefix(h) ? AccessKeyOf(strText) : 0;
        const int nID = ::GetDlgCtrlID(h);
        const bool bButton = IsClass(h, L"Button") && !IsFrame(h) && nID != IDOK && nID != IDCANCEL;
        const bool bStatic = IsClass(h, L"Static") || IsFrame(h);
        HWND hNext = i + 1 < controls.size() ? controls[i + 1] : NULL;
        const bool bLabel = bStatic && hNext != NULL && NeedsLabel(hNext);
        if (chKey == 0 && !strText.IsEmpty() && (bButton || bLabel))
            faults.push_back(Describe(h) + L" has no access key");
        if (chKey == 0)
            continue;
        if (bStatic && (hNext == NULL || !TakesInput(hNext)))
            faults.push_back(Describe(h) + L" has an access key, but no control after it");
        auto found = owners.find(chKey);
        if (found != owners.end())
            faults.push_back(Describe(h) + L" has the access key of " + Describe(found->second));
        else
            owners[chKey] = h;
    }
    return faults;
}

// Alt and a label's key, as the dialog handles them, put the focus on the control after the
// label.
inline std::vector<CString> LabelKeyFaults(HWND hDlg)
{
    std::vector<CString> faults;
    const std::vector<HWND> controls = Controls(hDlg);
    for (size_t i = 0; i + 1 < controls.size(); i++)
    {
        HWND h = controls[i];
        const WCHAR chKey = AccessKeyOf(WindowText(h));
        if (!IsClass(h, L"Static") || !ShowsPrefix(h) || chKey == 0)
            continue;
        HWND hFocus = ::GetFocus();
        MSG msg = {hFocus != NULL ? hFocus : hDlg, WM_SYSCHAR,
                   (WPARAM)(UINT_PTR)::CharLowerW((LPWSTR)(UINT_PTR)chKey), 0x20000000};
        ::IsDialogMessageW(hDlg, &msg);
        hFocus = ::GetFocus();
        if (hFocus != controls[i + 1] && !::IsChild(controls[i + 1], hFocus))
            faults.push_back(Describe(h) + L": its key leads elsewhere than to " +
                             Describe(controls[i + 1]));
    }
    return faults;
}

// The text as the control draws it fits its rectangle.
inline std::vector<CString> TextFitFaults(HWND hDlg)
{
    std::vector<CString> faults;
    for (HWND h : Controls(hDlg))
    {
        const bool bButton = IsClass(h, L"Button");
        const bool bStatic = IsClass(h, L"Static");
        const CString strText = WindowText(h);
        if ((!bButton && !bStatic) || IsFrame(h) || strText.IsEmpty() || !::IsWindowVisible(h))
            continue;
        RECT rcClient;
        ::GetClientRect(h, &rcClient);
        int cxAvailable = rcClient.right;
        if (IsCheckOrRadio(h))
            cxAvailable -= ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
        else if (bButton)
            cxAvailable -= 6;   // the button's edges
        HDC hDC = ::GetDC(h);
        HGDIOBJ hOldFont = ::SelectObject(hDC, (HFONT)::SendMessageW(h, WM_GETFONT, 0, 0));
        RECT rcText = {0, 0, cxAvailable, 0};
        const UINT nFormat = DT_CALCRECT | (ShowsPrefix(h) ? 0 : DT_NOPREFIX) |
                             (bStatic ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE);
        ::DrawTextW(hDC, strText, -1, &rcText, nFormat);
        ::SelectObject(hDC, hOldFont);
        ::ReleaseDC(h, hDC);
        if (rcText.right > cxAvailable || rcText.bottom > rcClient.bottom)
        {
            CString str;
            str.Format(L" needs %d x %d, has %d x %d", (int)rcText.right, (int)rcText.bottom,
                       cxAvailable, (int)rcClient.bottom);
            faults.push_back(Describe(h) + str);
        }
    }
    return faults;
}

// The width a cell's text takes with the cell's font, its margins and the box or button the
// cell draws beside it.
inline int CellTextWidth(CGridCtrl& grid, CDC& dc, int nRow, int nCol)
{
    CGridCellBase* pCell = grid.GetCell(nRow, nCol);
    const CString strText = pCell != NULL ? CString(pCell->GetText()) : CString();
    if (strText.IsEmpty())
        return 0;
    CFont* pOld = NULL;
    if (CFont* pFont = pCell->GetFontObject())
        pOld = dc.SelectObject(pFont);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), strText, strText.GetLength(), &size);
    if (pOld != NULL)
        dc.SelectObject(pOld);
    int cx = size.cx + 2 * (int)pCell->GetMargin();
    if (dynamic_cast<CGridCellCheck*>(pCell) != NULL)
        cx += ::GetSystemMetrics(SM_CXHSCROLL) + 2 * (int)pCell->GetMargin();
    if (dynamic_cast<CGridCellCombo*>(pCell) != NULL)
        cx += ::GetSystemMetrics(SM_CXVSCROLL);
    return cx;
}

// Every cell of the dialog's tables shows its whole text, and every column can be seen whole
// beside the fixed ones.
inline std::vector<CString> GridCellFaults(HWND hDlg)
{
    std::vector<CString> faults;
    for (HWND h : Controls(hDlg))
    {
        CGridCtrl* pGrid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(h));
        if (pGrid == NULL)
            continue;
        RECT rcClient;
        ::GetClientRect(h, &rcClient);
        CClientDC dc(pGrid);
        for (int nCol = 0; nCol < pGrid->GetColumnCount(); nCol++)
        {
            const int cxColumn = pGrid->GetColumnWidth(nCol);
            const int cxRoom = nCol < pGrid->GetFixedColumnCount()
                                   ? rcClient.right
                                   : rcClient.right - pGrid->GetFixedColumnWidth();
            if (cxColumn > cxRoom)
            {
                CString str;
                str.Format(L"column %d of table %d is %d pixels wide, the table shows %d",
                           nCol, ::GetDlgCtrlID(h), cxColumn, cxRoom);
                faults.push_back(str);
            }
            for (int nRow = 0; nRow < pGrid->GetRowCount(); nRow++)
            {
                const int cxText = CellTextWidth(*pGrid, dc, nRow, nCol);
                if (cxText <= cxColumn)
                    continue;
                CString str;
                str.Format(L"cell (%d, %d) \"%s\" of table %d needs %d pixels, has %d", nRow, nCol,
                           (LPCWSTR)pGrid->GetItemText(nRow, nCol), ::GetDlgCtrlID(h), cxText,
                           cxColumn);
                faults.push_back(str);
            }
        }
    }
    return faults;
}

inline std::vector<CString> AllFaults(HWND hDlg)
{
    std::vector<CString> faults;
    for (auto check : {CaptionFaults, AccessKeyFaults, LabelKeyFaults, TextFitFaults, GridCellFaults})
    {
        const std::vector<CString> found = check(hDlg);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

}   // namespace DialogFaults
