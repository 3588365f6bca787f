#include "dinput8/Joysticks.h"

#include <cstdio>
#include <cstring>

namespace dinput8 {
namespace {

// Instance GUIDs carry SDL's instance id, which is never reused within a
// process, in Data1; the rest marks them as ours.
const GUID INSTANCE_MARK = {0, 0x546F, 0x766B, {'D', 'I', '8', 'p', 'a', 'd', 0, 0}};

GUID InstanceGuid(SDL_JoystickID id) {
    GUID guid = INSTANCE_MARK;
    guid.Data1 = static_cast<DWORD>(id);
    return guid;
}

GUID ProductGuid(int index) {
    SDL_JoystickGUID sdl = SDL_JoystickGetDeviceGUID(index);
    GUID guid;
    static_assert(sizeof(guid) == sizeof(sdl.data));
    std::memcpy(&guid, sdl.data, sizeof(guid));
    return guid;
}

bool StartJoysticks() {
    // The foreground rule is DirectInput's, kept by the devices against our
    // active window; SDL's own focus test would freeze the readings whenever
    // SDL thinks no window of its has the keyboard (always, offscreen).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

}  // namespace

bool EnsureJoysticks() {
    static const bool s_Started = StartJoysticks();
    return s_Started;
}

int JoystickCount() {
    if (!EnsureJoysticks()) return 0;
    int count = SDL_NumJoysticks();
    return count > 0 ? count : 0;
}

void DescribeJoystick(int index, DIDEVICEINSTANCEA& instance) {
    instance.guidInstance = InstanceGuid(SDL_JoystickGetDeviceInstanceID(index));
    instance.guidProduct = ProductGuid(index);
    instance.dwDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8) | DIDEVTYPE_HID;
    const char* name = SDL_JoystickNameForIndex(index);
    if (name == nullptr) name = "Game controller";
    std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s", name);
    std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s", name);
}

bool IsJoystickInstance(REFGUID instance) {
    GUID marked = instance;
    marked.Data1 = 0;
    return marked == INSTANCE_MARK;
}

int JoystickIndexFor(REFGUID instance) {
    if (!IsJoystickInstance(instance)) return -1;
    int count = JoystickCount();
    for (int index = 0; index < count; ++index) {
        if (InstanceGuid(SDL_JoystickGetDeviceInstanceID(index)) == instance) return index;
    }
    return -1;
}

}  // namespace dinput8
