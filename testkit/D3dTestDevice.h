// A software device without a window for the Direct3D tests, on a chosen
// desktop mode, with helpers to draw sprites and read pixels back.
#pragma once

#include <PlatformSeam.h>
#include <d3d8.h>

#include <cstring>
#include <vector>

#include "testkit/SeamReset.h"

namespace d3dtest {

// Members must stay in the order of the vertex format the TestDevice constructor sets: position
// with rhw, diffuse colour, one texture coordinate pair. The draw helpers pass its size, 28 bytes,
// as the stride.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};

// The lockable flag is what lets Pixels and PixelOf lock the back buffer. `format` has to match
// the desktop mode, as Direct3D 8 asks of a windowed device.
inline D3DPRESENT_PARAMETERS WindowedParams(D3DFORMAT format) {
    D3DPRESENT_PARAMETERS p = {};
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = format;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return p;
}

// Owns both interfaces and releases them at the end. If creation fails `device` stays null, and
// the helpers do not check it, so a test must do so before it draws or reads.
class TestDevice {
public:
    explicit TestDevice(D3DFORMAT format = D3DFMT_X8R8G8B8) {
        // The reset must come before SetDesktopMode, since it also puts the real desktop mode
        // back. For the same reason a test that resets the seam later loses the mode chosen here.
        testsupport::ResetSeam();
        seam::SetDesktopMode(1280, 1024, 60, format);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = WindowedParams(format);
        if (d3d)
            d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        if (device) {
            device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            // Flipped or reversed quads must not be culled, and with the depth test off later
            // draws cover earlier ones.
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        }
    }
    ~TestDevice() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        testsupport::ResetSeam();
    }

    // A texture whose texel (x, y) is opaque with red = x, green = y (mod 256)
    // and blue = 0x40 + (x >> 8), so every texel names itself.
    IDirect3DTexture8* NamedTexture(UINT w, UINT h) {
        // The caller releases the texture. Texel (300, 5) holds red 300 - 256 = 44, green 5 and
        // blue 0x41. Rows are stepped by the pitch, which may be larger than w * 4.
        IDirect3DTexture8* t = nullptr;
        device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t);
        D3DLOCKED_RECT r;
        t->LockRect(0, &r, nullptr, 0);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(r.pBits) + y * r.Pitch)[x] =
                    D3DCOLOR_ARGB(0xff, x & 0xff, y & 0xff, 0x40 + (x >> 8));
        t->UnlockRect(0);
        return t;
    }

    // The quad DrawSprite makes: centre, source rectangle, flips, texture size.
    static void Sprite(SpriteVertex v[4], int cx, int cy, int sx, int sy, int w, int h, int flags,
                       float tw, float th, D3DCOLOR color = 0xffffffff) {
        // For a 32 x 32 source at sx = 64 in a texture 256 wide, u runs from 0.25 to 0.375;
        // centred at x = 100 the quad spans 84 to 116. The halves are whole numbers, so a width of
        // 33 gives a quad 32 pixels wide.
        float u0 = sx / tw, u1 = (sx + w) / tw, v0 = sy / th, v1 = (sy + h) / th;
        // Bit 0 mirrors left to right and bit 1 top to bottom. Only the texture coordinates swap;
        // the corners stay in place.
        if (flags & 1) std::swap(u0, u1);
        if (flags & 2) std::swap(v0, v1);
        const float l = float(cx - w / 2), r = float(cx + w / 2);
        const float t = float(cy - h / 2), b = float(cy + h / 2);
        // Top left, top right, bottom left, bottom right: the order a strip of two triangles
        // needs. DrawList cannot take these four as they are.
        v[0] = {l, t, 0.5f, 1.0f, color, u0, v0};
        v[1] = {r, t, 0.5f, 1.0f, color, u1, v0};
        v[2] = {l, b, 0.5f, 1.0f, color, u0, v1};
        v[3] = {r, b, 0.5f, 1.0f, color, u1, v1};
    }

    // A strip reads `triangles` + 2 vertices from `v`, so two triangles take the four of Sprite.
    void DrawStrip(const SpriteVertex* v, UINT triangles) {
        device->BeginScene();
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, triangles, v, sizeof(SpriteVertex));
        device->EndScene();
    }

    // An untextured w x h quad of one colour centred at (cx, cy), at depth z.
    void DrawAtDepth(int cx, int cy, int w, int h, float z, D3DCOLOR color) {
        SpriteVertex v[4];
        // The texture size of 1 is only a filler. No texture is unbound here, so none may be set
        // if the plain colour is wanted, and z counts only once the test turns D3DRS_ZENABLE on.
        Sprite(v, cx, cy, 0, 0, w, h, 0, 1, 1, color);
        for (SpriteVertex& corner : v) corner.z = z;
        DrawStrip(v, 2);
    }

    // A list shares no corners, so `v` must hold 3 * `triangles` vertices.
    void DrawList(const SpriteVertex* v, UINT triangles) {
        device->BeginScene();
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, v, sizeof(SpriteVertex));
        device->EndScene();
    }

    // Anything but the two 32-bit formats counts as 16-bit.
    static int BytesPerPixel(D3DFORMAT format) {
        return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 4 : 2;
    }

    // The back buffer as 32-bit values (16-bit formats widened as stored).
    std::vector<DWORD> Pixels() {
        IDirect3DSurface8* bb = nullptr;
        // GetRenderTarget adds a reference, which the Release below gives back.
        device->GetRenderTarget(&bb);
        D3DSURFACE_DESC desc;
        bb->GetDesc(&desc);
        D3DLOCKED_RECT r;
        bb->LockRect(&r, nullptr, D3DLOCK_READONLY);
        std::vector<DWORD> out(desc.Width * desc.Height);
        const int bytes = BytesPerPixel(desc.Format);
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x) {
                const BYTE* p = static_cast<BYTE*>(r.pBits) + y * r.Pitch + x * bytes;
                // Cleared first because a 16-bit format fills only the low two bytes: pure red in
                // R5G6B5 reads as 0x0000F800.
                DWORD value = 0;
                std::memcpy(&value, p, bytes);
                // The result is packed without the pitch, so pixel (x, y) is at y * width + x.
                out[y * desc.Width + x] = value;
            }
        bb->UnlockRect();
        bb->Release();
        return out;
    }

    DWORD Pixel(int x, int y) { return PixelOf(device, x, y); }

    // Static, so it also serves a device that no TestDevice owns. It locks the buffer on each call
    // and does not check that (x, y) lies inside; for many pixels take Pixels once.
    static DWORD PixelOf(IDirect3DDevice8* device, int x, int y) {
        IDirect3DSurface8* bb = nullptr;
        device->GetRenderTarget(&bb);
        D3DSURFACE_DESC desc;
        bb->GetDesc(&desc);
        const int bytes = BytesPerPixel(desc.Format);
        D3DLOCKED_RECT r;
        bb->LockRect(&r, nullptr, D3DLOCK_READONLY);
        DWORD value = 0;
        std::memcpy(&value, static_cast<BYTE*>(r.pBits) + y * r.Pitch + x * bytes, bytes);
        bb->UnlockRect();
        bb->Release();
        return value;
    }

    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

}  // namespace d3dtest
