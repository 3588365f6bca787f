// The Direct3D application this program runs: the window application plus
// the Direct3D object and device, their presentation parameters and the run
// loop's flags.
#pragma once

#include <d3d8.h>

#include "app/App.h"

class CDx8App : public CApp {
public:
    static const int CAPTURE_FILE_SIZE = 1024;
    // The font the content setup makes, and every display-mode switch again.
    static const int FONT_HEIGHT = 10;
    static const int FONT_WIDTH = 0;

    CDx8App();
    ~CDx8App() override;

    LRESULT WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // -1 when the device cannot be made, 1 when the content or the switch
    // to full screen failed (the window was never shown), 0 after the loop.
    int Run() override;

    IDirect3DDevice8* GetDevice();

    // The run's steps. InitD3D: -1 on failure. InitContent: -1 on failure,
    // 1 to start in full screen. ChangeWindow: nonzero on failure. Frame:
    // nonzero to stop the application. ExitContent: always 0.
    int InitD3D();
    // The content setup and the display-mode switch are what a derived
    // application overrides; this game never does.
    virtual int InitContent();
    virtual int ChangeWindow();
    int Frame();
    int ExitContent();

    bool m_Quit;
    IDirect3D8* m_pD3D;
    IDirect3DDevice8* m_pDevice;
    D3DDISPLAYMODE m_DisplayMode;
    D3DPRESENT_PARAMETERS m_WindowedParams;
    D3DPRESENT_PARAMETERS m_FullScreenParams;
    D3DPRESENT_PARAMETERS m_PresentParams;
    bool m_DeviceReady;
    bool m_FullScreen;
    bool m_Active;
    // The screenshot request: whoever wants one sets m_Capture, and the end
    // of the next frame writes the back buffer to m_CaptureFile and clears it.
    char m_CaptureFile[CAPTURE_FILE_SIZE];
    bool m_Capture;

protected:
    // The first switch to full screen has searched its back-buffer format.
    static bool s_FullScreenFormatChosen;

    void SaveCapture(IDirect3DDevice8* device);
};

extern CDx8App g_App;
