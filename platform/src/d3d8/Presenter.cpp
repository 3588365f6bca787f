#include "d3d8/Presenter.h"

#include <SDL.h>

#include <cstring>

#include "win32/WindowTable.h"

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

// True when the source's bytes can go to the screen as they stand: the same
// pixel size and colour channels, and an alpha channel on the screen only if
// the source has the same one. (A window shows no alpha.)
bool CopiesPlainly(const SDL_PixelFormat& source, const SDL_PixelFormat& screen) {
    return source.BytesPerPixel == screen.BytesPerPixel && source.Rmask == screen.Rmask &&
           source.Gmask == screen.Gmask && source.Bmask == screen.Bmask &&
           (screen.Amask == 0 || screen.Amask == source.Amask);
}

// The source into a screen of the same size and a plainly copied format: one
// memcpy, which beats SDL's blit with its non-temporal stores on a frame that
// is read again soon.
int CopyPlainly(const SDL_Surface& source, SDL_Surface& screen) {
    if (SDL_MUSTLOCK(&screen) && SDL_LockSurface(&screen) != 0) return -1;
    const auto* from = static_cast<const unsigned char*>(source.pixels);
    auto* to = static_cast<unsigned char*>(screen.pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(source.w) * source.format->BytesPerPixel;
    if (source.pitch == screen.pitch && static_cast<std::size_t>(source.pitch) == rowBytes) {
        std::memcpy(to, from, rowBytes * source.h);
    } else {
        for (int y = 0; y < source.h; ++y)
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * screen.pitch,
                        from + static_cast<std::ptrdiff_t>(y) * source.pitch, rowBytes);
    }
    if (SDL_MUSTLOCK(&screen)) SDL_UnlockSurface(&screen);
    return 0;
}

}  // namespace

bool TakesBytesAsTheyStand(const CSurface& backBuffer, const SDL_Surface& screen) {
    if (screen.w != int(backBuffer.Width()) || screen.h != int(backBuffer.Height()) ||
        SDL_MUSTLOCK(&screen))
        return false;
    SDL_PixelFormat* source = SDL_AllocFormat(SdlFormatOf(backBuffer.Format()));
    const bool plain = source && CopiesPlainly(*source, *screen.format);
    SDL_FreeFormat(source);
    return plain;
}

SDL_Rect FitRect(int srcW, int srcH, int dstW, int dstH) {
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

HRESULT PresentToWindow(HWND hWnd, const CSurface& backBuffer, bool keepAspect) {
    SDL_Window* window = hWnd ? win32::SdlWindow(hWnd) : nullptr;
    if (!window) return D3D_OK;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_Surface* source = SourceView(backBuffer);
    if (!screen || !source) return D3DERR_DEVICELOST;
    const int w = source->w, h = source->h;
    int result = 0;
    if (screen->pixels == backBuffer.Bits()) {
        // Drawn in place (d3d8/WindowBinding.h).
    } else if (screen->w == w && screen->h == h &&
               CopiesPlainly(*source->format, *screen->format)) {
        result = CopyPlainly(*source, *screen);
    } else if (screen->w == w && screen->h == h) {
        result = SDL_BlitSurface(source, nullptr, screen, nullptr);
    } else {
        SDL_Rect target{0, 0, screen->w, screen->h};
        if (keepAspect) {
            target = FitRect(w, h, screen->w, screen->h);
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        }
        result = SDL_BlitScaled(source, nullptr, screen, &target);
    }
    if (result != 0 || SDL_UpdateWindowSurface(window) != 0) return D3DERR_DEVICELOST;
    return D3D_OK;
}

}  // namespace d3d8
