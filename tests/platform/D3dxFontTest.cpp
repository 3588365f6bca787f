/*
 * Checks the D3DX font against a test device that counts its references and state changes and
 * keeps its target readable. The tests follow a font from creation, with its refusals and injected
 * failure, through its queries and drawing to its release. Reference counts are checked along the
 * way, since a font holds its device while a draw must give back the target it borrows. Each test
 * first clears the failure seam, so an injected failure cannot carry over from another test.
 */
#include <gtest/gtest.h>

#include <PlatformSeam.h>
#include <d3dx8.h>
#include <wingdi.h>

#include "tests/support/TextTestDevice.h"

namespace {

TEST(D3dxFont, RefusesMissingArgumentsAndForeignHandles) {
    seam::ClearFailures();
    CTextTestDevice device;
    HFONT gdi = CreateSystemFont();
    ID3DXFont* font = reinterpret_cast<ID3DXFont*>(&device);  // must be overwritten
    EXPECT_EQ(D3DXCreateFont(&device, gdi, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateFont(nullptr, gdi, &font), D3DERR_INVALIDCALL);
    EXPECT_EQ(font, nullptr);
    DeleteObject(gdi);
    // The handle no longer names a GDI font once deleted, so creation must refuse it as it refuses
    // a null device.
    EXPECT_EQ(D3DXCreateFont(&device, gdi, &font), D3DERR_INVALIDCALL);
    EXPECT_EQ(font, nullptr);
    // The one reference left is the device's own: a refused creation must not keep hold of the
    // device.
    EXPECT_EQ(device.m_References, 1u);
}

TEST(D3dxFont, FailureSeamGivesItsResultAndNoFont) {
    seam::ClearFailures();
    CTextTestDevice device;
    HFONT gdi = CreateSystemFont();
    // The 1 picks the next call to fail. The call after it succeeds with the same arguments, which
    // shows that the injected failure is used up.
    seam::FailCall(seam::Fail::CREATE_D3DX_FONT, 1, E_OUTOFMEMORY);
    ID3DXFont* font = nullptr;
    EXPECT_EQ(D3DXCreateFont(&device, gdi, &font), E_OUTOFMEMORY);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(D3DXCreateFont(&device, gdi, &font), D3D_OK);
    ASSERT_NE(font, nullptr);
    font->Release();
    DeleteObject(gdi);
}

TEST(D3dxFont, OutlivesItsGdiFontAndHoldsTheDeviceUntilReleased) {
    seam::ClearFailures();
    CTextTestDevice device;
    HFONT gdi = CreateSystemFont();
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFont(&device, gdi, &font), D3D_OK);
    EXPECT_TRUE(DeleteObject(gdi));
    // One reference is the test device's own and the other the font's, which goes back only when
    // the font's count reaches 0.
    EXPECT_EQ(device.m_References, 2u);
    RECT rect = {0, 0, 640, 480};
    // The GDI font is gone by now, so the glyphs must come from what the D3DX font took from it at
    // creation.
    EXPECT_EQ(font->DrawTextA("HI 100", -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF), 16);
    EXPECT_FALSE(device.m_Target.Blank());
    EXPECT_EQ(font->AddRef(), 2u);
    EXPECT_EQ(font->Release(), 1u);
    EXPECT_EQ(font->Release(), 0u);
    EXPECT_EQ(device.m_References, 1u);
}

TEST(D3dxFont, AnswersWithItsDeviceAndItsOwnCopyOfTheDescription) {
    seam::ClearFailures();
    CTextTestDevice device;
    ID3DXFont* font = SystemFontFor(&device);
    ASSERT_NE(font, nullptr);
    IDirect3DDevice8* owner = nullptr;
    EXPECT_EQ(font->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, &device);
    // GetDevice adds a third reference, to the device's own and the font's, and the caller has to
    // release it.
    EXPECT_EQ(device.m_References, 3u);
    owner->Release();
    LOGFONT description = {};
    EXPECT_EQ(font->GetLogFont(&description), D3D_OK);
    EXPECT_EQ(description.lfHeight, 10);
    EXPECT_EQ(description.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_STREQ(description.lfFaceName, "System");
    EXPECT_EQ(font->GetDevice(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(font->GetLogFont(nullptr), D3DERR_INVALIDCALL);
    font->Release();
}

TEST(D3dxFont, DrawsOnlyIntoTheTargetAndLeavesTheDeviceAsItWas) {
    seam::ClearFailures();
    CTextTestDevice device;
    ID3DXFont* font = SystemFontFor(&device);
    ASSERT_NE(font, nullptr);
    RECT rect = {0, 48, 640, 480};
    // Two lines of 16 give 32. The newline adds a line, the tab does not, and the top of 48 is
    // left out of the height.
    EXPECT_EQ(font->DrawTextA("SCORE 12\tA\nB", -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF), 32);
    EXPECT_EQ(device.m_Changes, 0);
    // The draw has to unlock the target and release it again, or the surface would stay locked, or
    // alive, after the text is done.
    EXPECT_FALSE(device.m_Target.m_Locked);
    EXPECT_EQ(device.m_Target.m_References, 1u);
    EXPECT_EQ(rect.left, 0);  // the caller's rectangle is read, never written
    EXPECT_EQ(rect.bottom, 480);
    font->Release();
}

TEST(D3dxFont, UnsupportedRequestsDrawNothing) {
    seam::ClearFailures();
    CTextTestDevice device;
    CTextTestDevice alphaOnly(D3DFMT_A8, 1);
    ID3DXFont* font = SystemFontFor(&device);
    ID3DXFont* alphaFont = SystemFontFor(&alphaOnly);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(alphaFont, nullptr);
    RECT rect = {0, 0, 640, 480};
    const DWORD DT_CENTER = 0x1, DT_WORDBREAK = 0x10;
    EXPECT_EQ(font->DrawTextA("SCORE", -1, &rect, DT_CENTER, 0xFFFFFFFF), 0);
    // DT_EXPANDTABS is accepted elsewhere, so this shows that one unsupported flag refuses the
    // whole call instead of being ignored.
    EXPECT_EQ(font->DrawTextA("SCORE", -1, &rect, DT_EXPANDTABS | DT_WORDBREAK, 0xFFFFFFFF), 0);
    EXPECT_EQ(font->DrawTextA(nullptr, -1, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(font->DrawTextA("SCORE", -1, nullptr, 0, 0xFFFFFFFF), 0);
    // A count of -1 means text up to its terminator; no other negative count has a meaning.
    EXPECT_EQ(font->DrawTextA("SCORE", -2, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_TRUE(device.m_Target.Blank());
    // D3DFMT_A8 has no colour channels to draw white into. The font can still be created on such a
    // device; only drawing is refused, and the target's reference count must return to 1 on that
    // path too.
    EXPECT_EQ(alphaFont->DrawTextA("SCORE", -1, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_TRUE(alphaOnly.m_Target.Blank());
    EXPECT_EQ(alphaOnly.m_Target.m_References, 1u);
    font->Release();
    alphaFont->Release();
}

TEST(D3dxFont, SixteenBitBackBufferGetsWhiteText) {
    seam::ClearFailures();
    CTextTestDevice device(D3DFMT_R5G6B5, 2);
    ID3DXFont* font = SystemFontFor(&device);
    ASSERT_NE(font, nullptr);
    RECT rect = {0, 0, 640, 480};
    font->DrawTextA("TIME 60", -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
    int white = 0;
    // One line of text is 16 pixels high, so the first 16 rows hold all of it. White in 5-6-5 has
    // every bit set, 0xFFFF.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 640; ++x) white += device.m_Target.Pixel32(x, y) == 0xFFFF;
    EXPECT_GT(white, 10);
    font->Release();
}

}  // namespace
