// A small program built on the framework's application classes, started by
// the process tests as a user would start the game:
//   hold    - an instance that logs a line, holds the instance mutex, prints
//             "ready" and runs until its standard input closes
//   race    - "hold" once the descriptor 3 it inherits reaches its end, so
//             that many can be let go at the same moment
//   second  - the game's own entry point; prints "window shown" if it ever
//             shows a window (and then closes it)
//   probe   - prints "held" or "free" for the instance mutex
//   window  - a plain CApp on the real display, running until closed
// All but "window" use SDL's offscreen host.
#include <windows.h>

#include <PlatformSeam.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "app/Dx8App.h"

namespace {

class CHoldApp : public CApp {
public:
    int Run() override {
        std::puts("ready");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        DestroyWindow(m_hWnd);
        return 0;
    }
};

char g_CmdLine[] = "";

int Hold() {
    g_App.ClearLog();
    g_App.Log("first instance");
    CHoldApp app;
    return CApp::Create(&app, GetModuleHandleA(nullptr), nullptr, g_CmdLine, SW_SHOWDEFAULT);
}

const int GATE = 3;

int Race() {
    char ignored;
    while (read(GATE, &ignored, 1) > 0) {
    }
    return Hold();
}

int Second() {
    seam::OnWindowFirstShown([](HWND) {
        std::puts("window shown");
        std::fflush(stdout);
        seam::InjectClose();
    });
    return WinMain(GetModuleHandleA(nullptr), nullptr, g_CmdLine, SW_SHOWDEFAULT);
}

int Probe() {
    HANDLE found = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak");
    std::puts(found != nullptr ? "held" : "free");
    if (found != nullptr) CloseHandle(found);
    return 0;
}

int Window() {
    CApp app;
    return CApp::Create(&app, GetModuleHandleA(nullptr), nullptr, g_CmdLine, SW_SHOWDEFAULT);
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "window") == 0) return Window();
    seam::UseHost(seam::Host::OFFSCREEN);
    if (std::strcmp(mode, "hold") == 0) return Hold();
    if (std::strcmp(mode, "race") == 0) return Race();
    if (std::strcmp(mode, "second") == 0) return Second();
    if (std::strcmp(mode, "probe") == 0) return Probe();
    std::fprintf(stderr, "usage: %s hold|race|second|probe|window\n", argv[0]);
    return 2;
}
