/*
 * Builds a chain of CSurface levels whose lifetime hangs on one reference count, shared by the
 * texture and its levels. Create makes the levels one by one, and the lock and description calls
 * look up a level and pass the work to it. The device is told when the texture comes and goes, and
 * is kept alive in between.
 */
#include "d3d8/Texture.h"

#include "d3d8/Device.h"

namespace d3d8 {

namespace {

// The side of the next level down; a side of 1 stays 1.
UINT HalfSide(UINT side) { return side > 1 ? side / 2 : 1; }

}  // namespace

// The longer side decides the count: 8 x 2 goes on to 4 x 1, 2 x 1 and 1 x 1, so 4 levels.
UINT FullChainLength(UINT width, UINT height) {
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = HalfSide(width);
        height = HalfSide(height);
        ++levels;
    }
    return levels;
}

CTexture::CTexture(CDevice* device, D3DPOOL pool) : m_pDevice(device), m_Pool(pool) {
    m_pDevice->AddRef();
    m_pDevice->OnTextureCreated(this);
}

CTexture::~CTexture() {
    // Levels are deleted directly, because their Release would forward to this texture. The device
    // reference goes last, since the device is still called after this loop.
    for (UINT i = 0; i < m_LevelCount; ++i) delete m_pLevels[i];
    m_pDevice->OnTextureDestroyed(this);
    m_pDevice->Release();
}

CTexture* CTexture::Create(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                           D3DFORMAT format, D3DPOOL pool) {
    const UINT full = FullChainLength(width, height);
    if (levels == 0 || levels > full) levels = full;
    CTexture* texture = new CTexture(device, pool);
    for (UINT i = 0; i < levels; ++i) {
        CSurface* level = new CSurface(device, texture, width, height, format, 4, usage, pool);
        // Stored and counted before the check, so that Release on failure also deletes the level
        // that got no pixels.
        texture->m_pLevels[texture->m_LevelCount++] = level;
        if (!level->HasPixels()) {
            texture->Release();
            return nullptr;
        }
        width = HalfSide(width);
        height = HalfSide(height);
    }
    return texture;
}

HRESULT CTexture::QueryInterface(REFIID, void** ppvObject) {
    if (ppvObject) *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CTexture::AddRef() { return ++m_Refs; }

ULONG CTexture::Release() {
    const ULONG refs = --m_Refs;
    if (refs == 0) delete this;
    return refs;
}

HRESULT CTexture::GetDevice(IDirect3DDevice8** ppDevice) {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
    return D3D_OK;
}

HRESULT CTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* pDesc) {
    CSurface* surface = Level(level);
    if (!surface) return D3DERR_INVALIDCALL;
    return surface->GetDesc(pDesc);
}

HRESULT CTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** ppSurfaceLevel) {
    CSurface* surface = Level(level);
    if (!surface || !ppSurfaceLevel) return D3DERR_INVALIDCALL;
    // The level forwards its count here, so the caller's Release on the surface gives back this
    // reference.
    AddRef();
    *ppSurfaceLevel = surface;
    return D3D_OK;
}

HRESULT CTexture::LockRect(UINT level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                           DWORD flags) {
    CSurface* surface = Level(level);
    if (!surface) return D3DERR_INVALIDCALL;
    return surface->LockRect(pLockedRect, pRect, flags);
}

HRESULT CTexture::UnlockRect(UINT level) {
    CSurface* surface = Level(level);
    if (!surface) return D3DERR_INVALIDCALL;
    return surface->UnlockRect();
}

}  // namespace d3d8
