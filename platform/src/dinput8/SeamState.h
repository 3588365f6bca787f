// What the input seam and the DirectInput objects share: the states the seam
// put in place of the devices' own, as the objects read them, and the count
// of live objects it reports.
#pragma once

namespace dinput8 {

// Counts the DirectInput objects and devices alive (seam::LiveInputObjects).
int& LiveObjects();

// The bytes seam::ReplaceKeyboardState put in place of the keys, or null.
const unsigned char*& ReplacedKeyboardState();

// The record seam::ReplaceJoystickState put in place of the controllers, or null.
const void*& ReplacedJoystickState();

}  // namespace dinput8
