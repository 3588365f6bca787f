// The software device: a back buffer and depth buffer in memory, the render
// and texture-stage state, the rasteriser, and presentation into the window.
#pragma once

#include <d3d8.h>

#include "d3d8/Surface.h"
#include "d3d8/WindowBinding.h"
#include "raster/RasterEngine.h"

namespace d3d8 {

class CTexture;

class CDevice final : public IDirect3DDevice8 {
public:
    static const int RENDER_STATES = 256;
    static const int STAGE_STATES = 32;
    static const int STAGES = 8;

    // Checks the parameters and makes the buffers; on success *ppDevice holds
    // the one reference. `pD3D` is held for the device's life.
    static HRESULT Create(IDirect3D8* pD3D, HWND hFocusWindow, const D3DPRESENT_PARAMETERS& params,
                          CDevice** ppDevice);

    // Whether `params` describes buffers this device can make and present.
    static bool CanUse(const D3DPRESENT_PARAMETERS& params);

    CSurface* BackBuffer() { return m_pBackBuffer; }
    HWND Window() const;

    void OnTextureCreated(CTexture* texture);
    void OnTextureDestroyed(CTexture* texture);
    // Resources made outside the device (fonts) that live in its default pool.
    void AddForeignResource() { ++m_ForeignResources; }
    void RemoveForeignResource() { --m_ForeignResources; }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                          D3DPOOL Pool, IDirect3DTexture8** ppTexture) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                 DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                            const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT SetVertexShader(DWORD Handle) override;
    HRESULT GetVertexShader(DWORD* pHandle) override;

private:
    CDevice(IDirect3D8* pD3D, HWND hFocusWindow);
    ~CDevice();

    bool MakeBuffers(const D3DPRESENT_PARAMETERS& params);
    void ReleaseBuffers();
    void SetDefaultStates();
    bool HoldsDefaultPoolResources() const;
    // Holds a reference to the new texture and lets go of the old one.
    void BindTexture(CTexture* texture);
    bool OnlyTheBindingIsLeft(ULONG refs) const;
    raster::DrawContext MakeDrawContext(raster::TextureView* view) const;

    ULONG m_Refs = 1;
    IDirect3D8* m_pD3D;
    HWND m_hFocusWindow;
    D3DPRESENT_PARAMETERS m_Params = {};
    CSurface* m_pBackBuffer = nullptr;
    CSurface* m_pDepthBuffer = nullptr;
    CWindowBinding m_Binding;
    int m_LiveTextures = 0;
    int m_ForeignResources = 0;
    bool m_InScene = false;
    DWORD m_RenderState[RENDER_STATES] = {};
    DWORD m_StageState[STAGES][STAGE_STATES] = {};
    // Holds a reference, as Direct3D does: a bound default-pool texture
    // keeps Reset refused until it is unbound.
    CTexture* m_pTexture = nullptr;
    DWORD m_VertexShader = 0;
};

}  // namespace d3d8
