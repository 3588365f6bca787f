// SDL's joysticks as DirectInput sees them: their order, their instance
// GUIDs and their device records.
#pragma once

#include <SDL.h>

#include <dinput.h>

namespace dinput8 {

// Starts SDL's joystick subsystem on first use; false when it cannot start
// (then no game controller is attached).
bool EnsureJoysticks();

// Attached joysticks, in SDL's device order.
int JoystickCount();
void DescribeJoystick(int index, DIDEVICEINSTANCEA& instance);

// The device index behind an instance GUID from DescribeJoystick, or -1 when
// it names no attached joystick.
int JoystickIndexFor(REFGUID instance);
// True when the GUID has the form of our joystick instance GUIDs.
bool IsJoystickInstance(REFGUID instance);

}  // namespace dinput8
