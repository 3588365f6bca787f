// The software device's raster engine: triangles of pre-transformed vertices
// with Direct3D 8's rules (pixel centres at integer coordinates, the top-left
// fill rule), texture stage 0 and the blend and depth state, plus a fast path
// for the axis-aligned, unscaled quads sprites are made of. The triangle walk
// (TriangleTraversal.cpp) and the sprite fast path (SpriteFastPath.cpp) hand
// their pixels to the pixel pipeline (PixelPipeline.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include <d3d8.h>

#include "raster/PixelFormat.h"

namespace raster {

// The one vertex format the device draws (0x144): position in screen pixels,
// reciprocal w, diffuse colour, one texture coordinate pair. 28 bytes.
struct Vertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};
static_assert(sizeof(Vertex) == 28);

// Vertices beyond this many pixels from the origin (or NaN) are not drawn,
// so positions never overflow.
const double COORD_LIMIT = 1 << 20;

// The device state one draw call works with.
struct RasterState {
    DWORD colorOp, colorArg1, colorArg2;
    DWORD alphaOp, alphaArg1, alphaArg2;
    DWORD addressU, addressV, borderColor;
    DWORD magFilter, minFilter;
    bool blendEnable;
    DWORD srcBlend, destBlend;
    bool zEnable, zWrite;
    DWORD zFunc;
    DWORD cullMode;
};

struct TextureView {
    const BYTE* bits;  // 32-bit texels, level 0
    int pitch;
    int width, height;
    bool opaque;       // X8R8G8B8: alpha reads as 255
    bool binaryAlpha;  // every alpha is 0 or 255
};

struct RenderTarget {
    BYTE* bits;
    int pitch;
    int width, height;
    const FormatLayout* layout;
    WORD* depth;     // D16 buffer of the same size, or null
    int depthPitch;  // in WORDs
};

struct DrawContext {
    RasterState state;
    const TextureView* texture;  // null: the stage reads white
    RenderTarget target;
    bool fastPath;
    int spanVariant;  // the sprite fast path's keyed-texel loop; -1: the widest that runs
};

void DrawTriangle(const DrawContext& ctx, const Vertex& a, const Vertex& b, const Vertex& c);

// Draws the strip top-left, top-right, bottom-left, bottom-right when it is an
// axis-aligned quad at whole pixels with one texel per pixel and one colour,
// giving exactly the pixels DrawTriangle would; false (nothing drawn) when the
// quad is not of that kind.
bool DrawSpriteQuad(const DrawContext& ctx, const Vertex* v);

// The sprite fast path's keyed-texel loop comes in vector widths, narrowest
// first; this processor runs the first this many of them.
int RunnableSpriteSpanVariants();

// round(a * b / 255) for a, b in 0..255.
inline int Mul255(int a, int b) {
    const int p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

// `src` over `dst` with source alpha `a` (0..255), each channel rounded as
// the SRCALPHA / INVSRCALPHA blend rounds it; `a` stands in for the source's
// own alpha byte.
// All four channels at once, each in a 16-bit lane of one 64-bit word, with
// Mul255's arithmetic in every lane: no lane's sums reach the next.
inline DWORD BlendOver(DWORD src, DWORD dst, int a) {
    const std::uint64_t LOW_BYTES = 0x00ff00ff00ff00ffull, HALVES = 0x0080008000800080ull;
    auto spread = [](DWORD c) {
        const std::uint64_t v = c;
        return (v & 0xff) | ((v & 0xff00) << 8) | ((v & 0xff0000) << 16) | ((v & 0xff000000) << 24);
    };
    auto mul255 = [&](std::uint64_t lanes, int k) {
        const std::uint64_t p = lanes * static_cast<std::uint64_t>(k) + HALVES;
        return ((p + ((p >> 8) & LOW_BYTES)) >> 8) & LOW_BYTES;
    };
    const std::uint64_t source = spread((src & 0x00ffffffu) | static_cast<DWORD>(a) << 24);
    std::uint64_t sum = mul255(source, a) + mul255(spread(dst), 255 - a);
    // Sums stay below 512: a lane past 255 has bit 8 set, and saturates.
    sum = (sum | (((sum >> 8) & 0x0001000100010001ull) * 0xff)) & LOW_BYTES;
    return static_cast<DWORD>((sum & 0xff) | ((sum >> 8) & 0xff00) | ((sum >> 16) & 0xff0000) |
                              ((sum >> 24) & 0xff000000));
}

}  // namespace raster
