// A game controller over an SDL joystick, read as DIJOYSTATE: up to six axes
// and two sliders scaled to the range set per axis, 32 buttons as 0x80 or 0,
// four hats as point-of-view angles.
#pragma once

#include <SDL.h>

#include "dinput8/InputDevice.h"

namespace dinput8 {

class CJoystickDevice : public CInputDevice {
public:
    static const int AXES = 8;
    static const int BUTTONS = 32;
    static const int POVS = 4;
    // The object type of each axis, in the order of DIJOYSTATE's fields.
    static constexpr const GUID* AXIS_GUIDS[AXES] = {
        &GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
        &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider,
    };

    // Takes over an opened joystick; `index` is its SDL device index.
    CJoystickDevice(SDL_Joystick* joystick, int index);

protected:
    ~CJoystickDevice() override;

    bool IsAttached() const override;
    void DescribeDevice(DIDEVICEINSTANCEA& instance) const override;
    void DescribeCaps(DIDEVCAPS& caps) const override;
    int ObjectCount() const override { return m_Axes + m_Buttons + m_Povs; }
    void DescribeObject(int index, DIDEVICEOBJECTINSTANCEA& object) const override;
    HRESULT GetDeviceProperty(REFGUID prop, DIPROPHEADER& header) override;
    HRESULT SetDeviceProperty(REFGUID prop, const DIPROPHEADER& header) override;
    void OnAcquire() override;
    HRESULT Update() override;
    void ReadState(void* data) override;

private:
    struct AxisRange {
        LONG min;
        LONG max;
    };

    // The axis a property header names, or -1.
    int AxisFor(const DIPROPHEADER& header) const;
    LONG AxisValue(int axis) const;
    DWORD PovValue(int pov) const;

    SDL_Joystick* m_pJoystick;
    DIDEVICEINSTANCEA m_Instance;
    int m_Axes;
    int m_Buttons;
    int m_Povs;
    AxisRange m_Range[AXES];
    DWORD m_AxisMode = DIPROPAXISMODE_ABS;
    LONG m_LastValue[AXES] = {};
};

}  // namespace dinput8
