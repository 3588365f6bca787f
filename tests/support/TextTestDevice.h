// A stand-in device for the text tests: a 640 x 480 render target in memory,
// reference counts, and a count of every state-changing call, so a test
// sees exactly what the font does to the device. With it, the game's font
// and the box that drawn text covers.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>
#include <wingdi.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Implements the Direct3D 8 surface and device in plain memory, so that a font can be created on
// them and its effects counted. The device owns one target and lends it through GetRenderTarget;
// pixels change through a lock or Fill, since the draw calls rasterise nothing and just raise
// m_Changes. A test makes the font with SystemFontFor, draws, then inspects the counters and
// passes the target's pixels to InkBoxOf. Reference counts start at 1 and are public, so a
// balanced user leaves them at 1.
class CTextTestSurface final : public IDirect3DSurface8 {
public:
    // The byte count is not derived from the format, so the caller must pass a matching pair, such
    // as 4 for D3DFMT_X8R8G8B8.
    CTextTestSurface(D3DFORMAT format, int bytesPerPixel)
        : m_Format(format), m_Bytes(bytesPerPixel), m_Bits(640 * 480 * bytesPerPixel, 0) {}

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++m_References; }
    // Reaching zero deletes nothing: the object belongs to whoever declared it, and the count is
    // there for tests to read.
    ULONG Release() override { return --m_References; }
    HRESULT GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override {
        *pDesc = D3DSURFACE_DESC{};
        pDesc->Format = m_Format;
        pDesc->Type = D3DRTYPE_SURFACE;
        pDesc->Usage = D3DUSAGE_RENDERTARGET;
        pDesc->Width = 640;
        pDesc->Height = 480;
        return D3D_OK;
    }
    // The rectangle is ignored, so pBits points at pixel (0, 0) of the whole surface.
    HRESULT LockRect(D3DLOCKED_RECT* pLocked, const RECT*, DWORD) override {
        // A second lock is refused, so a forgotten UnlockRect shows up as a failure at the next
        // lock.
        if (m_Locked) return D3DERR_INVALIDCALL;
        m_Locked = true;
        pLocked->pBits = m_Bits.data();
        pLocked->Pitch = 640 * m_Bytes;
        return D3D_OK;
    }
    HRESULT UnlockRect() override {
        if (!m_Locked) return D3DERR_INVALIDCALL;
        m_Locked = false;
        return D3D_OK;
    }

    std::uint32_t Pixel32(int x, int y) const {
        std::uint32_t p = 0;
        // Bytes are joined lowest first, so 34 12 in a 16-bit format reads as 0x1234. At 4 bytes
        // per pixel, (3, 2) starts at byte (2 * 640 + 3) * 4 = 5132.
        for (int i = 0; i < m_Bytes; ++i)
            p |= std::uint32_t(m_Bits[(y * 640 + x) * m_Bytes + i]) << 8 * i;
        return p;
    }
    void Fill(std::uint8_t value) { m_Bits.assign(m_Bits.size(), value); }
    // Every byte counts, the unused or alpha one too, so a pixel of 0xFF000000 is not blank.
    bool Blank() const {
        for (std::uint8_t b : m_Bits)
            if (b != 0) return false;
        return true;
    }

    ULONG m_References = 1;
    bool m_Locked = false;

private:
    D3DFORMAT m_Format;
    int m_Bytes;
    std::vector<std::uint8_t> m_Bits;
};

class CTextTestDevice final : public IDirect3DDevice8 {
public:
    explicit CTextTestDevice(D3DFORMAT format = D3DFMT_X8R8G8B8, int bytesPerPixel = 4)
        : m_Target(format, bytesPerPixel) {}

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++m_References; }
    ULONG Release() override { return --m_References; }

    HRESULT GetRenderTarget(IDirect3DSurface8** ppTarget) override {
        // The caller receives a reference of its own and must release it; a target count above 1
        // afterwards reveals one still held.
        m_Target.AddRef();
        *ppTarget = &m_Target;
        return D3D_OK;
    }

    HRESULT Reset(D3DPRESENT_PARAMETERS*) override { return Changed(); }
    HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override { return Changed(); }
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                          IDirect3DTexture8**) override {
        // Counted as a change, but no texture is made and the caller's pointer stays as it was.
        return Changed();
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface8**) override { return D3DERR_NOTFOUND; }
    // Scene calls count too, so even an empty BeginScene and EndScene pair adds 2 to m_Changes.
    HRESULT BeginScene() override { return Changed(); }
    HRESULT EndScene() override { return Changed(); }
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override {
        return Changed();
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return Changed(); }
    // Getters leave m_Changes alone and answer 0 whatever was set before, since no state is
    // stored.
    HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD* pValue) override {
        *pValue = 0;
        return D3D_OK;
    }
    HRESULT GetTexture(DWORD, IDirect3DBaseTexture8** ppTexture) override {
        *ppTexture = nullptr;
        return D3D_OK;
    }
    HRESULT SetTexture(DWORD, IDirect3DBaseTexture8*) override { return Changed(); }
    HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD* pValue) override {
        *pValue = 0;
        return D3D_OK;
    }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override {
        return Changed();
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) override {
        return Changed();
    }
    HRESULT SetVertexShader(DWORD) override { return Changed(); }
    HRESULT GetVertexShader(DWORD* pHandle) override {
        *pHandle = 0;
        return D3D_OK;
    }

    ULONG m_References = 1;
    int m_Changes = 0;  // calls that change the device or draw through it
    CTextTestSurface m_Target;

private:
    // Counts calls, not differences: setting a state to the value it already has adds 1 as well.
    HRESULT Changed() {
        ++m_Changes;
        return D3D_OK;
    }
};

// The GDI font the game asks for: "System" at height 10, Shift-JIS.
inline HFONT CreateSystemFont() {
    // A positive height asks for a 10-pixel cell, internal leading included. The caller owns the
    // handle and deletes it.
    return CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "System");
}

// A D3DX font of that description on the device (the GDI font already
// deleted), or null.
inline ID3DXFont* SystemFontFor(IDirect3DDevice8* device) {
    HFONT gdi = CreateSystemFont();
    ID3DXFont* font = nullptr;
    // The result code is not needed, as a failure leaves font null. A font that was made is the
    // caller's to release.
    D3DXCreateFont(device, gdi, &font);
    DeleteObject(gdi);
    return font;
}

// Where a picture differs from its background: the bounding box (right and
// bottom exclusive), the pixels that differ and how many are opaque white.
struct InkBox {
    // The starting values are beyond any real pixel, so the first one found replaces all four.
    // Check Empty before using the edges.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int lit = 0, white = 0;
    bool Empty() const { return lit == 0; }
};

// Calls pixelAt(x, y) once per pixel. The background must be in the same form as its results:
// after Fill(0xFF) on a 4-byte surface, that is 0xFFFFFFFF.
template <class PixelAt>
InkBox InkBoxOf(int width, int height, std::uint32_t background, PixelAt pixelAt) {
    InkBox b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixelAt(x, y);
            if (p == background) continue;
            ++b.lit;
            // Adds 1 when all 32 bits are set, so 0x00FFFFFF and any widened 16-bit value count as
            // lit but not white.
            b.white += p == 0xFFFFFFFF;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            // The added 1 makes the edge exclusive: a single pixel at (5, 7) gives left 5, top 7,
            // right 6, bottom 8.
            b.right = std::max(b.right, x + 1);
            b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
}
