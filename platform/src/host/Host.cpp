#include "host/Host.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PlatformSeam.h"
#include "win32/Activation.h"
#include "win32/MessageQueue.h"
#include "win32/WindowTable.h"

namespace {

// Trivially constructed, so usable from any static constructor or destructor.
seam::Host g_Host = seam::Host::WINDOW;
bool g_VideoStarted = false;
bool g_VideoFailed = false;
HWND g_ActiveWindow = nullptr;
Uint8 g_Keys[SDL_NUM_SCANCODES];
seam::WindowShownHook g_FirstShownHook = nullptr;
seam::PumpHook g_PumpHook = nullptr;
int g_ScreenWidth = 0;
int g_ScreenHeight = 0;
unsigned long g_Pumps = 0;
bool g_InjectedSincePump = false;

// Injected window events carry id 0: they are meant for our newest window.
const Uint32 NEWEST_WINDOW = 0;
const Uint32 WAIT_MILLISECONDS = 10;

win32::Window* EventWindow(Uint32 windowId) {
    return windowId == NEWEST_WINDOW ? win32::NewestWindow() : win32::FindWindowBySdlId(windowId);
}

WPARAM VirtualKey(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return 0x0D;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_DOWN: return 0x28;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    default: break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    return 0;
}

bool AltHeld() { return g_Keys[SDL_SCANCODE_LALT] != 0 || g_Keys[SDL_SCANCODE_RALT] != 0; }

void HandleKey(const SDL_KeyboardEvent& key) {
    const int scancode = key.keysym.scancode;
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool wasDown = g_Keys[scancode] != 0;
    g_Keys[scancode] = down ? 1 : 0;
    if (g_ActiveWindow == nullptr) return;
    // Repeat count 1, the scan code, Alt, the previous state, the transition.
    const bool alt =
        AltHeld() || scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
    LPARAM flags = 1 | (LPARAM(scancode & 0xFF) << 16) | (alt ? LPARAM(1) << KF_ALTDOWN_BIT : 0) |
                   (wasDown ? LPARAM(1) << 30 : 0) | (down ? 0 : LPARAM(1) << 31);
    UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    win32::PostToQueue(g_ActiveWindow, msg, VirtualKey(key.keysym.scancode), flags);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    win32::Window* window = EventWindow(event.windowID);
    if (window == nullptr) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (window->visible) win32::Activate(window->handle);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: win32::Deactivate(window->handle, true); break;
    case SDL_WINDOWEVENT_CLOSE: win32::PostToQueue(window->handle, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// SDL falls back to a driver without a display (offscreen, dummy) when no
// real one can be reached; a program running on one would be invisible.
bool ReachesDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver != nullptr && SDL_strcmp(driver, "offscreen") != 0 &&
                SDL_strcmp(driver, "dummy") != 0 && SDL_strcmp(driver, "evdev") != 0;
    if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return real;
}

void ReportNoDisplay() {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: needs a display, and none could be reached (DISPLAY %s%s)\n",
                 program_invocation_short_name, display != nullptr ? "is " : "is unset",
                 display != nullptr ? display : "");
}

void PushInjected(SDL_Event& event) {
    if (!host::EnsureVideo()) return;
    SDL_PushEvent(&event);
    host::InputInjected();
}

void InjectWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.windowID = NEWEST_WINDOW;
    PushInjected(event);
}

}  // namespace

namespace seam {

void UseHost(Host host) {
    if (g_VideoStarted) return;
    g_Host = host;
    g_VideoFailed = false;
}

void SetScreenSize(int width, int height) {
    g_ScreenWidth = width;
    g_ScreenHeight = height;
}

void InjectKey(int sdlScancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    PushInjected(event);
}

void InjectFocus(bool gained) {
    InjectWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void InjectClose() { InjectWindowEvent(SDL_WINDOWEVENT_CLOSE); }

void OnWindowFirstShown(WindowShownHook hook) { g_FirstShownHook = hook; }

void OnPump(PumpHook hook) { g_PumpHook = hook; }

}  // namespace seam

namespace host {

bool EnsureVideo() {
    if (g_VideoStarted) return true;
    // One attempt only: a display that could not be reached once is not
    // tried again, and its user is told once.
    if (g_VideoFailed) return false;
    // Frames go through the window surface; no OpenGL is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM end the process, as they end any program: SDL's own
    // handlers would turn them into quit events that no window message follows.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (g_Host == seam::Host::OFFSCREEN) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
        (g_Host == seam::Host::WINDOW && !ReachesDisplay())) {
        g_VideoFailed = true;
        if (g_Host == seam::Host::WINDOW) ReportNoDisplay();
        return false;
    }
    g_VideoStarted = true;
    return true;
}

bool HasDisplay() { return g_Host == seam::Host::WINDOW && EnsureVideo(); }

SDL_Window* SdlWindow(HWND hWnd) {
    win32::Window* window = win32::FindWindow(hWnd);
    return window == nullptr ? nullptr : window->sdl;
}

HWND ActiveWindow() { return g_ActiveWindow; }

void SetActiveWindow(HWND hWnd) {
    if (hWnd == nullptr) std::memset(g_Keys, 0, sizeof g_Keys);
    g_ActiveWindow = hWnd;
}

void PumpEvents() {
    if (g_PumpHook != nullptr) g_PumpHook();
    ++g_Pumps;
    g_InjectedSincePump = false;
    if (!g_VideoStarted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) HandleKey(event.key);
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
    }
}

void PumpEventsForRead(unsigned long lastRead) {
    if (lastRead == g_Pumps || g_InjectedSincePump) PumpEvents();
}

unsigned long PumpCount() { return g_Pumps; }

void InputInjected() { g_InjectedSincePump = true; }

const Uint8* KeyScancodes() { return g_Keys; }

void WaitForEvent() {
    if (EnsureVideo())
        SDL_WaitEventTimeout(nullptr, WAIT_MILLISECONDS);
    else
        SDL_Delay(WAIT_MILLISECONDS);
}

void ScreenSize(int* width, int* height) {
    *width = g_ScreenWidth;
    *height = g_ScreenHeight;
    if (*width > 0 && *height > 0) return;
    SDL_Rect bounds{0, 0, 0, 0};
    if (EnsureVideo()) SDL_GetDisplayBounds(0, &bounds);
    *width = bounds.w;
    *height = bounds.h;
}

void WindowFirstShown(HWND hWnd) {
    if (g_FirstShownHook != nullptr) g_FirstShownHook(hWnd);
}

}  // namespace host
