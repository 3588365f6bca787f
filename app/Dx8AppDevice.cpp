// CDx8App, the device: the Direct3D object and the best device the adapter gives.
#include "app/Dx8App.h"

#include <cstring>

#include "gfx/Dx8Draw.h"

namespace {

const UINT BACK_BUFFER_COUNT = 2;

// One CreateDevice attempt: the device type and vertex-processing flag passed to it, and the line
// logged when it succeeds. InitD3D stops at the first success, so the table's order is the order
// of preference.
struct SDeviceTry {
    D3DDEVTYPE type;
    DWORD behaviour;
    const char* success;
};

// Hardware first, then software vertex processing, then the reference device.
const SDeviceTry DEVICE_TRIES[] = {
    {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING,
     "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_HAL/D3DCREATE_HARDWARE_VERTEXPROCESSING"},
    {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
     "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_HAL/D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
    {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
     "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_REF/D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
};

void FillPresentParams(D3DPRESENT_PARAMETERS* params, D3DFORMAT format, BOOL windowed) {
    // Fields not set below stay zero; with a null hDeviceWindow the device presents to the focus
    // window passed to CreateDevice.
    std::memset(params, 0, sizeof *params);
    params->BackBufferWidth = CApp::CLIENT_WIDTH;
    params->BackBufferHeight = CApp::CLIENT_HEIGHT;
    params->BackBufferFormat = format;
    params->BackBufferCount = BACK_BUFFER_COUNT;
    params->MultiSampleType = D3DMULTISAMPLE_NONE;
    params->SwapEffect = D3DSWAPEFFECT_DISCARD;
    params->Windowed = windowed;
    // With this set, Direct3D itself makes the depth buffer with the device and remakes it at
    // Reset.
    params->EnableAutoDepthStencil = TRUE;
    params->AutoDepthStencilFormat = D3DFMT_D16;
    params->Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    params->FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    params->FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

// With a usable render target every texture of the draw object is made as one.
bool RenderTargetTexturesUsable(IDirect3D8* d3d, D3DDEVTYPE type, D3DFORMAT adapterFormat) {
    return SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, type, adapterFormat,
                                            D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                            D3DFMT_A8R8G8B8));
}

}  // namespace

// Needs m_hWnd to be a created window, since it becomes the device's focus window. After a failure
// m_pD3D may stay set; the destructor releases it.
int CDx8App::InitD3D() {
    m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!m_pD3D) {
        Log("CDx8App::InitD3D Direct3DCreate8 Failed.");
        return -1;
    }
    if (FAILED(m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_DisplayMode))) {
        Log("CDx8App::InitD3D GetAdapterDisplayMode Failed.");
        return -1;
    }
    Log("CDx8App::initD3D D3DDISPLAYMODE: Width=%d Height=%d RefreshRate=%d Format=%d",
        static_cast<int>(m_DisplayMode.Width), static_cast<int>(m_DisplayMode.Height),
        static_cast<int>(m_DisplayMode.RefreshRate), static_cast<int>(m_DisplayMode.Format));

    FillPresentParams(&m_FullScreenParams, D3DFMT_A8R8G8B8, FALSE);
    // A windowed back buffer takes the desktop's format, so the display mode must have been read
    // by now.
    FillPresentParams(&m_WindowedParams, m_DisplayMode.Format, TRUE);
    // A copy goes to CreateDevice, which can write into the structure it is given; ChangeWindow
    // picks from the two full sets again.
    m_PresentParams = m_FullScreen ? m_FullScreenParams : m_WindowedParams;

    for (const SDeviceTry& attempt : DEVICE_TRIES) {
        m_pDevice = nullptr;
        if (FAILED(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, m_hWnd, attempt.behaviour,
                                        &m_PresentParams, &m_pDevice)))
            continue;
        Log("%s", attempt.success);
        // Asked for the device type that was just made, as HAL and REF may answer differently. A
        // failed check is no error: the device is kept and 0 returned.
        bool usable =
            RenderTargetTexturesUsable(m_pD3D, attempt.type, m_PresentParams.BackBufferFormat);
        // Set before Run calls InitContent, so the draw object has the answer when the textures
        // are loaded.
        g_Draw.SetRenderTargetUsable(usable);
        Log("%s", usable ? "CDx8App::InitD3D CheckDeviceFormat Succeeded. Can Use RenderTarget."
                         : "CDx8App::InitD3D CheckDeviceFormat Failed. Can't Use RenderTarget.");
        return 0;
    }
    m_pDevice = nullptr;
    Log("CDx8App::InitD3D CreateDevice Failed.");
    return -1;
}
