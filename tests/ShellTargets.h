// What the program hands to the shell while an object of this class lives, recorded in place
// of starting a viewer or browser.
#pragma once

#include <windows.h>

#include <vector>

#include "AfxString.h"
#include "ShellOpen.h"

class CShellTargets
{
public:
    CShellTargets() : m_pfnPrevious(SetShellExecuteEx(Record)) { s_targets.clear(); }
    ~CShellTargets() { SetShellExecuteEx(m_pfnPrevious); }

    static inline std::vector<CString> s_targets;

private:
    static BOOL WINAPI Record(SHELLEXECUTEINFOW* pInfo)
    {
        s_targets.push_back(pInfo->lpFile);
        pInfo->hProcess = NULL;
        return TRUE;
    }

    ShellExecuteExFn m_pfnPrevious;
};
