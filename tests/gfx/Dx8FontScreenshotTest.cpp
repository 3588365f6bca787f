#include <gtest/gtest.h>

#include <d3dx8.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Bmp.h"
#include "gfx/Dx8Font.h"
#include "testkit/D3dTestDevice.h"

namespace {

// The game's three value lines at their places on the software device,
// saved as the game saves a screenshot. The file stays beside the test
// program ("text_screenshot.bmp") for a person to look at.
TEST(Dx8FontScreenshot, ValueLinesSaveAsTheyWereDrawn) {
    d3dtest::TestDevice t;
    ASSERT_NE(t.device, nullptr);
    CDx8Font font;
    ASSERT_EQ(font.Create(t.device, 10, 0), 0);
    t.device->BeginScene();
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    font.Print(0, 32, "HI %d", 100);
    font.Print(0, 48, "SCORE %d", 0);
    font.Print(0, 64, "TIME %d", 60);
    t.device->EndScene();

    const std::string path = (std::filesystem::current_path() / "text_screenshot.bmp").string();
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(t.device->GetRenderTarget(&target), D3D_OK);
    EXPECT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, target, nullptr, nullptr), D3D_OK);
    target->Release();

    CBmp saved;
    ASSERT_EQ(saved.LoadBmp(path.c_str()), int(CBmp::BMP_LOADED));
    ASSERT_EQ(saved.GetWidth(), 640);
    ASSERT_EQ(saved.GetHeight(), 480);
    const std::vector<DWORD> drawn = t.Pixels();
    int white = 0, lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const DWORD p = drawn[y * 640 + x] & 0xFFFFFF;
            ASSERT_EQ(saved.GetColor(x, y) & 0xFFFFFF, p) << x << "," << y;
            if (p == 0) continue;
            ++lit;
            white += p == 0xFFFFFF;
            // Only the three lines' band, from the left edge, holds text.
            ASSERT_GE(y, 32);
            ASSERT_LT(y, 80);
            ASSERT_LT(x, 80);
        }
    EXPECT_GT(white, 60);
    EXPECT_GT(lit, white);  // smoothed edges
}

}  // namespace
