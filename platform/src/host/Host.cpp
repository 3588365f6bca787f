#include "host/Host.h"

#include "PlatformSeam.h"

namespace {

seam::Host g_Host = seam::Host::WINDOW;
bool g_VideoStarted = false;
HWND g_ActiveWindow = nullptr;

}  // namespace

namespace seam {

void UseHost(Host host) {
    if (!g_VideoStarted) g_Host = host;
}

}  // namespace seam

namespace host {

bool EnsureVideo() {
    if (g_VideoStarted) return true;
    // Frames go through the window surface; no OpenGL is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (g_Host == seam::Host::OFFSCREEN) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    g_VideoStarted = true;
    return true;
}

bool HasDisplay() { return g_Host == seam::Host::WINDOW && EnsureVideo(); }

SDL_Window* SdlWindow(HWND) { return nullptr; }

HWND ActiveWindow() { return g_ActiveWindow; }

void SetActiveWindow(HWND hWnd) { g_ActiveWindow = hWnd; }

}  // namespace host
