// The records behind window classes and window handles. Handles are small
// numbers looked up here, so a stale handle finds nothing instead of freed
// memory.
#pragma once

#include <SDL.h>

#include <windows.h>

#include <map>
#include <optional>
#include <string>

namespace win32 {

// Our frame: with these metrics the framework's outer-size formula (each
// metric counted once) leaves exactly 640 x 480 of client area, 3 pixels of
// frame on each side and a 19-pixel caption.
const int EDGE = 2;
const int DLG_FRAME = 3;
const int BORDER = 1;
const int CAPTION = 19;
const int FRAME_X = EDGE + DLG_FRAME + BORDER;
const int FRAME_Y = EDGE + DLG_FRAME + BORDER;

struct WindowClass {
    std::string name;
    HINSTANCE instance;
    WNDPROC proc;
};

struct Window {
    HWND handle;
    std::string className;
    WNDPROC proc;
    DWORD style;
    RECT outer;
    SDL_Window* sdl = nullptr;
    bool visible = false;
    bool shownBefore = false;
    bool destroying = false;
    std::map<std::string, HANDLE> props;
    // Where the window was before it went to full screen, while it is there.
    std::optional<SDL_Rect> windowedPlace;
};

// Registered classes; names compare without regard to case, as on Windows.
WindowClass* FindClass(LPCSTR name);
bool AddClass(const WindowClass& windowClass);
bool RemoveClass(LPCSTR name, HINSTANCE instance);
bool ClassInUse(LPCSTR name);

Window* FindWindow(HWND hWnd);
// The SDL window behind a live window handle, or null.
SDL_Window* SdlWindow(HWND hWnd);
Window* FindWindowBySdlId(Uint32 id);
// The most recently created window that still exists, or null.
Window* NewestWindow();
Window& AddWindow(const std::string& className, WNDPROC proc, DWORD style, const RECT& outer);
void RemoveWindow(HWND hWnd);

// Windows with a caption have our frame; the others are all client area.
inline bool HasFrame(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The client rectangle inside an outer rectangle, for a window of `style`.
RECT ClientRect(const RECT& outer, DWORD style);

}  // namespace win32
