/*
 * Presents an open SDL joystick as a DirectInput device that reports in the DIJOYSTATE layout. The
 * constructor fixes the numbers of axes, buttons and hats, and the descriptions, properties and
 * reads all work within them. Poll has SDL refresh its state through Update; ReadState then
 * converts what SDL holds, using the ranges and axis mode set as properties. The last value of
 * each axis is kept from acquisition on, for relative mode. A record placed by the seam replaces
 * the real state entirely.
 */
#include "dinput8/JoystickDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "dinput8/Joysticks.h"
#include "dinput8/SeamState.h"

namespace dinput8 {
namespace {

// The entries follow the field order of DeviceFailurePoints; two swapped ones would still compile.
// The base class keeps a reference, so this must stay at namespace scope.
const DeviceFailurePoints JOYSTICK_FAILURES = {
    seam::Fail::SET_DATA_FORMAT_JOYSTICK,
    seam::Fail::SET_COOPERATIVE_LEVEL_JOYSTICK,
    seam::Fail::ACQUIRE_JOYSTICK,
    seam::Fail::GET_DEVICE_STATE_JOYSTICK,
    seam::Fail::POLL_JOYSTICK,
};

// Indexed by axis number, in the same order as AXIS_GUIDS and the field pointers in ReadState:
// axis 2 is the Z axis in each.
const char* const AXIS_NAMES[CJoystickDevice::AXES] = {
    "X Axis", "Y Axis", "Z Axis", "X Rotation", "Y Rotation", "Z Rotation", "Slider", "Slider",
};
// Windows' default range of a joystick axis.
const LONG DEFAULT_MIN = 0;
const LONG DEFAULT_MAX = 65535;
const DWORD POV_CENTRED = 0xFFFFFFFF;

// Controls beyond the limit are ignored, and a negative count, SDL's error result, becomes 0.
int Clamp(int count, int limit) { return std::clamp(count, 0, limit); }

// SDL's -32768..32767 onto min..max, rounded to the nearest step.
LONG Scale(Sint16 raw, LONG min, LONG max) {
    // 64 bits are needed: a range may span more than a LONG holds, and the product below outgrows
    // it sooner.
    std::int64_t span = std::int64_t(max) - min;
    std::int64_t offset = std::int64_t(raw) + 32768;
    // Adding 32767, half the divisor, rounds to nearest. For -1000..1000 and raw 0: (32768 * 2000
    // + 32767) / 65535 = 1000, and -1000 + 1000 = 0. The raw extremes land exactly on min and max.
    return static_cast<LONG>(min + (offset * span + 32767) / 65535);
}

}  // namespace

// Takes over the open joystick, which the destructor closes. The index is used only here, for the
// description, since SDL's device indexes can shift when controllers come and go.
CJoystickDevice::CJoystickDevice(SDL_Joystick* joystick, int index)
    : CInputDevice(JOYSTICK_FAILURES, c_dfDIJoystick), m_pJoystick(joystick), m_Instance(),
      m_Axes(Clamp(SDL_JoystickNumAxes(joystick), AXES)),
      m_Buttons(Clamp(SDL_JoystickNumButtons(joystick), BUTTONS)),
      m_Povs(Clamp(SDL_JoystickNumHats(joystick), POVS)) {
    m_Instance.dwSize = sizeof(m_Instance);
    DescribeJoystick(index, m_Instance);
    std::fill(std::begin(m_Range), std::end(m_Range), AxisRange{DEFAULT_MIN, DEFAULT_MAX});
}

CJoystickDevice::~CJoystickDevice() { SDL_JoystickClose(m_pJoystick); }

bool CJoystickDevice::IsAttached() const {
    return SDL_JoystickGetAttached(m_pJoystick) == SDL_TRUE;
}

void CJoystickDevice::DescribeDevice(DIDEVICEINSTANCEA& instance) const {
    // Overwrites the whole record, dwSize included, which is why the constructor sets dwSize in
    // m_Instance.
    std::memcpy(&instance, &m_Instance, sizeof(instance));
}

void CJoystickDevice::DescribeCaps(DIDEVCAPS& caps) const {
    caps.dwFlags = DIDC_POLLEDDEVICE;
    caps.dwDevType = m_Instance.dwDevType;
    caps.dwAxes = static_cast<DWORD>(m_Axes);
    caps.dwButtons = static_cast<DWORD>(m_Buttons);
    caps.dwPOVs = static_cast<DWORD>(m_Povs);
}

// Numbers the axes first, then buttons, then hats, reducing index to a number within its kind.
// With 2 axes and 4 buttons, index 7 becomes 5 and then 1: hat 1. The hat branch tests no limit,
// so index must be below the sum of the three counts.
void CJoystickDevice::DescribeObject(int index, DIDEVICEOBJECTINSTANCEA& object) const {
    if (index < m_Axes) {
        // Each axis is a 4-byte LONG at the start of DIJOYSTATE, so axis 6, the first slider, sits
        // at offset 24.
        FillObject(object, *AXIS_GUIDS[index], DWORD(index) * 4,
                   DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(index), DIDOI_ASPECTPOSITION,
                   AXIS_NAMES[index]);
        return;
    }
    index -= m_Axes;
    char name[32];
    if (index < m_Buttons) {
        std::snprintf(name, sizeof(name), "Button %d", index);
        FillObject(object, GUID_Button, DIJOFS_BUTTON(index),
                   DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(index), 0, name);
        return;
    }
    index -= m_Buttons;
    std::snprintf(name, sizeof(name), "Hat Switch %d", index);
    FillObject(object, GUID_POV, DIJOFS_POV(index), DIDFT_POV | DIDFT_MAKEINSTANCE(index), 0, name);
}

// Finds the axis a header names by offset (8 is axis 2) or by object id, or -1. The type test
// matters for ids, as button 2 has the same instance number as axis 2.
int CJoystickDevice::AxisFor(const DIPROPHEADER& header) const {
    for (int axis = 0; axis < m_Axes; ++axis) {
        if (header.dwHow == DIPH_BYOFFSET && header.dwObj == DWORD(axis) * 4) return axis;
        if (header.dwHow == DIPH_BYID && (DIDFT_GETTYPE(header.dwObj) & DIDFT_AXIS) != 0 &&
            DIDFT_GETINSTANCE(header.dwObj) == axis) {
            return axis;
        }
    }
    return -1;
}

HRESULT CJoystickDevice::GetDeviceProperty(REFGUID prop, DIPROPHEADER& header) {
    if (prop == DIPROP_RANGE) {
        // Each axis has its own range, so there is none to report for the device as a whole;
        // setting one for the whole device is allowed.
        if (header.dwSize != sizeof(DIPROPRANGE) || header.dwHow == DIPH_DEVICE) {
            return DIERR_INVALIDPARAM;
        }
        int axis = AxisFor(header);
        if (axis < 0) return DIERR_OBJECTNOTFOUND;
        // The dwSize test above vouches for the larger structure, of which the header is the first
        // member.
        auto& range = reinterpret_cast<DIPROPRANGE&>(header);
        range.lMin = m_Range[axis].min;
        range.lMax = m_Range[axis].max;
        return DI_OK;
    }
    if (prop == DIPROP_AXISMODE) {
        if (header.dwSize != sizeof(DIPROPDWORD) || header.dwHow != DIPH_DEVICE) {
            return DIERR_INVALIDPARAM;
        }
        reinterpret_cast<DIPROPDWORD&>(header).dwData = m_AxisMode;
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT CJoystickDevice::SetDeviceProperty(REFGUID prop, const DIPROPHEADER& header) {
    if (prop == DIPROP_RANGE) {
        if (header.dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
        const auto& range = reinterpret_cast<const DIPROPRANGE&>(header);
        // Equal ends are refused too, so the span in Scale is at least 1.
        if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
        if (header.dwHow == DIPH_DEVICE) {
            if (header.dwObj != 0) return DIERR_INVALIDPARAM;
            std::fill(std::begin(m_Range), std::end(m_Range), AxisRange{range.lMin, range.lMax});
            return DI_OK;
        }
        int axis = AxisFor(header);
        if (axis < 0) return DIERR_OBJECTNOTFOUND;
        m_Range[axis] = {range.lMin, range.lMax};
        return DI_OK;
    }
    if (prop == DIPROP_AXISMODE) {
        if (header.dwSize != sizeof(DIPROPDWORD) || header.dwHow != DIPH_DEVICE ||
            header.dwObj != 0) {
            return DIERR_INVALIDPARAM;
        }
        DWORD mode = reinterpret_cast<const DIPROPDWORD&>(header).dwData;
        if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL) return DIERR_INVALIDPARAM;
        // The mode stays fixed for as long as the device is acquired.
        if (IsAcquired()) return DIERR_ACQUIRED;
        m_AxisMode = mode;
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

// Sets the starting point for relative mode, so the first read reports movement since acquisition
// rather than since zero.
void CJoystickDevice::OnAcquire() {
    for (int axis = 0; axis < m_Axes; ++axis) m_LastValue[axis] = AxisValue(axis);
}

HRESULT CJoystickDevice::Update() {
    SDL_JoystickUpdate();
    return DI_OK;
}

LONG CJoystickDevice::AxisValue(int axis) const {
    return Scale(SDL_JoystickGetAxis(m_pJoystick, axis), m_Range[axis].min, m_Range[axis].max);
}

// Hundredths of a degree clockwise from up, so right is 9000. A centred hat takes the default.
DWORD CJoystickDevice::PovValue(int pov) const {
    switch (SDL_JoystickGetHat(m_pJoystick, pov)) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return POV_CENTRED;
    }
}

void CJoystickDevice::ReadState(void* data) {
    // Copied as it stands: neither range nor axis mode is applied, and the last axis values do not
    // move.
    if (const void* replaced = ReplacedJoystickState()) {
        std::memcpy(data, replaced, sizeof(DIJOYSTATE));
        return;
    }
    // Zeroed, so axes and buttons the joystick lacks read as 0.
    DIJOYSTATE state = {};
    LONG* const axes[AXES] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                              &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    for (int axis = 0; axis < m_Axes; ++axis) {
        LONG value = AxisValue(axis);
        *axes[axis] = m_AxisMode == DIPROPAXISMODE_REL ? value - m_LastValue[axis] : value;
        // Updated in absolute mode as well. In relative mode a move from 30000 to 32768 reads as
        // 2768, and a second read without movement as 0.
        m_LastValue[axis] = value;
    }
    // Runs over all POVS slots, because a zero left in an absent hat would mean up.
    for (int pov = 0; pov < POVS; ++pov) {
        state.rgdwPOV[pov] = pov < m_Povs ? PovValue(pov) : POV_CENTRED;
    }
    for (int button = 0; button < m_Buttons; ++button) {
        // DirectInput marks a pressed button by the high bit of its byte.
        state.rgbButtons[button] = SDL_JoystickGetButton(m_pJoystick, button) ? 0x80 : 0;
    }
    std::memcpy(data, &state, sizeof(state));
}

}  // namespace dinput8
