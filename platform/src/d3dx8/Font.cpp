// D3DXCreateFont and the font object: text laid out by the glyph cache and
// blended straight into the device's render target, so no render state,
// texture or shader of the device is touched. Of the DT_ flags only the left
// and top alignment (both zero) and DT_EXPANDTABS are made; a call with any
// other flag draws nothing and returns 0.
#include <d3dx8.h>
#include <wingdi.h>

#include "d3dx8/FontLayout.h"
#include "host/Failures.h"
#include "win32/GdiFont.h"

namespace d3dx {
namespace {

const DWORD SUPPORTED_FORMAT_FLAGS = DT_EXPANDTABS;

bool TargetFormatOf(D3DFORMAT format, TargetFormat* pFormat) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        *pFormat = TargetFormat::ARGB8888;
        return true;
    case D3DFMT_R5G6B5:
        *pFormat = TargetFormat::RGB565;
        return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        *pFormat = TargetFormat::ARGB1555;
        return true;
    default:
        return false;
    }
}

class CD3DXFont final : public ID3DXFont {
public:
    explicit CD3DXFont(IDirect3DDevice8* pDevice) : m_pDevice(pDevice) { m_pDevice->AddRef(); }

    int Open(const LOGFONTA& description) { return m_Glyphs.Open(description); }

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

    INT DrawTextA(LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                  D3DCOLOR Color) override {
        if (pString == nullptr || pRect == nullptr || Count < -1 ||
            (Format & ~SUPPORTED_FORMAT_FLAGS) != 0)
            return 0;
        IDirect3DSurface8* pTarget = nullptr;
        if (FAILED(m_pDevice->GetRenderTarget(&pTarget))) return 0;
        const INT height = DrawInto(pTarget, pString, Count, *pRect, Format, Color);
        pTarget->Release();
        return height;
    }

private:
    ~CD3DXFont() { m_pDevice->Release(); }

    INT DrawInto(IDirect3DSurface8* pTarget, LPCSTR pString, INT Count, const RECT& rect,
                 DWORD Format, D3DCOLOR Color) {
        D3DSURFACE_DESC desc{};
        TextTarget target{};
        if (FAILED(pTarget->GetDesc(&desc)) || !TargetFormatOf(desc.Format, &target.format))
            return 0;
        D3DLOCKED_RECT locked{};
        if (FAILED(pTarget->LockRect(&locked, nullptr, 0))) return 0;
        target.pBits = static_cast<std::uint8_t*>(locked.pBits);
        target.pitch = locked.Pitch;
        target.width = static_cast<int>(desc.Width);
        target.height = static_cast<int>(desc.Height);
        const INT height = DrawTextInto(m_Glyphs, pString, Count, rect,
                                        (Format & DT_EXPANDTABS) != 0, Color, target);
        pTarget->UnlockRect();
        return height;
    }

    ULONG m_References = 1;
    IDirect3DDevice8* m_pDevice;
    CFontGlyphs m_Glyphs;
};

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXCreateFont(LPDIRECT3DDEVICE8 pDevice, HFONT hFont, LPD3DXFONT* ppFont) {
    if (ppFont == nullptr) return D3DERR_INVALIDCALL;
    *ppFont = nullptr;
    long failure = 0;
    if (seam::ShouldFail("D3DXCreateFont", &failure)) return static_cast<HRESULT>(failure);
    LOGFONTA description{};
    if (pDevice == nullptr || !gdi::FontDescription(hFont, &description))
        return D3DERR_INVALIDCALL;
    auto* pFont = new d3dx::CD3DXFont(pDevice);
    if (pFont->Open(description) != 0) {
        pFont->Release();
        return E_FAIL;
    }
    *ppFont = pFont;
    return D3D_OK;
}
