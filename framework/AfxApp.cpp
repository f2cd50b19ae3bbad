/*
 * Implements the message loop, the application object and the services built on it. A CWinThread
 * or CWinApp registers itself in a per-thread pointer and a process-wide pointer when constructed,
 * and AfxGetThread, AfxGetApp, AfxMessageBox and the wait cursor reach it through them. AfxWinMain
 * drives the object in order: AfxWinInit, InitApplication, InitInstance, then Run, whose loop
 * alternates OnIdle with PumpMessage until WM_QUIT and returns ExitInstance's result. Exceptions
 * caught in window procedures come back through AfxProcessWndProcException to the thread object.
 * Profile calls go to the .INI file until SetRegistryKey sets a key, and then to the registry.
 */
#include "AfxApp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "AfxDocTempl.h"
#include "AfxOle.h"
#include "AfxFrame.h"
#include "AfxRes.h"
#include "AfxResource.h"

namespace {

// Set by the CWinApp constructor and cleared by its destructor only when it still points at that
// object.
CWinApp* g_pApp = NULL;
// Per thread, so each thread's AfxGetThread sees the CWinThread that thread constructed last.
thread_local CWinThread* t_pThread = NULL;

LPTSTR DupString(LPCTSTR lpsz)
{
    if (lpsz == NULL)
        return NULL;
    // Counts the terminator too; the copy is freed with free, matching how the m_psz fields are
    // released.
    size_t nBytes = ((size_t)lstrlenW(lpsz) + 1) * sizeof(WCHAR);
    LPTSTR lpszCopy = (LPTSTR)malloc(nBytes);
    if (lpszCopy == NULL)
        AfxThrowMemoryException();
    memcpy(lpszCopy, lpsz, nBytes);
    return lpszCopy;
}

void ReplaceString(LPCTSTR& rpsz, LPCTSTR lpszNew)
{
    // Copies before freeing so that passing the field's own current value still works.
    LPTSTR lpszCopy = DupString(lpszNew);
    free((void*)rpsz);
    rpsz = lpszCopy;
}

// The program's file name without folder and extension.
CString ExeName()
{
    // Zero-filled so a failed GetModuleFileNameW leaves an empty name rather than garbage.
    WCHAR szPath[MAX_PATH] = {};
    GetModuleFileNameW(AfxGetInstanceHandle(), szPath, MAX_PATH);
    CString strName(szPath);
    int nSlash = strName.ReverseFind(L'\\');
    if (nSlash >= 0)
        strName = strName.Mid(nSlash + 1);
    // "name.exe.so" for a Winelib program: drop every extension.
    int nDot = strName.Find(L'.');
    // nDot > 0 keeps a name that starts with a dot whole instead of cutting it to nothing.
    if (nDot > 0)
        strName = strName.Left(nDot);
    return strName;
}

// The application's message box as MFC shows it: owned by the main window's last active
// popup, titled with the application's name, with the icon the type implies.
int ShowAppMessageBox(CWinApp* pApp, LPCTSTR lpszPrompt, UINT nType)
{
    HWND hWndOwner = NULL;
    // The last active popup of the main window owns the box, so it stays above an open modal
    // dialog.
    if (CWnd* pMainWnd = AfxGetMainWnd())
        hWndOwner = GetLastActivePopup(pMainWnd->GetSafeHwnd());
    if (hWndOwner == NULL)
        hWndOwner = GetActiveWindow();

    // An explicit icon in nType is kept; only a type without one gets the default, e.g. MB_YESNO
    // becomes MB_YESNO | MB_ICONQUESTION.
    if ((nType & MB_ICONMASK) == 0)
    {
        switch (nType & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        }
    }
    // With no application object the name comes from AfxGetAppName, which falls back to the
    // program's file name.
    LPCTSTR lpszTitle = pApp != NULL ? pApp->m_pszAppName : AfxGetAppName();
    return MessageBoxW(hWndOwner, lpszPrompt, lpszTitle, nType);
}

// Failures that are not reported: the creation fails, the paint is given up (or the window
// would ask to be painted forever).
LRESULT FailCreateOrPaint(const MSG* pMsg)
{
    // A WM_CREATE handler returning -1 makes the window's creation fail.
    if (pMsg->message == WM_CREATE)
        return -1;
    if (pMsg->message == WM_PAINT)
        ValidateRect(pMsg->hwnd, NULL);
    return 0;
}

// The report of an exception a window procedure caught, for any message but WM_CREATE and
// WM_PAINT: a failed command counts as handled.
LRESULT ReportWndProcException(CException* e, const MSG* pMsg)
{
    // A control's WM_COMMAND carries the control's HWND in lParam; only menu and accelerator
    // commands, with lParam NULL, get the command-failure text.
    UINT nIDP = AFX_IDP_INTERNAL_FAILURE;
    LRESULT lResult = 0;
    if (pMsg->message == WM_COMMAND)
    {
        if ((HWND)pMsg->lParam == NULL)
            nIDP = AFX_IDP_COMMAND_FAILURE;   // a menu command, not a control's
        lResult = TRUE;
    }
    // A CUserException follows a message the user has seen already.
    if (e->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL, nIDP);
    else if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError(MB_ICONSTOP, nIDP);
    return lResult;
}

// The idle-time update of a frame other than the main window: a visible one, or one whose
// layout waits for the idle time (a hidden floating frame whose bar is to be shown again).
BOOL CALLBACK IdleUpdateFrame(HWND hWnd, LPARAM lParam)
{
    // Only windows that have a permanent wrapper are considered; the main window, passed as
    // lParam, was updated already.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL || pWnd == (CWnd*)lParam || !pWnd->IsFrameWnd())
        return TRUE;
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(pWnd);
    if (pFrame->IsWindowVisible() || (pFrame->m_nIdleFlags & CFrameWnd::idleLayout))
    {
        AfxCallWndProc(pFrame, hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
        pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
    }
    // TRUE keeps EnumThreadWindows going through every top-level window of the thread.
    return TRUE;
}

// What is left to report when an exception escapes the application itself.
void ReportUncaught(const char* pszWhat)
{
    // The text of std::exception::what is taken as UTF-8 and converted for the wide message box.
    MessageBoxW(NULL, CA2W(pszWhat, CP_UTF8), AfxGetAppName(), MB_OK | MB_ICONSTOP);
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWinThread* AfxGetThread()
{
    return t_pThread;
}

LPCTSTR AfxGetAppName()
{
    // A name that is missing falls back to the executable's name, recomputed on each call.
    if (g_pApp != NULL && g_pApp->m_pszAppName != NULL)
        return g_pApp->m_pszAppName;
    // thread_local so the returned pointer outlives the call; it stays valid until this thread's
    // next call here.
    thread_local CString t_strName;
    t_strName = ExeName();
    return t_strName;
}

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg)
{
    LRESULT lResult;
    // The thread object decides the result; without one the application's default rule is applied
    // inline.
    if (CWinThread* pThread = AfxGetThread())
    {
        lResult = pThread->ProcessWndProcException(e, pMsg);
    }
    else
    {
        // Without a thread object, as the application object would do.
        lResult = pMsg->message == WM_CREATE || pMsg->message == WM_PAINT
                      ? FailCreateOrPaint(pMsg)
                      : ReportWndProcException(e, pMsg);
    }
    // The exception is deleted here on every path, so ProcessWndProcException overrides must not
    // delete it.
    e->Delete();
    return lResult;
}

// ---- CWinThread ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_msgCur(), m_ptCursorLast(), m_nMsgLast(0)
{
    // With m_nMsgLast 0, the first mouse move can never match and always counts as a new message.
    m_ptCursorLast.x = m_ptCursorLast.y = -1;
    // The object runs the thread that makes it (the program's main thread for the
    // application object).
    t_pThread = this;
}

CWinThread::~CWinThread()
{
    // Cleared only if no later object on this thread has taken the slot.
    if (t_pThread == this)
        t_pThread = NULL;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    // bIdle says whether OnIdle calls are still wanted; lIdleCount passes 0, 1, 2... until OnIdle
    // returns FALSE.
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        // PM_NOREMOVE only peeks: the message stays queued for PumpMessage's GetMessageW.
        while (bIdle && !PeekMessageW(&m_msgCur, NULL, 0, 0, PM_NOREMOVE))
        {
            // With the base OnIdle this runs twice: count 0 returns TRUE, count 1 returns FALSE
            // and idling stops.
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            // FALSE means WM_QUIT or a GetMessageW error, ending the loop with ExitInstance's
            // result.
            if (!PumpMessage())
                return ExitInstance();
            // A real change, such as a key press, restarts idle processing from count 0; a
            // repeated mouse move, WM_PAINT or caret blink does not.
            if (IsIdleMessage(&m_msgCur))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (PeekMessageW(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // From the message's window up to the main window; a window of another top-level window
    // (a modeless dialog) still gets the main window's accelerators.
    CWnd* pMainWnd = AfxGetMainWnd();
    // Filters first along the window's parent chain, stopping at the main window.
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    if (pMainWnd != NULL && pMsg->hwnd != NULL)
    {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        // A message for a window under another top-level window then gets a second chance through
        // the main window's PreTranslateMessage.
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    if (GetMessageW(&m_msgCur, NULL, 0, 0) <= 0)
        return FALSE;
    // TRUE from PreTranslateMessage (an accelerator or dialog key, for example) means the message
    // was consumed and is not dispatched.
    if (!PreTranslateMessage(&m_msgCur))
    {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0)
    {
        // The main window and its bars bring their command states up to date.
        CWnd* pMainWnd = m_pMainWnd;
        // A hidden or not yet created main window is skipped; its UI updates would be wasted work.
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible())
        {
            // The main window gets the message through its own procedure, then every descendant,
            // including the bars, gets it too.
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
        }
        // So do the thread's other frames (bars floating in frames of their own).
        EnumThreadWindows(GetCurrentThreadId(), IdleUpdateFrame, (LPARAM)pMainWnd);
    }
    else
    {
        // Nothing can hold a temporary wrapper between two messages.
        AfxDeleteTempMaps();
    }
    // Only count 0 asks for another call, so a message-free stretch gives exactly one update pass
    // and one cleanup pass.
    return lCount < 1;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // The same position with the same message kind, e.g. WM_MOUSEMOVE at (10, 20) twice, is
        // not a change.
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y &&
            pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // WM_PAINT and the caret's blink timer (0x0118) come back without anything changing.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

int CWinThread::ExitInstance()
{
    // PostQuitMessage's exit code arrives as WM_QUIT's wParam in m_msgCur, the last message
    // GetMessageW filled.
    return (int)m_msgCur.wParam;
}

LRESULT CWinThread::ProcessWndProcException(CException*, const MSG* pMsg)
{
    // A plain thread only makes WM_CREATE fail and validates WM_PAINT; nothing is shown to the
    // user.
    return FailCreateOrPaint(pMsg);
}

// ---- CWinApp ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(AfxGetInstanceHandle()), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(NULL), m_pszExeName(NULL), m_pszRegistryKey(NULL), m_pszProfileName(NULL),
      m_pDocManager(NULL), m_pRecentFileList(NULL), m_nNumPreviewPages(0),
      m_nWaitCursorCount(0), m_hcurWaitCursorRestore(NULL)
{
    // The object becomes AfxGetApp's result as soon as it is constructed, before AfxWinMain runs.
    g_pApp = this;

    CString strExeName = ExeName();
    m_pszExeName = DupString(strExeName);
    if (lpszAppName != NULL)
    {
        m_pszAppName = DupString(lpszAppName);
    }
    else
    {
        CString strTitle;
        // A missing or empty title string falls back to the executable's name, e.g. "Editor" for
        // Editor.exe.
        if (!strTitle.LoadString(AFX_IDS_APP_TITLE) || strTitle.IsEmpty())
            strTitle = strExeName;
        m_pszAppName = DupString(strTitle);
    }
    // The .INI profile is named after the executable, e.g. "Editor.INI"; SetRegistryKey replaces
    // it with the application's name.
    m_pszProfileName = DupString(strExeName + L".INI");
}

CWinApp::~CWinApp()
{
    // Owned objects and the malloc'd strings are released here; free and delete are no-ops on
    // NULL.
    delete m_pDocManager;
    delete m_pRecentFileList;
    free((void*)m_pszAppName);
    free((void*)m_pszExeName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszProfileName);
    // The printer's DEVMODE and DEVNAMES blocks are global memory and are freed with GlobalFree.
    if (m_hDevMode != NULL)
        GlobalFree(m_hDevMode);
    if (m_hDevNames != NULL)
        GlobalFree(m_hDevNames);
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The recent-file list and settings are written back before the exit code is returned.
    SaveStdProfileSettings();
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    // Without a main window nothing would ever end the loop.
    if (m_pMainWnd == NULL)
        PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    // Creation and paint failures are never reported; every other message gets a box.
    if (pMsg->message == WM_CREATE || pMsg->message == WM_PAINT)
        return CWinThread::ProcessWndProcException(e, pMsg);
    return ReportWndProcException(e, pMsg);
}

void CWinApp::DoWaitCursor(int nCode)
{
    // Nested calls add up: Begin, Begin, End leaves the count at 1 and the wait cursor still
    // shown.
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0)
    {
        HCURSOR hcurPrev = SetCursor(::LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
        // Only the outermost begin, taking the count from 0 to 1, saves the cursor to restore, so
        // nested begins keep the original one.
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = hcurPrev;
    }
    else
    {
        // Clamped so extra End calls cannot push the count below zero.
        m_nWaitCursorCount = 0;
        SetCursor(m_hcurWaitCursorRestore);
    }
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    return ShowAppMessageBox(this, lpszPrompt, nType);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    // The cursor is loaded from the module that AfxFindResourceHandle gives for it.
    return ::LoadCursorW(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return LoadCursor(MAKEINTRESOURCEW(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    // A NULL instance loads one of the system's predefined cursors, such as IDC_ARROW.
    return ::LoadCursorW(NULL, lpszCursorName);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIconW(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return LoadIcon(MAKEINTRESOURCEW(nIDResource));
}

void CWinApp::OnAppExit()
{
    // The main window goes through its WM_CLOSE handling rather than being destroyed directly.
    if (m_pMainWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- Profile --------------------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    ReplaceString(m_pszRegistryKey, lpszRegistryKey);
    // The profile name becomes the application's name, the last level of the registry path.
    ReplaceString(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString strKey;
    // A string that fails to load leaves strKey empty and that empty text becomes the key.
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey);
}

HKEY CWinApp::GetAppRegistryKey()
{
    // Both names are required; without a registry key the profile is the .INI file and there is no
    // key.
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL)
        return NULL;
    HKEY hAppKey = NULL;
    HKEY hSoftKey = NULL;
    HKEY hCompanyKey = NULL;
    // The chain is Software, then the registry key, then the profile name; any failure leaves
    // hAppKey NULL.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_WRITE | KEY_READ, &hSoftKey) ==
        ERROR_SUCCESS)
    {
        DWORD dw;
        if (RegCreateKeyExW(hSoftKey, m_pszRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE | KEY_READ, NULL, &hCompanyKey, &dw) == ERROR_SUCCESS)
        {
            RegCreateKeyExW(hCompanyKey, m_pszProfileName, 0, NULL, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE | KEY_READ, NULL, &hAppKey, &dw);
        }
    }
    // The intermediate keys are closed in every case; only the application key is handed to the
    // caller.
    if (hSoftKey != NULL)
        RegCloseKey(hSoftKey);
    if (hCompanyKey != NULL)
        RegCloseKey(hCompanyKey);
    return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL)
        return NULL;
    HKEY hSectionKey = NULL;
    DWORD dw;
    RegCreateKeyExW(hAppKey, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                    NULL, &hSectionKey, &dw);
    // The application key is needed only to open the section and is closed before returning.
    RegCloseKey(hAppKey);
    return hSectionKey;
}

int AfxReadProfileInt(HKEY hKey, LPCTSTR lpszEntry, int nDefault)
{
    if (hKey == NULL)
        return nDefault;
    DWORD dwValue = 0;
    DWORD dwType = REG_NONE;
    // The size limits the read to a DWORD; a larger value fails and gives the default.
    DWORD dwCount = sizeof(DWORD);
    LONG lResult = RegQueryValueExW(hKey, lpszEntry, NULL, &dwType, (LPBYTE)&dwValue, &dwCount);
    return lResult == ERROR_SUCCESS && dwType == REG_DWORD ? (int)dwValue : nDefault;
}

CString AfxReadProfileString(HKEY hKey, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (hKey == NULL)
        return CString(lpszDefault);
    CString strValue;
    DWORD dwType = REG_NONE;
    DWORD dwCount = 0;
    // The first query passes no buffer and only learns the type and the size in bytes.
    LONG lResult = RegQueryValueExW(hKey, lpszEntry, NULL, &dwType, NULL, &dwCount);
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ))
    {
        // The stored text need not end with its terminator.
        int nChars = (int)(dwCount / sizeof(WCHAR));
        LPWSTR pBuf = strValue.GetBuffer(nChars + 1);
        lResult = RegQueryValueExW(hKey, lpszEntry, NULL, &dwType, (LPBYTE)pBuf, &dwCount);
        // On a failed second read the string is made empty before the default is returned.
        pBuf[lResult == ERROR_SUCCESS ? dwCount / sizeof(WCHAR) : 0] = 0;
        strValue.ReleaseBuffer();
    }
    else if (lResult == ERROR_SUCCESS)
    {
        // A value of another type, such as REG_DWORD, counts as missing so the default is
        // returned.
        lResult = ERROR_INVALID_DATA;   // not text
    }
    return lResult == ERROR_SUCCESS ? strValue : CString(lpszDefault);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // The .INI route lets GetPrivateProfileIntW parse the text and apply the default.
    if (m_pszRegistryKey == NULL)
        return GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);

    HKEY hSecKey = GetSectionKey(lpszSection);
    const int nValue = AfxReadProfileInt(hSecKey, lpszEntry, nDefault);
    if (hSecKey != NULL)
        RegCloseKey(hSecKey);
    // The signed value is returned as UINT, so a stored -1 reads back as 0xFFFFFFFF.
    return (UINT)nValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey == NULL)
    {
        CString strValue;
        strValue.Format(L"%d", nValue);
        // Numbers are stored as decimal text in the .INI file.
        return WritePrivateProfileStringW(lpszSection, lpszEntry, strValue, m_pszProfileName);
    }

    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    // Stored as a REG_DWORD, the type AfxReadProfileInt accepts.
    DWORD dwValue = (DWORD)nValue;
    LONG lResult = RegSetValueExW(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue,
                                  sizeof(dwValue));
    RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (m_pszRegistryKey == NULL)
    {
        // The .INI file: the buffer grows until the value fits.
        CString strValue;
        // Example: for a 300-character value, 256 returns 255 (truncated), the buffer doubles to
        // 512, which returns 300 and ends the loop.
        for (DWORD nSize = 256;; nSize *= 2)
        {
            // A NULL default is passed as an empty string so a missing entry reads as empty text.
            DWORD nLen = GetPrivateProfileStringW(lpszSection, lpszEntry,
                                                  lpszDefault != NULL ? lpszDefault : L"",
                                                  strValue.GetBuffer((int)nSize), nSize,
                                                  m_pszProfileName);
            strValue.ReleaseBuffer((int)nLen);
            // A result of nSize - 1 means the value filled the buffer and may have been truncated.
            if (nLen < nSize - 1)
                return strValue;
        }
    }

    HKEY hSecKey = GetSectionKey(lpszSection);
    // A NULL section key, when the registry cannot be opened, gives the default.
    CString strValue = AfxReadProfileString(hSecKey, lpszEntry, lpszDefault);
    if (hSecKey != NULL)
        RegCloseKey(hSecKey);
    return strValue;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey == NULL)
        return WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);

    LONG lResult;
    if (lpszEntry == NULL)
    {
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == NULL)
            return FALSE;
        // Deleting the section removes its key under the application's key.
        lResult = RegDeleteKeyW(hAppKey, lpszSection);
        RegCloseKey(hAppKey);
    }
    else if (lpszValue == NULL)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        lResult = RegDeleteValueW(hSecKey, lpszEntry);
        RegCloseKey(hSecKey);
    }
    else
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        // The stored byte count includes the terminator.
        lResult = RegSetValueExW(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                 ((DWORD)lstrlenW(lpszValue) + 1) * sizeof(WCHAR));
        RegCloseKey(hSecKey);
    }
    return lResult == ERROR_SUCCESS;
}

// ---- Wait cursor and message boxes ------------------------------------------------------------

CWaitCursor::CWaitCursor()
{
    // Without an application object the constructor, destructor and Restore do nothing.
    if (CWinApp* pApp = AfxGetApp())
        pApp->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->EndWaitCursor();
}

void CWaitCursor::Restore()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->RestoreWaitCursor();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // The application's DoMessageBox override, if any, decides how the box is shown.
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, 0);
    return ShowAppMessageBox(NULL, lpszText, nType);
}

namespace {

// The buttons of a message box type, in the box's order.
int ButtonsOfType(UINT nType, int* pnIds)
{
    // The arrays follow the MB_TYPEMASK values 0 to 5 in order, so the type value indexes kTypes
    // directly.
    static const int kOk[] = {IDOK};
    static const int kOkCancel[] = {IDOK, IDCANCEL};
    static const int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
    static const int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    static const int kYesNo[] = {IDYES, IDNO};
    static const int kRetryCancel[] = {IDRETRY, IDCANCEL};
    static const struct { const int* ids; int count; } kTypes[] = {
        {kOk, 1}, {kOkCancel, 2}, {kAbortRetryIgnore, 3}, {kYesNoCancel, 3}, {kYesNo, 2},
        {kRetryCancel, 2}};
    const UINT nIndex = nType & MB_TYPEMASK;
    // Any later type gives no buttons, and the relabelling then leaves the box untouched.
    if (nIndex >= ARRAYSIZE(kTypes))
        return 0;
    for (int i = 0; i < kTypes[nIndex].count; i++)
        pnIds[i] = kTypes[nIndex].ids[i];
    return kTypes[nIndex].count;
}

// The state of one AfxMessageBoxWithButtons call, kept per thread for the hook and the subclassed
// box procedure.
struct ButtonTexts
{
    HHOOK hHook = NULL;
    WNDPROC pfnBoxProc = NULL;
    UINT nType = 0;
    const LPCTSTR* ppszTexts = NULL;
};
thread_local ButtonTexts t_buttonTexts;

// Width the text needs on a button of that font, its margins included.
int ButtonTextWidth(HWND hButton, LPCTSTR lpszText)
{
    HDC hDC = GetDC(hButton);
    // The button's own font is measured; the old font is restored before the DC is released.
    HGDIOBJ hOldFont = SelectObject(hDC, (HFONT)SendMessageW(hButton, WM_GETFONT, 0, 0));
    RECT rc = {0, 0, 0, 0};
    DrawTextW(hDC, lpszText, -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    TEXTMETRICW tm = {};
    GetTextMetricsW(hDC, &tm);
    SelectObject(hDC, hOldFont);
    ReleaseDC(hButton, hDC);
    // Four average character widths are added to the text's width as the margins.
    return rc.right - rc.left + 4 * tm.tmAveCharWidth;
}

// Gives the box's buttons their texts, and when one does not fit, makes them all as wide as
// the widest needs, the box as wide as the row, and centres the row again.
void RelabelButtons(HWND hBox, UINT nType, const LPCTSTR* ppszTexts)
{
    int ids[3];
    const int nButtons = ButtonsOfType(nType, ids);
    HWND hButtons[3];
    RECT rcButtons[3];
    int nWidth = 0;
    for (int i = 0; i < nButtons; i++)
    {
        hButtons[i] = GetDlgItem(hBox, ids[i]);
        // A missing button stops the relabelling, leaving the box's own layout.
        if (hButtons[i] == NULL)
            return;
        SetWindowTextW(hButtons[i], ppszTexts[i]);
        GetWindowRect(hButtons[i], &rcButtons[i]);
        // Maps the screen rectangle into the box's client coordinates so it can be used with
        // SetWindowPos.
        MapWindowPoints(NULL, hBox, (POINT*)&rcButtons[i], 2);
        nWidth = std::max(nWidth, (int)(rcButtons[i].right - rcButtons[i].left));
    }
    int nNeeded = nWidth;
    for (int i = 0; i < nButtons; i++)
        nNeeded = std::max(nNeeded, ButtonTextWidth(hButtons[i], ppszTexts[i]));
    // When every text fits the current width, the buttons keep their size and place.
    if (nNeeded == nWidth)
        return;
    // The gap between buttons is taken from the first pair; nMargin is the smaller of the first
    // button's inset and that gap.
    const int nGap = nButtons > 1 ? (int)(rcButtons[1].left - rcButtons[0].right) : 0;
    const int nMargin = (int)rcButtons[0].left < nGap ? (int)rcButtons[0].left : nGap;
    // Example: three buttons needing 100 with gap 6 give a row of 312; in a 300-wide client with
    // margin 6, 24 is missing.
    const int nRow = nButtons * nNeeded + (nButtons - 1) * nGap;
    RECT rcClient;
    GetClientRect(hBox, &rcClient);
    const int nMissing = nRow + 2 * nMargin - (int)rcClient.right;
    if (nMissing > 0)
    {
        RECT rcBox;
        GetWindowRect(hBox, &rcBox);
        // The box grows by the missing width and moves left by half of it, staying centred on its
        // old place; in the example, 24 wider and 12 to the left.
        SetWindowPos(hBox, NULL, rcBox.left - nMissing / 2, rcBox.top,
                     rcBox.right - rcBox.left + nMissing, rcBox.bottom - rcBox.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(hBox, &rcClient);
    }
    // The row is centred in the new client width: (324 - 312) / 2 = 6 in the example.
    const int nLeft = ((int)rcClient.right - nRow) / 2;
    for (int i = 0; i < nButtons; i++)
        SetWindowPos(hButtons[i], NULL, nLeft + i * (nNeeded + nGap), rcButtons[i].top, nNeeded,
                     rcButtons[i].bottom - rcButtons[i].top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box lays itself out for its own texts once it is made; the new ones come when it is
// about to show.
LRESULT CALLBACK RelabelledBoxProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    ButtonTexts& state = t_buttonTexts;
    // Copied first because the state is cleared below, after the original procedure has run.
    const WNDPROC pfnBoxProc = state.pfnBoxProc;
    // The original procedure handles the message first, so the box has laid itself out before its
    // buttons change.
    const LRESULT lResult = CallWindowProcW(pfnBoxProc, hWnd, nMsg, wParam, lParam);
    if (nMsg == WM_SHOWWINDOW && wParam)
    {
        // The original procedure is put back after the first show, so relabelling happens once per
        // box.
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)pfnBoxProc);
        state.pfnBoxProc = NULL;
        RelabelButtons(hWnd, state.nType, state.ppszTexts);
    }
    return lResult;
}

// The box is the first message box activated while the hook is in place.
LRESULT CALLBACK RelabelHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    ButtonTexts& state = t_buttonTexts;
    // Read before unhooking so CallNextHookEx still receives this hook's handle.
    const HHOOK hHook = state.hHook;
    if (nCode == HCBT_ACTIVATE && hHook != NULL)
    {
        HWND hWnd = (HWND)wParam;
        WCHAR szClass[16] = {};
        GetClassNameW(hWnd, szClass, ARRAYSIZE(szClass));
        // Only the box that matches this class and control test is subclassed; other windows
        // activated meanwhile are passed over.
        if (lstrcmpW(szClass, L"#32770") == 0 && GetDlgItem(hWnd, 0xFFFF) != NULL)
        {
            // The hook is removed at once so boxes opened later by the same thread are not
            // touched.
            UnhookWindowsHookEx(hHook);
            state.hHook = NULL;
            state.pfnBoxProc = (WNDPROC)SetWindowLongPtrW(hWnd, GWLP_WNDPROC,
                                                          (LONG_PTR)RelabelledBoxProc);
        }
    }
    return CallNextHookEx(hHook, nCode, wParam, lParam);
}

} // namespace

int AfxMessageBoxWithButtons(LPCTSTR lpszText, UINT nType, const LPCTSTR* ppszButtons)
{
    ButtonTexts& state = t_buttonTexts;
    // The previous state is kept and restored afterwards so a box opened while another is up does
    // not lose the outer call's state.
    const ButtonTexts saved = state;
    state.nType = nType;
    // ppszButtons must hold one text for each button ButtonsOfType gives for nType; the pointer
    // must stay valid until the box is shown.
    state.ppszTexts = ppszButtons;
    state.hHook = SetWindowsHookExW(WH_CBT, RelabelHook, NULL, GetCurrentThreadId());
    const int nResult = AfxMessageBox(lpszText, nType);
    // A hook still set means no box matched, and it is removed here.
    if (state.hHook != NULL)
        UnhookWindowsHookEx(state.hHook);
    state = saved;
    return nResult;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(strPrompt, nType, nIDPrompt);
    return ShowAppMessageBox(NULL, strPrompt, nType);
}

// ---- Entry ----------------------------------------------------------------------------------

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    // The instance handle is recorded globally first, then copied into the application object
    // along with the command line and show state.
    AfxSetInstanceHandle(hInstance);
    if (CWinApp* pApp = AfxGetApp())
    {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
    }
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    // The caller is the system's start-up code: nothing may unwind into it.
    try
    {
        // Both objects must exist before this runs, as globals constructed before the entry point.
        CWinThread* pThread = AfxGetThread();
        CWinApp* pApp = AfxGetApp();
        if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || pThread == NULL)
            return -1;
        if (pApp != NULL && !pApp->InitApplication())
            return -1;
        int nReturnCode;
        if (!pThread->InitInstance())
        {
            // A main window that InitInstance made before failing is destroyed, and ExitInstance
            // gives the exit code.
            if (pThread->m_pMainWnd != NULL)
                pThread->m_pMainWnd->DestroyWindow();
            nReturnCode = pThread->ExitInstance();
        }
        else
        {
            nReturnCode = pThread->Run();
        }
        // After the documents are gone: what the program left on the clipboard stays there.
        AfxOleTerm();
        return nReturnCode;
    }
    catch (CException* e)
    {
        // A framework exception is reported with the internal-failure text and deleted; the
        // function then returns -1.
        e->ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    catch (const std::exception& e)
    {
        ReportUncaught(e.what());
    }
    catch (...)
    {
        ReportUncaught("Unknown exception.");
    }
    return -1;
}
