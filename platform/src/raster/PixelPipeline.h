// The rasteriser's pixel pipeline: what becomes of one covered pixel. The
// texture is sampled (addressing, point or linear filter), texture stage 0
// combines texel and diffuse colour, the depth test runs, and the result is
// blended over the target and written in the target's format.
#pragma once

#include <cstdint>

#include "raster/RasterEngine.h"

namespace raster {

// Texture coordinates are carried in fixed point, TEXEL_FRACTION_BITS below
// the texel, before sampling: that absorbs the float noise of u = sx / width,
// so exact texel boundaries hold. Coordinates beyond TEXEL_LIMIT texels are
// clamped to it first.
const int TEXEL_FRACTION_BITS = 8;
const std::int64_t TEXEL_ONE = std::int64_t(1) << TEXEL_FRACTION_BITS;
const double TEXEL_LIMIT = 1 << 30;

struct Argb {
    int a, r, g, b;
};

inline Argb Split(DWORD c) {
    return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xff),
            static_cast<int>((c >> 8) & 0xff), static_cast<int>(c & 0xff)};
}

inline DWORD Join(const Argb& c) {
    return (static_cast<DWORD>(c.a) << 24) | (static_cast<DWORD>(c.r) << 16) |
           (static_cast<DWORD>(c.g) << 8) | static_cast<DWORD>(c.b);
}

// What interpolation gives one pixel.
struct Fragment {
    std::int64_t s, t;  // texel coordinates, in 1 / TEXEL_ONE texel
    Argb diffuse;
    DWORD depth;  // D16
};

// Runs the pipeline for the fragment at pixel (x, y) of the target, sampling
// with `filter`.
void WritePixel(const DrawContext& ctx, DWORD filter, int x, int y, const Fragment& f);

// A D16 depth value for z in 0..1.
DWORD DepthValue(double z);

}  // namespace raster
