// The pixel formats the software device stores: how many bytes a pixel takes
// and how its channels pack into them. Colours travel as 32-bit ARGB.
#pragma once

#include <d3d8.h>

namespace raster {

struct FormatLayout {
    int bytes;    // 2 or 4
    int bits[4];  // alpha, red, green, blue; 0 = channel absent
    int shift[4];
    DWORD fill;  // unused bits, stored set so that a frame reads as opaque
};

// The layout of a format the device can render into or sample, or null.
const FormatLayout* LayoutOf(D3DFORMAT format);

// Formats a back buffer may have (the device renders into and presents them).
bool IsBackBufferFormat(D3DFORMAT format);

// Formats a texture may have.
bool IsTextureFormat(D3DFORMAT format);

// An absent alpha channel reads as opaque.
DWORD UnpackPixel(const FormatLayout& layout, DWORD raw);
DWORD PackPixel(const FormatLayout& layout, DWORD argb);

inline DWORD ReadRaw(const FormatLayout& layout, const BYTE* p) {
    if (layout.bytes == 4) return *reinterpret_cast<const DWORD*>(p);
    return *reinterpret_cast<const WORD*>(p);
}

inline void WriteRaw(const FormatLayout& layout, BYTE* p, DWORD raw) {
    if (layout.bytes == 4)
        *reinterpret_cast<DWORD*>(p) = raw;
    else
        *reinterpret_cast<WORD*>(p) = static_cast<WORD>(raw);
}

}  // namespace raster
