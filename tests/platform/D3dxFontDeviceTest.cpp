/*
 * Draws text with D3DX fonts on the test kit's device and checks what that does to the device
 * around it. Snapshots of the device's states taken before and after a draw must be equal, and a
 * reset must be refused until the last font is released. The same text is also drawn through a
 * second kind of test device, and the two targets are compared pixel by pixel in both a 32-bit and
 * a 16-bit format.
 */
#include <gtest/gtest.h>

#include <d3dx8.h>
#include <wingdi.h>

#include <vector>

#include "testkit/D3dTestDevice.h"
#include "tests/support/TextTestDevice.h"

namespace {

// StateOf reads these in order, then STAGE_STATES, so a value's position in a snapshot tells which
// state it belongs to. A state in neither list goes unnoticed when it changes.
const D3DRENDERSTATETYPE RENDER_STATES[] = {
    D3DRS_ZENABLE,        D3DRS_FILLMODE,         D3DRS_SHADEMODE,
    D3DRS_ZWRITEENABLE,   D3DRS_ALPHATESTENABLE,  D3DRS_LASTPIXEL,
    D3DRS_SRCBLEND,       D3DRS_DESTBLEND,        D3DRS_CULLMODE,
    D3DRS_ZFUNC,          D3DRS_ALPHAREF,         D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE,   D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE,
    D3DRS_SPECULARENABLE, D3DRS_LIGHTING};
const D3DTEXTURESTAGESTATETYPE STAGE_STATES[] = {
    D3DTSS_COLOROP,   D3DTSS_COLORARG1,     D3DTSS_COLORARG2, D3DTSS_ALPHAOP,  D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX, D3DTSS_ADDRESSU,  D3DTSS_ADDRESSV, D3DTSS_BORDERCOLOR,
    D3DTSS_MAGFILTER, D3DTSS_MINFILTER,     D3DTSS_MIPFILTER};

// Equality compares the values position by position and the texture by address, so binding another
// texture with the same contents counts as a change.
struct DeviceState {
    std::vector<DWORD> values;
    IDirect3DBaseTexture8* texture = nullptr;
    bool operator==(const DeviceState&) const = default;
};

DeviceState StateOf(IDirect3DDevice8* device) {
    DeviceState s;
    DWORD v = 0;
    for (D3DRENDERSTATETYPE r : RENDER_STATES) {
        device->GetRenderState(r, &v);
        s.values.push_back(v);
    }
    for (D3DTEXTURESTAGESTATETYPE t : STAGE_STATES) {
        device->GetTextureStageState(0, t, &v);
        s.values.push_back(v);
    }
    device->GetVertexShader(&v);
    s.values.push_back(v);
    device->GetTexture(0, &s.texture);
    // GetTexture added a reference. It is given back at once because the snapshot needs only the
    // address to compare, and a kept reference would outlast the test.
    if (s.texture != nullptr) s.texture->Release();
    return s;
}

TEST(D3dxFontOnDevice, DrawTextLeavesEveryDeviceStateAsItFoundIt) {
    d3dtest::TestDevice t;
    ASSERT_NE(t.device, nullptr);
    IDirect3DTexture8* texture = t.NamedTexture(16, 16);
    // States the font would need to change to draw with the rasteriser.
    t.device->SetTexture(0, texture);
    t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // With blending on, ONE and ZERO write the source over the target unchanged; drawing glyphs by
    // their alpha would need other factors, and leaving those set would show in the second
    // snapshot.
    t.device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    t.device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    t.device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    ID3DXFont* font = SystemFontFor(t.device);
    ASSERT_NE(font, nullptr);
    const DeviceState before = StateOf(t.device);
    RECT rect = {0, 48, 640, 480};
    t.device->BeginScene();
    // The result is the height of the text, 16 for one line: the tab starts no new line, and the
    // rectangle's top of 48 is not counted in.
    EXPECT_EQ(font->DrawTextA("SCORE 12\tHI 100", -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF), 16);
    t.device->EndScene();
    EXPECT_TRUE(StateOf(t.device) == before);
    font->Release();
    texture->Release();
}

TEST(D3dxFontOnDevice, ResetIsRefusedWhileAFontLives) {
    d3dtest::TestDevice t;
    ASSERT_NE(t.device, nullptr);
    D3DPRESENT_PARAMETERS params = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
    ID3DXFont* first = SystemFontFor(t.device);
    ID3DXFont* second = SystemFontFor(t.device);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(t.device->Reset(&params), D3DERR_INVALIDCALL);
    first->Release();
    // One font is still alive here, so a device that merely noted the first release would wrongly
    // accept the reset.
    EXPECT_EQ(t.device->Reset(&params), D3DERR_INVALIDCALL);
    second->Release();
    EXPECT_EQ(t.device->Reset(&params), D3D_OK);
    // A font made after the reset draws into the new back buffer.
    ID3DXFont* after = SystemFontFor(t.device);
    RECT rect = {0, 0, 640, 480};
    after->DrawTextA("TIME 60", -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
    EXPECT_EQ(t.Pixels().size(), 640u * 480u);
    bool lit = false;
    // The top byte of an X8R8G8B8 pixel carries no colour, so only the low 24 bits are compared
    // with white.
    for (DWORD p : t.Pixels()) lit = lit || (p & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_TRUE(lit);
    after->Release();
}

TEST(D3dxFontOnDevice, OurDeviceAndALockedRenderTargetGetTheSamePixels) {
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        d3dtest::TestDevice ours(format);
        ASSERT_NE(ours.device, nullptr);
        // A black start makes the background 0 under the mask below, so that lit counts only
        // pixels the text touched.
        ours.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        CTextTestDevice other(format, format == D3DFMT_R5G6B5 ? 2 : 4);
        ID3DXFont* onOurs = SystemFontFor(ours.device);
        ID3DXFont* onOther = SystemFontFor(&other);
        RECT rect = {0, 32, 640, 480};
        const char* text = "HI 100\nSCORE 0\nTIME 60";
        onOurs->DrawTextA(text, -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        onOther->DrawTextA(text, -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        const std::vector<DWORD> pixels = ours.Pixels();
        int lit = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // All 16 bits of R5G6B5 are colour, while the unused top byte of X8R8G8B8 may
                // differ between the targets without a visible difference.
                const DWORD mask = format == D3DFMT_R5G6B5 ? 0xFFFF : 0xFFFFFF;
                ASSERT_EQ(pixels[y * 640 + x] & mask, other.m_Target.Pixel32(x, y) & mask)
                    << x << "," << y;
                lit += (pixels[y * 640 + x] & mask) != 0;
            }
        // Two blank targets would also be equal; this proves that text was drawn at all.
        EXPECT_GT(lit, 100);
        onOurs->Release();
        onOther->Release();
    }
}

}  // namespace
