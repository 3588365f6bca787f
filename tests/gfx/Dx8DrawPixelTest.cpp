// Sprites on the software device, pixel by pixel: which texel each screen
// pixel shows, and where a quad ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/gfx/DrawFixture.h"

using namespace testfiles;

namespace {

// Every texel of a 128 x 128 texture has its own colour: red = x, green = y.
std::uint32_t TexelColour(int x, int y) {
    // The fixed blue of 0x80 keeps every texel different from the black background. Texel (1, 2)
    // is 0x010280.
    return 0x000080u | (std::uint32_t)x << 16 | (std::uint32_t)y << 8;
}

class Dx8DrawPixelTest : public testdevice::CDrawFixture {
protected:
    void SetUp() override {
        CDrawFixture::SetUp();
        std::string name = File("texels.bmp", MakeBmp24(128, 128, TexelColour));
        for (unsigned int slot : {2u, 3u})
            ASSERT_EQ(0, m_Draw.CreateTexture(slot, name.c_str(), 0));
    }
    // Checks the rectangle [left, right) x [top, bottom) shows
    // texel(i, j) at pixel (left + i, top + j) and that the background
    // (black) surrounds it.
    template <class Texel>
    void ExpectSprite(const std::vector<DWORD>& frame, int left, int top, int right, int bottom,
                      Texel texel) {
        int wrong = 0;
        // Goes one pixel beyond the rectangle on each side, so a quad that is too large is caught
        // as well as one that is too small.
        for (int y = top - 1; y <= bottom; ++y) {
            for (int x = left - 1; x <= right; ++x) {
                // A sprite may touch the screen edge, as one ending at row 480 does; the border
                // outside the frame is skipped.
                if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
                bool inside = x >= left && x < right && y >= top && y < bottom;
                DWORD expected = inside ? texel(x - left, y - top) : 0;
                // Counts each wrong pixel but describes only the first five, to keep a failure
                // readable.
                if (At(frame, x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << At(frame, x, y) << " instead of " << expected;
            }
        }
        EXPECT_EQ(0, wrong);
    }
};

TEST_F(Dx8DrawPixelTest, PlainCellShowsOneTexelPerPixel) {
    BeginFrame(0);
    // The position is the centre: 128 - 48 gives left 80 and 432 - 48 gives top 384.
    EXPECT_EQ(0, m_Draw.DrawSprite(2, 128, 432, 0, 0, 96, 96, 0));
    ExpectSprite(EndFrame(), 80, 384, 176, 480, [](int i, int j) { return TexelColour(i, j); });
}

// The source covers texels 8 to 87, and its right edge is 88. Mirrored, pixel i samples exactly at
// 88 - i, so the first pixel shows texel 88 and the last shows 9; texel 8 is not drawn.
TEST_F(Dx8DrawPixelTest, MirroredRunnerStartsAtTheTexelPastItsSource) {
    BeginFrame(0);
    EXPECT_EQ(0, m_Draw.DrawSprite(3, 320, 432, 8, 8, 80, 80, FLIP_HORIZONTAL));
    ExpectSprite(EndFrame(), 280, 392, 360, 472,
                 [](int i, int j) { return TexelColour(88 - i, 8 + j); });
}

// A mirrored axis counts down from the far edge of the source: 20 + 16 = 36 across and 30 + 16 =
// 46 down. Flag 4 is neither mirror bit and changes nothing.
TEST_F(Dx8DrawPixelTest, FlagsMirrorEachWay) {
    struct Case {
        int flags;
        int (*u)(int i);
        int (*v)(int j);
    };
    const Case cases[] = {
        {0, [](int i) { return 20 + i; }, [](int j) { return 30 + j; }},
        {4, [](int i) { return 20 + i; }, [](int j) { return 30 + j; }},
        {FLIP_HORIZONTAL, [](int i) { return 36 - i; }, [](int j) { return 30 + j; }},
        {FLIP_VERTICAL, [](int i) { return 20 + i; }, [](int j) { return 46 - j; }},
        {FLIP_HORIZONTAL | FLIP_VERTICAL, [](int i) { return 36 - i; },
         [](int j) { return 46 - j; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        BeginFrame(0);
        m_Draw.DrawSprite(2, 50, 60, 20, 30, 16, 16, c.flags);
        ExpectSprite(EndFrame(), 42, 52, 58, 68,
                     [&c](int i, int j) { return TexelColour(c.u(i), c.v(j)); });
    }
}

// Half of 5 is rounded down to 2, so the quad runs from 8 to 12. Four pixels step by 1.25 texels,
// at 0, 1.25, 2.5 and 3.75, and show texels 0, 1, 2 and 3.
TEST_F(Dx8DrawPixelTest, OddWidthDrawsFourPixelsOverFiveTexels) {
    BeginFrame(0);
    m_Draw.DrawSprite(2, 10, 10, 0, 0, 5, 4, 0);
    ExpectSprite(EndFrame(), 8, 8, 12, 12, [](int i, int j) { return TexelColour(i * 5 / 4, j); });
}

TEST_F(Dx8DrawPixelTest, NeverLoadedSlotDrawsWhiteAndSlot32NothingAtAll) {
    BeginFrame(0);
    EXPECT_EQ(0, m_Draw.DrawSprite(20, 100, 100, 0, 0, 10, 10, 0));
    EXPECT_EQ(-1, m_Draw.DrawSprite(32, 300, 300, 0, 0, 10, 10, 0));
    std::vector<DWORD> frame = EndFrame();
    ExpectSprite(frame, 95, 95, 105, 105, [](int, int) { return (DWORD)0xFFFFFF; });
    // An empty rectangle makes the check look only for background, at the 2 x 2 pixels around
    // (295, 295), where a sprite of this size would have its top left corner.
    ExpectSprite(frame, 295, 295, 295, 295, [](int, int) { return (DWORD)0; });
}

TEST_F(Dx8DrawPixelTest, BlendModesReachTheDevice) {
    // Left half keyed out (transparent black), right half opaque grey.
    std::string name =
        File("half.bmp", MakeBmp24(4, 4, [](int x, int) { return x < 2 ? 0xFF00FFu : 0x404040u; }));
    ASSERT_EQ(0, m_Draw.CreateTexture(7, name.c_str(), COLORKEY_FROM_BITMAP));
    struct Case {
        int mode;
        DWORD keyed;
        DWORD grey;
    };
    // The keyed half is black with zero alpha, so it leaves the background's 0x20 in the first
    // three modes, while opaque drawing writes the black itself. For grey, adding gives 0x20 +
    // 0x40 = 0x60.
    const Case cases[] = {
        {BLEND_ALPHA, 0x202020, 0x404040},
        {BLEND_ADD, 0x202020, 0x606060},
        {BLEND_INVMULTIPLY, 0x202020, 0x181818},  // 0x20 x (1 - 0x40/0xFF)
        {BLEND_OPAQUE, 0x000000, 0x404040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(0, m_Draw.SetBlendMode(c.mode));
        BeginFrame(0xFF202020);
        m_Draw.DrawSprite(7, 2, 2, 0, 0, 4, 4, 0);
        std::vector<DWORD> frame = EndFrame();
        // The sprite covers pixels 0 to 3, so column 0 is in the keyed half and column 3 in the
        // grey half.
        EXPECT_EQ(c.keyed, At(frame, 0, 0));
        EXPECT_EQ(c.grey, At(frame, 3, 0));
    }
}

}  // namespace
