// The seam's hooks, run by the stand-in where they apply.
#pragma once

#include <windef.h>

namespace host {

// Runs the seam's hook for a window shown for the first time.
void WindowFirstShown(HWND hWnd);

// Runs the seam's hook at the start of a pass of the event pump.
void PumpStarting();

}  // namespace host
