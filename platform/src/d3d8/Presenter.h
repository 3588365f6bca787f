// Shows a back buffer in a window through SDL's window surface.
#pragma once

#include <SDL.h>

#include <windef.h>

#include "d3d8/Surface.h"

namespace d3d8 {

// The whole back buffer into the window's client area, scaled when the sizes
// differ; with `keepAspect`, scaled to the largest size that keeps its shape,
// black bars around it. A handle without a window shows nothing; a back
// buffer whose pixels are the window's surface is shown without a copy.
HRESULT PresentToWindow(HWND hWnd, const CSurface& backBuffer, bool keepAspect);

// True when `screen` has the back buffer's size and shows its bytes as they
// stand: the same pixel size and colour channels, and an alpha channel on
// the screen only if the back buffer has the same one.
bool TakesBytesAsTheyStand(const CSurface& backBuffer, const SDL_Surface& screen);

// The largest rectangle of the source's shape centred in dstW x dstH.
SDL_Rect FitRect(int srcW, int srcH, int dstW, int dstH);

}  // namespace d3d8
