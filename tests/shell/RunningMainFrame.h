// A fixture with the program started as its entry point starts it, in English, and helpers
// that read what the screen shows.
#pragma once

#include "MosaicTest.h"

#include <memory>
#include <string>

#include "AfxApp.h"
#include "AfxPath.h"
#include "LangText.h"
#include "MainFrm.h"
#include "OpenCv.h"
#include "ProgramSession.h"
#include "SavedLanguageValue.h"
#include "ScreenPicture.h"
#include "VitrolanApp.h"
#include "resource.h"

class RunningMainFrame : public testing::Test
{
protected:
    RunningMainFrame() : m_savedNew(L"Software\\Orbalith"), m_savedOld(L"Software\\Mosaic") {}

    void SetUp() override
    {
        WriteLanguageId(1033);
        CString strFolder = CString(L"Z:") + CString(MOSAIC_DATA_DIR "/");
        strFolder.Replace(L"/", L"\\");
        SetLangTextFolder(strFolder);
        m_app.reset(new CVitrolanApp);
        // m_lpCmdLine points into m_strCommandLine's buffer, so that member must outlive the app;
        // it stays empty unless a derived fixture such as TempMosaicFrame sets it before calling
        // this SetUp.
        m_app->m_lpCmdLine = m_strCommandLine.GetBuffer();
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE((CMainFrame*)NULL, Frame());
        ::SetForegroundWindow(Frame()->m_hWnd);
        Pump();
    }
    void TearDown() override
    {
        // Settles the pending edit and clears the modified flag first, so the Exit command below
        // closes without asking to save.
        DropUnsavedChanges(m_app.get());
        if (m_app->m_pMainWnd != NULL)
            m_app->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, NULL, NULL);
        Pump();
        m_app->ExitInstance();
        m_app.reset();
        SetLangTextFolder(L"");
    }
    static void Pump()
    {
        MSG msg;
        // Unlike ProgramSession::Pump, this drains the whole queue, skipping WM_QUIT instead of
        // stopping at it, and never translates keys or runs idle processing.
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT)
                DispatchMessageW(&msg);
    }
    // Returns NULL once the main window is gone or is not a CMainFrame.
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }

    CSavedLanguageValue m_savedNew;
    CSavedLanguageValue m_savedOld;
    CString m_strCommandLine;
    std::unique_ptr<CVitrolanApp> m_app;
};
