#include "win32/FullScreen.h"

#include "win32/WindowTable.h"

namespace win32 {

// Full screen is a borderless window over the whole display rather than
// SDL's full-screen mode, which needs a window manager to take effect (X
// servers without one, such as Xvfb, ignore it). The window keeps its
// windowed place to go back to.
void SetWindowFullScreen(HWND hWnd, bool fullScreen) {
    Window* record = hWnd ? FindWindow(hWnd) : nullptr;
    SDL_Window* window = record ? record->sdl : nullptr;
    if (!window) return;
    if (fullScreen) {
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
        SDL_Rect& place = record->windowedPlace.emplace();
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.w, &place.h);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_RaiseWindow(window);
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        if (!record->windowedPlace) return;
        const SDL_Rect place = *record->windowedPlace;
        SDL_SetWindowSize(window, place.w, place.h);
        SDL_SetWindowPosition(window, place.x, place.y);
        record->windowedPlace.reset();
    }
}

}  // namespace win32
