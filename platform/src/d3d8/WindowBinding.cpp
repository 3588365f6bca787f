/*
 * Moves a back buffer's pixels into a window's surface and back, keeping at most one pair bound
 * and watching the window for the loss of that surface.
 */
#include "d3d8/WindowBinding.h"

#include "d3d8/Presenter.h"
#include "win32/SurfaceWatch.h"
#include "win32/WindowTable.h"

namespace d3d8 {

void CWindowBinding::Bind(HWND hWnd, CSurface& backBuffer) {
    SDL_Window* window = hWnd ? win32::SdlWindow(hWnd) : nullptr;
    if (window == m_pWindow && &backBuffer == m_pBackBuffer) return;
    // Brings the old pixels back before SDL_GetWindowSurface, which may replace the surface they
    // live in.
    Release();
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    // A mismatch leaves both members null, so the next Bind tries again.
    if (!screen || !TakesBytesAsTheyStand(backBuffer, *screen) ||
        screen->pitch != backBuffer.Pitch())
        return;
    backBuffer.UseOuterPixels(static_cast<BYTE*>(screen->pixels));
    m_pWindow = window;
    m_pBackBuffer = &backBuffer;
    win32::WatchWindowSurface(window, OnSurfaceLost, this);
}

void CWindowBinding::Release() {
    if (!m_pBackBuffer) return;
    win32::UnwatchWindowSurface(m_pWindow);
    m_pBackBuffer->UseOwnPixels();
    m_pWindow = nullptr;
    m_pBackBuffer = nullptr;
}

void CWindowBinding::OnSurfaceLost(void* binding) {
    static_cast<CWindowBinding*>(binding)->Release();
}

}  // namespace d3d8
