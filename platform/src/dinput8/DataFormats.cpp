// The two predefined data formats: the keyboard's 256 key bytes and the
// joystick's DIJOYSTATE. Both are constant-initialised, so they are whole
// before any static constructor could look at them.
#include <dinput.h>

#include "dinput8/JoystickDevice.h"
#include "host/KeyCodes.h"

namespace {

using dinput8::CJoystickDevice;
using host::KEY_CODE_COUNT;

// A function cannot return a bare array, so the struct carries it out of MakeKeyboardObjects.
struct KeyboardObjects {
    DIOBJECTDATAFORMAT objects[KEY_CODE_COUNT];
};

// Each key's offset equals its code, so the state is an array of bytes indexed by key code.
// DIDFT_MAKEINSTANCE binds each entry to that one key rather than to any free button.
constexpr KeyboardObjects MakeKeyboardObjects() {
    KeyboardObjects table{};
    for (DWORD code = 0; code < KEY_CODE_COUNT; ++code) {
        table.objects[code] = {&GUID_Key, code,
                               DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(code), 0};
    }
    return table;
}

// Must equal the number of entries the three loops of MakeJoystickObjects write.
const int JOYSTICK_OBJECTS =
    CJoystickDevice::AXES + CJoystickDevice::POVS + CJoystickDevice::BUTTONS;

struct JoystickObjects {
    DIOBJECTDATAFORMAT objects[JOYSTICK_OBJECTS];
};

constexpr JoystickObjects MakeJoystickObjects() {
    const DWORD anyAxis = DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE;
    JoystickObjects table{};
    int n = 0;
    for (int axis = 0; axis < CJoystickDevice::AXES; ++axis) {
        // The axes are the LONGs at the start of DIJOYSTATE, four bytes each: axis 2 lands at
        // offset 8, which is lZ. AXIS_GUIDS must therefore follow the order of those fields.
        table.objects[n++] = {CJoystickDevice::AXIS_GUIDS[axis], DWORD(axis * 4), anyAxis,
                              DIDOI_ASPECTPOSITION};
    }
    for (int pov = 0; pov < CJoystickDevice::POVS; ++pov) {
        table.objects[n++] = {&GUID_POV, DWORD(DIJOFS_POV(pov)),
                              DIDFT_OPTIONAL | DIDFT_POV | DIDFT_ANYINSTANCE, 0};
    }
    for (int button = 0; button < CJoystickDevice::BUTTONS; ++button) {
        // A null GUID lets the entry match a button of whatever type.
        table.objects[n++] = {nullptr, DWORD(DIJOFS_BUTTON(button)),
                              DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0};
    }
    return table;
}

// Not const, because DIDATAFORMAT holds a pointer to non-const objects.
constinit KeyboardObjects s_KeyboardObjects = MakeKeyboardObjects();
constinit JoystickObjects s_JoystickObjects = MakeJoystickObjects();

}  // namespace

// The data size and the object count are the same number, as each key takes one byte.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_RELAXIS,         KEY_CODE_COUNT,
                                     KEY_CODE_COUNT,       s_KeyboardObjects.objects};

// Here the two differ: the size is that of the whole DIJOYSTATE, the count that of its axes, POVs
// and buttons.
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_ABSAXIS,         sizeof(DIJOYSTATE),
                                     JOYSTICK_OBJECTS,     s_JoystickObjects.objects};
