// What the input seam has set, as the DirectInput objects read it.
#pragma once

namespace dinput8 {

// Counts the DirectInput objects and devices alive (seam::LiveInputObjects).
int& LiveObjects();

// The bytes seam::ReplaceKeyboardState put in place of the keys, or null.
const unsigned char*& ReplacedKeyboardState();

// The record seam::ReplaceJoystickState put in place of the controllers, or null.
const void*& ReplacedJoystickState();

}  // namespace dinput8
