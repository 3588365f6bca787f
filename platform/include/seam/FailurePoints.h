// Failure part of the test seam: the operations it can make fail, as
// constants shared by the stand-in and the tests, so that a point can only be
// named by one of them (a mistyped name does not compile).
#pragma once

namespace seam {

// One operation of the stand-in that the seam can make fail, or that
// operation asked about one value only (see Fail::RESET).
class FailurePoint {
public:
    // The same operation, only where it is asked about `value`.
    constexpr FailurePoint For(int value) const { return FailurePoint(m_Name, value); }

    constexpr const char* Name() const { return m_Name; }
    constexpr int Value() const { return m_Value; }
    constexpr bool HasValue() const { return m_Value != NO_VALUE; }

private:
    static constexpr int NO_VALUE = -1;
    constexpr explicit FailurePoint(const char* name, int value = NO_VALUE)
        : m_Name(name), m_Value(value) {}
    friend struct Fail;

    const char* m_Name;
    int m_Value;
};

// The failure points. Each failing call returns the result given to FailCall
// unless said otherwise.
struct Fail {
    // Win32
    static constexpr FailurePoint REGISTER_CLASS{"RegisterClassExA"};
    static constexpr FailurePoint CREATE_WINDOW{"CreateWindowExA"};
    // Finds no running instance, whatever the result.
    static constexpr FailurePoint OPEN_MUTEX{"OpenMutexA"};
    static constexpr FailurePoint CREATE_MUTEX{"CreateMutexA"};
    // Reads nothing.
    static constexpr FailurePoint READ_FILE{"ReadFile"};
    // Returns null; the result is unused.
    static constexpr FailurePoint CREATE_FONT{"CreateFontA"};

    // Direct3D 8. Direct3DCreate8 gives null; the result is unused.
    static constexpr FailurePoint DIRECT3D_CREATE{"Direct3DCreate8"};
    static constexpr FailurePoint GET_ADAPTER_DISPLAY_MODE{"GetAdapterDisplayMode"};
    // IDirect3D8::CreateDevice per device type (HAL, REF) and vertex
    // processing (HW = D3DCREATE_HARDWARE_VERTEXPROCESSING, SW = software or
    // mixed).
    static constexpr FailurePoint CREATE_DEVICE_HAL_HW{"CreateDevice.HAL.HW"};
    static constexpr FailurePoint CREATE_DEVICE_HAL_SW{"CreateDevice.HAL.SW"};
    static constexpr FailurePoint CREATE_DEVICE_REF_HW{"CreateDevice.REF.HW"};
    static constexpr FailurePoint CREATE_DEVICE_REF_SW{"CreateDevice.REF.SW"};
    // IDirect3D8::CheckDeviceFormat, then the same asked only for one device
    // type.
    static constexpr FailurePoint CHECK_DEVICE_FORMAT{"CheckDeviceFormat"};
    static constexpr FailurePoint CHECK_DEVICE_FORMAT_HAL{"CheckDeviceFormat.HAL"};
    static constexpr FailurePoint CHECK_DEVICE_FORMAT_REF{"CheckDeviceFormat.REF"};
    // IDirect3DDevice8::Reset, asked per back-buffer format (a D3DFORMAT
    // number): RESET.For(21) fails only the reset to format 21, RESET alone
    // the reset to any format. The device stays as it was.
    static constexpr FailurePoint RESET{"Reset"};
    static constexpr FailurePoint CREATE_TEXTURE{"CreateTexture"};

    // D3DX 8
    // Before the file is read.
    static constexpr FailurePoint CREATE_TEXTURE_FROM_FILE{"D3DXCreateTextureFromFileExA"};
    // Before the file is written.
    static constexpr FailurePoint SAVE_SURFACE_TO_FILE{"D3DXSaveSurfaceToFileA"};
    // No font is made.
    static constexpr FailurePoint CREATE_D3DX_FONT{"D3DXCreateFont"};

    // DirectInput 8: one point per call the keyboard and the game
    // controllers make, per device kind where both make it.
    static constexpr FailurePoint DIRECT_INPUT_CREATE{"DirectInput8Create"};
    static constexpr FailurePoint ENUM_DEVICES{"EnumDevices"};
    static constexpr FailurePoint CREATE_KEYBOARD{"CreateDevice.Keyboard"};
    static constexpr FailurePoint CREATE_JOYSTICK{"CreateDevice.Joystick"};
    static constexpr FailurePoint SET_DATA_FORMAT_KEYBOARD{"SetDataFormat.Keyboard"};
    static constexpr FailurePoint SET_DATA_FORMAT_JOYSTICK{"SetDataFormat.Joystick"};
    static constexpr FailurePoint SET_COOPERATIVE_LEVEL_KEYBOARD{"SetCooperativeLevel.Keyboard"};
    static constexpr FailurePoint SET_COOPERATIVE_LEVEL_JOYSTICK{"SetCooperativeLevel.Joystick"};
    static constexpr FailurePoint ACQUIRE_KEYBOARD{"Acquire.Keyboard"};
    static constexpr FailurePoint ACQUIRE_JOYSTICK{"Acquire.Joystick"};
    static constexpr FailurePoint GET_DEVICE_STATE_KEYBOARD{"GetDeviceState.Keyboard"};
    static constexpr FailurePoint GET_DEVICE_STATE_JOYSTICK{"GetDeviceState.Joystick"};
    static constexpr FailurePoint POLL_KEYBOARD{"Poll.Keyboard"};
    static constexpr FailurePoint POLL_JOYSTICK{"Poll.Joystick"};
    // Game controllers only.
    static constexpr FailurePoint GET_CAPABILITIES{"GetCapabilities"};
    static constexpr FailurePoint ENUM_OBJECTS{"EnumObjects"};
    static constexpr FailurePoint SET_PROPERTY_RANGE{"SetProperty.Range"};
    static constexpr FailurePoint SET_PROPERTY_AXIS_MODE{"SetProperty.AxisMode"};
};

// Makes `point` fail on its n-th call from now (1 = the next call),
// returning `result`. With `count` > 1 the following calls fail too.
void FailCall(FailurePoint point, int nth, long result, int count = 1);

// Forgets every pending failure and every call count.
void ClearFailures();

// How many times `point` was reached (whether it failed or not) since the
// last ClearFailures. A point asked per value (Fail::RESET) counts per value:
// RESET.For(21) the resets to format 21, RESET alone all of them.
int CallCount(FailurePoint point);

}  // namespace seam
