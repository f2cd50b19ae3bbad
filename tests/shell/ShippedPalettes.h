// The program's folder as the build lays it out beside the program: the palettes it ships
// with, which a first start finds there.
#pragma once

#include <windows.h>

#include "MosaicTest.h"

#include "AfxString.h"

inline CString DataFolder()
{
    CString strFolder = CString(L"Z:") + CString(MOSAIC_DATA_DIR "/");
    strFolder.Replace(L"/", L"\\");
    return strFolder;
}

// The folder of the running program, where it looks for its palettes and writes its plans.
inline CString ProgramFolder()
{
    WCHAR szModule[MAX_PATH] = {};
    GetModuleFileNameW(NULL, szModule, MAX_PATH);
    CString strFolder = szModule;
    return strFolder.Left(strFolder.ReverseFind(L'\\') + 1);
}

inline void CopyTree(const CString& strFrom, const CString& strTo)
{
    CreateDirectoryW(strTo, NULL);
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW(strFrom + L"*", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind) << CStringA(strFrom).GetString();
    do
    {
        const CString strName(data.cFileName);
        if (strName == L"." || strName == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(strFrom + strName + L"\\", strTo + strName + L"\\");
        else
            ASSERT_TRUE(CopyFileW(strFrom + strName, strTo + strName, FALSE));
    } while (FindNextFileW(hFind, &data));
    FindClose(hFind);
}
