// Test seam of the DirectInput stand-in: virtual game controllers (SDL's
// virtual joysticks) and the key positions behind DirectInput key codes.
// Its failure points are in seam/FailurePoints.h.
#pragma once

#include <windef.h>

namespace seam {

// Creates and shows a window of its own, which thereby becomes the active
// window: the foreground window that input objects need when no
// application window is there. Null when no window can be made.
HWND OpenInputWindow();

// Injects key events (seam::InjectKey) so that from the next pump on exactly
// the keys whose bytes in `state` have bit 7 set are held, whatever was held
// before; codes that no key position yields are skipped. Returns the number
// of codes skipped.
int HoldKeys(const unsigned char state[256]);

// Hat directions, combined for the diagonals (SDL's own values).
enum {
    HAT_CENTRED = 0,
    HAT_UP = 1,
    HAT_RIGHT = 2,
    HAT_DOWN = 4,
    HAT_LEFT = 8,
};

// Attaches a virtual game controller after those already attached; it then
// enumerates in that place. Returns its handle (>= 0) or -1.
int AttachJoystick(int axes = 6, int buttons = 12, int hats = 1);
// Unplugs it: devices made from it stay valid but fail to read. 0 or -1.
int DetachJoystick(int pad);
void DetachAllJoysticks();

// Sets the controller's inputs; they are seen from the device's next Poll.
// Axis values are SDL's raw -32768..32767. 0 or -1.
int SetJoystickAxis(int pad, int axis, int value);
int SetJoystickButton(int pad, int button, bool down);
int SetJoystickHat(int pad, int hat, int directions);

// The raw axis value that reads as `reading` on an axis whose range is
// min..max (clamped to what the axis can report).
int JoystickAxisFor(long reading, long min, long max);

// Test-only read hook: while set, every keyboard state read returns these
// 256 bytes as they stand instead of the keys the pump has seen (bytes that
// no key position could produce, such as 0x7F or codes 238..255). Null
// goes back to the keys.
void ReplaceKeyboardState(const unsigned char* state);

// The same for game controllers: while set, every read of a controller's
// state returns this 80-byte DIJOYSTATE record as it stands (button bytes
// other than 0x80, say). Null goes back to the controllers.
void ReplaceJoystickState(const void* state);

// DirectInput objects and devices not yet released.
int LiveInputObjects();

// The SDL scancode of a key position that yields DirectInput key code
// `code` (for seam::InjectKey), or -1 when no key yields it.
int ScancodeForKeyCode(int code);

}  // namespace seam
