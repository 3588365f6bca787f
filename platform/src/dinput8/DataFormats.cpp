// The two predefined data formats: the keyboard's 256 key bytes and the
// joystick's DIJOYSTATE. Both are constant-initialised, so they are whole
// before any static constructor could look at them.
#include <dinput.h>

#include <cstddef>

namespace {

struct KeyboardObjects {
    DIOBJECTDATAFORMAT objects[256];
};

constexpr KeyboardObjects MakeKeyboardObjects() {
    KeyboardObjects table{};
    for (DWORD code = 0; code < 256; ++code) {
        table.objects[code] = {&GUID_Key, code,
                               DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(code), 0};
    }
    return table;
}

const int JOYSTICK_AXES = 8;
const int JOYSTICK_POVS = 4;
const int JOYSTICK_BUTTONS = 32;
const int JOYSTICK_OBJECTS = JOYSTICK_AXES + JOYSTICK_POVS + JOYSTICK_BUTTONS;

struct JoystickObjects {
    DIOBJECTDATAFORMAT objects[JOYSTICK_OBJECTS];
};

constexpr JoystickObjects MakeJoystickObjects() {
    const GUID* const axisGuids[JOYSTICK_AXES] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                                                  &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis,
                                                  &GUID_Slider, &GUID_Slider};
    const DWORD anyAxis = DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE;
    JoystickObjects table{};
    int n = 0;
    for (int axis = 0; axis < JOYSTICK_AXES; ++axis) {
        table.objects[n++] = {axisGuids[axis], DWORD(axis * 4), anyAxis, DIDOI_ASPECTPOSITION};
    }
    for (int pov = 0; pov < JOYSTICK_POVS; ++pov) {
        table.objects[n++] = {&GUID_POV, DWORD(DIJOFS_POV(pov)),
                              DIDFT_OPTIONAL | DIDFT_POV | DIDFT_ANYINSTANCE, 0};
    }
    for (int button = 0; button < JOYSTICK_BUTTONS; ++button) {
        table.objects[n++] = {nullptr, DWORD(DIJOFS_BUTTON(button)),
                              DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0};
    }
    return table;
}

constinit KeyboardObjects s_KeyboardObjects = MakeKeyboardObjects();
constinit JoystickObjects s_JoystickObjects = MakeJoystickObjects();

}  // namespace

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_RELAXIS, 256, 256, s_KeyboardObjects.objects};

const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_ABSAXIS, sizeof(DIJOYSTATE), JOYSTICK_OBJECTS,
                                     s_JoystickObjects.objects};
