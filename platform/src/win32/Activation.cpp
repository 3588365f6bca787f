/*
 * Tracks the one active window and sends the WM_ACTIVATE messages when it changes.
 */
#include "win32/Activation.h"

#include "host/KeyState.h"

namespace {

HWND g_ActiveWindow = nullptr;

}  // namespace

namespace win32 {

HWND ActiveWindow() { return g_ActiveWindow; }

void Activate(HWND hWnd) {
    HWND previous = g_ActiveWindow;
    if (previous == hWnd) return;
    // Recorded before either message goes out, so a handler that asks already sees the new window,
    // and a nested Activate for it returns at once.
    g_ActiveWindow = hWnd;
    if (previous != nullptr)
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

void Deactivate(HWND hWnd, bool notify) {
    if (g_ActiveWindow != hWnd) return;
    g_ActiveWindow = nullptr;
    // Releases may never reach us once focus is gone, so held keys would otherwise stay down.
    host::ClearKeys();
    if (notify) SendMessageA(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
}

}  // namespace win32
