/*
 * Keeps the process-wide tables of window classes and windows behind the Win32 calls. Classes are
 * searched in order by name, windows by the number in their handle. A Window pointer stays good
 * until RemoveWindow, but a pointer from FindClass points into a vector and may dangle after
 * AddClass or RemoveClass.
 */
#include "win32/WindowTable.h"

#include <strings.h>

#include <memory>
#include <vector>

namespace win32 {
namespace {

// Handles step by 4 from here, well away from null and small integers.
const std::uintptr_t FIRST_HANDLE = 0x10020;

struct Tables {
    std::vector<WindowClass> classes;
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::uintptr_t nextHandle = FIRST_HANDLE;
};

// Never destroyed: the framework's global objects unregister their class
// from their destructors, after other statics may be gone.
Tables& State() {
    static Tables* tables = new Tables;
    return *tables;
}

// `b` must not be null. FindClass checks for that itself, while RemoveClass and ClassInUse leave
// it to their callers.
bool SameName(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

WindowClass* FindClass(LPCSTR name) {
    if (name == nullptr) return nullptr;
    for (WindowClass& windowClass : State().classes)
        if (SameName(windowClass.name, name)) return &windowClass;
    return nullptr;
}

bool AddClass(const WindowClass& windowClass) {
    if (FindClass(windowClass.name.c_str()) != nullptr) return false;
    State().classes.push_back(windowClass);
    return true;
}

bool RemoveClass(LPCSTR name, HINSTANCE instance) {
    auto& classes = State().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (SameName(it->name, name) && it->instance == instance) {
            classes.erase(it);
            return true;
        }
    }
    return false;
}

bool ClassInUse(LPCSTR name) {
    for (const auto& [id, window] : State().windows)
        if (SameName(window->className, name)) return true;
    return false;
}

Window* FindWindow(HWND hWnd) {
    auto& windows = State().windows;
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == windows.end() ? nullptr : it->second.get();
}

SDL_Window* SdlWindow(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    return window == nullptr ? nullptr : window->sdl;
}

Window* FindWindowBySdlId(Uint32 id) {
    // A record may have no SDL window yet, so null ones are passed over before their ID is asked
    // for.
    for (const auto& [handle, window] : State().windows)
        if (window->sdl != nullptr && SDL_GetWindowID(window->sdl) == id) return window.get();
    return nullptr;
}

Window* NewestWindow() {
    auto& windows = State().windows;
    // Handles only grow, so the last key in the ordered map belongs to the latest window still
    // present.
    return windows.empty() ? nullptr : windows.rbegin()->second.get();
}

Window& AddWindow(const std::string& className, WNDPROC proc, DWORD style, const RECT& outer) {
    Tables& state = State();
    // Ids are not given back on removal: the first window gets 0x10020, the next 0x10024, even if
    // the first is gone.
    std::uintptr_t id = state.nextHandle;
    state.nextHandle += 4;
    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(id);
    window->className = className;
    window->proc = proc;
    window->style = style;
    window->outer = outer;
    // Taken before the move below, which leaves `window` empty.
    Window& added = *window;
    state.windows[id] = std::move(window);
    return added;
}

void RemoveWindow(HWND hWnd) { State().windows.erase(reinterpret_cast<std::uintptr_t>(hWnd)); }

// With a frame, an outer rectangle of 0, 0, 646, 505 gives 3, 22, 643, 502, which is 640 x 480.
// The top inset is 3 of frame plus 19 of caption.
RECT ClientRect(const RECT& outer, DWORD style) {
    if (!HasFrame(style)) return outer;
    const int sideX = FRAME_X / 2;
    const int sideY = FRAME_Y / 2;
    return RECT{outer.left + sideX, outer.top + (FRAME_Y - sideY) + CAPTION, outer.right - sideX,
                outer.bottom - sideY};
}

}  // namespace win32
