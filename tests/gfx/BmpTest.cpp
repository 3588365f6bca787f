/*
 * Writes generated bitmap bytes to a file, loads them with CBmp and compares its result, sizes and
 * pixel colours with what the generator was told to draw. The tests pin four results: 0 for an
 * accepted file, 1 for one that cannot be opened or read, 2 for a foreign format and 3 for an
 * impossible header. GetColor answers 0xFFFFFFFF where there is no pixel and otherwise an opaque
 * colour, so expected values carry 0xFF000000. GoogleTest builds a new fixture per test, while
 * loads within a test share one CBmp; many tests load a good bitmap first so that leftovers would
 * show.
 */
#include "gfx/Bmp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/gfx/BitmapLayouts.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace testfiles;

namespace {

const char* const FILE_NAME = "bmp_test.bmp";

class BmpTest : public ::testing::Test {
protected:
    // Overwrites the same file on each call and hands back LoadBmp's result, so a test can load
    // several times into the one m_Bmp.
    int Load(const Bytes& bytes) {
        WriteBytes(FILE_NAME, bytes);
        return m_Bmp.LoadBmp(FILE_NAME);
    }
    // Declared before m_Bmp, so it is set up first and torn down last. The bitmap file and
    // DEBUG.TXT are both named relative to the working folder.
    testsupport::CScratchWorkingFolder m_Folder;
    CBmp m_Bmp;
};

const auto Gradient = GradientColor;

// Entry i holds i in all three channels, so the expected colour follows from the index alone: 0x80
// gives 0x808080.
std::vector<std::uint32_t> GreyPalette() {
    std::vector<std::uint32_t> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = (std::uint32_t)i * 0x010101u;
    return palette;
}

TEST_F(BmpTest, TrueColourRowsArePaddedAndReadBottomUp) {
    ASSERT_EQ(0, Load(MakeBmp24(5, 3, Gradient)));
    EXPECT_EQ(5, m_Bmp.GetWidth());
    EXPECT_EQ(3, m_Bmp.GetHeight());
    // Five pixels of 3 bytes make 15, padded to 16. Row 0 is stored last, at byte 2 * 16 = 32, and
    // its first byte is blue, the low byte of the colour.
    EXPECT_EQ(16, m_Bmp.m_Stride);
    // The top-left pixel is the first one of the last stored row.
    EXPECT_EQ(Gradient(0, 0) & 0xFF, m_Bmp.m_pData[2 * 16]);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(0xFF000000u | Gradient(x, y), m_Bmp.GetColor(x, y)) << x << "," << y;
}

TEST_F(BmpTest, PalettisedRowsArePaddedAndLookedUp) {
    // Widths 4 and 8 need no padding; 5 needs three bytes, for a stride of 8.
    for (int width : {4, 5, 8}) {
        SCOPED_TRACE(width);
        // Differs at every pixel and is never 0: the values run from 1 to 38 at the widest, so a
        // row or column mix-up changes the colour.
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

// Entries the file's palette lacks are black, never the bytes behind the
// palette nor entries of an earlier load.
TEST_F(BmpTest, IndicesBeyondAShortPaletteAreBlack) {
    for (const auto& [bits, entries] : SHORT_PALETTES) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(entries) + " entries");
        // A full white palette goes in first, so an entry surviving into the next load would show
        // as white instead of black.
        const std::vector<std::uint32_t> white(256, 0xFFFFFF);
        ASSERT_EQ(0, Load(MakeBmp8(4, 2, white, [](int, int) { return (std::uint8_t)0; })));
        const ShortPaletteBitmap p = ShortPalette(bits, entries);
        ASSERT_EQ(0, Load(MakeBmp(p.layout, p.value)));
        EXPECT_EQ(entries, m_Bmp.m_PaletteCount);
        // With 4 bits and 3 entries, row 0 holds the indices 0, 1, 2, 0 and row 1 holds 3, 15, 3,
        // 15, all of them past the palette.
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(0xFF000000u | (p.layout.palette[x % entries] & 0xFFFFFF),
                      m_Bmp.GetColor(x, 0));
            EXPECT_EQ(0xFF000000u, m_Bmp.GetColor(x, 1)) << "index " << p.value(x, 1);
        }
    }
}

TEST_F(BmpTest, RowPadBringsRowsToMultiplesOfFour) {
    // Pairs of row length in bytes and expected padding: 301 leaves 1 over a multiple of four, so
    // it needs 3 more.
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
    // Leaves a width and height of 3 behind, so the zeros below prove that the refused load
    // cleared them.
    ASSERT_EQ(0, Load(MakeBmp24(3, 3, Gradient)));
    EXPECT_EQ(2, Load(PngStart(1, 1)));
    EXPECT_EQ(0, m_Bmp.GetWidth());
    EXPECT_EQ(0, m_Bmp.GetHeight());
}

TEST_F(BmpTest, PixelsOutsideTheImageHaveNoColour) {
    ASSERT_EQ(0, Load(MakeBmp24(3, 2, Gradient)));
    // Both negative sides, the first column and row past a 3 x 2 image, and a point far outside
    // it.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1000000, 1000000}};
    for (const auto& p : outside) EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(p[0], p[1]));
}

TEST_F(BmpTest, SecondLoadReplacesTheFirst) {
    ASSERT_EQ(0, Load(MakeBmp24(2, 2, [](int, int) { return 0x112233u; })));
    // Changes depth and size together. Pixel (8, 6) is the last one of the new image and lies
    // outside the old 2 x 2 one.
    ASSERT_EQ(0, Load(MakeBmp8(9, 7, GreyPalette(), [](int, int) { return (std::uint8_t)0x80; })));
    EXPECT_EQ(9, m_Bmp.GetWidth());
    EXPECT_EQ(0xFF808080u, m_Bmp.GetColor(8, 6));
}

TEST_F(BmpTest, EveryUncompressedLayoutIsReadPixelByPixel) {
    for (const BitmapCase& c : BitmapCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, Load(MakeBmp(c.layout, c.value)));
        // A negative height marks rows stored top-down; GetHeight must report it without the sign,
        // so -4 becomes 4.
        const int height = c.layout.height < 0 ? -c.layout.height : c.layout.height;
        EXPECT_EQ(c.layout.width, m_Bmp.GetWidth());
        EXPECT_EQ(height, m_Bmp.GetHeight());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.layout.width; ++x)
                EXPECT_EQ(0xFF000000u | c.color(x, y), m_Bmp.GetColor(x, y)) << x << "," << y;
        EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(c.layout.width, 0));
        EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, height));
    }
}

// A channel widens as value * 255 / maximum, rounded down. A 5-bit 16 becomes 4080 / 31 = 131,
// whereas repeating the upper bits would give 132, so the test tells the two methods apart.
TEST_F(BmpTest, SixteenBitPixelsWidenEveryValueInProportion) {
    struct Case {
        BmpLayout layout;
        std::vector<std::uint32_t> masks;
    };
    const Case cases[] = {
        {{.width = 256, .height = 256, .bits = 16}, RGB555},
        {{.width = 256, .height = 256, .bits = 16, .compression = BITFIELDS, .masks = RGB565},
         RGB565}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.masks[1]);
        ASSERT_EQ(0, Load(MakeBmp(c.layout, EverySixteenBitValue)));
        const PixelColor color = WidenedColor(EverySixteenBitValue, c.masks);
        // Counts every mismatch among the 65536 pixels but prints only the first three; the
        // increment runs only when the colours differ.
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (m_Bmp.GetColor(x, y) != (0xFF000000u | color(x, y)) && wrong++ < 3)
                    ADD_FAILURE() << std::hex << "value " << EverySixteenBitValue(x, y) << ": "
                                  << m_Bmp.GetColor(x, y);
        EXPECT_EQ(0, wrong);
    }
}

TEST_F(BmpTest, CompressedFilesKeepTheirSizeButHaveNoPixels) {
    struct Case {
        const char* name;
        int bits;
        std::uint32_t compression;
        int height;
    };
    const Case cases[] = {{"RLE8", 8, 1, 3},        {"RLE4", 4, 2, 3},
                          {"JPEG inside", 0, 4, 3}, {"PNG inside", 0, 5, 3},
                          {"unknown", 24, 9, 3},    {"RLE8 top-down", 8, 1, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives m_Bmp a pixel buffer, so the null m_pData below shows that the compressed load
        // dropped it.
        ASSERT_EQ(0, Load(MakeBmp24(2, 2, Gradient)));
        BmpLayout layout{.width = 7,
                         .height = c.height,
                         .bits = c.bits,
                         .compression = c.compression};
        EXPECT_EQ(0, Load(MakeBmp(layout, [](int, int) { return 1u; })));
        EXPECT_EQ(7, m_Bmp.GetWidth());
        EXPECT_EQ(3, m_Bmp.GetHeight());
        EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
        EXPECT_EQ(nullptr, m_Bmp.m_pData);
    }
}

// Headers no bitmap has: answered with result 3, and the pixels of an
// earlier load are gone.
TEST_F(BmpTest, HeadersNoBitmapHasAreRefusedWithoutPixels) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // Each case edits a valid 24-bit file in place. In the BMP layout the info header starts at
    // byte 14 with its own size, followed by width at 18, height at 22, bit depth at 28 and
    // compression at 30. The height 0x80000000 has no positive counterpart in 32 bits, so it
    // cannot be turned into a row count.
    const Case cases[] = {
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }},
        {"negative width", [](Bytes& b) { Put32(b, 18, (std::uint32_t)-4); }},
        {"zero height", [](Bytes& b) { Put32(b, 22, 0); }},
        {"the most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
        {"7 bits", [](Bytes& b) { Put16(b, 28, 7); }},
        {"no bits", [](Bytes& b) { Put16(b, 28, 0); }},
        {"24 bits with masks", [](Bytes& b) { Put32(b, 30, 3); }},
        {"16 bits behind a 12-byte header",
         [](Bytes& b) {
             Put32(b, 14, 12);
             Put16(b, 28, 16);
         }},
        {"cut inside the info header", [](Bytes& b) { b.resize(30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, Load(MakeBmp24(2, 2, Gradient)));
        Bytes b = MakeBmp24(4, 3, Gradient);
        c.spoil(b);
        EXPECT_EQ(3, Load(b));
        EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
    }
}

// Files shorter than their headers claim, or with forged size fields, keep
// their header size; only the pixels the file holds have a colour.
TEST_F(BmpTest, ShortOrForgedFilesKeepTheirSizeAndThePixelsPresent) {
    struct Probe {
        int x, y;
        std::uint32_t color;
    };
    const std::uint32_t NONE = 0xFFFFFFFFu;
    // Takes coordinates of the unspoiled 4 x 3 bitmap, which differ from the probed ones when a
    // case changes the height.
    auto at = [](int x, int y) { return 0xFF000000u | Gradient(x, y); };
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        LONG width, height;
        std::vector<Probe> probes;
    };
    // The unspoiled file has 54 header bytes and three rows of 12, 90 bytes in all, with row 2
    // stored first. Missing bytes therefore cost the top rows first. With the height raised to 5,
    // the stored rows become rows 4, 3 and 2, so (1, 4) shows the old (1, 2) and row 0 has no
    // data.
    const Case cases[] = {
        {"file size field gives no data",
         [](Bytes& b) { Put32(b, 2, 54); },
         4,
         3,
         {{0, 0, at(0, 0)}, {3, 2, at(3, 2)}}},
        {"file size field below the headers",
         [](Bytes& b) { Put32(b, 2, 20); },
         4,
         3,
         {{0, 0, at(0, 0)}, {3, 2, at(3, 2)}}},
        {"file size field near 4 GiB, rows missing",
         [](Bytes& b) {
             Put32(b, 2, 0xFFFFFFF0u);
             // Keeps the 12 bytes of row 2 and 4 bytes of row 1; row 0 is gone.
             b.resize(54 + 16);
         },
         4,
         3,
         {{0, 0, NONE}, {3, 2, at(3, 2)}}},
        {"height beyond the stored rows",
         [](Bytes& b) { Put32(b, 22, 5); },
         4,
         5,
         {{0, 0, NONE}, {1, 4, at(1, 2)}}},
        {"width beyond the stored rows",
         [](Bytes& b) { Put32(b, 18, 7); },
         7,
         3,
         {{0, 0, NONE}, {0, 2, at(0, 2)}}},
        {"huge width", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }, 0x7FFFFFFF, 3, {{0, 0, NONE}}},
        {"huge width and height",
         [](Bytes& b) {
             Put32(b, 18, 0x7FFFFFFF);
             Put32(b, 22, 0x7FFFFFFF);
         },
         0x7FFFFFFF,
         0x7FFFFFFF,
         {{0, 0, NONE}}},
        {"huge width and height, 32 bits",
         [](Bytes& b) {
             // A row now takes 8,589,934,588 bytes, more than 32 bits hold, and all rows together
             // come just under 2^64, beyond a signed 64-bit value. Size arithmetic that wraps
             // could make the missing pixels look present.
             Put16(b, 28, 32);
             Put32(b, 18, 0x7FFFFFFF);
             Put32(b, 22, 0x7FFFFFFF);
         },
         0x7FFFFFFF,
         0x7FFFFFFF,
         {{0, 0, NONE}}},
        {"cut inside the rows",
         [](Bytes& b) { b.resize(60); },
         4,
         3,
         {{0, 0, NONE}, {0, 2, at(0, 2)}, {1, 2, at(1, 2)}, {2, 2, NONE}}},
        {"pixel offset beyond the file",
         [](Bytes& b) {
             Put32(b, 30, 3);
             Put16(b, 28, 32);
             // Puts the pixel data at byte 91 of a 90-byte file; the load still succeeds and keeps
             // the size.
             Put32(b, 10, (std::uint32_t)b.size() + 1);
         },
         4,
         3,
         {{0, 0, NONE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = MakeBmp24(4, 3, Gradient);
        c.spoil(b);
        EXPECT_EQ(0, Load(b));
        EXPECT_EQ(c.width, m_Bmp.GetWidth());
        EXPECT_EQ(c.height, m_Bmp.GetHeight());
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.color, m_Bmp.GetColor(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(BmpTest, PalettisedDataOffsetBeyondTheFileSizeLeavesNoPixels) {
    // Index 1 would read as 0xFF010101, so a pixel fetched despite the bad offset cannot pass for
    // the no-colour answer.
    Bytes b = MakeBmp8(4, 4, GreyPalette(), [](int, int) { return (std::uint8_t)1; });
    Put32(b, 10, (std::uint32_t)b.size() + 1);
    EXPECT_EQ(0, Load(b));
    EXPECT_EQ(4, m_Bmp.GetHeight());
    EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
}

// Opening a directory fails on Windows; here it opens and cannot be read.
TEST_F(BmpTest, ADirectoryNamedLikeABitmapIsAnOpenError) {
    // A failed read must look the same as a failed open: result 1, the same log line and no size.
    std::filesystem::create_directory("x.bmp");
    EXPECT_EQ(1, m_Bmp.LoadBmp("x.bmp"));
    EXPECT_EQ("CBmp::LoadBmp bmpfile x.bmp open error\n", ReadText("DEBUG.TXT"));
    EXPECT_EQ(0, m_Bmp.GetWidth());
    EXPECT_EQ(0xFFFFFFFFu, m_Bmp.GetColor(0, 0));
}

}  // namespace
