// A surface of the software device: a block of pixels in one format. A texture
// level forwards its reference count to its texture; a back buffer or depth
// buffer counts its own references and keeps the device alive while anyone
// but the device holds it.
#pragma once

#include <d3d8.h>

#include "d3d8/PixelBuffer.h"
#include "raster/PixelFormat.h"

namespace d3d8 {

class CSurface final : public IDirect3DSurface8 {
public:
    // `container` is the owning texture, or null for a surface the device owns
    // (its one reference is the device's). `bytesPerPixel` covers formats
    // without a colour layout (the depth buffer).
    CSurface(IDirect3DDevice8* device, IUnknown* container, UINT width, UINT height,
             D3DFORMAT format, int bytesPerPixel, DWORD usage, D3DPOOL pool);

    bool HasPixels() const { return m_pPixels != nullptr; }
    // The pixels, with a fill noted by FillLater written first.
    BYTE* Bits() {
        WritePendingFill();
        return m_pActive;
    }
    const BYTE* Bits() const {
        WritePendingFill();
        return m_pActive;
    }
    // From now on the pixels live in `pixels`, memory of this surface's size,
    // pitch and format kept by someone else (a window's surface), which takes
    // the pixels over; UseOwnPixels brings them back before that memory goes.
    void UseOuterPixels(BYTE* pixels);
    void UseOwnPixels();
    // Every pixel is to read as `raw` (2 or 4 bytes, as the surface stores
    // them); the fill is written only when the pixels are next reached,
    // through Bits or a lock, as drivers clear depth buffers lazily.
    void FillLater(DWORD raw) {
        m_FillPending = true;
        m_PendingRaw = raw;
    }
    int Pitch() const { return m_Pitch; }
    UINT Width() const { return m_Width; }
    UINT Height() const { return m_Height; }
    D3DFORMAT Format() const { return m_Format; }
    const raster::FormatLayout* Layout() const { return m_pLayout; }
    // For texture levels: every texel's alpha is 0 or 255, as of the last
    // unlock (keyed images are), which lets sprites skip blending arithmetic.
    bool HasBinaryAlpha() const { return m_BinaryAlpha; }
    // True while someone other than the device holds a reference.
    bool IsHeldOutside() const { return m_pContainer == nullptr && m_Refs > 1; }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

private:
    ~CSurface() = default;
    void WritePendingFill() const;
    friend class CTexture;

    IDirect3DDevice8* m_pDevice;
    IUnknown* m_pContainer;
    ULONG m_Refs = 1;
    UINT m_Width;
    UINT m_Height;
    D3DFORMAT m_Format;
    const raster::FormatLayout* m_pLayout;
    int m_BytesPerPixel;
    int m_Pitch;
    DWORD m_Usage;
    D3DPOOL m_Pool;
    bool m_Locked = false;
    bool m_BinaryAlpha = true;
    mutable bool m_FillPending = false;
    DWORD m_PendingRaw = 0;
    PixelBuffer m_pPixels;
    // m_pPixels, or the memory UseOuterPixels lent.
    BYTE* m_pActive;
};

}  // namespace d3d8
