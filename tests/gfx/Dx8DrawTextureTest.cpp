/*
 * Writes small image files, loads them into texture slots of a draw object on a working device,
 * and checks the slot's fields, the description of the texture made and the pixels of a sprite
 * drawn over blue. Several tests follow a slot through ReleaseTextures, a device Reset and
 * RestoreTextures, where the loaded flag and file name must outlive the texture itself. Failures
 * are armed through the seam just before the load they should hit, and DEBUG.TXT shows which loads
 * ran and in what order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "tests/gfx/BitmapLayouts.h"
#include "tests/gfx/DrawFixture.h"

using namespace testfiles;

namespace {

const D3DCOLOR BLUE = 0xFF0000FF;

class Dx8DrawTextureTest : public testdevice::CDrawFixture {
protected:
    // The colour tells where a pixel came from: red is fixed at 0x80, green holds the column and
    // blue the row. The fixed red also keeps the image free of black, so a black key hides nothing
    // in it.
    std::string Bitmap(const std::string& name, int width, int height) {
        return File(name, MakeBmp24(width, height, [](int x, int y) {
                        return (std::uint32_t)(0x800000 | (x & 0x7F) << 8 | (y & 0xFF));
                    }));
    }
    // The sizes are left out on purpose, since a failed load into an empty slot can leave the
    // requested size, 1, or the earlier value there, depending on how far it got.
    void ExpectEmptySlot(unsigned int slot) {
        EXPECT_EQ(nullptr, m_Draw.m_pTexture[slot]);
        EXPECT_FALSE(m_Draw.m_Loaded[slot]);
        EXPECT_STREQ("", m_Draw.m_TexFile[slot]);
        EXPECT_EQ(0u, m_Draw.m_ColorKey[slot]);
    }
};

TEST_F(Dx8DrawTextureTest, BitmapsGetSquarePowerOfTwoTextures) {
    // The third number is the expected side, taken from the larger dimension: 100 x 40 gives 128
    // for both sides. A 1 x 1 bitmap gets 2, the smallest side NextPowerOfTwo returns.
    const int cases[][3] = {{100, 40, 128}, {3, 3, 4}, {1, 1, 2}, {300, 10, 512}, {10, 300, 512}};
    unsigned int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + " x " + std::to_string(c[1]));
        std::string name = Bitmap("size" + std::to_string(slot) + ".bmp", c[0], c[1]);
        ASSERT_EQ(0, m_Draw.CreateTexture(slot, name.c_str(), 0));
        EXPECT_EQ(c[2], m_Draw.m_TexWidth[slot]);
        EXPECT_EQ(c[2], m_Draw.m_TexHeight[slot]);
        EXPECT_EQ((UINT)c[2], Desc(slot).Width);
        EXPECT_EQ((UINT)c[2], Desc(slot).Height);
        EXPECT_TRUE(m_Draw.m_Loaded[slot]);
        EXPECT_STREQ(name.c_str(), m_Draw.m_TexFile[slot]);
        ++slot;
    }
}

TEST_F(Dx8DrawTextureTest, WideBitmapsAskFor8192OrTheirOwnWidth) {
    // The 8192 x 8192 texture itself is refused through the seam, to spare
    // a quarter of a gigabyte; the request is what matters.
    seam::FailCall(seam::Fail::CREATE_TEXTURE_FROM_FILE, 1, E_OUTOFMEMORY);
    std::string wide = Bitmap("wide.bmp", 5000, 1);
    EXPECT_EQ(-1, m_Draw.CreateTexture(1, wide.c_str(), 0));
    // 5000 rounds up to 8192. The slot was empty, so the size asked for stays in the fields
    // although the load failed.
    EXPECT_EQ(8192, m_Draw.m_TexWidth[1]);
    EXPECT_EQ(8192, m_Draw.m_TexHeight[1]);
    ExpectEmptySlot(1);

    std::string wider = Bitmap("wider.bmp", 9000, 1);
    // The armed failure was used up by the first load, so this request is refused without it. 9000
    // lies above the cap and is therefore asked for unrounded.
    EXPECT_EQ(-1, m_Draw.CreateTexture(2, wider.c_str(), 0));
    EXPECT_EQ(9000, m_Draw.m_TexWidth[2]);
    EXPECT_EQ(9000, m_Draw.m_TexHeight[2]);
    ExpectEmptySlot(2);
}

TEST_F(Dx8DrawTextureTest, PngKeepsItsSizeAndKeysOpaqueBlackWhateverTheCallerAsks) {
    Bytes png = MakePng(100, 40, [](int x, int) { return x < 50 ? 0xFF000000u : 0xFFFF0000u; });
    // The red key would hide the right half if the caller's value were used, and white would hide
    // neither half. The same result for each value shows that the PNG path sets its own key.
    for (D3DCOLOR callerKey : {0x00000000u, 0xFFFFFFFFu, 0xFFFF0000u}) {
        SCOPED_TRACE(callerKey);
        std::string name = File("half.png", png);
        ASSERT_EQ(0, m_Draw.CreateTexture(4, name.c_str(), callerKey));
        EXPECT_EQ(100, m_Draw.m_TexWidth[4]);
        EXPECT_EQ(40, m_Draw.m_TexHeight[4]);
        EXPECT_EQ(100u, Desc(4).Width);
        EXPECT_EQ(40u, Desc(4).Height);
        EXPECT_EQ(COLORKEY_BLACK, m_Draw.m_ColorKey[4]);

        BeginFrame(BLUE);
        // The position is the sprite's centre: a 100 x 40 sprite at 50, 20 has its corner at 0, 0,
        // so screen and image coordinates agree in the checks below.
        m_Draw.DrawSprite(4, 50, 20, 0, 0, 100, 40, 0);
        std::vector<DWORD> frame = EndFrame();
        EXPECT_EQ(0x0000FFu, At(frame, 10, 10));  // keyed black shows the background
        EXPECT_EQ(0xFF0000u, At(frame, 60, 10));
    }
}

// The reader's top-left colour and the texture loader's decoding agree on
// every layout: the key taken from the bitmap keys out exactly that pixel.
TEST_F(Dx8DrawTextureTest, EveryBitmapLayoutKeysOutItsTopLeftColour) {
    for (const BitmapCase& c : BitmapCases()) {
        SCOPED_TRACE(c.name);
        std::string name = File("layout.bmp", MakeBmp(c.layout, c.value));
        ASSERT_EQ(0, m_Draw.CreateTexture(5, name.c_str(), COLORKEY_FROM_BITMAP));
        // A negative height marks rows stored top-down. The texture side comes from its absolute
        // value.
        const int height = c.layout.height < 0 ? -c.layout.height : c.layout.height;
        const int side = m_Draw.NextPowerOfTwo(std::max(c.layout.width, height));
        EXPECT_EQ(side, m_Draw.m_TexWidth[5]);
        EXPECT_EQ((UINT)side, Desc(5).Height);
        // The key needs full alpha, because the loader compares it with decoded pixels, and those
        // of a bitmap without alpha are opaque.
        EXPECT_EQ(0xFF000000u | c.color(0, 0), m_Draw.m_ColorKey[5]);

        BeginFrame(BLUE);
        // Centre 101 less half of the size 2 puts the image's top-left pixel at 100, 100.
        m_Draw.DrawSprite(5, 101, 101, 0, 0, 2, 2, 0);
        std::vector<DWORD> frame = EndFrame();
        EXPECT_EQ(0x0000FFu, At(frame, 100, 100));
        for (const auto& [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
            const std::uint32_t color = c.color(x, y);
            // Another pixel that happens to have the top-left colour is keyed out too, so it must
            // show the background.
            EXPECT_EQ(color == c.color(0, 0) ? 0x0000FFu : color, At(frame, 100 + x, 100 + y))
                << x << "," << y;
        }
    }
}

// The header's sizes are asked for as they stand, even where no texture can
// have them; the request then fails.
TEST_F(Dx8DrawTextureTest, PngHeaderSizesAreRequestedAsTheyStand) {
    const std::uint32_t sizes[][2] = {{0, 40},
                                      {40, 0},
                                      {0x80000000u, 1},
                                      {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        Bytes png = MakePng(2, 2, [](int, int) { return 0xFF112233u; });
        // Offsets 16 and 20 hold the width and height in a PNG's first chunk. They are patched
        // after the file is built, so the chunk's checksum still belongs to 2 x 2, and the size is
        // taken from the header regardless.
        Put32BigEndian(png, 16, size[0]);
        Put32BigEndian(png, 20, size[1]);
        std::string name = File("sized.png", png);
        EXPECT_EQ(-1, m_Draw.CreateTexture(8, name.c_str(), 0));
        // The unsigned header values land in signed fields: 0xFFFFFFFF is read back as -1, and
        // 0x80000000 as the lowest INT.
        EXPECT_EQ((INT)size[0], m_Draw.m_TexWidth[8]);
        EXPECT_EQ((INT)size[1], m_Draw.m_TexHeight[8]);
        ExpectEmptySlot(8);
    }
}

TEST_F(Dx8DrawTextureTest, NameSearchIsCaseSensitiveAndBitmapFirst) {
    Bytes bitmap = MakeBmp24(100, 40, [](int, int) { return 0x336699u; });
    Bytes png = MakePng(100, 40, [](int, int) { return 0xFF336699u; });
    struct Case {
        std::string name;
        // A reference into the test's own buffers, which must outlive the case table.
        const Bytes& bytes;
    };
    // None of these names yields a size, although the files hold 100 x 40 images. Upper case does
    // not match, and "a.bmp.png" is taken for a bitmap because ".bmp" is looked for first, so the
    // PNG header is not used. The loads still succeed, as the image decoder goes by content, but
    // at 1 x 1.
    const Case cases[] = {{"A.BMP", bitmap},
                          {"a.bmp.png", png},
                          {"photo.jpg", bitmap},
                          {"no_extension", png}};
    unsigned int slot = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = File(c.name, c.bytes);
        ASSERT_EQ(0, m_Draw.CreateTexture(slot, name.c_str(), 0));
        EXPECT_EQ(1, m_Draw.m_TexWidth[slot]);
        EXPECT_EQ(1, m_Draw.m_TexHeight[slot]);
        EXPECT_EQ(1u, Desc(slot).Width);
        EXPECT_EQ(COLORKEY_BLACK, m_Draw.m_ColorKey[slot]);
        ++slot;
    }
}

TEST_F(Dx8DrawTextureTest, MissingBitmapIsLoggedAndLeavesTheSlotUnloaded) {
    // The value 64 makes the reset visible: 1 is also what the constructor stores, so without it
    // an untouched field would pass.
    m_Draw.m_TexWidth[5] = 64;
    m_Draw.m_TexHeight[5] = 64;
    EXPECT_EQ(-1, m_Draw.CreateTexture(5, "draw_files/none.bmp", 0xFFFFFFFF));
    EXPECT_EQ("CBmp::LoadBmp bmpfile draw_files/none.bmp open error\n", ReadText("DEBUG.TXT"));
    EXPECT_EQ(1, m_Draw.m_TexWidth[5]);
    EXPECT_EQ(1, m_Draw.m_TexHeight[5]);
    ExpectEmptySlot(5);
}

TEST_F(Dx8DrawTextureTest, TopLeftKeyOfAPalettisedBitmapSurvivesARestore) {
    std::vector<std::uint32_t> palette(256, 0);
    palette[1] = 0xFF00FF;
    palette[2] = 0x00FF00;
    // Magenta in the top-left corner and down the left column, green elsewhere.
    std::string name =
        File("keyed.bmp",
             MakeBmp8(4, 4, palette, [](int x, int) { return (std::uint8_t)(x == 0 ? 1 : 2); }));
    ASSERT_EQ(0, m_Draw.CreateTexture(6, name.c_str(), COLORKEY_FROM_BITMAP));
    EXPECT_EQ(0xFFFF00FFu, m_Draw.m_ColorKey[6]);

    // Releasing drops the texture but keeps the flag, name and key, which is what RestoreTextures
    // works from.
    m_Draw.ReleaseTextures();
    EXPECT_EQ(nullptr, m_Draw.m_pTexture[6]);
    EXPECT_TRUE(m_Draw.m_Loaded[6]);
    EXPECT_EQ(0, m_Draw.RestoreTextures());
    EXPECT_EQ(0xFFFF00FFu, m_Draw.m_ColorKey[6]);
    EXPECT_STREQ(name.c_str(), m_Draw.m_TexFile[6]);

    BeginFrame(BLUE);
    // The corner is at 100, 100, so screen column 100 is the magenta one and 101 the first green
    // one.
    m_Draw.DrawSprite(6, 102, 102, 0, 0, 4, 4, 0);
    std::vector<DWORD> frame = EndFrame();
    EXPECT_EQ(0x0000FFu, At(frame, 100, 101));
    EXPECT_EQ(0x00FF00u, At(frame, 101, 101));
}

TEST_F(Dx8DrawTextureTest, ExplicitKeyIsUsedUnchanged) {
    // Columns 0 and 1 are white and match the key; columns 2 and 3 do not.
    std::string name =
        File("cell.bmp", MakeBmp24(4, 4, [](int x, int) { return x < 2 ? 0xFFFFFFu : 0x804020u; }));
    ASSERT_EQ(0, m_Draw.CreateTexture(1, name.c_str(), 0xFFFFFFFF));
    EXPECT_EQ(0xFFFFFFFFu, m_Draw.m_ColorKey[1]);
    BeginFrame(BLUE);
    m_Draw.DrawSprite(1, 2, 2, 0, 0, 4, 4, 0);
    std::vector<DWORD> frame = EndFrame();
    EXPECT_EQ(0x0000FFu, At(frame, 1, 0));
    EXPECT_EQ(0x804020u, At(frame, 2, 0));
}

TEST_F(Dx8DrawTextureTest, ReleaseLetsTheDeviceResetAndRestoreReloadsInSlotOrder) {
    std::string a = Bitmap("a.bmp", 8, 8);
    std::string b = Bitmap("b.bmp", 16, 4);
    std::string c = Bitmap("c.bmp", 2, 2);
    ASSERT_EQ(0, m_Draw.CreateTexture(9, a.c_str(), 0));
    ASSERT_EQ(0, m_Draw.CreateTexture(2, b.c_str(), 0));
    ASSERT_EQ(0, m_Draw.CreateTexture(30, c.c_str(), 0));
    // Direct3D refuses a Reset while textures in the default pool are still held.
    EXPECT_NE(D3D_OK, m_Device.device->Reset(&m_Params));

    m_Draw.ReleaseTextures();
    for (unsigned int slot : {2u, 9u, 30u}) {
        EXPECT_EQ(nullptr, m_Draw.m_pTexture[slot]);
        EXPECT_TRUE(m_Draw.m_Loaded[slot]);
    }
    // The surface references have to go as well, since they too belong to what Reset replaces.
    EXPECT_EQ(nullptr, m_Draw.m_pBackBuffer);
    EXPECT_EQ(nullptr, m_Draw.m_pDepthBuffer);
    ASSERT_EQ(D3D_OK, m_Device.device->Reset(&m_Params));

    // The three first loads have logged already. Removing the file leaves just the lines of the
    // restore.
    std::remove("DEBUG.TXT");
    EXPECT_EQ(0, m_Draw.RestoreTextures());
    // Slots 2, 9 and 30 hold b, a and c, so the log follows the slot numbers and not the order of
    // loading, which was a, b, c.
    EXPECT_EQ("CDx8Draw::CreateTexture Succeeded. / texfile " + b + "\n" +
                  "CDx8Draw::CreateTexture Succeeded. / texfile " + a + "\n" +
                  "CDx8Draw::CreateTexture Succeeded. / texfile " + c + "\n",
              ReadText("DEBUG.TXT"));
    EXPECT_EQ(16u, Desc(2).Width);
    EXPECT_EQ(8u, Desc(9).Width);
    EXPECT_EQ(2u, Desc(30).Width);
    EXPECT_NE(nullptr, m_Draw.m_pBackBuffer);
    EXPECT_NE(nullptr, m_Draw.m_pDepthBuffer);
    EXPECT_FALSE(m_Draw.m_Loaded[0]);
}

TEST_F(Dx8DrawTextureTest, FailedReloadKeepsTheSlotForTheNextRestore) {
    std::string a = Bitmap("a.bmp", 8, 8);
    ASSERT_EQ(0, m_Draw.CreateTexture(3, a.c_str(), 0));
    m_Draw.ReleaseTextures();
    seam::FailCall(seam::Fail::CREATE_TEXTURE_FROM_FILE, 1, E_OUTOFMEMORY);
    m_Draw.RestoreTextures();
    EXPECT_EQ(nullptr, m_Draw.m_pTexture[3]);
    // A loaded flag beside a null texture means the slot is still waiting to be restored. Clearing
    // the flag on failure would lose the image for good.
    EXPECT_TRUE(m_Draw.m_Loaded[3]);
    // Must cope with the loaded slot whose texture is null.
    m_Draw.ReleaseTextures();
    m_Draw.RestoreTextures();
    EXPECT_NE(nullptr, m_Draw.m_pTexture[3]);
}

TEST_F(Dx8DrawTextureTest, LoadingAgainReplacesTheSlotsTexture) {
    std::string a = Bitmap("a.bmp", 8, 8);
    std::string b = Bitmap("b.bmp", 32, 32);
    ASSERT_EQ(0, m_Draw.CreateTexture(0, a.c_str(), 0));
    ASSERT_EQ(0, m_Draw.CreateTexture(0, b.c_str(), 0));
    EXPECT_EQ(32u, Desc(0).Width);
    m_Draw.ReleaseTextures();
    // The Reset succeeds only if the first texture was released when the second took its slot; a
    // forgotten reference would make it fail.
    EXPECT_EQ(D3D_OK, m_Device.device->Reset(&m_Params));
}

// The old texture goes only once the new one exists: a load that fails over
// a loaded slot leaves the slot drawing what it drew, with its sizes.
TEST_F(Dx8DrawTextureTest, FailedLoadIntoAnOccupiedSlotLeavesItAsItWas) {
    const std::string a = Bitmap("a.bmp", 8, 8);
    const std::string b = Bitmap("b.bmp", 32, 32);
    struct Case {
        const char* name;
        std::string file;
        bool failCreation;
    };
    const Case cases[] = {{"texture creation fails", b, true},
                          {"file missing", "draw_files/none.bmp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading at the start of each turn gives both cases the same slot. The white key
        // differs from the 0 passed to the failing load, so an overwritten key would show.
        ASSERT_EQ(0, m_Draw.CreateTexture(3, a.c_str(), 0xFFFFFFFF));
        // Kept for comparison without a reference of its own. An equal pointer shows that the
        // texture was not swapped or reloaded.
        IDirect3DTexture8* before = m_Draw.m_pTexture[3];
        if (c.failCreation) seam::FailCall(seam::Fail::CREATE_TEXTURE_FROM_FILE, 1, E_OUTOFMEMORY);
        EXPECT_EQ(-1, m_Draw.CreateTexture(3, c.file.c_str(), 0));

        EXPECT_EQ(before, m_Draw.m_pTexture[3]);
        EXPECT_EQ(8u, Desc(3).Width);
        EXPECT_EQ(8, m_Draw.m_TexWidth[3]);
        EXPECT_EQ(8, m_Draw.m_TexHeight[3]);
        EXPECT_TRUE(m_Draw.m_Loaded[3]);
        EXPECT_STREQ(a.c_str(), m_Draw.m_TexFile[3]);
        EXPECT_EQ(0xFFFFFFFFu, m_Draw.m_ColorKey[3]);
        BeginFrame(BLUE);
        m_Draw.DrawSprite(3, 4, 4, 0, 0, 8, 8, 0);
        std::vector<DWORD> frame = EndFrame();
        // The sprite's corner is at 0, 0, so this is image pixel 5, 7: red 0x80, green 5, blue 7.
        EXPECT_EQ(0x800507u, At(frame, 5, 7));
    }
    m_Draw.ReleaseTextures();
    // The device still holds the texture the last sprite bound.
    m_Device.device->SetTexture(0, nullptr);
    EXPECT_EQ(D3D_OK, m_Device.device->Reset(&m_Params));
}

TEST_F(Dx8DrawTextureTest, RefusedLoadsChangeNothing) {
    std::string a = Bitmap("a.bmp", 8, 8);
    // Slots run from 0 to 31, so 32 is the first one outside. The cast below turns -1 into the
    // largest unsigned value, which the upper bound has to catch.
    EXPECT_EQ(-1, m_Draw.CreateTexture(32, a.c_str(), 0));
    EXPECT_EQ(-1, m_Draw.CreateTexture((unsigned int)-1, a.c_str(), 0));
    // With this many characters there is no room left for the terminating zero, and the name is
    // refused rather than cut.
    std::string longName(TEXTURE_FILE_SIZE, 'x');
    m_Draw.m_TexWidth[7] = 64;
    EXPECT_EQ(-1, m_Draw.CreateTexture(7, longName.c_str(), 0));
    // Still 64: the refusal comes before the size fields are touched, unlike with a missing
    // bitmap, which sets them to 1.
    EXPECT_EQ(64, m_Draw.m_TexWidth[7]);
    ExpectEmptySlot(7);

    // Not initialised, so it has no device to load with.
    CDx8Draw fresh;
    EXPECT_EQ(-1, fresh.CreateTexture(0, a.c_str(), 0));
    EXPECT_FALSE(fresh.m_Loaded[0]);
    EXPECT_EQ("", ReadText("DEBUG.TXT"));
}

TEST_F(Dx8DrawTextureTest, RenderTargetAnswerChoosesTheUsage) {
    std::string a = Bitmap("a.bmp", 8, 8);
    ASSERT_EQ(0, m_Draw.CreateTexture(0, a.c_str(), 0));
    EXPECT_EQ(0u, Desc(0).Usage);
    // The answer is read when a texture is created, so it has to be given before the load it
    // should affect.
    m_Draw.SetRenderTargetUsable(true);
    ASSERT_EQ(0, m_Draw.CreateTexture(1, a.c_str(), 0));
    EXPECT_EQ((DWORD)D3DUSAGE_RENDERTARGET, Desc(1).Usage);
    EXPECT_EQ(D3DFMT_A8R8G8B8, Desc(1).Format);
    EXPECT_EQ(D3DPOOL_DEFAULT, Desc(1).Pool);
}

TEST_F(Dx8DrawTextureTest, ReleaseAllForgetsEverySlot) {
    std::string a = Bitmap("a.bmp", 8, 8);
    ASSERT_EQ(0, m_Draw.CreateTexture(0, a.c_str(), 0));
    // Slots 0 and 31 are the two ends of the range, which shows that the release loop covers both.
    ASSERT_EQ(0, m_Draw.CreateTexture(31, a.c_str(), 0));
    m_Draw.ReleaseAll();
    EXPECT_FALSE(m_Draw.m_Loaded[0]);
    EXPECT_FALSE(m_Draw.m_Loaded[31]);
    EXPECT_EQ(nullptr, m_Draw.m_pBackBuffer);
    EXPECT_EQ(D3D_OK, m_Device.device->Reset(&m_Params));
    std::remove("DEBUG.TXT");
    // With the flags cleared there is nothing to reload, so no line is logged. After
    // ReleaseTextures the same call would bring both back.
    m_Draw.RestoreTextures();
    EXPECT_EQ("", ReadText("DEBUG.TXT"));
}

}  // namespace
