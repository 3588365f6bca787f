// Helpers shared by the DirectInput objects of the stand-in.
#pragma once

#include <windef.h>

#include "host/Failures.h"

namespace dinput8 {

// The identity every COM object answers to.
inline const GUID IID_IUNKNOWN = {0x00000000, 0x0000, 0x0000,
                                  {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// True when the failure seam makes `op` fail now; *hr is then its result.
inline bool InjectedFailure(const char* op, HRESULT* hr) {
    long result = 0;
    if (!seam::ShouldFail(op, &result)) return false;
    *hr = static_cast<HRESULT>(result);
    return true;
}

// Counts the DirectInput objects and devices alive (seam::LiveInputObjects).
int& LiveObjects();

// The bytes seam::ReplaceKeyboardState put in place of the keys, or null.
const unsigned char*& ReplacedKeyboardState();

// The record seam::ReplaceJoystickState put in place of the controllers, or null.
const void*& ReplacedJoystickState();

}  // namespace dinput8
