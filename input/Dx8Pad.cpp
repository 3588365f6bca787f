/*
 * Reads up to two game controllers through DirectInput and marks stick directions and buttons in
 * each pad's own press counters. The first Read of either pad runs Init for both: it enumerates
 * the controllers into the static device slots, then prepares each slot that has a pad. From then
 * on a pad reads only the slot of its own index, and only if that slot became ready. The input
 * object stays with the pad that ran Init, while devices, ready flags and window are shared.
 */
#include "input/Dx8Pad.h"

#include "base/ReleaseInterface.h"

namespace {

const char DEVICES_PROPERTY[] = "joysticks";
const char AXES_PROPERTY[] = "axes";
const DWORD COOPERATIVE_FLAGS = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

}  // namespace

DIDEVCAPS CDx8Pad::s_Caps[PAD_SLOTS];
LPDIRECTINPUTDEVICE8 CDx8Pad::s_Device[PAD_SLOTS];
BYTE CDx8Pad::s_Ready[PAD_SLOTS];
HINSTANCE CDx8Pad::s_hInstance;
HWND CDx8Pad::s_hWnd;
BYTE CDx8Pad::s_InitTried;
int CDx8Pad::s_PadCount;
int CDx8Pad::s_EnumIndex;

// The index is the number of pads made before this one, capped at PAD_SLOTS: the first pad gets 0,
// the second 1 and any further one 2, which Read refuses.
CDx8Pad::CDx8Pad() : CLogBase(LOG_FILE), m_pInput(nullptr), m_PadIndex(s_PadCount) {
    if (s_PadCount < PAD_SLOTS) ++s_PadCount;
    // A pad beyond the two slots has no entry to clear and never reads.
    if (m_PadIndex < PAD_SLOTS) {
        s_Device[m_PadIndex] = nullptr;
        s_Ready[m_PadIndex] = 0;
    }
}

CDx8Pad::~CDx8Pad() {
    ReleaseInput();
    if (s_InitTried) {
        RemovePropA(s_hWnd, DEVICES_PROPERTY);
        RemovePropA(s_hWnd, AXES_PROPERTY);
    }
}

int CDx8Pad::Poll() {
    return m_Buttons.Poll([this] { return Read(); });
}

int CDx8Pad::Init() {
    s_hInstance = GetModuleHandleA(nullptr);
    s_hWnd = GetActiveWindow();
    // The enumeration callbacks are static and get a null context, so they find this pad through
    // these window properties, which must be set before an enumeration starts.
    SetPropA(s_hWnd, DEVICES_PROPERTY, this);
    SetPropA(s_hWnd, AXES_PROPERTY, this);
    s_InitTried = 1;
    if (DirectInput8Create(s_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                           reinterpret_cast<void**>(&m_pInput), nullptr) < 0) {
        Log("DirectInput8オブジェクト生成失敗。");
        return -1;
    }
    // Counts the filled slots during device enumeration; InitSlot later reuses it to tell the axis
    // callback which slot is being set up.
    s_EnumIndex = 0;
    if (m_pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumDeviceProc, nullptr, DIEDFL_ATTACHEDONLY) <
        0) {
        Log("DirectInput8GamePad\t: EnumDevices failed.");
        ReleaseInput();
        return -1;
    }
    for (int slot = 0; slot < s_PadCount; ++slot) {
        if (s_Device[slot] != nullptr) InitSlot(slot);
    }
    Log("DirectInput8ゲームパッド初期化終了。\n");
    return 0;
}

// The first failing step leaves the device in its slot, not ready.
void CDx8Pad::InitSlot(int slot) {
    LPDIRECTINPUTDEVICE8 device = s_Device[slot];
    if (device->SetDataFormat(&c_dfDIJoystick) < 0) {
        Log("DirectInput8GamePad %d\t: SetDataFormat failed.", slot);
        return;
    }
    if (device->SetCooperativeLevel(s_hWnd, COOPERATIVE_FLAGS) < 0) {
        Log("DirectInput8GamePad %d\t: SetCooperativeLevel failed.", slot);
        return;
    }
    // DirectInput requires the caller to fill in the structure size before the call.
    s_Caps[slot].dwSize = sizeof(DIDEVCAPS);
    if (device->GetCapabilities(&s_Caps[slot]) < 0) {
        Log("DirectInput8GamePad %d\t: 能力調査失敗", slot);
        return;
    }
    s_EnumIndex = slot;
    if (device->EnumObjects(EnumAxisProc, nullptr, DIDFT_AXIS) < 0) {
        Log("DirectInput8GamePad %d\t: EnumObjects failed.", slot);
        return;
    }
    // Absolute mode makes lX and lY stick positions rather than movements since the last read,
    // which the thresholds in MarkInputs rely on.
    DIPROPDWORD mode = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE},
                        DIPROPAXISMODE_ABS};
    if (device->SetProperty(DIPROP_AXISMODE, &mode.diph) < 0) {
        Log("DirectInput8GamePad %d\t: SetProperty failed.", slot);
        return;
    }
    s_Ready[slot] = 1;
    Log("DirectInput8GamePad %d\t: OK.", slot);
}

BOOL CALLBACK CDx8Pad::EnumDeviceProc(LPCDIDEVICEINSTANCE instance, LPVOID context) {
    auto* pad = static_cast<CDx8Pad*>(GetPropA(s_hWnd, DEVICES_PROPERTY));
    // Without a window at set-up there is no property to find the pad by.
    if (pad == nullptr) return DIENUM_STOP;
    return pad->OnEnumDevice(instance, context);
}

BOOL CALLBACK CDx8Pad::EnumAxisProc(LPCDIDEVICEOBJECTINSTANCE object, LPVOID context) {
    auto* pad = static_cast<CDx8Pad*>(GetPropA(s_hWnd, AXES_PROPERTY));
    if (pad == nullptr) return DIENUM_STOP;
    return pad->OnEnumAxis(object, context);
}

BOOL CDx8Pad::OnEnumDevice(LPCDIDEVICEINSTANCE instance, LPVOID) {
    if (m_pInput->CreateDevice(instance->guidInstance, &s_Device[s_EnumIndex], nullptr) < 0) {
        return DIENUM_CONTINUE;
    }
    // Advances only after a device was made, so a failure leaves no gap: if the first controller
    // fails and the second works, the second lands in slot 0.
    ++s_EnumIndex;
    return s_EnumIndex == PAD_SLOTS ? DIENUM_STOP : DIENUM_CONTINUE;
}

BOOL CDx8Pad::OnEnumAxis(LPCDIDEVICEOBJECTINSTANCE object, LPVOID) {
    // DIPH_BYID with the object's dwType limits the setting to this one axis.
    DIPROPRANGE range = {{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID},
                         AXIS_MIN,
                         AXIS_MAX};
    if (s_Device[s_EnumIndex]->SetProperty(DIPROP_RANGE, &range.diph) < 0) return DIENUM_STOP;
    return DIENUM_CONTINUE;
}

int CDx8Pad::Read() {
    if (m_PadIndex >= PAD_SLOTS) return -1;
    if (!s_InitTried) Init();
    if (!s_Ready[m_PadIndex]) return -1;
    LPDIRECTINPUTDEVICE8 device = s_Device[m_PadIndex];
    // Set-up leaves the device unacquired, and a lost device must be taken
    // back: either way this poll only acquires it.
    if (device->Poll() < 0) {
        while (device->Acquire() == DIERR_INPUTLOST) {
        }
        // Even when Acquire succeeded, no state is read now, so new input shows at the next poll
        // at the earliest.
        return -1;
    }
    DIJOYSTATE state;
    if (device->GetDeviceState(sizeof(state), &state) < 0) return -1;
    MarkInputs(state);
    return 0;
}

void CDx8Pad::MarkInputs(const DIJOYSTATE& state) {
    // A lY of -300 marks nothing, -301 marks up. The two axes are tested independently, so a
    // diagonal marks two inputs.
    if (state.lY < -AXIS_THRESHOLD) m_Buttons.Mark(0);
    if (state.lY > AXIS_THRESHOLD) m_Buttons.Mark(1);
    if (state.lX < -AXIS_THRESHOLD) m_Buttons.Mark(2);
    if (state.lX > AXIS_THRESHOLD) m_Buttons.Mark(3);
    for (int button = 0; button < PAD_BUTTONS; ++button) {
        // Buttons follow the four directions: button 0 goes to counter 4, button 11 to counter 15,
        // the last one.
        if (state.rgbButtons[button] != 0) m_Buttons.Mark(4 + button);
    }
}

// Takes effect only in the pad that ran Init, since the other's m_pInput stays null; it then
// releases the devices of both slots before the object that made them.
void CDx8Pad::ReleaseInput() {
    if (m_pInput == nullptr) return;
    for (LPDIRECTINPUTDEVICE8& device : s_Device) {
        if (device != nullptr) device->Unacquire();
        ReleaseInterface(device);
    }
    ReleaseInterface(m_pInput);
}
