// Tells whoever draws straight into an SDL window's surface that the surface
// is about to be remade or freed: SDL remakes it at the next
// SDL_GetWindowSurface after the window's size changed, and frees it with
// the window. The call comes while the old pixels are still there, so they
// can be saved.
#pragma once

#include <SDL.h>

namespace win32 {

typedef void (*SurfaceLostHook)(void* context);

// One watcher per window; a new one replaces the old.
void WatchWindowSurface(SDL_Window* window, SurfaceLostHook lost, void* context);
void UnwatchWindowSurface(SDL_Window* window);

// Calls the window's watcher, if any, and drops it.
void WindowSurfaceLost(SDL_Window* window);

}  // namespace win32
