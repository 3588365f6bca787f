// The map from SDL scancodes (USB usage positions) to DirectInput key codes
// (set-1 scan codes, extended keys with bit 7 set): the keyboard device's
// state and the scan codes of key messages alike.
#pragma once

#include <SDL.h>

#include <span>

#include <windef.h>

namespace host {

// Key codes are bytes: the keyboard's state holds one byte for each of them.
const int KEY_CODE_COUNT = 256;

struct KeyMapping {
    SDL_Scancode scancode;
    BYTE code;
};

// Every key position that has a DirectInput key code. A code may appear more
// than once where SDL tells two positions apart that Windows does not.
std::span<const KeyMapping> KeyMap();

// The first key position that yields `code`, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeFor(int code);

// The key code of a key position, or 0 for a key that has none.
BYTE CodeFor(SDL_Scancode scancode);

}  // namespace host
