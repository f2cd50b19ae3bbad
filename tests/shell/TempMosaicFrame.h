// A fixture with the program started on a copy of the fixtures' small picture in a folder of
// its own, which is also the folder the program keeps its palettes and outputs in, and goes
// with the test.
#pragma once

#include "RunningMainFrame.h"

#include "VitrolanDoc.h"
#include "document/DocTestFiles.h"

class TempMosaicFrame : public RunningMainFrame
{
protected:
    void SetUp() override
    {
        m_strFolder = NewTempFolder(L"MosaicTempFrame");
        CreateDirectoryW(m_strFolder + L"Palettes", NULL);
        m_strPicture = m_strFolder + L"waves.png";
        ASSERT_TRUE(CopyFileW(CString(L"Z:") + CString(MOSAIC_FIXTURES "/softwaves-80x60.png"),
                              m_strPicture, FALSE));
        m_strCommandLine = L"\"" + m_strPicture + L"\"";
        RunningMainFrame::SetUp();
        Doc()->m_programFolder = m_strFolder;
    }
    void TearDown() override
    {
        RunningMainFrame::TearDown();
        RemoveTree(m_strFolder);
    }

    CVitrolanDoc* Doc() const { return (CVitrolanDoc*)Frame()->GetActiveDocument(); }
    void Command(UINT nID)
    {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        Pump();
    }
    void WriteInFolder(LPCWSTR lpszName, const char* pszBytes) const
    {
        WriteBytes(m_strFolder + lpszName, pszBytes, (DWORD)strlen(pszBytes));
    }

    CString m_strFolder;
    CString m_strPicture;
};
