// Answers the next file dialog of the thread from a timer inside its modal loop: keeps the
// name it proposes, its title and the kinds of file it offers, then confirms the path typed in, or cancels when the path
// is empty.
#pragma once

#include <windows.h>

#include <dlgs.h>

#include <vector>

#include "AfxString.h"
#include "DialogAnswerer.h"

class FileDialogAnswerer : public DialogAnswerer<FileDialogAnswerer>
{
public:
    explicit FileDialogAnswerer(const CString& strPath) : DialogAnswerer(50)
    {
        s_strPath = strPath;
        s_nAnswered = 0;
        s_strProposed.Empty();
        s_strTitle.Empty();
        s_types.clear();
    }

    static inline CString s_strPath;
    static inline int s_nAnswered = 0;
    static inline CString s_strProposed;
    static inline CString s_strTitle;
    static inline std::vector<CString> s_types;

    static BOOL OnDialog(HWND hWnd)
    {
        // The name box is the combo box of newer dialogs or the edit of older ones.
        HWND hName = GetDlgItem(hWnd, cmb13);
        if (hName == NULL)
            hName = GetDlgItem(hWnd, edt1);
        if (hName == NULL)
            return FALSE;
        s_nAnswered++;
        WCHAR szText[MAX_PATH] = {};
        GetWindowTextW(hName, szText, MAX_PATH);
        s_strProposed = szText;
        GetWindowTextW(hWnd, szText, MAX_PATH);
        s_strTitle = szText;
        HWND hTypes = GetDlgItem(hWnd, cmb1);
        const int nTypes = hTypes != NULL ? (int)SendMessageW(hTypes, CB_GETCOUNT, 0, 0) : 0;
        for (int i = 0; i < nTypes; i++)
        {
            SendMessageW(hTypes, CB_GETLBTEXT, i, (LPARAM)szText);
            s_types.push_back(szText);
        }
        ShowWindow(hWnd, SW_HIDE);
        if (s_strPath.IsEmpty())
        {
            PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
        SetWindowTextW(hName, s_strPath);
        PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(hWnd, IDOK));
        return TRUE;
    }
};
