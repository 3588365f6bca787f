// CDx8App, content and frames: set-up, frame step and screenshot, which tie it to the game.
#include <d3dx8.h>

#include "app/Dx8App.h"
#include "app/FrameTimer.h"
#include "base/ReleaseInterface.h"
#include "game/GameScreen.h"
#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"
#include "input/Dx8Key.h"
#include "input/Dx8Pad.h"

// The result is that of LoadGameTextures, which Run reads: -1 ends the run, 1 switches to full
// screen first.
int CDx8App::InitContent() {
    g_Draw.Init(GetDevice(), &m_DisplayMode, &m_PresentParams);
    g_Font.Create(GetDevice(), FONT_HEIGHT, FONT_WIDTH);
    return LoadGameTextures();
}

// Input is polled once, after the wait and before GameFrame, so the game works on this frame's
// state. A nonzero result still presents the frame before Run's loop ends.
int CDx8App::Frame() {
    if (!g_Draw.m_Ready) return 0;
    g_Timer.Wait();
    g_Pad0.Poll();
    g_Pad1.Poll();
    g_Key.Poll();
    IDirect3DDevice8* device = GetDevice();
    device->BeginScene();
    g_Draw.Clear();
    int result = GameFrame();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    if (m_Capture) SaveCapture(device);
    return result;
}

void CDx8App::SaveCapture(IDirect3DDevice8* device) {
    IDirect3DSurface8* target = nullptr;
    device->GetRenderTarget(&target);
    D3DXSaveSurfaceToFileA(m_CaptureFile, D3DXIFF_BMP, target, nullptr, nullptr);
    // GetRenderTarget added a reference; left held, it would make a later Reset fail.
    ReleaseInterface(target);
    m_Capture = false;
}
