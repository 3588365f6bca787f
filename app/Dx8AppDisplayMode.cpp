// CDx8App, the display mode: the switch between windowed and full screen.
#include "app/Dx8App.h"

#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"

bool CDx8App::s_FullScreenFormatChosen = false;

namespace {

// Tried in this order at the first switch to full screen; the desktop's own
// format is the last resort and taken whatever Reset answers.
const D3DFORMAT FULL_SCREEN_FORMATS[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A4R4G4B4,
                                         D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5};

void FindFullScreenFormat(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS* params,
                          D3DFORMAT desktopFormat) {
    for (D3DFORMAT format : FULL_SCREEN_FORMATS) {
        params->BackBufferFormat = format;
        if (device->Reset(params) == D3D_OK) return;
    }
    params->BackBufferFormat = desktopFormat;
    device->Reset(params);
}

}  // namespace

int CDx8App::ChangeWindow() {
    m_FullScreen = !m_FullScreen;
    // Everything in the default pool goes before the reset.
    g_Font.Release();
    g_Draw.ReleaseTextures();
    // The device holds the texture the last sprite bound to stage 0, and
    // Reset fails while any default-pool texture lives.
    m_pDevice->SetTexture(0, nullptr);

    if (!s_FullScreenFormatChosen) {
        FindFullScreenFormat(m_pDevice, &m_FullScreenParams, m_DisplayMode.Format);
        m_PresentParams = m_FullScreenParams;
        s_FullScreenFormatChosen = true;
    } else {
        m_PresentParams = m_FullScreen ? m_FullScreenParams : m_WindowedParams;
        m_pDevice->Reset(&m_PresentParams);
    }
    Log("CDx8App::ChangeWindow BackBufferFormat %d",
        static_cast<int>(m_PresentParams.BackBufferFormat));

    g_Draw.RestoreTextures();
    g_Font.Create(m_pDevice, FONT_HEIGHT, FONT_WIDTH);
    if (!m_FullScreen)
        SetWindowPos(m_hWnd, HWND_TOP, m_WindowLeft, m_WindowTop, m_WindowWidth, m_WindowHeight,
                     SWP_SHOWWINDOW);
    return 0;
}
