// The DirectInput object: creates the keyboard and game-controller devices
// and enumerates them (the keyboard first, then SDL's joysticks in order).
#include <dinput.h>

#include <cstring>

#include "dinput8/JoystickDevice.h"
#include "dinput8/Joysticks.h"
#include "dinput8/KeyboardDevice.h"
#include "dinput8/SeamState.h"
#include "host/FailureGuard.h"

namespace dinput8 {
namespace {

// Any answer other than DIENUM_STOP lets the enumeration go on.
bool Continues(LPDIENUMDEVICESCALLBACKA callback, const DIDEVICEINSTANCEA& instance, LPVOID ref) {
    return callback(&instance, ref) != DIENUM_STOP;
}

// Everything but dwSize starts as zero, so a field that the describing function leaves alone does
// not reach the callback as stack garbage.
DIDEVICEINSTANCEA EmptyInstance() {
    DIDEVICEINSTANCEA instance;
    std::memset(&instance, 0, sizeof(instance));
    instance.dwSize = sizeof(instance);
    return instance;
}

// Starts with one reference, which belongs to whoever created it, and deletes itself on the last
// Release. The private destructor keeps other code from deleting it directly.
class CDirectInput8 final : public IDirectInput8A {
public:
    CDirectInput8() { ++LiveObjects(); }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        *ppvObject = nullptr;
        if (!(riid == IID_IDirectInput8A) && !(riid == IID_IUNKNOWN)) return E_NOINTERFACE;
        AddRef();
        *ppvObject = this;
        return S_OK;
    }

    ULONG AddRef() override { return ++m_RefCount; }

    ULONG Release() override {
        // The count is copied first because the member is gone once the object has been deleted.
        ULONG left = --m_RefCount;
        if (left == 0) delete this;
        return left;
    }

    // The result pointer is cleared before any other check, so every failure past the null test
    // leaves the caller with null.
    HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                         LPUNKNOWN pUnkOuter) override {
        if (lplpDirectInputDevice == nullptr) return DIERR_INVALIDPARAM;
        *lplpDirectInputDevice = nullptr;
        if (pUnkOuter != nullptr) return DIERR_NOAGGREGATION;
        HRESULT hr;
        if (rguid == GUID_SysKeyboard) {
            // The failure point is asked only once the GUID is known to be the keyboard's, so
            // creating a joystick does not touch it.
            if (seam::FailsNow(seam::Fail::CREATE_KEYBOARD, &hr)) return hr;
            *lplpDirectInputDevice = new CKeyboardDevice();
            return DI_OK;
        }
        if (!IsJoystickInstance(rguid)) return DIERR_DEVICENOTREG;
        if (seam::FailsNow(seam::Fail::CREATE_JOYSTICK, &hr)) return hr;
        // A GUID can have the form of a joystick's and still match none at present, hence the
        // second test.
        int index = JoystickIndexFor(rguid);
        if (index < 0) return DIERR_DEVICENOTREG;
        // The opened handle passes to the new device, whose destructor closes it.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (joystick == nullptr) return DIERR_DEVICENOTREG;
        *lplpDirectInputDevice = new CJoystickDevice(joystick, index);
        return DI_OK;
    }

    HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                        DWORD dwFlags) override {
        HRESULT hr;
        if (seam::FailsNow(seam::Fail::ENUM_DEVICES, &hr)) return hr;
        const DWORD knownFlags = DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK |
                                 DIEDFL_INCLUDEALIASES | DIEDFL_INCLUDEPHANTOMS |
                                 DIEDFL_INCLUDEHIDDEN;
        // Values above the game-controller class are refused. The classes for other devices and
        // for pointers pass this test, match neither branch below and so enumerate nothing, with
        // DI_OK.
        if (lpCallback == nullptr || dwDevType > DI8DEVCLASS_GAMECTRL || (dwFlags & ~knownFlags)) {
            return DIERR_INVALIDPARAM;
        }
        // No device of ours has force feedback.
        if (dwFlags & DIEDFL_FORCEFEEDBACK) return DI_OK;
        if (dwDevType == DI8DEVCLASS_ALL || dwDevType == DI8DEVCLASS_KEYBOARD) {
            DIDEVICEINSTANCEA keyboard = EmptyInstance();
            CKeyboardDevice::Describe(keyboard);
            // A stop at the keyboard ends the whole enumeration, so the joysticks are not visited.
            if (!Continues(lpCallback, keyboard, pvRef)) return DI_OK;
        }
        if (dwDevType == DI8DEVCLASS_ALL || dwDevType == DI8DEVCLASS_GAMECTRL) {
            int count = JoystickCount();
            for (int index = 0; index < count; ++index) {
                DIDEVICEINSTANCEA joystick = EmptyInstance();
                DescribeJoystick(index, joystick);
                if (!Continues(lpCallback, joystick, pvRef)) break;
            }
        }
        return DI_OK;
    }

    // A joystick GUID without a current index yields DI_NOTATTACHED, which is a success code: a
    // caller has to compare against DI_OK, as FAILED does not catch it.
    HRESULT GetDeviceStatus(REFGUID rguidInstance) override {
        if (rguidInstance == GUID_SysKeyboard) return DI_OK;
        if (!IsJoystickInstance(rguidInstance)) return DIERR_DEVICENOTREG;
        return JoystickIndexFor(rguidInstance) >= 0 ? DI_OK : DI_NOTATTACHED;
    }

private:
    ~CDirectInput8() { --LiveObjects(); }

    ULONG m_RefCount = 1;
};

}  // namespace
}  // namespace dinput8

HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter) {
    if (ppvOut == nullptr) return DIERR_INVALIDPARAM;
    *ppvOut = nullptr;
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::DIRECT_INPUT_CREATE, &hr)) return hr;
    // Only an exact match goes on. Where DIRECTINPUT_VERSION is 0x0800, 0x0700 is reported as old
    // and 0x0900 as beta.
    if (dwVersion < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (dwVersion > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
    if (!(riidltf == IID_IDirectInput8A)) return DIERR_NOINTERFACE;
    if (punkOuter != nullptr) return DIERR_NOAGGREGATION;
    *ppvOut = static_cast<IDirectInput8A*>(new dinput8::CDirectInput8());
    // The reference the object was born with is now the caller's to release.
    return DI_OK;
}
