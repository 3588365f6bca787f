/*
 * Checks the vertices and device calls DrawSprite produces, on a device that records them. The
 * tests write texture sizes straight into the draw object, so no image file is needed, then draw
 * and compare the recorded quad. Screen corners come from the centre and half the size rounded
 * down, while texture coordinates come from the full source rectangle divided by the texture size.
 */
#include "gfx/Dx8Draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gfx/RecordingDevice.h"

namespace {

struct Corner {
    float x, y, u, v;
};

class Dx8DrawSpriteTest : public testdevice::CRecordingDrawTest {
protected:
    void SetUp() override { InitDraw(); }
    void SetTextureSize(unsigned int slot, int width, int height) {
        m_Draw.m_TexWidth[slot] = width;
        m_Draw.m_TexHeight[slot] = height;
    }
    // Checks the one drawn quad: corners in the order top-left, top-right,
    // bottom-left, bottom-right.
    void ExpectQuad(const Corner (&corners)[4]) {
        // Fatal, because the loop below reads the first quad and there must be one.
        ASSERT_EQ(1u, m_Device.m_Quads.size());
        for (int i = 0; i < 4; ++i) {
            const SpriteVertex& v = m_Device.m_Quads[0][i];
            SCOPED_TRACE(i);
            // Exact comparison of floats works because the texture sizes used are powers of two,
            // so the expected fractions have no rounding error.
            EXPECT_EQ(corners[i].x, v.x);
            EXPECT_EQ(corners[i].y, v.y);
            EXPECT_EQ(corners[i].u, v.u);
            EXPECT_EQ(corners[i].v, v.v);
            EXPECT_EQ(0.5f, v.z);
            EXPECT_EQ(1.0f, v.rhw);
        }
        // Emptied so that a test can draw and check again in a loop.
        m_Device.m_Quads.clear();
    }
};

// The source edges are 8 / 128 = 0.0625 and 88 / 128 = 0.6875. The left corners take the larger u;
// the screen positions stay as for a plain sprite.
TEST_F(Dx8DrawSpriteTest, MirroredRunnerSwapsItsHorizontalCoordinates) {
    SetTextureSize(3, 128, 128);
    EXPECT_EQ(0, m_Draw.DrawSprite(3, 320, 432, 8, 8, 80, 80, FLIP_HORIZONTAL));
    ExpectQuad({{280, 392, 0.6875f, 0.0625f},
                {360, 392, 0.0625f, 0.0625f},
                {280, 472, 0.6875f, 0.6875f},
                {360, 472, 0.0625f, 0.6875f}});
}

TEST_F(Dx8DrawSpriteTest, PlainCellCoversItsSourceRectangle) {
    SetTextureSize(2, 128, 128);
    EXPECT_EQ(0, m_Draw.DrawSprite(2, 128, 432, 0, 0, 96, 96, 0));
    ExpectQuad(
        {{80, 384, 0, 0}, {176, 384, 0.75f, 0}, {80, 480, 0, 0.75f}, {176, 480, 0.75f, 0.75f}});
}

// Halves of 5 and 3 round down to 2 and 1, giving a quad of 4 x 2 pixels. The texels are not cut:
// u runs from 1/8 to 6/8 and v from 2/8 to 5/8.
TEST_F(Dx8DrawSpriteTest, OddSizeLosesAPixelButKeepsItsTexels) {
    SetTextureSize(0, 8, 8);
    EXPECT_EQ(0, m_Draw.DrawSprite(0, 10, 20, 1, 2, 5, 3, 0));
    ExpectQuad({{8, 19, 0.125f, 0.25f},
                {12, 19, 0.75f, 0.25f},
                {8, 21, 0.125f, 0.625f},
                {12, 21, 0.75f, 0.625f}});
}

TEST_F(Dx8DrawSpriteTest, FlagsMirrorEachWayAndOtherBitsAreIgnored) {
    SetTextureSize(5, 16, 32);
    const float u0 = 0.25f, u1 = 0.75f, v0 = 0.25f, v1 = 0.5f;  // source (4, 8), 8 x 8
    struct Case {
        int flags;
        Corner corners[4];
    };
    // Bit 1 swaps u between left and right, bit 2 swaps v between top and bottom, and 3 does both.
    // Positions are the same in all cases.
    const Case cases[] = {
        {0, {{6, 6, u0, v0}, {14, 6, u1, v0}, {6, 14, u0, v1}, {14, 14, u1, v1}}},
        {4, {{6, 6, u0, v0}, {14, 6, u1, v0}, {6, 14, u0, v1}, {14, 14, u1, v1}}},
        {1, {{6, 6, u1, v0}, {14, 6, u0, v0}, {6, 14, u1, v1}, {14, 14, u0, v1}}},
        {2, {{6, 6, u0, v1}, {14, 6, u1, v1}, {6, 14, u0, v0}, {14, 14, u1, v0}}},
        {3, {{6, 6, u1, v1}, {14, 6, u0, v1}, {6, 14, u1, v0}, {14, 14, u0, v0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(0, m_Draw.DrawSprite(5, 10, 10, 4, 8, 8, 8, c.flags));
        ExpectQuad(c.corners);
    }
}

// The four colours of a slot go to the corners in the quad's order: top-left, top-right,
// bottom-left, bottom-right.
TEST_F(Dx8DrawSpriteTest, CornerColoursComeFromTheSlot) {
    m_Draw.m_VertexColor[7][0] = 0x11111111;
    m_Draw.m_VertexColor[7][1] = 0x22222222;
    m_Draw.m_VertexColor[7][2] = 0x33333333;
    m_Draw.m_VertexColor[7][3] = 0x44444444;
    m_Draw.DrawSprite(7, 10, 10, 0, 0, 2, 2, 0);
    ASSERT_EQ(1u, m_Device.m_Quads.size());
    EXPECT_EQ(0x11111111u, m_Device.m_Quads[0][0].diffuse);
    EXPECT_EQ(0x22222222u, m_Device.m_Quads[0][1].diffuse);
    EXPECT_EQ(0x33333333u, m_Device.m_Quads[0][2].diffuse);
    EXPECT_EQ(0x44444444u, m_Device.m_Quads[0][3].diffuse);
}

TEST_F(Dx8DrawSpriteTest, NeverLoadedSlotDrawsOneStripWithoutTexture) {
    EXPECT_EQ(0, m_Draw.DrawSprite(9, 100, 100, 0, 0, 10, 10, 0));
    // Stage 0 is cleared explicitly, so a texture left from an earlier sprite cannot show. The
    // draw is a triangle strip of 2 triangles with 28 bytes per vertex.
    const std::vector<std::string> expected = {"SetTexture 0 none", "SetVertexShader 324",
                                               "DrawPrimitiveUP 5 2 28"};
    EXPECT_EQ(expected, m_Device.m_Calls);
}

TEST_F(Dx8DrawSpriteTest, SlotsFrom32AndNegativeSlotsAreRefused) {
    EXPECT_EQ(-1, m_Draw.DrawSprite(32, 100, 100, 0, 0, 10, 10, 0));
    // As an unsigned number -1 becomes the largest slot, so it is refused like any slot from 32
    // up. Neither refusal reaches the device, and 31 is the last slot accepted.
    EXPECT_EQ(-1, m_Draw.DrawSprite((unsigned int)-1, 100, 100, 0, 0, 10, 10, 0));
    EXPECT_TRUE(m_Device.m_Calls.empty());
    EXPECT_EQ(0, m_Draw.DrawSprite(31, 100, 100, 0, 0, 10, 10, 0));
}

}  // namespace
