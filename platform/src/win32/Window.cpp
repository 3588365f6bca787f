/*
 * Carries the Win32 window calls out on SDL windows. A handle leads to a record in the window
 * table; the record's outer rectangle and style decide the geometry, and the SDL window covers
 * only the client area worked out from them. Creation adds the record, then the SDL window, then
 * asks the window procedure, and only then shows; destruction tells the procedure first and
 * removes the record last. Showing, hiding and activation go through Show and Hide, whichever
 * public call asked for them.
 */
#include <windows.h>

#include <algorithm>

#include "host/FailureGuard.h"
#include "host/Hooks.h"
#include "host/Host.h"
#include "win32/Activation.h"
#include "win32/AnsiText.h"
#include "win32/LastError.h"
#include "win32/MessageQueue.h"
#include "win32/SurfaceWatch.h"
#include "win32/WindowTable.h"

namespace {

// Handle values of our own that are never a window record.
const HWND DESKTOP_WINDOW = reinterpret_cast<HWND>(std::uintptr_t{0x10010});

// Where and how large CW_USEDEFAULT makes a window: a client area of the
// back buffer's size at the screen's corner.
const int DEFAULT_LEFT = 0;
const int DEFAULT_TOP = 0;
const int DEFAULT_CLIENT_WIDTH = 640;
const int DEFAULT_CLIENT_HEIGHT = 480;

// The SDL window is the client area; SDL refuses an empty one.
SDL_Rect SdlRect(const win32::Window& window) {
    // An outer rectangle with no client area still gives SDL a 1 x 1 window, while GetClientRect
    // goes on reporting the size without this minimum.
    RECT client = win32::ClientRect(window.outer, window.style);
    return SDL_Rect{int(client.left), int(client.top), std::max(1, int(client.right - client.left)),
                    std::max(1, int(client.bottom - client.top))};
}

// Call this after a change to `outer`, or the SDL window stays at its old place. A new size can
// make SDL replace the window's surface, which its watcher hears of through SurfaceWatch.
void PlaceSdlWindow(const win32::Window& window) {
    SDL_Rect rect = SdlRect(window);
    SDL_SetWindowPosition(window.sdl, rect.x, rect.y);
    SDL_SetWindowSize(window.sdl, rect.w, rect.h);
}

RECT OuterRect(int x, int y, int width, int height, DWORD style) {
    if (x == CW_USEDEFAULT) x = DEFAULT_LEFT;
    if (y == CW_USEDEFAULT) y = DEFAULT_TOP;
    // One defaulted dimension replaces both. With a frame the outer size becomes 640 + 6 = 646 by
    // 480 + 6 + 19 = 505; without one it is 640 x 480. The position is different: x and y are
    // defaulted separately.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        const bool framed = win32::HasFrame(style);
        width = DEFAULT_CLIENT_WIDTH + (framed ? win32::FRAME_X : 0);
        height = DEFAULT_CLIENT_HEIGHT + (framed ? win32::FRAME_Y + win32::CAPTION : 0);
    }
    return RECT{x, y, x + width, y + height};
}

bool CreateSdlWindow(win32::Window& window, LPCSTR title) {
    SDL_Rect rect = SdlRect(window);
    // Never resizable: the back buffer fixes the client size.
    const std::string utf8Title = win32::AnsiToUtf8(title != nullptr ? title : "");
    // Created hidden, so nothing appears on screen before the procedure has accepted the window
    // and Show runs.
    window.sdl =
        SDL_CreateWindow(utf8Title.c_str(), rect.x, rect.y, rect.w, rect.h, SDL_WINDOW_HIDDEN);
    return window.sdl != nullptr;
}

// Returns whether the window was visible before, which is what ShowWindow reports, not whether the
// call worked.
BOOL Show(win32::Window& window, bool activate) {
    BOOL wasVisible = window.visible ? TRUE : FALSE;
    if (!window.visible) {
        SDL_ShowWindow(window.sdl);
        window.visible = true;
    }
    if (activate) {
        // Raising needs a real display, but the activation below happens on any host.
        if (host::HasDisplay()) SDL_RaiseWindow(window.sdl);
        win32::Activate(window.handle);
    }
    if (!window.shownBefore) {
        // Set before the hook is called, so a hook that shows the window again does not get a
        // second first-shown call.
        window.shownBefore = true;
        host::WindowFirstShown(window.handle);
    }
    return wasVisible;
}

BOOL Hide(win32::Window& window) {
    BOOL wasVisible = window.visible ? TRUE : FALSE;
    if (window.visible) {
        SDL_HideWindow(window.sdl);
        window.visible = false;
    }
    // Runs even when the window was already hidden, unlike the SDL call above.
    win32::Deactivate(window.handle, true);
    return wasVisible;
}

int ScreenSize(int index) {
    int width = 0;
    int height = 0;
    host::ScreenSize(&width, &height);
    return index == SM_CXSCREEN ? width : height;
}

}  // namespace

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    // A failure asked for through the seam comes before any record or SDL window exists, so there
    // is nothing to undo.
    if (seam::FailsNow(seam::Fail::CREATE_WINDOW)) return nullptr;
    win32::WindowClass* windowClass = win32::FindClass(className);
    if (windowClass == nullptr) {
        win32::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!host::EnsureVideo()) return nullptr;
    // The record has to come first: the SDL window takes its rectangle from it, and the messages
    // below need its handle.
    win32::Window& window = win32::AddWindow(windowClass->name, windowClass->proc, style,
                                             OuterRect(x, y, width, height, style));
    HWND hWnd = window.handle;
    if (!CreateSdlWindow(window, windowName)) {
        win32::RemoveWindow(hWnd);
        return nullptr;
    }
    // WM_CREATE is sent only if WM_NCCREATE was not refused. Both carry a zero lParam, so a
    // procedure gets no CREATESTRUCT to read. A refusal goes through DestroyWindow, so the
    // procedure also sees WM_DESTROY and WM_NCDESTROY.
    if (SendMessageA(hWnd, WM_NCCREATE, 0, 0) == FALSE ||
        SendMessageA(hWnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    // Uses the handle, not `window`: the procedure may have destroyed the window during the
    // messages, which would leave the reference dangling, while a stale handle just finds nothing.
    if ((style & WS_VISIBLE) != 0) ShowWindow(hWnd, SW_SHOW);
    return hWnd;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr || window->destroying) return FALSE;
    // Set before any message goes out. The record stays in the table while the procedure handles
    // them, so this flag is what stops a nested DestroyWindow from running the teardown twice.
    window->destroying = true;
    win32::Deactivate(hWnd, false);
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    // Records never move, so the procedures cannot have invalidated `window`;
    // a DestroyWindow of theirs for this window was refused above.
    win32::WindowSurfaceLost(window->sdl);
    SDL_DestroyWindow(window->sdl);
    // Comes after both destroy messages, so that messages posted while they were handled are
    // dropped too.
    win32::DropMessagesFor(hWnd);
    win32::RemoveWindow(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return win32::FindWindow(hWnd) != nullptr ? TRUE : FALSE; }

BOOL WINAPI ShowWindow(HWND hWnd, int cmdShow) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr) return FALSE;
    // Every command except SW_HIDE shows and activates. To show without activating, use
    // SetWindowPos with SWP_SHOWWINDOW and SWP_NOACTIVATE.
    return cmdShow == SW_HIDE ? Hide(*window) : Show(*window, true);
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    // Painting is the device's business; there is no update region to flush.
    return IsWindow(hWnd);
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr) return FALSE;
    RECT& outer = window->outer;
    // A move keeps the size and a resize keeps the top left corner. Moving {10, 20, 656, 525} to
    // (0, 0) gives {0, 0, 646, 505}. The sizes cx and cy are outer sizes, frame included.
    if ((flags & SWP_NOMOVE) == 0)
        outer = RECT{x, y, x + (outer.right - outer.left), y + (outer.bottom - outer.top)};
    if ((flags & SWP_NOSIZE) == 0)
        outer = RECT{outer.left, outer.top, outer.left + cx, outer.top + cy};
    // Placed before it is shown, so the window appears where it belongs. With both the show and
    // the hide flag set it ends up hidden.
    PlaceSdlWindow(*window);
    if ((flags & SWP_SHOWWINDOW) != 0) Show(*window, (flags & SWP_NOACTIVATE) == 0);
    if ((flags & SWP_HIDEWINDOW) != 0) Hide(*window);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT rect) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = window->outer;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT rect) {
    win32::Window* window = win32::FindWindow(hWnd);
    if (window == nullptr || rect == nullptr) return FALSE;
    // Client coordinates start at (0, 0), so only the size is kept: a framed window of 646 x 505
    // gives {0, 0, 640, 480} wherever it stands.
    RECT client = win32::ClientRect(window->outer, window->style);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // CreateWindowExA takes FALSE here as a refusal, so a procedure that passes this message
        // on needs TRUE for its window to be made.
        case WM_NCCREATE: return TRUE;
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the window to close, as the close box does.
            if (wParam == VK_F4 && ((lParam >> KF_ALTDOWN_BIT) & 1) != 0)
                SendMessageA(hWnd, WM_CLOSE, 0, 0);
            return 0;
        // Reached only if the window's own procedure passes WM_CLOSE on; one that handles it
        // itself can keep the window open.
        case WM_CLOSE: DestroyWindow(hWnd); return 0;
        default: return 0;
    }
}

// No record stands behind this handle, so IsWindow and GetWindowRect return FALSE for it.
HWND WINAPI GetDesktopWindow() { return DESKTOP_WINDOW; }

HWND WINAPI GetActiveWindow() { return win32::ActiveWindow(); }

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: return ScreenSize(index);
        // These are the constants OuterRect adds up, so a caller that computes its outer size from
        // the metrics gets the same 646 x 505 frame.
        case SM_CXEDGE:
        case SM_CYEDGE: return win32::EDGE;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return win32::DLG_FRAME;
        case SM_CXBORDER:
        case SM_CYBORDER: return win32::BORDER;
        case SM_CYCAPTION: return win32::CAPTION;
        default: return 0;
    }
}

int WINAPI ShowCursor(BOOL show) {
    // Windows keeps a display count; the cursor shows while it is not negative.
    static int s_DisplayCount = 0;
    // Calls must balance: two hides take the count from 0 to -2, and only the second show after
    // them, back at 0, brings the cursor back. The count moves even when video cannot start.
    s_DisplayCount += show ? 1 : -1;
    if (host::EnsureVideo()) SDL_ShowCursor(s_DisplayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s_DisplayCount;
}
