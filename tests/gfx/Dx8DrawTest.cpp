/*
 * Drives a draw object on a recording device that keeps the calls it gets as short strings, so a
 * test can compare the order and arguments of calls as well as the object's fields. InitDraw
 * readies the object and leaves the call list empty, so what a test then finds there comes from
 * its own calls. The device's two surfaces carry reference counts that show what the object took
 * and gave back.
 */
#include "gfx/Dx8Draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gfx/RecordingDevice.h"

namespace {

using Dx8DrawTest = testdevice::CRecordingDrawTest;

TEST_F(Dx8DrawTest, ConstructedObjectHasEmptyOneByOneSlotsWithWhiteCorners) {
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        EXPECT_EQ(nullptr, m_Draw.m_pTexture[slot]);
        EXPECT_EQ(1, m_Draw.m_TexWidth[slot]);
        EXPECT_EQ(1, m_Draw.m_TexHeight[slot]);
        EXPECT_FALSE(m_Draw.m_Loaded[slot]);
        EXPECT_STREQ("", m_Draw.m_TexFile[slot]);
        for (D3DCOLOR corner : m_Draw.m_VertexColor[slot]) EXPECT_EQ(0xFFFFFFFFu, corner);
    }
    EXPECT_FALSE(m_Draw.m_Init);
    EXPECT_FALSE(m_Draw.m_Ready);
    EXPECT_FALSE(m_Draw.m_CanRenderTarget);
    EXPECT_EQ(0u, m_Draw.m_ClearColor);
}

TEST_F(Dx8DrawTest, InitKeepsItsArgumentsAndSetsTheDefaultStatesInOrder) {
    ASSERT_EQ(0, m_Draw.Init(&m_Device, &m_Mode, &m_Params));
    EXPECT_TRUE(m_Draw.m_Init);
    EXPECT_TRUE(m_Draw.m_Ready);
    EXPECT_EQ(&m_Device, m_Draw.m_pDevice);
    EXPECT_EQ(&m_Mode, m_Draw.m_pDisplayMode);
    EXPECT_EQ(&m_Params, m_Draw.m_pPresentParams);
    // The two surfaces are fetched before the first state is set. The last three entries are the
    // same ones LowestBlendBitDecides expects for alpha blending, so a fresh object blends by
    // alpha.
    const std::vector<std::string> expected = {
        "GetRenderTarget", "GetDepthStencilSurface",
        "TSS 0 1=4",       "TSS 0 3=0",
        "TSS 0 2=2",       "TSS 0 4=4",
        "TSS 0 6=0",       "TSS 0 5=2",
        "RS 23=8",         "RS 7=0",
        "RS 14=1",         "RS 22=1",
        "TSS 0 13=4",      "TSS 0 14=4",
        "TSS 0 16=1",      "TSS 0 17=1",
        "RS 27=1",         "RS 20=6",
        "RS 19=5",
    };
    EXPECT_EQ(expected, m_Device.m_Calls);
    EXPECT_EQ(&m_Device.m_BackBuffer, m_Draw.m_pBackBuffer);
    EXPECT_EQ(&m_Device.m_DepthBuffer, m_Draw.m_pDepthBuffer);
}

TEST_F(Dx8DrawTest, LowestBlendBitDecides) {
    InitDraw();
    struct Case {
        int flags;
        std::vector<std::string> states;
    };
    const std::vector<std::string> alpha = {"RS 27=1", "RS 20=6", "RS 19=5"};
    const std::vector<std::string> add = {"RS 27=1", "RS 20=2", "RS 19=5"};
    const std::vector<std::string> invMultiply = {"RS 27=1", "RS 20=4", "RS 19=1"};
    const std::vector<std::string> opaque = {"RS 27=0", "RS 20=1", "RS 19=2"};
    // 6 is binary 110, whose lowest set bit is 2, so it adds; 12 is 1100, so bit 4 wins. 8 and
    // 0x70 have none of the lowest three bits and fall to opaque.
    const Case cases[] = {{1, alpha},  {3, alpha},  {7, alpha},       {0x7F, alpha},
                          {2, add},    {6, add},    {4, invMultiply}, {12, invMultiply},
                          {0, opaque}, {8, opaque}, {0x70, opaque}};
    for (const Case& c : cases) {
        m_Device.m_Calls.clear();
        EXPECT_EQ(0, m_Draw.SetBlendMode(c.flags));
        EXPECT_EQ(c.states, m_Device.m_Calls) << "flags " << c.flags;
    }
}

TEST_F(Dx8DrawTest, EverythingThatNeedsTheDeviceIsRefusedBeforeInit) {
    EXPECT_EQ(-1, m_Draw.SetBlendMode(BLEND_ALPHA));
    EXPECT_EQ(-1, m_Draw.DrawSprite(0, 10, 10, 0, 0, 4, 4, 0));
    // This call succeeds without a device because it just stores the answer for later texture
    // loads.
    EXPECT_EQ(0, m_Draw.SetRenderTargetUsable(true));
    EXPECT_TRUE(m_Draw.m_CanRenderTarget);
    m_Draw.ReleaseAll();
    EXPECT_TRUE(m_Device.m_Calls.empty());
}

TEST_F(Dx8DrawTest, ClearTakesTheWholeTargetAndDepthWithTheClearColour) {
    InitDraw();
    EXPECT_EQ(0, m_Draw.Clear());
    const std::vector<std::string> expected = {"Clear 0 all 3 0 1.000000 0"};
    EXPECT_EQ(expected, m_Device.m_Calls);
}

TEST_F(Dx8DrawTest, NextPowerOfTwoStopsAt8192) {
    // The result is at least 2, even for zero and negative input. 4097 still rounds up to 8192,
    // but 8193 has no power left below the cap and comes back unchanged.
    const int cases[][2] = {{-5, 2},      {0, 2},       {1, 2},       {2, 2},       {3, 4},
                            {8, 8},       {9, 16},      {40, 64},     {100, 128},   {300, 512},
                            {4097, 8192}, {5000, 8192}, {8192, 8192}, {8193, 8193}, {9000, 9000}};
    for (const auto& c : cases) EXPECT_EQ(c[1], m_Draw.NextPowerOfTwo(c[0])) << c[0];
}

TEST_F(Dx8DrawTest, SurfaceReferencesAreReleasedOnceBeforeAResetAndAtTheEnd) {
    InitDraw();
    // One reference belongs to the device and the second was taken by Init.
    EXPECT_EQ(2u, m_Device.m_BackBuffer.m_Refs);
    EXPECT_EQ(2u, m_Device.m_DepthBuffer.m_Refs);
    m_Draw.ReleaseTextures();
    EXPECT_EQ(nullptr, m_Draw.m_pBackBuffer);
    EXPECT_EQ(nullptr, m_Draw.m_pDepthBuffer);
    EXPECT_EQ(1u, m_Device.m_BackBuffer.m_Refs);
    // Releasing again must not take the device's own reference: the pointers are null by now, so
    // the counts stay at 1.
    m_Draw.ReleaseTextures();
    m_Draw.ReleaseAll();
    EXPECT_EQ(1u, m_Device.m_BackBuffer.m_Refs);
    EXPECT_EQ(1u, m_Device.m_DepthBuffer.m_Refs);
}

TEST_F(Dx8DrawTest, DestructorLetsGoOfTheSurfaces) {
    {
        // The inner scope ends the object's life before the counts are read.
        CDx8Draw draw;
        ASSERT_EQ(0, draw.Init(&m_Device, &m_Mode, &m_Params));
    }
    EXPECT_EQ(1u, m_Device.m_BackBuffer.m_Refs);
    EXPECT_EQ(1u, m_Device.m_DepthBuffer.m_Refs);
}

}  // namespace
