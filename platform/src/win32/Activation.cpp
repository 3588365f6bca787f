#include "win32/Activation.h"

#include "host/Host.h"

namespace win32 {

void Activate(HWND hWnd) {
    HWND previous = host::ActiveWindow();
    if (previous == hWnd) return;
    host::SetActiveWindow(hWnd);
    if (previous != nullptr)
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

void Deactivate(HWND hWnd, bool notify) {
    if (host::ActiveWindow() != hWnd) return;
    host::SetActiveWindow(nullptr);
    if (notify) SendMessageA(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
}

}  // namespace win32
