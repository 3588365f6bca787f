#include "d3d8/Presenter.h"

#include <SDL.h>

#include "host/Host.h"

namespace d3d8 {
namespace {

Uint32 SdlFormatOf(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return SDL_PIXELFORMAT_ARGB8888;
        case D3DFMT_X8R8G8B8: return SDL_PIXELFORMAT_RGB888;
        case D3DFMT_R5G6B5: return SDL_PIXELFORMAT_RGB565;
        case D3DFMT_X1R5G5B5: return SDL_PIXELFORMAT_RGB555;
        case D3DFMT_A1R5G5B5: return SDL_PIXELFORMAT_ARGB1555;
        case D3DFMT_A4R4G4B4: return SDL_PIXELFORMAT_ARGB4444;
        default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}

// An SDL view of the back buffer's memory, made again only when the buffer
// changes (at Reset), not every frame.
SDL_Surface* SourceView(const CSurface& backBuffer) {
    static SDL_Surface* s_pView = nullptr;
    static const void* s_pBits = nullptr;
    if (s_pView && s_pBits == backBuffer.Bits() && s_pView->w == int(backBuffer.Width()) &&
        s_pView->h == int(backBuffer.Height()) &&
        s_pView->format->format == SdlFormatOf(backBuffer.Format()))
        return s_pView;
    SDL_FreeSurface(s_pView);
    s_pView = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<BYTE*>(backBuffer.Bits()), int(backBuffer.Width()), int(backBuffer.Height()),
        backBuffer.Layout()->bytes * 8, backBuffer.Pitch(), SdlFormatOf(backBuffer.Format()));
    s_pBits = backBuffer.Bits();
    if (s_pView) SDL_SetSurfaceBlendMode(s_pView, SDL_BLENDMODE_NONE);
    return s_pView;
}

SDL_Rect FittedRect(int srcW, int srcH, int dstW, int dstH) {
    SDL_Rect r{0, 0, dstW, dstH};
    if (static_cast<long long>(dstW) * srcH > static_cast<long long>(dstH) * srcW) {
        r.w = static_cast<int>(static_cast<long long>(dstH) * srcW / srcH);
        r.x = (dstW - r.w) / 2;
    } else {
        r.h = static_cast<int>(static_cast<long long>(dstW) * srcH / srcW);
        r.y = (dstH - r.h) / 2;
    }
    return r;
}

}  // namespace

HRESULT PresentToWindow(HWND hWnd, const CSurface& backBuffer, bool keepAspect) {
    SDL_Window* window = hWnd ? host::SdlWindow(hWnd) : nullptr;
    if (!window) return D3D_OK;
    // Frames go through the window surface in memory; no OpenGL is loaded.
    static const bool s_Hinted = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    (void)s_Hinted;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_Surface* source = SourceView(backBuffer);
    if (!screen || !source) return D3DERR_DEVICELOST;
    const int w = source->w, h = source->h;
    int result;
    if (screen->w == w && screen->h == h) {
        result = SDL_BlitSurface(source, nullptr, screen, nullptr);
    } else {
        SDL_Rect target{0, 0, screen->w, screen->h};
        if (keepAspect) {
            target = FittedRect(w, h, screen->w, screen->h);
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        }
        result = SDL_BlitScaled(source, nullptr, screen, &target);
    }
    if (result != 0 || SDL_UpdateWindowSurface(window) != 0) return D3DERR_DEVICELOST;
    return D3D_OK;
}

// Full screen is a borderless window covering its display. SDL's own
// full-screen state only asks the window manager, and with none (a bare X
// server) SDL would size its surface for the display while the window stays
// small. The way back is the border alone: the caller puts the window back
// where it was (SetWindowPos).
void SetWindowFullScreen(HWND hWnd, bool fullScreen) {
    SDL_Window* window = hWnd ? host::SdlWindow(hWnd) : nullptr;
    if (!window) return;
    SDL_SetWindowBordered(window, fullScreen ? SDL_FALSE : SDL_TRUE);
    SDL_Rect display;
    if (!fullScreen || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0)
        return;
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
}

}  // namespace d3d8
