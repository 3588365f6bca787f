/*
 * Holds one block of pixels, either in its own buffer or in memory lent from outside; m_pActive
 * says which, and reads, fills and locks go through it. A fill is only noted at first and written
 * when the pixels are next needed. References go to the container if there is one and are
 * otherwise counted here, with the device held while an outsider has one.
 */
#include "d3d8/Surface.h"

#include <cstring>

namespace d3d8 {

// Rows are packed without padding: 640 pixels of 2 bytes give a pitch of 1280. The buffer may be
// null when memory runs out, which HasPixels tells.
CSurface::CSurface(IDirect3DDevice8* device, IUnknown* container, UINT width, UINT height,
                   D3DFORMAT format, int bytesPerPixel, DWORD usage, D3DPOOL pool)
    : m_pDevice(device), m_pContainer(container), m_Width(width), m_Height(height),
      m_Format(format), m_pLayout(raster::LayoutOf(format)), m_BytesPerPixel(bytesPerPixel),
      m_Pitch(static_cast<int>(width) * bytesPerPixel), m_Usage(usage), m_Pool(pool),
      m_pPixels(AllocatePixels(static_cast<std::size_t>(m_Pitch) * height)),
      m_pActive(m_pPixels.get()) {}

// A pending fill stays pending: it reaches whichever memory is used next.
void CSurface::UseOuterPixels(BYTE* pixels) {
    // The copy comes from the memory in use until now, so earlier lent memory must still be valid
    // here.
    if (!m_FillPending && pixels != m_pActive)
        std::memcpy(pixels, m_pActive, static_cast<std::size_t>(m_Pitch) * m_Height);
    m_pActive = pixels;
}

void CSurface::UseOwnPixels() {
    if (m_pActive == m_pPixels.get()) return;
    if (!m_FillPending)
        std::memcpy(m_pPixels.get(), m_pActive, static_cast<std::size_t>(m_Pitch) * m_Height);
    m_pActive = m_pPixels.get();
}

// Const so that the const Bits can call it. One run covers the whole surface because the pitch has
// no padding.
void CSurface::WritePendingFill() const {
    if (!m_FillPending) return;
    m_FillPending = false;
    FillPixels(m_pActive, static_cast<std::size_t>(m_Width) * m_Height, m_PendingRaw,
               m_BytesPerPixel);
}

HRESULT CSurface::QueryInterface(REFIID, void** ppvObject) {
    if (ppvObject) *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CSurface::AddRef() {
    if (m_pContainer) return m_pContainer->AddRef();
    // Only the step from 1 to 2 takes a device reference: three calls on a new surface leave
    // m_Refs at 4 and the device held once.
    if (++m_Refs == 2) m_pDevice->AddRef();
    return m_Refs;
}

ULONG CSurface::Release() {
    if (m_pContainer) return m_pContainer->Release();
    // Kept in a local, since the object may be gone before the return.
    const ULONG refs = --m_Refs;
    if (refs == 0) {
        delete this;
    } else if (refs == 1) {
        // The last outside reference went; the device may go now, and take
        // this surface with it.
        if (m_pDevice->Release() == 0) return 0;
    }
    return refs;
}

HRESULT CSurface::GetDevice(IDirect3DDevice8** ppDevice) {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    // The caller gets a device reference of its own and must release it.
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
    return D3D_OK;
}

HRESULT CSurface::GetDesc(D3DSURFACE_DESC* pDesc) {
    if (!pDesc) return D3DERR_INVALIDCALL;
    pDesc->Format = m_Format;
    pDesc->Type = D3DRTYPE_SURFACE;
    pDesc->Usage = m_Usage;
    pDesc->Pool = m_Pool;
    pDesc->Size = static_cast<UINT>(m_Pitch) * m_Height;
    pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
    pDesc->Width = m_Width;
    pDesc->Height = m_Height;
    return D3D_OK;
}

HRESULT CSurface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD) {
    // A D16 depth buffer is not lockable, as on Direct3D 8.
    if (!pLockedRect || m_Locked || !m_pLayout) return D3DERR_INVALIDCALL;
    LONG left = 0, top = 0;
    // A given rectangle must be non-empty and lie inside the surface, right and bottom exclusive;
    // without one the lock starts at the first pixel.
    if (pRect) {
        if (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right ||
            pRect->top >= pRect->bottom || pRect->right > static_cast<LONG>(m_Width) ||
            pRect->bottom > static_cast<LONG>(m_Height))
            return D3DERR_INVALIDCALL;
        left = pRect->left;
        top = pRect->top;
    }
    // Must come before the pointer is handed out, or the fill would later overwrite what the
    // caller wrote.
    WritePendingFill();
    m_Locked = true;
    pLockedRect->Pitch = m_Pitch;
    // For left 10 and top 2 in a 640-wide surface of 4-byte pixels: 2 * 2560 + 10 * 4 = 5160 bytes
    // in.
    pLockedRect->pBits = m_pActive + static_cast<std::size_t>(top) * m_Pitch +
                         static_cast<std::size_t>(left) * m_BytesPerPixel;
    return D3D_OK;
}

HRESULT CSurface::UnlockRect() {
    if (!m_Locked) return D3DERR_INVALIDCALL;
    m_Locked = false;
    // The whole level is scanned, whatever part was locked. Starting from true lets a level regain
    // the flag; a single alpha of 128, say, clears it and ends both loops.
    if (m_pContainer && m_Format == D3DFMT_A8R8G8B8) {
        m_BinaryAlpha = true;
        for (UINT y = 0; y < m_Height && m_BinaryAlpha; ++y) {
            const DWORD* row =
                reinterpret_cast<const DWORD*>(m_pActive + static_cast<std::size_t>(y) * m_Pitch);
            for (UINT x = 0; x < m_Width; ++x) {
                const DWORD a = row[x] >> 24;
                if (a != 0 && a != 255) {
                    m_BinaryAlpha = false;
                    break;
                }
            }
        }
    }
    return D3D_OK;
}

}  // namespace d3d8
