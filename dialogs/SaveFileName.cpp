/*
 * Checks a file name typed into a save dialog. FileNameFault returns the language text id of the
 * first fault it finds, or 0 when the name is accepted. It also sets strNamed to what the message
 * should name: the whole name, or only its missing folder. DDX_FileName adds this check to a text
 * exchange. It trims the value, shows the fault message, and fails the exchange so that the dialog
 * stays open.
 */
#include "SaveFileName.h"

#include "AfxApp.h"
#include "DocPaths.h"
#include "LangText.h"
#include "TextIds.h"

namespace
{

// Names the system keeps for devices, with or without an extension.
BOOL IsDeviceName(const CString& strFile)
{
    static const LPCWSTR kDevices[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2",
                                       L"COM3", L"COM4", L"COM5", L"COM6", L"COM7", L"COM8",
                                       L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5",
                                       L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
    // Only the text before the first dot counts: "con.txt.bak" tests "con".
    const int nDot = strFile.Find(L'.');
    CString strBase = nDot >= 0 ? strFile.Left(nDot) : strFile;
    // Trailing blanks are dropped before the comparison, so "NUL .txt" matches NUL.
    strBase.TrimRight();
    for (LPCWSTR lpszDevice : kDevices)
        if (strBase.CompareNoCase(lpszDevice) == 0)
            return TRUE;
    return FALSE;
}

BOOL IsFolder(const CString& strPath)
{
    const DWORD dwAttributes = GetFileAttributesW(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A drive's or a share's path, which names its folder whatever the current folder.
BOOL IsFullPath(const CString& strPath)
{
    // Requires at least 3 characters before reading index 2: "C:\a" and "\\srv" qualify, "C:a"
    // does not.
    return strPath.GetLength() >= 3 && ((strPath[1] == L':' && (strPath[2] == L'\\' ||
                                                                 strPath[2] == L'/')) ||
                                        (strPath[0] == L'\\' && strPath[1] == L'\\'));
}

}   // namespace

UINT FileNameFault(const CString& strName, CString& strNamed)
{
    strNamed = strName;
    if (strName.IsEmpty())
        return TXT_MSG_FILE_NAME_EMPTY;
    const CString strForbidden = L"*?\"<>|";
    for (int i = 0; i < strName.GetLength(); i++)
    {
        const WCHAR ch = strName[i];
        // A colon only ends a drive letter.
        if (ch < L' ' || strForbidden.Find(ch) >= 0 || (ch == L':' && i != 1))
            return TXT_MSG_FILE_NAME_UNUSABLE;
    }
    const int nStart = FileNameStart(strName);
    const CString strFile = strName.Mid(nStart);
    // An empty file part, or a full path that names an existing folder, is reported as a folder.
    if (strFile.IsEmpty() || (IsFullPath(strName) && IsFolder(strName)))
        return TXT_MSG_FILE_NAME_FOLDER;
    // The system drops a final point or blank: another file would be written.
    const WCHAR chLast = strFile[strFile.GetLength() - 1];
    if (chLast == L'.' || chLast == L' ' || IsDeviceName(strFile))
        return TXT_MSG_FILE_NAME_UNUSABLE;
    // Only full paths have their folder checked; a relative name passes this test.
    if (IsFullPath(strName) && !IsFolder(strName.Left(nStart)))
    {
        strNamed = strName.Left(nStart);
        return TXT_MSG_FOLDER_MISSING;
    }
    return 0;
}

void DDX_FileName(CDataExchange* pDX, int nIDC, CString& value)
{
    DDX_Text(pDX, nIDC, value);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The trimmed text is what the caller keeps.
    value.Trim();
    CString strNamed;
    const UINT nFault = FileNameFault(value, strNamed);
    if (nFault == 0)
        return;
    CString strMessage;
    strMessage.Format(GetLangText(nFault), (LPCTSTR)strNamed);
    AfxMessageBox(strMessage, MB_ICONEXCLAMATION);
    // Fail ends the exchange and keeps the dialog open on the control.
    pDX->Fail();
}
