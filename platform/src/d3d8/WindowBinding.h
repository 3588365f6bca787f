// Lets the device draw straight into its window's surface when that surface
// has the back buffer's size, pitch and pixel bytes: the back buffer's pixels
// then live there, and Present copies nothing of ours before it shows them.
// The window's surface can be remade (after a size change) or freed (with
// the window); just before that the back buffer takes its pixels back into
// its own memory, and the next Present binds it to the new surface.
#pragma once

#include <SDL.h>

#include <windef.h>

#include "d3d8/Surface.h"

namespace d3d8 {

class CWindowBinding {
public:
    CWindowBinding() = default;
    CWindowBinding(const CWindowBinding&) = delete;
    CWindowBinding& operator=(const CWindowBinding&) = delete;
    ~CWindowBinding() { Release(); }

    // Binds `backBuffer` to the surface of the window of `hWnd` if that
    // surface can take its bytes as they stand; otherwise leaves it unbound.
    void Bind(HWND hWnd, CSurface& backBuffer);
    // The back buffer back on its own memory, holding the same pixels.
    void Release();

private:
    static void OnSurfaceLost(void* binding);

    SDL_Window* m_pWindow = nullptr;
    CSurface* m_pBackBuffer = nullptr;
};

}  // namespace d3d8
