/*
 * Keeps one byte per scancode in a static array that SetKeyDown indexes directly, so callers must
 * range-check the scancode first.
 */
#include "host/KeyState.h"

#include <cstring>

namespace {

Uint8 g_Keys[SDL_NUM_SCANCODES];

}  // namespace

namespace host {

const Uint8* KeyScancodes() { return g_Keys; }

bool SetKeyDown(SDL_Scancode scancode, bool down) {
    const bool wasDown = g_Keys[scancode] != 0;
    g_Keys[scancode] = down ? 1 : 0;
    return wasDown;
}

void ClearKeys() { std::memset(g_Keys, 0, sizeof g_Keys); }

}  // namespace host
