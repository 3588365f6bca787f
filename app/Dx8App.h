// The Direct3D application this program runs: the window application plus
// the device, its presentation parameters and the run loop's flags.
#pragma once

#include "app/App.h"

class CDx8App : public CApp {
public:
    CDx8App();
    ~CDx8App() override;

    LRESULT WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    int Run() override;

    // The run's steps; each returns 0 when done, -1 on failure (InitContent
    // returns 1 to ask for full screen).
    int InitD3D();
    int InitContent();
    int ChangeWindow();
    int Frame();
    int ExitContent();

protected:
    bool m_Quit;
    bool m_DeviceReady;
    bool m_FullScreen;
    bool m_Active;
    char m_CaptureFile[1024];
    bool m_Capture;
};

extern CDx8App g_App;
