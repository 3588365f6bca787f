#include "host/Host.h"

#include <SDL.h>

#include <seam/HostSeam.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Trivially constructed, so usable from any static constructor or destructor.
seam::Host g_Host = seam::Host::WINDOW;
bool g_VideoStarted = false;
bool g_VideoFailed = false;
int g_ScreenWidth = 0;
int g_ScreenHeight = 0;

// SDL falls back to a driver without a display (offscreen, dummy) when no
// real one can be reached; a program running on one would be invisible.
bool ReachesDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver != nullptr && SDL_strcmp(driver, "offscreen") != 0 &&
                SDL_strcmp(driver, "dummy") != 0 && SDL_strcmp(driver, "evdev") != 0;
    if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return real;
}

// Names what failed: a driver forced on SDL, or else the display itself.
void ReportNoDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::fprintf(stderr, "%s: needs a display, and ", program_invocation_short_name);
    if (driver != nullptr && driver[0] != '\0')
        std::fprintf(stderr, "the video driver forced by SDL_VIDEODRIVER (%s) showed none", driver);
    else
        std::fprintf(stderr, "none could be reached");
    std::fprintf(stderr, " (DISPLAY %s%s)\n", display != nullptr ? "is " : "is unset",
                 display != nullptr ? display : "");
}

}  // namespace

namespace seam {

void UseHost(Host host) {
    if (g_VideoStarted) return;
    g_Host = host;
    g_VideoFailed = false;
}

void SetScreenSize(int width, int height) {
    g_ScreenWidth = width;
    g_ScreenHeight = height;
}

}  // namespace seam

namespace host {

bool EnsureVideo() {
    if (g_VideoStarted) return true;
    // One attempt only: a display that could not be reached once is not
    // tried again, and its user is told once.
    if (g_VideoFailed) return false;
    // Frames go through the window surface; no OpenGL is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM end the process, as they end any program: SDL's own
    // handlers would turn them into quit events that no window message follows.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (g_Host == seam::Host::OFFSCREEN) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
        (g_Host == seam::Host::WINDOW && !ReachesDisplay())) {
        g_VideoFailed = true;
        if (g_Host == seam::Host::WINDOW) ReportNoDisplay();
        return false;
    }
    g_VideoStarted = true;
    return true;
}

bool VideoStarted() { return g_VideoStarted; }

bool HasDisplay() { return g_Host == seam::Host::WINDOW && EnsureVideo(); }

void ScreenSize(int* width, int* height) {
    *width = g_ScreenWidth;
    *height = g_ScreenHeight;
    if (*width > 0 && *height > 0) return;
    SDL_Rect bounds{0, 0, 0, 0};
    if (EnsureVideo()) SDL_GetDisplayBounds(0, &bounds);
    *width = bounds.w;
    *height = bounds.h;
}

}  // namespace host
