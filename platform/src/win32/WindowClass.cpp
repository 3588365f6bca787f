/*
 * Registers and unregisters window classes in the shared window table, reporting refusals through
 * the last error, and hands out the one system cursor.
 */
#include <windows.h>

#include "host/FailureGuard.h"
#include "win32/LastError.h"
#include "win32/WindowTable.h"

namespace {

// Atoms of local classes lie in the string-atom range, as on Windows.
const ATOM FIRST_CLASS_ATOM = 0xC000;
// Moves on only after a successful registration, so a refused one uses up no atom.
ATOM g_NextAtom = FIRST_CLASS_ATOM;

const HCURSOR ARROW_CURSOR = reinterpret_cast<HCURSOR>(std::uintptr_t{0x10004});

}  // namespace

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wndClass) {
    if (seam::FailsNow(seam::Fail::REGISTER_CLASS)) return 0;
    if (wndClass == nullptr || wndClass->cbSize != sizeof(WNDCLASSEXA) ||
        wndClass->lpfnWndProc == nullptr || wndClass->lpszClassName == nullptr) {
        win32::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The name is copied into a string, so the caller's buffer need not outlive the call.
    win32::WindowClass windowClass{wndClass->lpszClassName, wndClass->hInstance,
                                   wndClass->lpfnWndProc};
    if (!win32::AddClass(windowClass)) {
        win32::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return g_NextAtom++;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE hInstance) {
    if (className == nullptr || win32::FindClass(className) == nullptr) {
        win32::SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class must outlast its windows, so destroy them before unregistering it.
    if (win32::ClassInUse(className)) {
        win32::SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // The name was found above, which leaves the instance as the reason to refuse.
    if (!win32::RemoveClass(className, hInstance)) {
        win32::SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

// IDC_ARROW is a number in pointer form, not text, so it is compared as a pointer and never read.
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR cursorName) {
    // Only the system's arrow exists; the host draws its own pointer.
    if (hInstance == nullptr && cursorName == IDC_ARROW) return ARROW_CURSOR;
    return nullptr;
}
