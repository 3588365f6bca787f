// The system keyboard: 256 bytes indexed by DirectInput key code, 0x80 for a
// key that is down, taken from the key events the host's pump has seen.
#pragma once

#include "dinput8/InputDevice.h"
#include "host/KeyCodes.h"

namespace dinput8 {

class CKeyboardDevice : public CInputDevice {
public:
    CKeyboardDevice();

    static void Describe(DIDEVICEINSTANCEA& instance);

protected:
    bool IsAttached() const override { return true; }
    void DescribeDevice(DIDEVICEINSTANCEA& instance) const override;
    void DescribeCaps(DIDEVCAPS& caps) const override;
    int ObjectCount() const override { return m_CodeCount; }
    void DescribeObject(int index, DIDEVICEOBJECTINSTANCEA& object) const override;
    HRESULT Update() override { return DI_NOEFFECT; }
    void ReadState(void* data) override;
    bool RefusesExclusiveBackground() const override { return true; }

private:
    // The key codes that some key position produces, in ascending order.
    BYTE m_Codes[host::KEY_CODE_COUNT];
    int m_CodeCount = 0;
};

}  // namespace dinput8
