/*
 * Checks CDx8Font by drawing through it onto an in-memory test device and then reading back the
 * pixels, the device's reference count and the lines in DEBUG.TXT. Failures of the two creation
 * steps are armed through the seam just before the Create call they should hit. The reference
 * count stands at 1 with no font alive and at 2 while one is held, which is how leaks and early
 * releases show. Layout is compared pixel by pixel with a second device, drawn either by another
 * CDx8Font or by a D3DX font directly.
 */
#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gfx/Dx8Font.h"
#include "testkit/SeamReset.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextTestDevice.h"

namespace {

const std::uint32_t WHITE = 0xFFFFFFFF;

// Binary mode keeps the Shift-JIS bytes and line ends exactly as stored, since the tests compare
// the whole log. A missing file reads as an empty string.
std::string ReadLog() {
    std::ifstream in("DEBUG.TXT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The right edge is one past the last lit column, so text cut at the back buffer's edge gives 640,
// not 639.
InkBox LitBox(const CTextTestSurface& target) {
    return InkBoxOf(640, 480, 0, [&](int x, int y) { return target.Pixel32(x, y); });
}

class Dx8Font : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetSeam(); }
    void TearDown() override { testsupport::ResetSeam(); }
    // The log is opened by a relative path, so each test needs its own working folder; otherwise
    // lines from an earlier test would break the exact comparisons.
    testsupport::CScratchWorkingFolder m_Folder;
    CTextTestDevice device{D3DFMT_A8R8G8B8, 4};
};

// Covers three ways to have no font: never created, released, and a failed Create.
TEST_F(Dx8Font, PrintWithoutAFontDrawsNothing) {
    CDx8Font font;
    EXPECT_EQ(font.Print(0, 48, "SCORE %d", 12), -1);
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    font.Release();
    seam::FailCall(seam::Fail::CREATE_FONT, 1, 0);
    EXPECT_EQ(font.Create(&device, 10, 0), -1);
    EXPECT_EQ(font.Print(0, 48, "SCORE %d", 12), -1);
    EXPECT_TRUE(device.m_Target.Blank());
    EXPECT_EQ(device.m_References, 1u);
}

TEST_F(Dx8Font, EachCreationFailureLogsItsLine) {
    const int gdiFonts = seam::LiveGdiFonts();
    CDx8Font font;
    seam::FailCall(seam::Fail::CREATE_FONT, 1, 0);
    EXPECT_EQ(font.Create(&device, 10, 0), -1);
    // CreateFont succeeds this time, so a GDI font already exists when the D3DX step fails; that
    // is the path the live count below guards.
    seam::FailCall(seam::Fail::CREATE_D3DX_FONT, 1, E_OUTOFMEMORY);
    EXPECT_EQ(font.Create(&device, 10, 0), -1);
    EXPECT_EQ(ReadLog(), "CreateFont error\nD3DXCreateFontIndirect FALSE\n");
    EXPECT_EQ(seam::LiveGdiFonts(), gdiFonts);  // the GDI font is not left behind
    EXPECT_EQ(font.Print(0, 0, "HI %d", 100), -1);
    EXPECT_TRUE(device.m_Target.Blank());
}

// Create on an object that already holds a font: a failure leaves it with no
// font at all, and a success with only the new one.
TEST_F(Dx8Font, CreateOverAHeldFontLeavesOneFontOrNone) {
    struct Case {
        const seam::FailurePoint* failing;  // null: Create succeeds
        // What the failing call returns: a null handle for CreateFont, an HRESULT for the D3DX
        // call.
        long result;
        int printed;
    };
    const Case cases[] = {{&seam::Fail::CREATE_FONT, 0, -1},
                          {&seam::Fail::CREATE_D3DX_FONT, E_OUTOFMEMORY, -1},
                          {nullptr, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing ? c.failing->Name() : "success");
        {
            // The inner scope ends the font's life before the count is read again, so the
            // destructor is checked for each case too.
            CDx8Font font;
            ASSERT_EQ(font.Create(&device, 10, 0), 0);
            if (c.failing) seam::FailCall(*c.failing, 1, c.result);
            EXPECT_EQ(font.Create(&device, 10, 0), c.failing ? -1 : 0);
            EXPECT_EQ(font.Print(0, 0, "HI %d", 100), c.printed);
            EXPECT_EQ(device.m_Target.Blank(), c.failing != nullptr);
            // A replaced font that was not released would make this 3 on success, or 2 on failure.
            EXPECT_EQ(device.m_References, c.failing ? 1u : 2u);
        }
        EXPECT_EQ(device.m_References, 1u);
        // The cases share one device, so each must start from a blank target for the Blank check
        // to mean anything.
        device.m_Target.Fill(0);
    }
}

TEST_F(Dx8Font, SuccessLogsItsShiftJisLineAndAnEmptyLine) {
    const int gdiFonts = seam::LiveGdiFonts();
    CDx8Font font;
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    EXPECT_EQ(ReadLog(), std::string("CreateFont\x90\xB3\x8F\xED\x90\xAC\x8C\xF7\x81\x42\n\n"));
    // The GDI font is only needed during Create: the count is back to its old value while the D3DX
    // font is still held.
    EXPECT_EQ(seam::LiveGdiFonts(), gdiFonts);
}

TEST_F(Dx8Font, ScoreDrawsOpaqueWhiteInItsBoxFromItsCorner) {
    CDx8Font font;
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    EXPECT_EQ(font.Print(0, 48, "SCORE %d", 12), 0);
    const InkBox b = LitBox(device.m_Target);
    ASSERT_GT(b.lit, 0);
    EXPECT_GT(b.white, 20);
    EXPECT_LE(b.left, 1);  // the side bearing of "S"
    EXPECT_GE(b.top, 48);
    // One text line is at most 16 pixels high here: 48 + 16 = 64.
    EXPECT_LE(b.bottom, 64);
    EXPECT_GT(b.right, 40);
    EXPECT_LT(b.right, 80);

    // The corner is the text's origin: printed 5 pixels right and 7 down,
    // the same pixels move by exactly that.
    CTextTestDevice moved{D3DFMT_A8R8G8B8, 4};
    CDx8Font other;
    ASSERT_EQ(other.Create(&moved, 10, 0), 0);
    other.Print(5, 55, "SCORE %d", 12);
    for (int y = 48; y < 64; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(device.m_Target.Pixel32(x, y), moved.m_Target.Pixel32(x + 5, y + 7));
}

TEST_F(Dx8Font, TextIsCutAtTheBackBufferEdges) {
    CDx8Font font;
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    font.Print(600, 100, "TIME %d TIME %d", 60, 60);
    const InkBox b = LitBox(device.m_Target);
    EXPECT_GE(b.left, 600);
    EXPECT_EQ(b.right, 640);
    device.m_Target.Fill(0);
    // Row 480 is the first below the back buffer. Printing there still counts as success, unlike
    // printing without a font.
    EXPECT_EQ(font.Print(0, 480, "TIME %d", 60), 0);
    EXPECT_EQ(font.Print(100, 600, "TIME %d", 60), 0);
    EXPECT_TRUE(device.m_Target.Blank());
}

TEST_F(Dx8Font, TabsAndLineEndsLayOutAsTheFontDoes) {
    CDx8Font font;
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    font.Print(20, 100, "A\t%s\n%d", "B", 7);
    CTextTestDevice expected{D3DFMT_A8R8G8B8, 4};
    ID3DXFont* direct = SystemFontFor(&expected);
    ASSERT_NE(direct, nullptr);
    // The rectangle runs from the print position to the back buffer's far corner, the same area
    // Print has to use for the pictures to match.
    RECT rect = {20, 100, 640, 480};
    direct->DrawTextA("A\tB\n7", -1, &rect, DT_EXPANDTABS, WHITE);
    direct->Release();
    // Without this, two empty pictures would pass the comparison.
    EXPECT_FALSE(device.m_Target.Blank());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(device.m_Target.Pixel32(x, y), expected.m_Target.Pixel32(x, y));
}

TEST_F(Dx8Font, JapaneseLiteralsDrawAsTheirShiftJisCharacters) {
    CDx8Font font;
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    font.Print(0, 0, "テスト%d", 1);  // compiled to code page 932
    CTextTestDevice expected{D3DFMT_A8R8G8B8, 4};
    CDx8Font bytes;
    ASSERT_EQ(bytes.Create(&expected, 10, 0), 0);
    // The final "1" is a separate literal because a hex escape takes every hex digit after it and
    // would swallow the 1.
    bytes.Print(0, 0, "%s",
                "\x83\x65\x83\x58\x83\x67"
                "1");
    CTextTestDevice boxes{D3DFMT_A8R8G8B8, 4};
    CDx8Font missing;
    ASSERT_EQ(missing.Create(&boxes, 10, 0), 0);
    missing.Print(0, 0, "%s",
                  "\xF0\x40\xF0\x40\xF0\x40"
                  "1");  // no face has these
    // Matching the expected bytes is not enough, as both pictures could show the missing-character
    // box; one pixel that differs from the box picture rules that out.
    bool same = true, likeBoxes = true;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 640; ++x) {
            same = same && device.m_Target.Pixel32(x, y) == expected.m_Target.Pixel32(x, y);
            likeBoxes = likeBoxes && device.m_Target.Pixel32(x, y) == boxes.m_Target.Pixel32(x, y);
        }
    EXPECT_TRUE(same);
    EXPECT_FALSE(likeBoxes);
    EXPECT_FALSE(device.m_Target.Blank());
}

TEST_F(Dx8Font, OverlongTextIsCutToTheBuffer) {
    CDx8Font font;
    ASSERT_EQ(font.Create(&device, 10, 0), 0);
    // The 1000 letters alone overrun the buffer, so the line end and the X after them are cut off.
    // Had they survived, the X would light pixels below row 16.
    const std::string line(1000, 'W');
    EXPECT_EQ(font.Print(0, 0, "%s\n%s", line.c_str(), "X"), 0);
    // Only the first 259 bytes are drawn, so the second line never comes.
    const InkBox b = LitBox(device.m_Target);
    EXPECT_LE(b.bottom, 16);
}

TEST_F(Dx8Font, ReleaseAndDestructorGiveTheFontBack) {
    {
        CDx8Font font;
        ASSERT_EQ(font.Create(&device, 10, 0), 0);
        EXPECT_EQ(device.m_References, 2u);
        font.Release();
        EXPECT_EQ(device.m_References, 1u);
        font.Release();  // twice is harmless
        EXPECT_EQ(font.Print(0, 0, "HI %d", 100), -1);
        // A released object can be used again; this second font is left for the destructor to give
        // back.
        ASSERT_EQ(font.Create(&device, 10, 0), 0);
        EXPECT_EQ(font.Print(0, 0, "HI %d", 100), 0);
    }
    EXPECT_EQ(device.m_References, 1u);
}

}  // namespace
