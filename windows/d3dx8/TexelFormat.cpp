/*
 * Keeps a table of channel widths per format, from which colours are packed into texels and the
 * question of alpha is answered first, before a list of further formats.
 */
#include "TexelFormat.h"

namespace d3dx {
namespace {

const STexelFormat FORMATS[] = {
    {D3DFMT_A8R8G8B8, 4, 8, 8, 8, 8}, {D3DFMT_X8R8G8B8, 4, 0, 8, 8, 8},
    {D3DFMT_R5G6B5, 2, 0, 5, 6, 5},   {D3DFMT_X1R5G5B5, 2, 0, 5, 5, 5},
    {D3DFMT_A1R5G5B5, 2, 1, 5, 5, 5}, {D3DFMT_A4R4G4B4, 2, 4, 4, 4, 4},
    {D3DFMT_X4R4G4B4, 2, 0, 4, 4, 4},
};

// Formats with alpha that the loader does not write.
const D3DFORMAT OTHER_ALPHA_FORMATS[] = {D3DFMT_A8,   D3DFMT_A8R3G3B2, D3DFMT_A8P8,
                                         D3DFMT_A8L8, D3DFMT_A4L4,     D3DFMT_DXT2,
                                         D3DFMT_DXT3, D3DFMT_DXT4,     D3DFMT_DXT5};

}  // namespace

bool HasAlpha(D3DFORMAT format) {
    // A known format settles it either way: X8R8G8B8 has an alpha width of 0 and gives false
    // without a look at the second list.
    if (const STexelFormat* known = TexelFormatOf(format)) return known->alpha > 0;
    for (D3DFORMAT other : OTHER_ALPHA_FORMATS)
        if (other == format) return true;
    return false;
}

const STexelFormat* TexelFormatOf(D3DFORMAT format) {
    for (const STexelFormat& known : FORMATS)
        if (known.format == format) return &known;
    return nullptr;
}

DWORD PackTexel(const STexelFormat& format, DWORD argb) {
    // 32-bit formats keep the colour as it is, X8 included, as D3DCOLOR does.
    if (format.bytes == 4) return argb;
    const int widths[4] = {format.blue, format.green, format.red, format.alpha};
    DWORD texel = 0;
    int shift = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const DWORD value = argb >> (8 * channel) & 0xFF;
        // Keeps the channel's top bits, blue lowest. For R5G6B5, 0xFFFF8000 gives blue 0, green 32
        // << 5 and red 31 << 11, together 0xFC00; alpha, of width 0, is shifted out whole.
        texel |= (value >> (8 - widths[channel])) << shift;
        shift += widths[channel];
    }
    return texel;
}

}  // namespace d3dx
