#include "gfx/Bmp.h"

#include <gtest/gtest.h>


#include "tests/gfx/ImageFiles.h"
#include "tests/gfx/ScratchFolder.h"

using namespace testfiles;

namespace {

const char* const FILE_NAME = "bmp_test.bmp";

class BmpTest : public ::testing::Test {
protected:
    int Load(const Bytes& bytes) {
        WriteBytes(FILE_NAME, bytes);
        return m_Bmp.LoadBmp(FILE_NAME);
    }
    CScratchFolder m_Folder;
    CBmp m_Bmp;
};

// A colour that differs at every pixel, so a wrong row or column shows.
std::uint32_t Gradient(int x, int y) {
    return (std::uint32_t)(x * 40 + 1) << 16 | (std::uint32_t)(y * 30 + 2) << 8 |
           (std::uint32_t)(x + y + 3);
}

std::vector<std::uint32_t> GreyPalette() {
    std::vector<std::uint32_t> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = (std::uint32_t)i * 0x010101u;
    return palette;
}

TEST_F(BmpTest, TrueColourRowsArePaddedAndReadBottomUp) {
    ASSERT_EQ(0, Load(MakeBmp24(5, 3, Gradient)));
    EXPECT_EQ(5, m_Bmp.GetWidth());
    EXPECT_EQ(3, m_Bmp.GetHeight());
    EXPECT_EQ(16, m_Bmp.m_Stride);
    // The top-left pixel is the first one of the last stored row.
    EXPECT_EQ(Gradient(0, 0) & 0xFF, m_Bmp.m_pData[2 * 16]);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(0xFF000000u | Gradient(x, y), m_Bmp.GetColor(x, y)) << x << "," << y;
}

TEST_F(BmpTest, PalettisedRowsArePaddedAndLookedUp) {
    for (int width : {4, 5, 8}) {
        SCOPED_TRACE(width);
        auto index = [](int x, int y) { return (std::uint8_t)(10 * y + x + 1); };
        ASSERT_EQ(0, Load(MakeBmp8(width, 4, GreyPalette(), index)));
        EXPECT_EQ(width + m_Bmp.GetRowPad(width), m_Bmp.m_Stride);
        EXPECT_EQ(256, m_Bmp.m_PaletteCount);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(0xFF000000u | index(x, y) * 0x010101u, m_Bmp.GetColor(x, y));
    }
}

TEST_F(BmpTest, PaletteEntryBecomesOpaqueRgbAndIgnoresTheReservedByte) {
    std::vector<std::uint32_t> palette(256, 0);
    palette[7] = 0x40302010;  // blue 0x10, green 0x20, red 0x30, reserved 0x40
    ASSERT_EQ(0, Load(MakeBmp8(5, 2, palette, [](int, int) { return (std::uint8_t)7; })));
    EXPECT_EQ(0xFF302010u, m_Bmp.GetColor(0, 0));
}

TEST_F(BmpTest, RowPadBringsRowsToMultiplesOfFour) {
    const int cases[][2] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {15, 1}, {16, 0}, {301, 3}};
    for (const auto& c : cases) EXPECT_EQ(c[1], m_Bmp.GetRowPad(c[0])) << c[0];
}

TEST_F(BmpTest, MissingFileLogsItsNameAndLeavesNoPixels) {
    EXPECT_EQ(1, m_Bmp.LoadBmp("no_such_dir/missing.bmp"));
    EXPECT_EQ("CBmp::LoadBmp bmpfile no_such_dir/missing.bmp open error\n", ReadText("DEBUG.TXT"));
    EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
    EXPECT_EQ(0, m_Bmp.GetWidth());
}

TEST_F(BmpTest, ForeignFileIsRefusedSilentlyWithZeroSizes) {
    Bytes png = PngStart(100, 40);
    EXPECT_EQ(2, Load(png));
    EXPECT_EQ(0, m_Bmp.GetWidth());
    EXPECT_EQ(0, m_Bmp.GetHeight());
    EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
    EXPECT_EQ("", ReadText("DEBUG.TXT"));
}

TEST_F(BmpTest, ForeignFileAfterABitmapZeroesTheHeaderInfo) {
    ASSERT_EQ(0, Load(MakeBmp24(3, 3, Gradient)));
    EXPECT_EQ(2, Load(PngStart(1, 1)));
    EXPECT_EQ(0, m_Bmp.GetWidth());
    EXPECT_EQ(0, m_Bmp.GetHeight());
}

TEST_F(BmpTest, PixelsOutsideTheImageHaveNoColour) {
    ASSERT_EQ(0, Load(MakeBmp24(3, 2, Gradient)));
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1000000, 1000000}};
    for (const auto& p : outside) EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(p[0], p[1]));
}

TEST_F(BmpTest, SecondLoadReplacesTheFirst) {
    ASSERT_EQ(0, Load(MakeBmp24(2, 2, [](int, int) { return 0x112233u; })));
    ASSERT_EQ(0, Load(MakeBmp8(9, 7, GreyPalette(), [](int, int) { return (std::uint8_t)0x80; })));
    EXPECT_EQ(9, m_Bmp.GetWidth());
    EXPECT_EQ(0xFF808080u, m_Bmp.GetColor(8, 6));
}

// Files whose fields would send the stated loading steps outside the palette
// or the pixel block: each is answered with result 3 and no pixels.
struct BadCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
};

TEST_F(BmpTest, UnsafeFieldsAreRefusedWithoutPixels) {
    const BadCase cases[] = {
        {"data size zero", [](Bytes& b) { Put32(b, 2, 54); }},
        {"data size negative", [](Bytes& b) { Put32(b, 2, 20); }},
        {"file size field near 4 GiB with rows missing",
         [](Bytes& b) { Put32(b, 2, 0xFFFFFFF0u); b.resize(54 + 16); }},
        {"height beyond the stored rows", [](Bytes& b) { Put32(b, 22, 5); }},
        {"width beyond the stored rows", [](Bytes& b) { Put32(b, 18, 7); }},
        {"huge width", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"huge width and height",
         [](Bytes& b) {
             Put32(b, 18, 0x7FFFFFFF);
             Put32(b, 22, 0x7FFFFFFF);
         }},
        {"negative height (top-down)", [](Bytes& b) { Put32(b, 22, (std::uint32_t)-3); }},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }},
        {"1 bit", [](Bytes& b) { Put16(b, 28, 1); }},
        {"4 bits", [](Bytes& b) { Put16(b, 28, 4); }},
        {"16 bits", [](Bytes& b) { Put16(b, 28, 16); }},
        {"32 bits", [](Bytes& b) { Put16(b, 28, 32); }},
        {"cut inside the info header", [](Bytes& b) { b.resize(30); }},
        {"cut inside the rows", [](Bytes& b) { b.resize(60); }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = MakeBmp24(4, 3, Gradient);
        c.spoil(b);
        EXPECT_EQ(3, Load(b));
        EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
    }
}

// What a short file holds is read; the rest of the header stays zeroed.
TEST_F(BmpTest, FileCutInsideTheInfoHeaderKeepsTheFieldsItHolds) {
    Bytes b = MakeBmp24(4, 3, Gradient);
    b.resize(26);
    EXPECT_EQ(3, Load(b));
    EXPECT_EQ(4, m_Bmp.GetWidth());
    EXPECT_EQ(3, m_Bmp.GetHeight());
    EXPECT_EQ(0, m_Bmp.m_Info.bmiHeader.biBitCount);
}

TEST_F(BmpTest, PalettisedDataOffsetBeyondTheFileSizeIsRefused) {
    Bytes b = MakeBmp8(4, 4, GreyPalette(), [](int, int) { return (std::uint8_t)1; });
    Put32(b, 10, (std::uint32_t)b.size() + 1);
    EXPECT_EQ(3, Load(b));
    EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
}

TEST_F(BmpTest, FileSizeFieldLargerThanTheFileIsCutToTheRowsPresent) {
    Bytes b = MakeBmp24(4, 3, Gradient);
    Put32(b, 2, 0x7FFFFFF0u);
    ASSERT_EQ(0, Load(b));
    EXPECT_EQ((LONG)(b.size() - 54), m_Bmp.m_DataSize);
    EXPECT_EQ(0xFF000000u | Gradient(0, 0), m_Bmp.GetColor(0, 0));
    EXPECT_EQ(0xFF000000u | Gradient(3, 2), m_Bmp.GetColor(3, 2));
}

TEST_F(BmpTest, RefusedLoadDropsTheEarlierPixels) {
    ASSERT_EQ(0, Load(MakeBmp24(2, 2, Gradient)));
    Bytes b = MakeBmp24(2, 2, Gradient);
    Put16(b, 28, 32);
    EXPECT_EQ(3, Load(b));
    EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
}

}  // namespace
