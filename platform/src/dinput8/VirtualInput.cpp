// The input seam's own keys and game controllers: keys held through injected
// key events, and SDL's virtual joysticks attached, set and unplugged.
#include <seam/InputSeam.h>

#include <windows.h>
#include <SDL.h>

#include <seam/HostSeam.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dinput8/Joysticks.h"
#include "host/KeyCodes.h"
#include "host/KeyState.h"
#include "win32/EventPump.h"

namespace seam {
namespace {

struct VirtualPad {
    SDL_JoystickID id;
    SDL_Joystick* handle;  // ours, to set its inputs; null once detached
};

// A pad's number is its position here. Detached pads keep their entry with a null handle, so the
// numbers of later pads do not shift.
std::vector<VirtualPad>& Pads() {
    static std::vector<VirtualPad> pads;
    return pads;
}

SDL_Joystick* Handle(int pad) {
    auto& pads = Pads();
    if (pad < 0 || pad >= static_cast<int>(pads.size())) return nullptr;
    return pads[pad].handle;
}

// Device indices move as joysticks come and go, so the index is looked up from the lasting
// instance id each time it is needed.
int DeviceIndexOf(SDL_JoystickID id) {
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) return index;
    }
    return -1;
}

int Result(int sdlResult) { return sdlResult == 0 ? 0 : -1; }

const char INPUT_WINDOW_CLASS[] = "TovakInputSeam";

// Checks every position for the code, because the one held may not be the first that
// ScancodeForKeyCode would pick.
bool AnyPositionDown(const Uint8* keys, int code) {
    for (const host::KeyMapping& key : host::KeyMap()) {
        if (key.code == code && keys[key.scancode]) return true;
    }
    return false;
}

}  // namespace

HWND OpenInputWindow() {
    static bool s_Registered = false;
    // The class is registered once per process; a failed registration leaves the flag false, so
    // the next call tries again.
    if (!s_Registered) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = INPUT_WINDOW_CLASS;
        s_Registered = RegisterClassExA(&windowClass) != 0;
        if (!s_Registered) return nullptr;
    }
    HWND hWnd = CreateWindowExA(0, INPUT_WINDOW_CLASS, "Tovak input", WS_OVERLAPPEDWINDOW, 0, 0,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (hWnd != nullptr) ShowWindow(hWnd, SW_SHOWDEFAULT);
    return hWnd;
}

// Moves the held keys to match `state`, where bit 0x80 means down, injecting only the differences.
// Returns how many wanted codes have no key position and so could not be pressed.
int HoldKeys(const unsigned char state[host::KEY_CODE_COUNT]) {
    // Against the keys as the pump has them now, which a focus loss clears.
    win32::PumpEvents();
    const Uint8* keys = host::KeyScancodes();
    // Releases touch only codes that `state` has up and presses only codes it has down, so the
    // second loop does not depend on these releases having reached `keys`.
    for (const host::KeyMapping& key : host::KeyMap()) {
        if (keys[key.scancode] && !(state[key.code] & 0x80)) InjectKey(key.scancode, false);
    }
    int skipped = 0;
    for (int code = 0; code < host::KEY_CODE_COUNT; ++code) {
        if (!(state[code] & 0x80) || AnyPositionDown(keys, code)) continue;
        int scancode = ScancodeForKeyCode(code);
        if (scancode < 0) {
            ++skipped;
        } else {
            InjectKey(scancode, true);
        }
    }
    return skipped;
}

int AttachJoystick(int axes, int buttons, int hats) {
    if (!dinput8::EnsureJoysticks()) return -1;
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
    if (index < 0) return -1;
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    if (handle == nullptr) {
        // Without a handle the inputs could not be set, so the half-made device is removed again.
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    Pads().push_back({SDL_JoystickInstanceID(handle), handle});
    win32::InputInjected();
    return static_cast<int>(Pads().size()) - 1;
}

int DetachJoystick(int pad) {
    SDL_Joystick* handle = Handle(pad);
    if (handle == nullptr) return -1;
    VirtualPad& entry = Pads()[pad];
    SDL_JoystickClose(handle);
    entry.handle = nullptr;
    win32::InputInjected();
    // The entry's id outlives the closed handle and still finds the device to unplug.
    int index = DeviceIndexOf(entry.id);
    return index < 0 ? -1 : Result(SDL_JoystickDetachVirtual(index));
}

void DetachAllJoysticks() {
    for (int pad = 0; pad < static_cast<int>(Pads().size()); ++pad) DetachJoystick(pad);
    // Numbering starts again from 0, so pad numbers handed out earlier must not be used after
    // this.
    Pads().clear();
}

int SetJoystickAxis(int pad, int axis, int value) {
    SDL_Joystick* handle = Handle(pad);
    if (handle == nullptr) return -1;
    auto raw = static_cast<Sint16>(std::clamp(value, -32768, 32767));
    win32::InputInjected();
    return Result(SDL_JoystickSetVirtualAxis(handle, axis, raw));
}

int SetJoystickButton(int pad, int button, bool down) {
    SDL_Joystick* handle = Handle(pad);
    if (handle == nullptr) return -1;
    win32::InputInjected();
    return Result(SDL_JoystickSetVirtualButton(handle, button, down ? SDL_PRESSED : SDL_RELEASED));
}

int SetJoystickHat(int pad, int hat, int directions) {
    SDL_Joystick* handle = Handle(pad);
    if (handle == nullptr) return -1;
    win32::InputInjected();
    return Result(SDL_JoystickSetVirtualHat(handle, hat, static_cast<Uint8>(directions)));
}

// Maps a reading in min..max to the raw axis value, rounding to nearest. For 0..1000, a reading of
// 500 gives (32767500 + 500) / 1000 - 32768 = 0, while 0 and 1000 give -32768 and 32767. Readings
// outside the range are clamped, and an empty or reversed range gives 0.
int JoystickAxisFor(long reading, long min, long max) {
    // 64 bits, as both the span of two longs and its product with 65535 can exceed 32.
    std::int64_t span = std::int64_t(max) - min;
    if (span <= 0) return 0;
    std::int64_t along = std::clamp<std::int64_t>(std::int64_t(reading) - min, 0, span);
    return static_cast<int>((along * 65535 + span / 2) / span) - 32768;
}

int ScancodeForKeyCode(int code) {
    const SDL_Scancode scancode = host::ScancodeFor(code);
    return scancode == SDL_SCANCODE_UNKNOWN ? -1 : scancode;
}

}  // namespace seam
