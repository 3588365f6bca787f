// The numbers of the Direct3D records and constants the system depends on.
#include <d3d8.h>
#include <d3dx8.h>
#include <gtest/gtest.h>

namespace {

// Pins Direct3D formats, flag combinations, an error code and the colour macros to fixed numbers,
// so headers that define them otherwise fail here. D3DCOLOR_XRGB, for example, must fill alpha
// with 0xFF and so equal the ARGB form.
TEST(D3dHeaders, DocumentedNumbers) {
    EXPECT_EQ(21, D3DFMT_A8R8G8B8);
    EXPECT_EQ(22, D3DFMT_X8R8G8B8);
    EXPECT_EQ(23, D3DFMT_R5G6B5);
    EXPECT_EQ(25, D3DFMT_A1R5G5B5);
    EXPECT_EQ(26, D3DFMT_A4R4G4B4);
    EXPECT_EQ(29, D3DFMT_A8R3G3B2);
    EXPECT_EQ(80, D3DFMT_D16);
    EXPECT_EQ(0x144, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(3, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    EXPECT_EQ(static_cast<HRESULT>(0x8876086C), D3DERR_INVALIDCALL);
    EXPECT_EQ(0xFF102030u, D3DCOLOR_ARGB(0xFF, 0x10, 0x20, 0x30));
    EXPECT_EQ(0xFF102030u, D3DCOLOR_XRGB(0x10, 0x20, 0x30));
}

}  // namespace
