// Shows a back buffer in a window through SDL's window surface.
#pragma once

#include <windef.h>

#include "d3d8/Surface.h"

namespace d3d8 {

// The whole back buffer into the window's client area, scaled when the sizes
// differ; with `keepAspect`, scaled to the largest size that keeps its shape,
// black bars around it. A handle without a window shows nothing.
HRESULT PresentToWindow(HWND hWnd, const CSurface& backBuffer, bool keepAspect);

// Takes the window to full screen on its display, or back into a window.
void SetWindowFullScreen(HWND hWnd, bool fullScreen);

}  // namespace d3d8
