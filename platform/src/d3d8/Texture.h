// A texture of the software device: a chain of surface levels, each half the
// size of the one before. It holds its device, as Direct3D textures do.
#pragma once

#include <d3d8.h>

#include "d3d8/Surface.h"

namespace d3d8 {

class CDevice;

class CTexture final : public IDirect3DTexture8 {
public:
    static const UINT MAX_SIDE = 8192;
    static const int MAX_LEVELS = 14;  // MAX_SIDE down to 1

    // Levels 0 asks for the full chain. Null when the memory is not there.
    static CTexture* Create(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                            D3DFORMAT format, D3DPOOL pool);

    CSurface* Level(UINT level) { return level < m_LevelCount ? m_pLevels[level] : nullptr; }
    D3DPOOL Pool() const { return m_Pool; }
    bool IsHeldOnlyOnce() const { return m_Refs == 1; }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return m_LevelCount; }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface8** ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

private:
    CTexture(CDevice* device, D3DPOOL pool);
    ~CTexture();

    CDevice* m_pDevice;
    D3DPOOL m_Pool;
    ULONG m_Refs = 1;
    UINT m_LevelCount = 0;
    CSurface* m_pLevels[MAX_LEVELS] = {};
};

// How many levels a full chain of a width x height texture has.
UINT FullChainLength(UINT width, UINT height);

}  // namespace d3d8
