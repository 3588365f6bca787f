// Bitmaps of every uncompressed layout the bitmap reader takes beyond the
// two the framework was written for, each with the colour every pixel must
// come out as: from the reader's GetColor and from the texture loader alike.
#pragma once

#include <string>
#include <vector>

#include "tests/gfx/ImageFiles.h"

namespace testfiles {

struct BitmapCase {
    std::string name;
    BmpLayout layout;
    PixelValue value;
    PixelColor color;  // 0x00RRGGBB
};

// The channel of `value` under a narrow mask, widened to 8 bits in
// proportion, rounded down: its full value becomes 255.
inline std::uint32_t Widened(std::uint32_t value, std::uint32_t mask) {
    while ((mask & 1) == 0) {
        mask >>= 1;
        value >>= 1;
    }
    return (value & mask) * 255 / mask;
}

// Every value of a 16-bit pixel once, on a 256 x 256 bitmap.
inline std::uint32_t EverySixteenBitValue(int x, int y) { return (std::uint32_t)(y * 256 + x); }

inline PixelColor WidenedColor(const PixelValue& value, const std::vector<std::uint32_t>& masks) {
    return [=](int x, int y) {
        std::uint32_t v = value(x, y);
        return Widened(v, masks[0]) << 16 | Widened(v, masks[1]) << 8 | Widened(v, masks[2]);
    };
}

// A colour that differs at every pixel, so a wrong row or column shows.
inline std::uint32_t GradientColor(int x, int y) {
    return (std::uint32_t)(x * 40 + 1) << 16 | (std::uint32_t)(y * 30 + 2) << 8 |
           (std::uint32_t)(x + y + 3);
}

inline std::vector<std::uint32_t> PaletteOf(int entries) {
    std::vector<std::uint32_t> palette;
    palette.reserve(entries);
    for (int i = 0; i < entries; ++i)
        palette.push_back(0x40000000u | (std::uint32_t)(i * 53 + 7) % 256 << 16 |
                          (std::uint32_t)(255 - i) << 8 | (std::uint32_t)(i * 11) % 256);
    return palette;
}

inline PixelValue IndexInto(int entries) {
    return [entries](int x, int y) { return (std::uint32_t)((x + 3 * y) % entries); };
}

inline PixelColor ColorFrom(const std::vector<std::uint32_t>& palette, int entries) {
    return [palette, entries](int x, int y) { return palette[(x + 3 * y) % entries] & 0xFFFFFF; };
}

inline BitmapCase PaletteCase(const std::string& name, int width, int height, int bits, int entries,
                              std::uint32_t infoSize = 40) {
    BmpLayout layout{.width = width,
                     .height = height,
                     .bits = bits,
                     .infoSize = infoSize,
                     .palette = PaletteOf(entries)};
    return {name, layout, IndexInto(entries), ColorFrom(layout.palette, entries)};
}

// A 4 x 2 bitmap whose palette holds fewer entries than its bits can index:
// row 0 takes the palette's entries, row 1 indices beyond them (the first
// one past the palette and the largest the bits hold).
struct ShortPaletteBitmap {
    BmpLayout layout;
    PixelValue value;
    int entries;
};

inline ShortPaletteBitmap ShortPalette(int bits, int entries) {
    const std::uint32_t largest = (1u << bits) - 1;
    return {{.width = 4, .height = 2, .bits = bits, .palette = PaletteOf(entries)},
            [entries, largest](int x, int y) {
                return (std::uint32_t)(y == 0 ? x % entries : x % 2 ? largest : entries);
            },
            entries};
}

// The bit depths with a palette, each with one of fewer entries than it allows.
const std::pair<int, int> SHORT_PALETTES[] = {{1, 1}, {4, 3}, {8, 5}, {8, 255}};

const std::uint32_t BITFIELDS = 3;
const std::vector<std::uint32_t> RGB555 = {0x7C00, 0x03E0, 0x001F};
const std::vector<std::uint32_t> RGB565 = {0xF800, 0x07E0, 0x001F};

inline std::vector<BitmapCase> BitmapCases() {
    PixelValue rgb555 = [](int x, int y) {
        return (std::uint32_t)((x * 7) % 32 << 10 | y * 9 % 32 << 5 | (x + y) % 32);
    };
    PixelValue rgb565 = [](int x, int y) {
        return (std::uint32_t)((x * 7) % 32 << 11 | y * 17 % 64 << 5 | (x + y) % 32);
    };
    return {
        PaletteCase("1 bit, 9 wide", 9, 3, 1, 2),
        PaletteCase("4 bits, 16 colours", 5, 3, 4, 16),
        PaletteCase("4 bits, a 3-colour palette", 7, 2, 4, 3),
        PaletteCase("8 bits, a 5-colour palette", 5, 3, 8, 5),
        PaletteCase("8 bits, top-down", 6, -4, 8, 256),
        PaletteCase("4 bits behind a V5 header", 5, 3, 4, 16, 124),
        PaletteCase("8 bits, a full palette behind a V4 header", 5, 3, 8, 256, 108),
        {"16 bits, 5-5-5",
         {.width = 5, .height = 3, .bits = 16},
         rgb555,
         WidenedColor(rgb555, RGB555)},
        {"16 bits, 5-6-5 masks behind the header",
         {.width = 5, .height = 3, .bits = 16, .compression = BITFIELDS, .masks = RGB565},
         rgb565,
         WidenedColor(rgb565, RGB565)},
        {"24 bits, top-down",
         {.width = 5, .height = -3, .bits = 24},
         [](int x, int y) { return GradientColor(x, y); },
         GradientColor},
        {"24 bits behind a V5 header, as image tools write them",
         {.width = 5, .height = 3, .bits = 24, .infoSize = 124},
         [](int x, int y) { return GradientColor(x, y); },
         GradientColor},
        {"32 bits, the fourth byte unused",
         {.width = 5, .height = 3, .bits = 32},
         [](int x, int y) { return (std::uint32_t)(0x40 + 50 * x) << 24 | GradientColor(x, y); },
         GradientColor},
        {"32 bits, V5 header with an alpha mask",
         {.width = 5,
          .height = 3,
          .bits = 32,
          .infoSize = 124,
          .compression = BITFIELDS,
          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
         [](int x, int y) { return 0xFF000000u | GradientColor(x, y); },
         GradientColor},
        {"32 bits, colours in the upper bytes",
         {.width = 5,
          .height = 3,
          .bits = 32,
          .infoSize = 108,
          .compression = BITFIELDS,
          .masks = {0xFF000000, 0xFF0000, 0xFF00}},
         [](int x, int y) { return GradientColor(x, y) << 8; },
         GradientColor},
    };
}

}  // namespace testfiles
