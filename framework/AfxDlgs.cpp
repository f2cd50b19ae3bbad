/*
 * Wraps the system's file, colour and print dialogs, and keeps the application's printer. Each
 * DoModal installs CentreOnOwnerHook unless the caller enabled a hook, takes the owner from
 * PreModal, runs the system call and then PostModal; success maps to IDOK and anything else to
 * IDCANCEL. For a file dialog, the hook centres the dialog once the system reports it ready and
 * subclasses it with CentreWhileHidden, which centres it again after each resize until it first
 * shows. CWinApp holds the printer as DEVNAMES and DEVMODE handles: UpdatePrinterSelection,
 * SelectPrinter and DoPrintDialog keep them current, and AfxCreateDC turns them into a device
 * context.
 */
#include "AfxDlgs.h"

#include <commctrl.h>

#include <cstring>

#include "AfxApp.h"
#include "AfxResource.h"

// ---- CCommonDialog -----------------------------------------------------------------------------

namespace {

// A file dialog takes back the size the user last gave one after telling its hook it is
// ready: until it shows, each new size is centred again.
LRESULT CALLBACK CentreWhileHidden(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR uIdSubclass, DWORD_PTR)
{
    // The default handling applies the new size first, then the dialog is centred for it; moves
    // without a size change pass straight through.
    if (message == WM_WINDOWPOSCHANGED && !::IsWindowVisible(hWnd) &&
        !(((LPWINDOWPOS)lParam)->flags & SWP_NOSIZE))
    {
        LRESULT lResult = ::DefSubclassProc(hWnd, message, wParam, lParam);
        CWnd::FromHandle(hWnd)->CenterWindow();
        return lResult;
    }
    // The subclass removes itself at the first show or at destruction, so later resizing by the
    // user is left alone.
    if ((message == WM_SHOWWINDOW && wParam) || message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hWnd, CentreWhileHidden, uIdSubclass);
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

// The system puts its dialogs where it likes, Wine in the top-left corner of the screen: they
// open centred on their owner, like the program's own dialogs. A file dialog's hook runs in
// a child of the dialog, which is whole only once it says so.
UINT_PTR CALLBACK CentreOnOwnerHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // Colour and print dialogs get WM_INITDIALOG on their top-level window and are centred at
    // once. A file dialog's hook window is a child and waits for CDN_INITDONE.
    if (message == WM_INITDIALOG && !(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
    {
        CWnd::FromHandle(hWnd)->CenterWindow();
        return TRUE;   // the system's own first focus
    }
    if (message == WM_NOTIFY && ((LPNMHDR)lParam)->code == CDN_INITDONE)
    {
        // The parent of the hook's child window is the file dialog itself, which is centred and
        // then subclassed with id 0.
        HWND hDlg = ::GetParent(hWnd);
        CWnd::FromHandle(hDlg)->CenterWindow();
        ::SetWindowSubclass(hDlg, CentreWhileHidden, 0, 0);
    }
    return 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog((UINT)0, pParentWnd)
{
    // No template: the system builds these dialogs, so CDialog gets no template name and a help id
    // of 0.
    m_lpszTemplateName = NULL;
    m_nIDHelp = 0;
}

// The system's dialog handles its own OK and Cancel, so these do nothing.
void CCommonDialog::OnOK() {}

void CCommonDialog::OnCancel() {}

// ---- CFileDialog -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    memset(&m_ofn, 0, sizeof(m_ofn));
    // A dwSize of 0, or one larger than the structure, falls back to the full size; any other size
    // is kept.
    m_ofn.lStructSize = dwSize != 0 && dwSize <= sizeof(m_ofn) ? dwSize : sizeof(m_ofn);
    m_szFileName[0] = 0;
    m_szFileTitle[0] = 0;
    m_ofn.lpstrFile = m_szFileName;
    // MAX_PATH characters, NUL included, for the path and title the system writes back.
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    // OFN_EXPLORER is added so that CDN_INITDONE reaches the hook.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();

    if (lpszDefExt != NULL)
    {
        // The extension is kept in a member so that the pointer stays valid until DoModal.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != NULL)
        lstrcpynW(m_szFileName, lpszFileName, MAX_PATH);

    if (lpszFilter != NULL)
    {
        // The system wants NUL-separated pairs ended by an empty string: one NUL more than
        // the string's own keeps a filter without its final "||" well ended.
        int nLen = lstrlenW(lpszFilter);
        LPWSTR pch = m_strFilter.GetBufferSetLength(nLen + 1);
        memcpy(pch, lpszFilter, (size_t)nLen * sizeof(WCHAR));
        pch[nLen] = 0;
        // Each '|' becomes a separator NUL in place; the filter's other characters are kept.
        for (int i = 0; i < nLen; i++)
        {
            if (pch[i] == L'|')
                pch[i] = 0;
        }
        // No ReleaseBuffer: it would cut the string at the first NUL.
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal()
{
    // A caller's own hook is kept, and the centring is skipped.
    if (!(m_ofn.Flags & OFN_ENABLEHOOK))
    {
        // A hook takes the sizing grip away unless it is asked for.
        m_ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLESIZING;
        m_ofn.lpfnHook = CentreOnOwnerHook;
    }
    // PreModal supplies the owner window; PostModal follows whatever the outcome.
    m_ofn.hwndOwner = PreModal();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    PostModal();
    // FALSE from the system call covers both cancelling and errors, so both read as IDCANCEL.
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    CString strPath = GetPathName();
    // Both separators are searched and the later one wins: "C:/a\b.txt" gives "b.txt". With
    // neither, -1 makes Mid(0) return the whole path.
    int nSlash = strPath.ReverseFind(L'\\');
    int nOther = strPath.ReverseFind(L'/');
    if (nOther > nSlash)
        nSlash = nOther;
    return strPath.Mid(nSlash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString strName = GetFileName();
    // Only the last dot counts: "a.tar.gz" gives "gz", and a name without a dot gives an empty
    // string.
    int nDot = strName.ReverseFind(L'.');
    return nDot >= 0 ? strName.Mid(nDot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString strName = GetFileName();
    int nDot = strName.ReverseFind(L'.');
    // "a.tar.gz" gives "a.tar"; a name without a dot is returned whole.
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

CString CFileDialog::GetFolderPath() const
{
    CString strPath = GetPathName();
    // Cuts the file name off the end, then trims trailing separators: "C:\dir\f.txt" gives
    // "C:\dir", and "C:\f.txt" gives "C:".
    return strPath.Left(strPath.GetLength() - GetFileName().GetLength()).TrimRight(L"\\/");
}

// ---- CColorDialog ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

COLORREF CColorDialog::clrSavedCustom[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    memset(&m_cc, 0, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    // The system reads and writes 16 custom colours through this pointer.
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // A nonzero start colour turns on CC_RGBINIT; for black, the caller passes CC_RGBINIT in
    // dwFlags.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    if (!(m_cc.Flags & CC_ENABLEHOOK))
    {
        m_cc.Flags |= CC_ENABLEHOOK;
        m_cc.lpfnHook = CentreOnOwnerHook;
    }
    m_cc.hwndOwner = PreModal();
    BOOL bResult = ::ChooseColorW(&m_cc);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

// ---- CPrintDialog ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    memset(&m_pd, 0, sizeof(m_pd));
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags;
    // A setup-only dialog returns no device context; otherwise PD_RETURNDC makes PrintDlgW create
    // one in m_pd.hDC.
    if (bPrintSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    else
        m_pd.Flags |= PD_RETURNDC;
    m_pd.Flags &= ~PD_RETURNIC;   // information contexts are not offered
}

INT_PTR CPrintDialog::DoModal()
{
    // If the caller enabled either hook, neither is replaced.
    if (!(m_pd.Flags & (PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK)))
    {
        m_pd.Flags |= PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
        m_pd.lpfnPrintHook = CentreOnOwnerHook;
        m_pd.lpfnSetupHook = CentreOnOwnerHook;
    }
    m_pd.hwndOwner = PreModal();
    BOOL bResult = ::PrintDlgW(&m_pd);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    // PD_RETURNDEFAULT makes PrintDlgW fill hDevNames and hDevMode for the default printer without
    // showing anything.
    m_pd.Flags |= PD_RETURNDEFAULT;
    BOOL bResult = ::PrintDlgW(&m_pd);
    // A later DoModal shows the dialog.
    m_pd.Flags &= ~PD_RETURNDEFAULT;
    return bResult;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // Built from the handles held in m_pd; NULL when there are none.
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

LPDEVMODEW CPrintDialog::GetDevMode() const
{
    // Left locked, as the caller reads it through the pointer.
    return m_pd.hDevMode != NULL ? (LPDEVMODEW)::GlobalLock(m_pd.hDevMode) : NULL;
}

namespace {

// pOffset chooses which DEVNAMES offset to read. The offsets count WCHARs from the start of the
// block, hence the cast before adding.
CString DevNamesString(HGLOBAL hDevNames, WORD DEVNAMES::*pOffset)
{
    CString strResult;
    // With no printer chosen, the result is an empty string.
    if (hDevNames == NULL)
        return strResult;
    LPDEVNAMES lpDevNames = (LPDEVNAMES)::GlobalLock(hDevNames);
    if (lpDevNames != NULL)
    {
        strResult = (LPCWSTR)lpDevNames + lpDevNames->*pOffset;
        ::GlobalUnlock(hDevNames);
    }
    return strResult;
}

} // namespace

CString CPrintDialog::GetDriverName() const
{
    return DevNamesString(m_pd.hDevNames, &DEVNAMES::wDriverOffset);
}

CString CPrintDialog::GetDeviceName() const
{
    return DevNamesString(m_pd.hDevNames, &DEVNAMES::wDeviceOffset);
}

CString CPrintDialog::GetPortName() const
{
    return DevNamesString(m_pd.hDevNames, &DEVNAMES::wOutputOffset);
}

int CPrintDialog::GetCopies() const
{
    // With PD_USEDEVMODECOPIES the count is in the DEVMODE, and the unlock matches the lock taken
    // by GetDevMode; otherwise nCopies from the dialog is used.
    if (m_pd.Flags & PD_USEDEVMODECOPIES)
    {
        LPDEVMODEW lpDevMode = GetDevMode();
        if (lpDevMode != NULL)
        {
            int nCopies = lpDevMode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return nCopies;
        }
    }
    return m_pd.nCopies;
}

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (hDevNames == NULL)
        return NULL;
    LPDEVNAMES lpDevNames = (LPDEVNAMES)::GlobalLock(hDevNames);
    if (lpDevNames == NULL)
        return NULL;
    // Both blocks stay locked only for the CreateDCW call; a NULL hDevMode passes no DEVMODE.
    LPDEVMODEW lpDevMode = hDevMode != NULL ? (LPDEVMODEW)::GlobalLock(hDevMode) : NULL;
    HDC hDC = ::CreateDCW((LPCWSTR)lpDevNames + lpDevNames->wDriverOffset,
                          (LPCWSTR)lpDevNames + lpDevNames->wDeviceOffset,
                          (LPCWSTR)lpDevNames + lpDevNames->wOutputOffset, lpDevMode);
    ::GlobalUnlock(hDevNames);
    if (hDevMode != NULL)
        ::GlobalUnlock(hDevMode);
    return hDC;
}

// ---- The application's printer -------------------------------------------------------------------

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg)
{
    // Defaults are forced only when no printer is held yet; otherwise the held printer is tested
    // first.
    UpdatePrinterSelection(m_hDevNames == NULL);
    if (m_hDevNames == NULL)
        return FALSE;
    // The dialog structure gets the application's own handles, not copies, and the application
    // keeps them.
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    HDC hDC = AfxCreateDC(m_hDevNames, m_hDevMode);
    if (hDC == NULL)
        return FALSE;
    dc.DeleteDC();
    dc.Attach(hDC);
    return TRUE;
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (!bForceDefaults && m_hDevNames != NULL)
    {
        // The chosen printer stays while it can still make a device context.
        HDC hDC = AfxCreateDC(m_hDevNames, m_hDevMode);
        if (hDC != NULL)
        {
            ::DeleteDC(hDC);
            return;
        }
    }
    CPrintDialog pd(TRUE);
    if (pd.GetDefaults())
        SelectPrinter(pd.m_pd.hDevNames, pd.m_pd.hDevMode);
}

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    if (bFreeOld)
    {
        // Old handles equal to the new ones are not freed, so passing the current handles back
        // keeps them valid.
        if (m_hDevMode != NULL && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
        if (m_hDevNames != NULL && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
    }
    m_hDevMode = (HGLOBAL)hDevMode;
    m_hDevNames = (HGLOBAL)hDevNames;
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(FALSE);
    // The dialog starts from the held printer and works on those very handles.
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    int nResponse = (int)pPD->DoModal();
    // The dialog may have replaced the handles, whatever the answer.
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return nResponse;
}

void CWinApp::OnFilePrintSetup()
{
    // Setup only, so the answer matters only through the printer it leaves held.
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}
