// The Direct3D object: the desktop's display mode, format checks and device
// creation for the one adapter.
#include <SDL.h>

#include <d3d8.h>

#include "d3d8/Device.h"
#include "d3d8/SeamState.h"
#include "host/FailureGuard.h"
#include "host/Host.h"

namespace d3d8 {
namespace {

// The match is on colour bits, not storage size: SDL's RGB888 counts 24 bits in a 4-byte pixel
// and, like 32-bit and unrecognised formats, takes the default.
D3DFORMAT DesktopFormatOf(Uint32 sdlFormat) {
    switch (SDL_BITSPERPIXEL(sdlFormat)) {
        case 15: return D3DFMT_X1R5G5B5;
        case 16: return D3DFMT_R5G6B5;
        default: return D3DFMT_X8R8G8B8;
    }
}

// A mode chosen through the seam wins, and SDL's video is then not started at all. `mode` is
// written only on success.
bool ReadDesktopMode(D3DDISPLAYMODE* mode) {
    if (ChosenDesktopMode(mode)) return true;
    SDL_DisplayMode sdl;
    if (!host::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &sdl) != 0) return false;
    mode->Width = static_cast<UINT>(sdl.w);
    mode->Height = static_cast<UINT>(sdl.h);
    // SDL reports 0 when it does not know the refresh rate; 60 stands in for it.
    mode->RefreshRate = static_cast<UINT>(sdl.refresh_rate > 0 ? sdl.refresh_rate : 60);
    mode->Format = DesktopFormatOf(sdl.format);
    return true;
}

// Only the hardware bit is tested, so mixed vertex processing counts as software. A type other
// than HAL counts as REF, which holds because CreateDevice refuses the rest first.
seam::FailurePoint CreateDevicePoint(D3DDEVTYPE type, DWORD behavior) {
    using seam::Fail;
    const bool hardware = (behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0;
    if (type == D3DDEVTYPE_HAL)
        return hardware ? Fail::CREATE_DEVICE_HAL_HW : Fail::CREATE_DEVICE_HAL_SW;
    return hardware ? Fail::CREATE_DEVICE_REF_HW : Fail::CREATE_DEVICE_REF_SW;
}

// Starts with one reference, which belongs to the caller of Direct3DCreate8. The destructor is
// private, so the object must live on the heap and end through Release.
class CDirect3D8 final : public IDirect3D8 {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        if (ppvObject) *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_Refs; }
    ULONG Release() override {
        // The count is copied first because the member is gone after the delete.
        const ULONG refs = --m_Refs;
        if (refs == 0) delete this;
        return refs;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* pMode) override {
        if (adapter != D3DADAPTER_DEFAULT || !pMode) return D3DERR_INVALIDCALL;
        HRESULT hr;
        if (seam::FailsNow(seam::Fail::GET_ADAPTER_DISPLAY_MODE, &hr)) return hr;
        return ReadDesktopMode(pMode) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format) override {
        if (adapter != D3DADAPTER_DEFAULT || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF))
            return D3DERR_INVALIDCALL;
        HRESULT hr;
        // The general failure point is asked before the one for the device type; when it fails,
        // the second is not consulted.
        if (seam::FailsNow(seam::Fail::CHECK_DEVICE_FORMAT, &hr)) return hr;
        if (seam::FailsNow(type == D3DDEVTYPE_REF ? seam::Fail::CHECK_DEVICE_FORMAT_REF
                                                  : seam::Fail::CHECK_DEVICE_FORMAT_HAL,
                           &hr))
            return hr;
        if (!raster::IsBackBufferFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
        switch (resourceType) {
            case D3DRTYPE_TEXTURE:
                // Render target is the one usage a texture may carry; any other bit set makes the
                // format unavailable.
                return raster::IsTextureFormat(format) &&
                               (usage & ~DWORD(D3DUSAGE_RENDERTARGET)) == 0
                           ? D3D_OK
                           : D3DERR_NOTAVAILABLE;
            case D3DRTYPE_SURFACE:
                // With the depth-stencil usage only the two 16-bit depth formats pass; without it
                // a surface must have a back-buffer format.
                if (usage & D3DUSAGE_DEPTHSTENCIL)
                    return format == D3DFMT_D16 || format == D3DFMT_D16_LOCKABLE
                               ? D3D_OK
                               : D3DERR_NOTAVAILABLE;
                return raster::IsBackBufferFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
            default: return D3DERR_NOTAVAILABLE;
        }
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND hFocusWindow, DWORD behavior,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** ppDevice) override {
        // The out pointer is cleared before the other checks, so a refused call leaves the caller
        // with null and not a stale device.
        if (!ppDevice) return D3DERR_INVALIDCALL;
        *ppDevice = nullptr;
        if (adapter != D3DADAPTER_DEFAULT || !params ||
            (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF))
            return D3DERR_INVALIDCALL;
        const DWORD processing =
            behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                        D3DCREATE_MIXED_VERTEXPROCESSING);
        // At least one of the three vertex processing flags must be given.
        if (processing == 0) return D3DERR_INVALIDCALL;
        HRESULT hr;
        // Asked only once the arguments have passed, so an invalid call does not reach the failure
        // point.
        if (seam::FailsNow(CreateDevicePoint(type, behavior), &hr)) return hr;
        CDevice* device = nullptr;
        hr = CDevice::Create(this, hFocusWindow, *params, &device);
        *ppDevice = device;
        return hr;
    }

private:
    ~CDirect3D8() = default;
    ULONG m_Refs = 1;
};

}  // namespace
}  // namespace d3d8

IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    // A wrong SDK version returns before the failure point is consulted.
    if (sdkVersion != D3D_SDK_VERSION || seam::FailsNow(seam::Fail::DIRECT3D_CREATE))
        return nullptr;
    return new d3d8::CDirect3D8();
}
