// The keyboard state as the event pump has seen it, one entry per SDL
// scancode, for the keyboard device to read.
#pragma once

#include <SDL.h>

namespace host {

// SDL_NUM_SCANCODES entries, nonzero while the key is down, kept from the
// key events the pump has seen (real or injected). All keys are cleared when
// our window loses focus.
const Uint8* KeyScancodes();

// Records a key going down or up; returns whether it was down before.
bool SetKeyDown(SDL_Scancode scancode, bool down);

// Forgets every key held.
void ClearKeys();

}  // namespace host
