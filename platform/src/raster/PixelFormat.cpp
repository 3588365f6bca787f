/*
 * Converts single pixels between a stored layout and 32-bit ARGB. LayoutOf picks a constant table,
 * and UnpackPixel and PackPixel walk its four channels from alpha down to blue, the order of the
 * ARGB bytes from the top, so no format needs conversion code of its own.
 */
#include "raster/PixelFormat.h"

namespace raster {
namespace {

const FormatLayout A8R8G8B8 = {4, {8, 8, 8, 8}, {24, 16, 8, 0}, 0};
const FormatLayout X8R8G8B8 = {4, {0, 8, 8, 8}, {0, 16, 8, 0}, 0xff000000};
const FormatLayout R5G6B5 = {2, {0, 5, 6, 5}, {0, 11, 5, 0}, 0};
const FormatLayout X1R5G5B5 = {2, {0, 5, 5, 5}, {0, 10, 5, 0}, 0x8000};
const FormatLayout A1R5G5B5 = {2, {1, 5, 5, 5}, {15, 10, 5, 0}, 0};
const FormatLayout A4R4G4B4 = {2, {4, 4, 4, 4}, {12, 8, 4, 0}, 0};

}  // namespace

const FormatLayout* LayoutOf(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return &A8R8G8B8;
        case D3DFMT_X8R8G8B8: return &X8R8G8B8;
        case D3DFMT_R5G6B5: return &R5G6B5;
        case D3DFMT_X1R5G5B5: return &X1R5G5B5;
        case D3DFMT_A1R5G5B5: return &A1R5G5B5;
        case D3DFMT_A4R4G4B4: return &A4R4G4B4;
        default: return nullptr;
    }
}

// Follows LayoutOf, so a format added to that switch is accepted for back buffers too.
bool IsBackBufferFormat(D3DFORMAT format) { return LayoutOf(format) != nullptr; }

bool IsTextureFormat(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

DWORD UnpackPixel(const FormatLayout& layout, DWORD raw) {
    DWORD argb = 0;
    for (int c = 0; c < 4; ++c) {
        const int bits = layout.bits[c];
        DWORD value = 255;
        if (bits > 0) {
            const DWORD mask = (1u << bits) - 1;
            // Scales to 0..255, rounded to nearest: in a 5-bit channel 16 gives (16 * 255 + 15) /
            // 31 = 132, which PackPixel turns back into 16.
            value = (((raw >> layout.shift[c]) & mask) * 255 + mask / 2) / mask;
        }
        argb |= value << (24 - 8 * c);
    }
    return argb;
}

DWORD PackPixel(const FormatLayout& layout, DWORD argb) {
    // Starting from the fill keeps the unused bits set, since absent channels are skipped below.
    DWORD raw = layout.fill;
    for (int c = 0; c < 4; ++c) {
        const int bits = layout.bits[c];
        if (bits == 0) continue;
        const DWORD mask = (1u << bits) - 1;
        const DWORD value = (argb >> (24 - 8 * c)) & 0xff;
        raw |= ((value * mask + 127) / 255) << layout.shift[c];
    }
    return raw;
}

}  // namespace raster
