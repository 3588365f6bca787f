/*
 * Carries out the device calls that do not depend on the hardware and hands the rest to virtual
 * hooks of the derived class. A call that has a failure point asks it first, ahead of checking its
 * arguments. The data format must be set before Acquire succeeds, and state reads and polls work
 * only while the device is acquired. Both go through CheckAcquired, which pumps events and gives
 * up a device that is detached or has lost the foreground; the caller must then acquire it again.
 */
#include "dinput8/InputDevice.h"

#include <cstdio>
#include <cstring>

#include "dinput8/SeamState.h"
#include "host/FailureGuard.h"
#include "win32/Activation.h"
#include "win32/EventPump.h"
#include "win32/WindowTable.h"

namespace dinput8 {
namespace {

// Neither flag and both flags alike give false, so a missing choice is refused as well as a
// contradictory one.
bool ExactlyOneOf(DWORD flags, DWORD a, DWORD b) {
    return ((flags & a) != 0) != ((flags & b) != 0);
}

// Only the type bits count. DIDFT_ALL is 0, so a filter without type bits accepts every object;
// otherwise one shared bit is enough, as when DIDFT_AXIS (3) meets an absolute axis (2).
bool ObjectMatches(DWORD typeId, DWORD filter) {
    DWORD kinds = DIDFT_GETTYPE(filter);
    return kinds == DIDFT_ALL || (DIDFT_GETTYPE(typeId) & kinds) != 0;
}

}  // namespace

// Both arguments are kept as references, so they must outlive the device. SetDataFormat also
// relies on the address of the format.
CInputDevice::CInputDevice(const DeviceFailurePoints& failures, const DIDATAFORMAT& format)
    : m_Failures(failures), m_Format(format) {
    ++LiveObjects();
}

CInputDevice::~CInputDevice() { --LiveObjects(); }

HRESULT CInputDevice::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (!(riid == IID_IDirectInputDevice8A) && !(riid == IID_IUNKNOWN)) return E_NOINTERFACE;
    AddRef();
    *ppvObject = this;
    return S_OK;
}

ULONG CInputDevice::AddRef() { return ++m_RefCount; }

ULONG CInputDevice::Release() {
    ULONG left = --m_RefCount;
    if (left == 0) delete this;
    return left;
}

HRESULT CInputDevice::GetCapabilities(LPDIDEVCAPS lpDIDevCaps) {
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::GET_CAPABILITIES, &hr)) return hr;
    // The caller must fill in dwSize beforehand. The memset below wipes it, which is why it is set
    // again.
    if (lpDIDevCaps == nullptr || lpDIDevCaps->dwSize != sizeof(DIDEVCAPS))
        return DIERR_INVALIDPARAM;
    std::memset(lpDIDevCaps, 0, sizeof(DIDEVCAPS));
    lpDIDevCaps->dwSize = sizeof(DIDEVCAPS);
    DescribeCaps(*lpDIDevCaps);
    // Added after DescribeCaps, because a derived class may assign dwFlags outright and would
    // erase the bit.
    if (IsAttached()) lpDIDevCaps->dwFlags |= DIDC_ATTACHED;
    return DI_OK;
}

HRESULT CInputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                  DWORD dwFlags) {
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::ENUM_OBJECTS, &hr)) return hr;
    if (lpCallback == nullptr) return DIERR_INVALIDPARAM;
    int count = ObjectCount();
    for (int i = 0; i < count; ++i) {
        // Not initialised here: DescribeObject must fill the whole record, which FillObject does
        // by zeroing it first.
        DIDEVICEOBJECTINSTANCEA object;
        DescribeObject(i, object);
        if (!ObjectMatches(object.dwType, dwFlags)) continue;
        if (lpCallback(&object, pvRef) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT CInputDevice::GetProperty(REFGUID rguidProp, LPDIPROPHEADER pdiph) {
    if (pdiph == nullptr || pdiph->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    return GetDeviceProperty(rguidProp, *pdiph);
}

HRESULT CInputDevice::SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) {
    HRESULT hr;
    // Only the range and the axis mode have failure points, so other properties go straight to the
    // header check.
    if (rguidProp == DIPROP_RANGE && seam::FailsNow(seam::Fail::SET_PROPERTY_RANGE, &hr)) return hr;
    if (rguidProp == DIPROP_AXISMODE && seam::FailsNow(seam::Fail::SET_PROPERTY_AXIS_MODE, &hr))
        return hr;
    if (pdiph == nullptr || pdiph->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    return SetDeviceProperty(rguidProp, *pdiph);
}

HRESULT CInputDevice::GetDeviceProperty(REFGUID, DIPROPHEADER&) { return DIERR_UNSUPPORTED; }

HRESULT CInputDevice::SetDeviceProperty(REFGUID, const DIPROPHEADER&) { return DIERR_UNSUPPORTED; }

HRESULT CInputDevice::Acquire() {
    HRESULT hr;
    if (seam::FailsNow(m_Failures.acquire, &hr)) return hr;
    if (!m_FormatSet) return DIERR_INVALIDPARAM;
    // Events are pumped before attachment and foreground are judged, so both tests see the state
    // after the pump.
    win32::PumpEventsForRead(m_LastRead);
    if (!IsAttached()) {
        m_Acquired = false;
        return DIERR_UNPLUGGED;
    }
    if (!HasForeground()) {
        m_Acquired = false;
        return DIERR_OTHERAPPHASPRIO;
    }
    // Acquiring twice is harmless, but OnAcquire is skipped, so whatever the derived class records
    // there keeps its first value.
    if (m_Acquired) return S_FALSE;
    m_Acquired = true;
    OnAcquire();
    return DI_OK;
}

// The format and cooperative level survive, so Acquire may follow without setting them again.
HRESULT CInputDevice::Unacquire() {
    if (!m_Acquired) return DI_NOEFFECT;
    m_Acquired = false;
    return DI_OK;
}

HRESULT CInputDevice::GetDeviceState(DWORD cbData, LPVOID lpvData) {
    HRESULT hr;
    if (seam::FailsNow(m_Failures.getDeviceState, &hr)) return hr;
    // ReadState gets no size and fills dwDataSize bytes, so the exact match is what keeps it
    // inside the caller's buffer.
    if (lpvData == nullptr || !m_FormatSet || cbData != m_Format.dwDataSize)
        return DIERR_INVALIDPARAM;
    hr = CheckAcquired();
    if (hr != DI_OK) return hr;
    ReadState(lpvData);
    // Recorded only after a successful state read. Poll leaves it alone, so a Poll and the
    // GetDeviceState after it pass the same value to the pump.
    m_LastRead = win32::PumpCount();
    return DI_OK;
}

HRESULT CInputDevice::Poll() {
    HRESULT hr;
    if (seam::FailsNow(m_Failures.poll, &hr)) return hr;
    hr = CheckAcquired();
    if (hr != DI_OK) return hr;
    return Update();
}

// The format is recognised by its address, not its contents: a copy with equal fields is
// unsupported.
HRESULT CInputDevice::SetDataFormat(LPCDIDATAFORMAT lpdf) {
    HRESULT hr;
    if (seam::FailsNow(m_Failures.setDataFormat, &hr)) return hr;
    if (lpdf == nullptr) return DIERR_INVALIDPARAM;
    if (m_Acquired) return DIERR_ACQUIRED;
    // Only the device's own predefined format is laid out by us.
    if (lpdf != &m_Format) return DIERR_UNSUPPORTED;
    m_FormatSet = true;
    return DI_OK;
}

HRESULT CInputDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags) {
    HRESULT hr;
    if (seam::FailsNow(m_Failures.setCooperativeLevel, &hr)) return hr;
    const DWORD known =
        DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    if ((dwFlags & ~known) != 0 || !ExactlyOneOf(dwFlags, DISCL_EXCLUSIVE, DISCL_NONEXCLUSIVE) ||
        !ExactlyOneOf(dwFlags, DISCL_FOREGROUND, DISCL_BACKGROUND)) {
        return DIERR_INVALIDPARAM;
    }
    if ((dwFlags & DISCL_EXCLUSIVE) && (dwFlags & DISCL_BACKGROUND) &&
        RefusesExclusiveBackground()) {
        return DIERR_UNSUPPORTED;
    }
    if (win32::SdlWindow(hwnd) == nullptr) return E_HANDLE;
    // Stored only after every check has passed, so a refused call leaves the earlier window and
    // level in force.
    m_hWnd = hwnd;
    m_CooperativeFlags = dwFlags;
    return DI_OK;
}

HRESULT CInputDevice::GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi) {
    if (pdidi == nullptr || pdidi->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
    std::memset(pdidi, 0, sizeof(DIDEVICEINSTANCEA));
    pdidi->dwSize = sizeof(DIDEVICEINSTANCEA);
    DescribeDevice(*pdidi);
    return DI_OK;
}

// A background device always passes. That includes one whose level was never set, as the flags
// start out with DISCL_BACKGROUND.
bool CInputDevice::HasForeground() const {
    if ((m_CooperativeFlags & DISCL_FOREGROUND) == 0) return true;
    return m_hWnd != nullptr && win32::ActiveWindow() == m_hWnd;
}

HRESULT CInputDevice::CheckAcquired() {
    if (!m_Acquired) return DIERR_NOTACQUIRED;
    win32::PumpEventsForRead(m_LastRead);
    // The loss is reported once: this call returns DIERR_INPUTLOST, and later ones
    // DIERR_NOTACQUIRED until Acquire succeeds.
    if (!IsAttached() || !HasForeground()) {
        m_Acquired = false;
        return DIERR_INPUTLOST;
    }
    return DI_OK;
}

void FillObject(DIDEVICEOBJECTINSTANCEA& object, const GUID& type, DWORD offset, DWORD typeId,
                DWORD flags, const char* name) {
    std::memset(&object, 0, sizeof(object));
    object.dwSize = sizeof(object);
    object.guidType = type;
    object.dwOfs = offset;
    object.dwType = typeId;
    object.dwFlags = flags;
    // A name too long for the field is cut short and still terminated.
    std::snprintf(object.tszName, sizeof(object.tszName), "%s", name);
}

}  // namespace dinput8
