// The framework's display-mode switch on the real display, started by
// switch_check.sh: the application comes up windowed, switches to full
// screen, then back. After each state it keeps presenting for a moment, says
// "fullscreen" or "windowed" on standard output and waits for a line on
// standard input, so the script can take its screenshot.
#include <windows.h>

#include <cstdio>

#include "app/Dx8App.h"
#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"

namespace {

// The frame shows this colour with a white 40 x 40 square at its centre, so
// a screenshot tells the frame from the bars around it.
const D3DCOLOR FRAME_COLOUR = 0xFF3060C0;
const unsigned int UNLOADED_SLOT = 31;
const int FRAMES_PER_STATE = 30;

class CSwitchProbe : public CDx8App {
public:
    int Run() override {
        if (InitD3D() != 0) return -1;
        g_Draw.Init(m_pDevice, &m_DisplayMode, &m_PresentParams);
        g_Draw.m_ClearColor = FRAME_COLOUR;
        g_Font.Create(m_pDevice, 10, 0);
        ShowWindow(m_hWnd, SW_SHOWDEFAULT);
        UpdateWindow(m_hWnd);
        ChangeWindow();
        Hold("fullscreen");
        ChangeWindow();
        Hold("windowed");
        g_Font.Release();
        g_Draw.ReleaseAll();
        DestroyWindow(m_hWnd);
        return 0;
    }

private:
    void Hold(const char* state) {
        for (int frame = 0; frame < FRAMES_PER_STATE; ++frame) {
            PumpMessages();
            DrawFrame();
            Sleep(10);
        }
        std::printf("%s\n", state);
        std::fflush(stdout);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin)) return;
    }
    void PumpMessages() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    void DrawFrame() {
        m_pDevice->BeginScene();
        g_Draw.Clear();
        g_Draw.DrawSprite(UNLOADED_SLOT, 320, 240, 0, 0, 40, 40, 0);
        m_pDevice->EndScene();
        m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
};

char g_CmdLine[] = "";

}  // namespace

int main() {
    CSwitchProbe app;
    return CApp::Create(&app, GetModuleHandleA(nullptr), nullptr, g_CmdLine, SW_SHOWDEFAULT);
}
