// What every DirectInput device of ours shares: the reference count, the
// data format, the cooperative level and the acquisition rules. Under the
// foreground level a device is ours only while its window is the active one;
// a device that loses the foreground is unacquired, as on Windows.
#pragma once

#include <dinput.h>
#include <seam/FailurePoints.h>

namespace dinput8 {

// The identity every COM object answers to.
inline const GUID IID_IUNKNOWN = {0x00000000,
                                  0x0000,
                                  0x0000,
                                  {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A device kind's failure points.
struct DeviceFailurePoints {
    seam::FailurePoint setDataFormat;
    seam::FailurePoint setCooperativeLevel;
    seam::FailurePoint acquire;
    seam::FailurePoint getDeviceState;
    seam::FailurePoint poll;
};

class CInputDevice : public IDirectInputDevice8A {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetCapabilities(LPDIDEVCAPS lpDIDevCaps) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                        DWORD dwFlags) override;
    HRESULT GetProperty(REFGUID rguidProp, LPDIPROPHEADER pdiph) override;
    HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) override;
    HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
    HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi) override;
    HRESULT Poll() override;

protected:
    CInputDevice(const DeviceFailurePoints& failures, const DIDATAFORMAT& format);
    virtual ~CInputDevice();

    virtual bool IsAttached() const = 0;
    virtual void DescribeDevice(DIDEVICEINSTANCEA& instance) const = 0;
    virtual void DescribeCaps(DIDEVCAPS& caps) const = 0;
    virtual int ObjectCount() const = 0;
    virtual void DescribeObject(int index, DIDEVICEOBJECTINSTANCEA& object) const = 0;
    // Properties past the common header checks; DIERR_UNSUPPORTED by default.
    virtual HRESULT GetDeviceProperty(REFGUID prop, DIPROPHEADER& header);
    virtual HRESULT SetDeviceProperty(REFGUID prop, const DIPROPHEADER& header);
    // Called when the device is acquired afresh.
    virtual void OnAcquire() {}
    // The work of Poll on an acquired device.
    virtual HRESULT Update() = 0;
    // Fills the format's dwDataSize bytes.
    virtual void ReadState(void* data) = 0;
    virtual bool RefusesExclusiveBackground() const { return false; }

    bool IsAcquired() const { return m_Acquired; }

private:
    bool HasForeground() const;
    // DI_OK while still acquired; otherwise why not, unacquiring a lost device.
    HRESULT CheckAcquired();

    const DeviceFailurePoints& m_Failures;
    const DIDATAFORMAT& m_Format;
    ULONG m_RefCount = 1;
    bool m_FormatSet = false;
    bool m_Acquired = false;
    HWND m_hWnd = nullptr;
    DWORD m_CooperativeFlags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    // The pass of the event pump the last state read saw.
    unsigned long m_LastRead = 0;
};

// Fills the fixed part of a device object record.
void FillObject(DIDEVICEOBJECTINSTANCEA& object, const GUID& type, DWORD offset, DWORD typeId,
                DWORD flags, const char* name);

}  // namespace dinput8
