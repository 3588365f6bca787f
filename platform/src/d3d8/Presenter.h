// Shows a back buffer in a window through SDL's window surface.
#pragma once

#include <SDL.h>

#include <windef.h>

#include "d3d8/Surface.h"

namespace d3d8 {

// The whole back buffer into the window's client area, scaled when the sizes
// differ; with `keepAspect`, scaled to the largest size that keeps its shape,
// black bars around it. A handle without a window shows nothing.
HRESULT PresentToWindow(HWND hWnd, const CSurface& backBuffer, bool keepAspect);

// The largest rectangle of the source's shape centred in dstW x dstH.
SDL_Rect FitRect(int srcW, int srcH, int dstW, int dstH);

}  // namespace d3d8
