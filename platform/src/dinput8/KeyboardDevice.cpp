/*
 * Presents the host's key map as a DirectInput keyboard. The constructor gathers the codes the map
 * can produce, and the button count and object descriptions work from that list. Reading the state
 * goes back to the full map and the pump's key array instead, unless the seam has put a
 * replacement state in place.
 */
#include "dinput8/KeyboardDevice.h"

#include <cstdio>
#include <cstring>

#include "dinput8/SeamState.h"
#include "host/KeyCodes.h"
#include "host/KeyState.h"

namespace dinput8 {
namespace {

using host::KEY_CODE_COUNT;
using host::KeyMap;
using host::KeyMapping;

const DeviceFailurePoints KEYBOARD_FAILURES = {
    seam::Fail::SET_DATA_FORMAT_KEYBOARD,
    seam::Fail::SET_COOPERATIVE_LEVEL_KEYBOARD,
    seam::Fail::ACQUIRE_KEYBOARD,
    seam::Fail::GET_DEVICE_STATE_KEYBOARD,
    seam::Fail::POLL_KEYBOARD,
};

const char* NameOfCode(BYTE code) {
    const SDL_Scancode scancode = host::ScancodeFor(code);
    return scancode == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetScancodeName(scancode);
}

}  // namespace

CKeyboardDevice::CKeyboardDevice() : CInputDevice(KEYBOARD_FAILURES, c_dfDIKeyboard) {
    // Marking codes before listing them folds positions that share a code into one object and
    // leaves the list ascending: mapped codes 0x1E, 0x1C, 0x1E give 0x1C, 0x1E and a count of 2.
    bool used[KEY_CODE_COUNT] = {};
    for (const KeyMapping& key : KeyMap()) used[key.code] = true;
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        if (used[code]) m_Codes[m_CodeCount++] = static_cast<BYTE>(code);
    }
}

void CKeyboardDevice::Describe(DIDEVICEINSTANCEA& instance) {
    instance.guidInstance = GUID_SysKeyboard;
    instance.guidProduct = GUID_SysKeyboard;
    instance.dwDevType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
    std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "Keyboard");
    std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "Keyboard");
}

void CKeyboardDevice::DescribeDevice(DIDEVICEINSTANCEA& instance) const { Describe(instance); }

void CKeyboardDevice::DescribeCaps(DIDEVCAPS& caps) const {
    caps.dwDevType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
    caps.dwButtons = static_cast<DWORD>(m_CodeCount);
}

void CKeyboardDevice::DescribeObject(int index, DIDEVICEOBJECTINSTANCEA& object) const {
    // `index` must be below ObjectCount(), since entries of m_Codes past m_CodeCount are never
    // set.
    BYTE code = m_Codes[index];
    FillObject(object, GUID_Key, code, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(code), 0,
               NameOfCode(code));
}

void CKeyboardDevice::ReadState(void* data) {
    if (const unsigned char* replaced = ReplacedKeyboardState()) {
        // Copied as it stands, so the replacement must hold all 256 bytes.
        std::memcpy(data, replaced, KEY_CODE_COUNT);
        return;
    }
    auto* state = static_cast<BYTE*>(data);
    std::memset(state, 0, KEY_CODE_COUNT);
    const Uint8* down = host::KeyScancodes();
    for (const KeyMapping& key : KeyMap()) {
        // An up position writes nothing, so a code shared by two positions reads as down while
        // either is held.
        if (down[key.scancode]) state[key.code] = 0x80;
    }
}

}  // namespace dinput8
