// D3DXCreateFont and the font object: text laid out by the glyph cache and
// blended straight into the device's render target, so no render state,
// texture or shader of the device is touched. The font counts as a resource
// of the device's default pool while it lives, so Reset refuses meanwhile.
// Of the DT_ flags only the left and top alignment (both zero) and
// DT_EXPANDTABS are made; a call with any other flag draws nothing and
// returns 0.
#include <d3dx8.h>
#include <wingdi.h>

#include "d3d8/DeviceAccess.h"
#include "d3dx8/FontLayout.h"
#include "host/FailureGuard.h"
#include "raster/PixelFormat.h"
#include "win32/GdiFont.h"

namespace d3dx8 {
namespace {

const DWORD SUPPORTED_FORMAT_FLAGS = DT_EXPANDTABS;

class CD3DXFont final : public ID3DXFont {
public:
    CD3DXFont(IDirect3DDevice8* pDevice, const LOGFONTA& description)
        : m_pDevice(pDevice), m_Description(description) {
        m_pDevice->AddRef();
        d3d8::AddDefaultPoolResource(m_pDevice);
    }

    int Open() { return m_Glyphs.Open(m_Description); }

    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        if (ppvObject != nullptr) *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++m_References; }

    ULONG Release() override {
        const ULONG left = --m_References;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetDevice(LPDIRECT3DDEVICE8* ppDevice) override {
        if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
        m_pDevice->AddRef();
        *ppDevice = m_pDevice;
        return D3D_OK;
    }

    HRESULT GetLogFont(LOGFONT* pLogFont) override {
        if (pLogFont == nullptr) return D3DERR_INVALIDCALL;
        *pLogFont = m_Description;
        return D3D_OK;
    }

    HRESULT Begin() override { return D3D_OK; }
    HRESULT End() override { return D3D_OK; }
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }
    INT DrawTextW(LPCWSTR, INT, LPRECT, DWORD, D3DCOLOR) override { return 0; }

    INT DrawTextA(LPCSTR pString, INT Count, LPRECT pRect, DWORD Format, D3DCOLOR Color) override {
        if (pString == nullptr || pRect == nullptr || Count < -1 ||
            (Format & ~SUPPORTED_FORMAT_FLAGS) != 0)
            return 0;
        const bool expandTabs = (Format & DT_EXPANDTABS) != 0;
        d3d8::TargetPixels target{};
        if (d3d8::GetTargetPixels(m_pDevice, &target))
            return DrawTextInto(m_Glyphs, pString, Count, *pRect, expandTabs, Color, target);
        return DrawThroughLock(pString, Count, *pRect, expandTabs, Color);
    }

private:
    ~CD3DXFont() {
        d3d8::RemoveDefaultPoolResource(m_pDevice);
        m_pDevice->Release();
    }

    // A device of another make: its render target, locked through the
    // Direct3D interface.
    INT DrawThroughLock(LPCSTR pString, INT Count, const RECT& rect, bool expandTabs,
                        D3DCOLOR Color) {
        IDirect3DSurface8* pSurface = nullptr;
        if (FAILED(m_pDevice->GetRenderTarget(&pSurface))) return 0;
        INT height = 0;
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(pSurface->GetDesc(&desc)) && raster::LayoutOf(desc.Format) != nullptr &&
            SUCCEEDED(pSurface->LockRect(&locked, nullptr, 0))) {
            const d3d8::TargetPixels target{static_cast<BYTE*>(locked.pBits), locked.Pitch,
                                            static_cast<int>(desc.Width),
                                            static_cast<int>(desc.Height), desc.Format};
            height = DrawTextInto(m_Glyphs, pString, Count, rect, expandTabs, Color, target);
            pSurface->UnlockRect();
        }
        pSurface->Release();
        return height;
    }

    ULONG m_References = 1;
    IDirect3DDevice8* m_pDevice;
    LOGFONTA m_Description;
    CFontGlyphs m_Glyphs;
};

}  // namespace
}  // namespace d3dx8

HRESULT WINAPI D3DXCreateFont(LPDIRECT3DDEVICE8 pDevice, HFONT hFont, LPD3DXFONT* ppFont) {
    if (ppFont == nullptr) return D3DERR_INVALIDCALL;
    *ppFont = nullptr;
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::CREATE_D3DX_FONT, &hr)) return hr;
    LOGFONTA description{};
    if (pDevice == nullptr || !gdi::FontDescription(hFont, &description)) return D3DERR_INVALIDCALL;
    auto* pFont = new d3dx8::CD3DXFont(pDevice, description);
    if (pFont->Open() != 0) {
        pFont->Release();
        return E_FAIL;
    }
    *ppFont = pFont;
    return D3D_OK;
}
