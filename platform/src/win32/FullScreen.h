// A window taken to full screen on its display and back, as the Direct3D
// device does to its window.
#pragma once

#include <windows.h>

namespace win32 {

// Takes the window to full screen on its display, or back to where and how
// large it was before. A handle without a window is left alone.
void SetWindowFullScreen(HWND hWnd, bool fullScreen);

}  // namespace win32
