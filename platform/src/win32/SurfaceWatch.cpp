#include "win32/SurfaceWatch.h"

#include <map>

namespace win32 {
namespace {

struct Watcher {
    SurfaceLostHook lost;
    void* context;
};

// Never destroyed: a device that a static object releases at exit (when
// Xlib ends the program on losing the display, say) still unwatches its
// window after the other statics are gone.
std::map<SDL_Window*, Watcher>& Watchers() {
    static auto* const s_pWatchers = new std::map<SDL_Window*, Watcher>;
    return *s_pWatchers;
}

// SDL marks the surface stale before it sends a size change, and frees it
// only at the next SDL_GetWindowSurface; an event watch sees the event as it
// is sent, whoever pumps the events.
int OnEvent(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        WindowSurfaceLost(SDL_GetWindowFromID(event->window.windowID));
    return 1;
}

}  // namespace

void WatchWindowSurface(SDL_Window* window, SurfaceLostHook lost, void* context) {
    static bool s_Watching = false;
    if (!s_Watching) SDL_AddEventWatch(OnEvent, nullptr);
    s_Watching = true;
    Watchers()[window] = {lost, context};
}

void UnwatchWindowSurface(SDL_Window* window) { Watchers().erase(window); }

void WindowSurfaceLost(SDL_Window* window) {
    auto found = Watchers().find(window);
    if (found == Watchers().end()) return;
    const Watcher watcher = found->second;
    Watchers().erase(found);
    watcher.lost(watcher.context);
}

}  // namespace win32
