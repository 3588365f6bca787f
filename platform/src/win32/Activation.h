// The active window, and moving it with the WM_ACTIVATE messages Windows
// sends.
#pragma once

#include <windows.h>

namespace win32 {

// The active window (the one that has input focus), or null.
HWND ActiveWindow();

// Makes hWnd the active window: WA_INACTIVE to the one that was active,
// then WA_ACTIVE to hWnd. Nothing when it already is.
void Activate(HWND hWnd);

// If hWnd is the active window, no window is active afterwards; with
// `notify` it gets WA_INACTIVE. The keys held are forgotten.
void Deactivate(HWND hWnd, bool notify);

}  // namespace win32
