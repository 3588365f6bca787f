/*
 * Drains SDL's event queue and turns key and window events into messages for the program's
 * windows. A key event first updates the shared key state, then goes to the active window; a
 * window event finds its window by SDL id and either changes which window is active or posts a
 * close request. Injected input is pushed into the same SDL queue, so it takes the same path as
 * real input. A pass counter and an injected flag let device reads decide whether the last pass is
 * still fresh enough.
 */
#include "win32/EventPump.h"

#include <SDL.h>

#include <windows.h>

#include <seam/HostSeam.h>

#include "host/Hooks.h"
#include "host/Host.h"
#include "host/KeyCodes.h"
#include "host/KeyState.h"
#include "win32/Activation.h"
#include "win32/MessageQueue.h"
#include "win32/WindowTable.h"

namespace {

// The virtual keys of the keys the pump translates, besides those the
// headers name (VK_MENU, VK_F1) and the letters and digits, which are their
// own ASCII capitals.
const WPARAM VK_SHIFT = 0x10;
const WPARAM VK_CONTROL = 0x11;
const WPARAM VK_RETURN = 0x0D;
const WPARAM VK_ESCAPE = 0x1B;
const WPARAM VK_SPACE = 0x20;
const WPARAM VK_LEFT = 0x25;
const WPARAM VK_UP = 0x26;
const WPARAM VK_RIGHT = 0x27;
const WPARAM VK_DOWN = 0x28;
const WPARAM VK_NUMPAD0 = 0x60;
const WPARAM VK_MULTIPLY = 0x6A;
const WPARAM VK_ADD = 0x6B;
const WPARAM VK_SUBTRACT = 0x6D;
const WPARAM VK_DECIMAL = 0x6E;
const WPARAM VK_DIVIDE = 0x6F;
const WPARAM VK_F13 = 0x7C;

// The fields of a key message's lParam besides KF_ALTDOWN_BIT: the repeat
// count in the low word, the scan code from bit 16, the extended bit, the
// key's previous state and the transition (set on release). Key codes are
// the set-1 scan codes with bit 7 set for extended keys.
const LPARAM REPEAT_COUNT_ONE = 1;
const int SCAN_CODE_SHIFT = 16;
// Bit 7 is masked off here because it travels separately, as the extended bit.
const BYTE SCAN_CODE_MASK = 0x7F;
const BYTE EXTENDED_KEY_CODE = 0x80;
const int EXTENDED_BIT = 24;
const int PREVIOUS_STATE_BIT = 30;
const int TRANSITION_BIT = 31;

// Injected window events carry id 0: they are meant for our newest window.
const Uint32 NEWEST_WINDOW = 0;
// Upper limit of one wait, so the caller gets control back regularly even when no input comes.
const Uint32 WAIT_MILLISECONDS = 10;

// Counts passes; readers compare it for equality only, so wrapping around does no harm.
unsigned long g_Pumps = 0;
bool g_InjectedSincePump = false;

// Null when no window matches, and the event is then dropped.
win32::Window* EventWindow(Uint32 windowId) {
    return windowId == NEWEST_WINDOW ? win32::NewestWindow() : win32::FindWindowBySdlId(windowId);
}

// The keypad as it types with Num Lock on; 0 for other keys.
WPARAM KeypadVirtualKey(SDL_Scancode scancode) {
    // SDL numbers the keypad digits 1 to 9 and then 0, so 0 needs its own case below. Keypad 3
    // gives 0x60 + 1 + 2 = 0x63.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
        case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS: return VK_ADD;
        case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        default: return 0;
    }
}

// Returns 0 for a key without a mapping; HandleKey still posts its message, with the scan code in
// lParam.
WPARAM VirtualKey(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    // A keypad result of 0 means "not a keypad key", so the search goes on.
    if (const WPARAM keypad = KeypadVirtualKey(scancode)) return keypad;
    switch (scancode) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_RETURN: return VK_RETURN;
        case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
        case SDL_SCANCODE_SPACE: return VK_SPACE;
        case SDL_SCANCODE_LEFT: return VK_LEFT;
        case SDL_SCANCODE_UP: return VK_UP;
        case SDL_SCANCODE_RIGHT: return VK_RIGHT;
        case SDL_SCANCODE_DOWN: return VK_DOWN;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return VK_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return VK_MENU;
        default: break;
    }
    // SDL's codes for F1 to F12 and F13 to F24 are two separate runs, though the virtual keys are
    // continuous; one range over both would give wrong keys.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return VK_F13 + (scancode - SDL_SCANCODE_F13);
    return 0;
}

// Either Alt key counts.
bool AltHeld() {
    const Uint8* keys = host::KeyScancodes();
    return keys[SDL_SCANCODE_LALT] != 0 || keys[SDL_SCANCODE_RALT] != 0;
}

// A release always follows the key's being down, seen or not.
LPARAM KeyData(SDL_Scancode scancode, bool alt, bool wasDown, bool down) {
    // For a code of 0xC8 without Alt, a first press gives 0x01480001: repeat count 1, scan code
    // 0x48 and the extended bit. An auto-repeat adds bit 30, giving 0x41480001, and the release
    // sets bits 30 and 31, giving 0xC1480001.
    const BYTE code = host::CodeFor(scancode);
    return REPEAT_COUNT_ONE | LPARAM(code & SCAN_CODE_MASK) << SCAN_CODE_SHIFT |
           (code & EXTENDED_KEY_CODE ? LPARAM(1) << EXTENDED_BIT : 0) |
           (alt ? LPARAM(1) << KF_ALTDOWN_BIT : 0) |
           (wasDown || !down ? LPARAM(1) << PREVIOUS_STATE_BIT : 0) |
           (down ? 0 : LPARAM(1) << TRANSITION_BIT);
}

void HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    // Keeps codes outside SDL's scancode range away from the key state and the lookups below;
    // injected codes are arbitrary ints and are first checked here.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return;
    const bool down = key.type == SDL_KEYDOWN;
    // Recorded before the check for an active window, so the key state follows the keyboard even
    // when no window gets a message.
    const bool wasDown = host::SetKeyDown(scancode, down);
    HWND active = win32::ActiveWindow();
    if (active == nullptr) return;
    // The Alt keys are named besides AltHeld so that their own release is still a system key
    // message, although by then the key state has them up.
    const bool alt = AltHeld() || scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
    UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    win32::PostToQueue(active, msg, VirtualKey(scancode), KeyData(scancode, alt, wasDown, down));
}

// Focus changes take effect during the pass, while a close is only queued, leaving the window's
// procedure to decide what to do with it.
void HandleWindowEvent(const SDL_WindowEvent& event) {
    win32::Window* window = EventWindow(event.windowID);
    if (window == nullptr) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // A hidden window is not made active by gaining focus.
            if (window->visible) win32::Activate(window->handle);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: win32::Deactivate(window->handle, true); break;
        case SDL_WINDOWEVENT_CLOSE: win32::PostToQueue(window->handle, WM_CLOSE, 0, 0); break;
        default: break;
    }
}

// Video has to be started first, since PumpEvents polls nothing without it; if it cannot start,
// the event is dropped. The flag makes the next device read pump again.
void PushInjected(SDL_Event& event) {
    if (!host::EnsureVideo()) return;
    SDL_PushEvent(&event);
    win32::InputInjected();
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

// The event carries no window id, because key messages go to whichever window is active when the
// event is pumped.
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

}  // namespace seam

namespace win32 {

// The count goes up even when video has not started, so a reader can tell that a pass was made.
void PumpEvents() {
    host::PumpStarting();
    ++g_Pumps;
    // Cleared before the queue is drained, so that input injected during the pass sets it again
    // and the next read pumps once more.
    g_InjectedSincePump = false;
    // Nothing to pump before video has started: no window, no event.
    if (!host::VideoStarted()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) HandleKey(event.key);
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
    }
}

void PumpEventsForRead(unsigned long lastRead) {
    // Say the run loop's pass made the count 5. A keyboard last read at 4 uses that pass; read
    // again with 5, it pumps and the count becomes 6. A pad last read at 5 then uses pass 6
    // without pumping.
    if (lastRead == g_Pumps || g_InjectedSincePump) PumpEvents();
}

unsigned long PumpCount() { return g_Pumps; }

void InputInjected() { g_InjectedSincePump = true; }

void WaitForEvent() {
    // The null event pointer leaves the event in SDL's queue for PumpEvents to take; passing an
    // event here would remove it. Without video the plain delay keeps a waiting loop from
    // spinning.
    if (host::EnsureVideo())
        SDL_WaitEventTimeout(nullptr, WAIT_MILLISECONDS);
    else
        SDL_Delay(WAIT_MILLISECONDS);
}

}  // namespace win32
