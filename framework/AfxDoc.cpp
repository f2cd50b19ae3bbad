/*
 * Implements the document side of the document/view framework, along with small path and string
 * helpers. Views join and leave through AddView and RemoveView. Both go through OnChangedViewList,
 * which either closes an auto-delete document that has no views left or renumbers the frames with
 * UpdateFrameCounts. Opening and saving share one path: GetFile opens a CFile, a CArchive wraps it
 * for Serialize, ReleaseFile closes or aborts it, and ReportSaveLoadException shows any failure.
 * The Close, Save and Save As commands reach the document through its message map and run
 * SaveModified, DoFileSave and DoSave; commands the document does not handle fall through to its
 * template.
 */
#include "AfxDoc.h"

#include "AfxApp.h"
#include "AfxArchive.h"
#include "AfxDDX.h"
#include "AfxDocTempl.h"
#include "AfxFrame.h"
#include "AfxView.h"

#include <vector>

// ---- Helpers ----------------------------------------------------------------------------------

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep)
{
    // Emptying first means every FALSE return leaves rString empty.
    rString.Empty();
    if (lpszFullString == NULL)
        return FALSE;
    CString strFull(lpszFullString);
    int nStart = 0;
    // Skips iSubString separators; a zero or negative index takes the first field. For "a\nb\nc"
    // and index 1, the separator at 1 gives nStart 2 and nEnd 3, so the result is "b". Index 3
    // fails on the third Find and returns FALSE.
    while (iSubString-- > 0)
    {
        nStart = strFull.Find(chSep, nStart);
        if (nStart < 0)
            return FALSE;
        nStart++;
    }
    int nEnd = strFull.Find(chSep, nStart);
    // The last field has no separator after it, so it runs to the end of the string.
    rString = nEnd < 0 ? strFull.Mid(nStart) : strFull.Mid(nStart, nEnd - nStart);
    return TRUE;
}

CString AfxFullPath(LPCTSTR lpszFileIn)
{
    // Paths may be longer than MAX_PATH: the buffer grows to the size the call asks for.
    CString strFull;
    DWORD nSize = MAX_PATH;
    for (int nTries = 0; nTries < 3; nTries++)
    {
        LPWSTR pBuf = strFull.GetBuffer((int)nSize);
        const DWORD nLen = GetFullPathNameW(lpszFileIn, nSize, pBuf, NULL);
        // On success GetFullPathNameW returns the characters written without the terminator, which
        // is always less than nSize. When the buffer is too small it returns the size it needs,
        // which is at least nSize.
        if (nLen > 0 && nLen < nSize)
        {
            strFull.ReleaseBuffer((int)nLen);
            return strFull;
        }
        // Releasing with length 0 leaves the string empty before the next GetBuffer or the
        // fallback.
        strFull.ReleaseBuffer(0);
        if (nLen == 0)
            break;
        // Retries with the size the call asked for, plus one, at most three times in all.
        nSize = nLen + 1;
    }
    // After a hard failure or three short buffers, the input comes back unchanged.
    return CString(lpszFileIn);
}

BOOL AfxComparePath(LPCTSTR lpszPath1, LPCTSTR lpszPath2)
{
    // The lengths of -1 make both strings null-terminated; the strings are compared as given,
    // ignoring case, in the invariant locale.
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, lpszPath1, -1, lpszPath2, -1) ==
           CSTR_EQUAL;
}

namespace {

// The file name of a path, with its extension.
CString FileTitleOf(LPCTSTR lpszPathName)
{
    CString strPath(lpszPathName);
    int nSep = -1;
    // Scans backwards to the last '\\', '/' or ':'. "C:\\a\\b.txt" gives "b.txt", "C:x.txt" gives
    // "x.txt", and a string with no separator comes back whole.
    for (int i = strPath.GetLength() - 1; i >= 0; i--)
    {
        WCHAR ch = strPath[i];
        if (ch == L'\\' || ch == L'/' || ch == L':')
        {
            nSep = i;
            break;
        }
    }
    return nSep < 0 ? strPath : strPath.Mid(nSep + 1);
}

} // namespace

// ---- CDocument --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_pDocTemplate(NULL), m_bModified(FALSE) {}

CDocument::~CDocument()
{
    // The views outlive a document deleted under them: they only lose it.
    POSITION pos = GetFirstViewPosition();
    // GetNextView advances pos past the view before its pointer is cleared.
    while (pos != NULL)
        GetNextView(pos)->m_pDocument = NULL;
    m_viewList.RemoveAll();
    // The template drops its pointer to this document.
    if (m_pDocTemplate != NULL)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    // Recomputes frame numbers and captions, so every frame shows the new title.
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    // Expands the path first, so the title and the recent-file entry use the full form.
    m_strPathName = AfxFullPath(lpszPathName);
    SetTitle(FileTitleOf(m_strPathName));
    if (bAddToMRU)
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

void CDocument::AddView(CView* pView)
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    // Adding a view can change the frame numbering, so captions are refreshed.
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    // A view not in the list still loses its document pointer. The call below can close and delete
    // an auto-delete document, so callers must not use it afterwards.
    POSITION pos = m_viewList.Find(pView);
    if (pos != NULL)
        m_viewList.RemoveAt(pos);
    pView->m_pDocument = NULL;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone takes an auto-delete document with it.
    if (m_viewList.IsEmpty() && m_bAutoDelete)
    {
        OnCloseDocument();
        // OnCloseDocument may have deleted this, so nothing more runs on it.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        // The view that made the change is skipped, since it already shows it.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::UpdateFrameCounts()
{
    // The distinct visible frames of the views, numbered from 1 when there are several.
    CPtrList frames;
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        // Views with no window or a hidden one do not count toward frames.
        if (pView->GetSafeHwnd() == NULL || !pView->IsWindowVisible())
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        // Find removes duplicates, so two views in one frame count that frame once.
        if (pFrame != NULL && frames.Find(pFrame) == NULL)
            frames.AddTail(pFrame);
    }
    int nFrames = (int)frames.GetCount();
    int nIndex = 1;
    pos = frames.GetHeadPosition();
    while (pos != NULL)
    {
        CFrameWnd* pFrame = (CFrameWnd*)frames.GetNext(pos);
        // A single frame gets 0, meaning no number in its caption; three frames get 1, 2 and 3.
        pFrame->m_nWindow = nFrames == 1 ? 0 : nIndex++;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    // Only the contents and path are reset; the title stays as it was.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The exception object is heap-allocated and released with Delete on both paths.
    CFileException* pfe = new CFileException;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, pfe);
    if (pFile == NULL)
    {
        ReportSaveLoadException(lpszPathName, pfe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        pfe->Delete();
        return FALSE;
    }
    pfe->Delete();

    // Contents are discarded only after the file has opened, so an open failure keeps the current
    // data.
    DeleteContents();
    SetModifiedFlag();   // a failed read leaves the document changed
    try
    {
        // With bNoFlushOnDelete, an archive destroyed while an exception unwinds does not flush
        // into the file being aborted.
        CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        loadArchive.m_pDocument = this;
        CWaitCursor wait;
        // An empty file is accepted as an empty document without calling Serialize.
        if (pFile->GetLength() != 0)
            Serialize(loadArchive);
        loadArchive.Close();
        ReleaseFile(pFile, FALSE);
    }
    catch (CException* e)
    {
        ReleaseFile(pFile, TRUE);
        // Partly read data is discarded after a failed read.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFileException* pfe = new CFileException;
    CFile* pFile =
        GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, pfe);
    if (pFile == NULL)
    {
        ReportSaveLoadException(lpszPathName, pfe, TRUE, AFX_IDP_INVALID_FILENAME);
        pfe->Delete();
        return FALSE;
    }
    pfe->Delete();

    try
    {
        CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        saveArchive.m_pDocument = this;
        CWaitCursor wait;
        Serialize(saveArchive);
        // Close flushes the archive's buffer, and write errors there throw into the handler below.
        saveArchive.Close();
        ReleaseFile(pFile, FALSE);
    }
    catch (CException* e)
    {
        ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which must not delete the document on
    // the way.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty())
    {
        CView* pView = (CView*)m_viewList.GetHead();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame == NULL)
        {
            // A view without a frame goes by itself.
            pView->DestroyWindow();
            // If destroying the window did not take the view off the list, it is removed here so
            // the loop can move on.
            if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
                RemoveView(pView);
            continue;
        }
        // A hook run before each frame is destroyed; the base version does nothing.
        PreCloseFrame(pFrame);
        pFrame->DestroyWindow();
    }
    // The flag is restored before deciding whether to delete the document.
    m_bAutoDelete = bAutoDelete;

    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;

    CString strName;
    // Untitled documents use their title, or the "untitled" string if the title is empty; saved
    // ones use the file name from their path.
    if (m_strPathName.IsEmpty())
    {
        strName = m_strTitle;
        if (strName.IsEmpty())
            strName.LoadString(AFX_IDS_UNTITLED);
    }
    else
    {
        strName = FileTitleOf(m_strPathName);
    }

    CString strPrompt;
    AfxFormatString1(strPrompt, AFX_IDP_ASK_TO_SAVE, strName);
    // The buttons say what they do, as in the system's own programs.
    CString strButtons[3];
    strButtons[0].LoadString(AFX_IDS_SAVE_BUTTON);
    strButtons[1].LoadString(AFX_IDS_DONT_SAVE_BUTTON);
    strButtons[2].LoadString(AFX_IDS_CANCEL_BUTTON);
    // These pointers point into strButtons, which stay alive through the call.
    const LPCTSTR buttons[] = {strButtons[0], strButtons[1], strButtons[2]};
    // Yes, No and Cancel map to Save, Don't Save and Cancel.
    switch (AfxMessageBoxWithButtons(strPrompt, MB_YESNOCANCEL, buttons))
    {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;   // the changes are dropped
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    // Another frame still showing the document keeps it open without a question.
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        // m_nWindow is above 0 only when UpdateFrameCounts found two or more visible frames, so
        // another frame still shows the document.
        if (pFrame != NULL && pFrame->m_nWindow > 0)
            return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString strNewName(lpszPathName);
    if (strNewName.IsEmpty())
    {
        CDocTemplate* pTemplate = GetDocTemplate();
        strNewName = m_strPathName;
        // Only Save As on a never-saved document builds a suggestion. A title "Notes: draft"
        // becomes "Notes ", and with a filter extension ".abc;.def" it becomes "Notes .abc", using
        // the first ';'-separated token.
        if (bReplace && strNewName.IsEmpty())
        {
            // The title, cut at a character no file name may hold, with the template's
            // first extension.
            strNewName = m_strTitle;
            int nBad = strNewName.FindOneOf(L":/\\");
            if (nBad >= 0)
                strNewName = strNewName.Left(nBad);
            CString strExt;
            if (pTemplate != NULL && pTemplate->GetDocString(strExt, CDocTemplate::filterExt) &&
                !strExt.IsEmpty())
            {
                int nStart = 0;
                strNewName += strExt.Tokenize(L";", nStart);
            }
        }
        CWinApp* pApp = AfxGetApp();
        // With no application, or if the user cancels the dialog, nothing is written. bReplace
        // FALSE uses the save-copy caption.
        if (pApp == NULL ||
            !pApp->DoPromptFileName(strNewName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate))
            return FALSE;
    }

    CWaitCursor wait;
    if (!OnSaveDocument(strNewName))
    {
        // Only a NULL path triggers the removal; a non-empty lpszPathName skips it.
        if (lpszPathName == NULL)
        {
            // A failed Save As leaves no half-written file behind.
            try
            {
                CFile::Remove(strNewName);
            }
            catch (CException* e)
            {
                e->Delete();
            }
        }
        return FALSE;
    }
    // Save Copy As (bReplace FALSE) keeps the document's own path and title.
    if (bReplace)
        SetPathName(strNewName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A missing file has every attribute bit, read-only included.
    DWORD dwAttrib = GetFileAttributesW(m_strPathName);
    // An unsaved document's empty path also fails this lookup, so it ends in Save As.
    if (dwAttrib & FILE_ATTRIBUTE_READONLY)
        return DoSave(NULL);
    return DoSave(m_strPathName);
}

CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // The caller owns the returned CFile; ReleaseFile deletes it.
    CFile* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError))
    {
        delete pFile;
        return NULL;
    }
    return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    // Abort closes without throwing for the error paths; Close can throw and report a failed final
    // write.
    if (bAbort)
    {
        pFile->Abort();
    }
    else
    {
        try
        {
            pFile->Close();
        }
        catch (...)
        {
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                        UINT nIDPDefault)
{
    UINT nIDP = nIDPDefault;
    CString strPrompt;
    if (e != NULL)
    {
        // Returns without showing any message.
        if (e->IsKindOf(RUNTIME_CLASS(CUserException)))
            return;
        if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
        {
            // Format errors map to the invalid-format message; other causes keep nIDPDefault.
            switch (((CArchiveException*)e)->m_cause)
            {
            case CArchiveException::badSchema:
            case CArchiveException::badClass:
            case CArchiveException::badIndex:
            case CArchiveException::endOfFile:
                nIDP = AFX_IDP_FAILED_INVALID_FORMAT;
                break;
            default:
                break;
            }
        }
        else if (e->IsKindOf(RUNTIME_CLASS(CFileException)))
        {
            CFileException* pFileException = (CFileException*)e;
            // Filling in the file name lets the system text name the file.
            if (pFileException->m_strFileName.IsEmpty())
                pFileException->m_strFileName = lpszPathName;
            // Room for the longest path the system takes, with the words around it.
            std::vector<WCHAR> message(32768 + 512);
            LPWSTR szMessage = message.data();
            // One character is held back for the terminator. When the exception has its own text,
            // that text replaces the cause-based strings.
            if (e->GetErrorMessage(szMessage, (UINT)message.size() - 1))
            {
                strPrompt = szMessage;
            }
            else
            {
                switch (pFileException->m_cause)
                {
                case CFileException::fileNotFound:
                case CFileException::badPath:
                    nIDP = AFX_IDP_FAILED_INVALID_PATH;
                    break;
                case CFileException::diskFull:
                    nIDP = AFX_IDP_FAILED_DISK_FULL;
                    break;
                case CFileException::accessDenied:
                    // bSaving picks the write or read form of the message.
                    nIDP = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
                    break;
                default:
                    nIDP = bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
                    break;
                }
            }
        }
    }
    // The prompt is still empty unless a file exception supplied its own text; %1 becomes the file
    // name.
    if (strPrompt.IsEmpty())
        AfxFormatString1(strPrompt, nIDP, FileTitleOf(lpszPathName));
    // nIDP also serves as the help context for the message box.
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDP);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own handlers come first, then its template's.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    // Cancel or a failed save keeps the document open.
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(NULL);
}
