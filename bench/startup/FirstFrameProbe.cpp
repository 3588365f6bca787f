// Loaded into a program with LD_PRELOAD, it reads every program's start-up
// at the same point: the return of its first window-surface update
// (SDL_UpdateWindowSurface) or renderer present (SDL_RenderPresent). It
// prints "first-frame SECONDS" on the monotonic clock there; after
// startup::FRAMES frames it prints the peak resident memory and the
// resident and proportional sizes ("peak-kib", "rss-kib", "pss-kib") and
// ends the program at once, so the game, its launcher and the SDL2 programs
// are all read alike without any of them knowing.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include "bench/startup/StartupReport.h"

namespace {

int g_Frames = 0;

void FramePresented() {
    if (++g_Frames == 1) startup::ReportFirstFrame();
    if (g_Frames < startup::FRAMES) return;
    startup::ReportPeakMemory();
    _exit(0);
}

// Found at the first call (no function-local statics: the probe, preloaded
// into the launcher's shell and tools too, links no C++ runtime).
int (*g_RealUpdate)(SDL_Window*) = nullptr;
void (*g_RealPresent)(SDL_Renderer*) = nullptr;

template <typename Function>
Function Real(Function* cached, const char* name) {
    if (!*cached) *cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    return *cached;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    const int result = Real(&g_RealUpdate, "SDL_UpdateWindowSurface")(window);
    FramePresented();
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    Real(&g_RealPresent, "SDL_RenderPresent")(renderer);
    FramePresented();
}
