/*
 * Holds one hook of each kind: registering another replaces it, registering null removes it, and
 * the host's calls do nothing while none is set.
 */
#include "host/Hooks.h"

#include <seam/HostSeam.h>

namespace {

seam::WindowShownHook g_FirstShownHook = nullptr;
seam::PumpHook g_PumpHook = nullptr;

}  // namespace

namespace seam {

void OnWindowFirstShown(WindowShownHook hook) { g_FirstShownHook = hook; }

void OnPump(PumpHook hook) { g_PumpHook = hook; }

}  // namespace seam

namespace host {

void WindowFirstShown(HWND hWnd) {
    if (g_FirstShownHook != nullptr) g_FirstShownHook(hWnd);
}

void PumpStarting() {
    if (g_PumpHook != nullptr) g_PumpHook();
}

}  // namespace host
