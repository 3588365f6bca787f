// CDx8App, its object: construction, release of the device, the window procedure.
#include "app/Dx8App.h"

#include <cstdio>
#include <cstring>

#include "base/ReleaseInterface.h"

CDx8App::CDx8App()
    : m_Quit(false), m_pD3D(nullptr), m_pDevice(nullptr), m_DeviceReady(false), m_FullScreen(false),
      m_Active(true), m_Capture(false) {
    std::memset(&m_DisplayMode, 0, sizeof m_DisplayMode);
    std::memset(&m_WindowedParams, 0, sizeof m_WindowedParams);
    std::memset(&m_FullScreenParams, 0, sizeof m_FullScreenParams);
    std::memset(&m_PresentParams, 0, sizeof m_PresentParams);
    std::snprintf(m_CaptureFile, sizeof m_CaptureFile, "%s", "capture.bmp");
}

CDx8App::~CDx8App() {
    // The device before the object that made it.
    ReleaseInterface(m_pDevice);
    ReleaseInterface(m_pD3D);
}

LRESULT CDx8App::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            m_Quit = true;
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            // WA_ACTIVE and WA_CLICKACTIVE both count; the minimised state in
            // the high word does not.
            m_Active = LOWORD(wParam) != WA_INACTIVE;
            return 0;
        default: return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

IDirect3DDevice8* CDx8App::GetDevice() { return m_pDevice; }
