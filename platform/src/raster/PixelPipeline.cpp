/*
 * Turns one fragment into a stored pixel. WritePixel tests depth first, so a hidden pixel costs no
 * texture read, then samples, combines, blends and stores. Blending and the depth test read what
 * earlier fragments left in the target, so the order of drawing matters. Nothing here checks x and
 * y against the target's size: callers clip first.
 */
#include "raster/PixelPipeline.h"

#include <algorithm>
#include <cmath>

namespace raster {
namespace {

const std::int64_t HALF_TEXEL = TEXEL_ONE / 2;
const std::int64_t TEXEL_FRACTION_MASK = TEXEL_ONE - 1;

// Maps a texel index on one axis into 0..n-1, except in border mode, where the index comes back
// unchanged and only the flag tells that it lies outside. The flag is set but not cleared, so both
// axes can share it.
std::int64_t AddressTexel(std::int64_t i, std::int64_t n, DWORD mode, bool* border) {
    switch (mode) {
        case D3DTADDRESS_BORDER:
            if (i < 0 || i >= n) *border = true;
            return i;
        case D3DTADDRESS_CLAMP: return std::clamp<std::int64_t>(i, 0, n - 1);
        // The image repeats every 2n texels, its second half reversed. With n = 4, index 5 gives 8
        // - 1 - 5 = 2, and -1 becomes 7, then 0.
        case D3DTADDRESS_MIRROR: {
            std::int64_t p = i % (2 * n);
            if (p < 0) p += 2 * n;
            return p < n ? p : 2 * n - 1 - p;
        }
        default: {
            // The remainder keeps the sign of i, so -1 with n = 4 gives -1 and needs n added to
            // reach 3.
            std::int64_t p = i % n;
            return p < 0 ? p + n : p;
        }
    }
}

DWORD FetchTexel(const DrawContext& ctx, std::int64_t i, std::int64_t j) {
    const TextureView& tex = *ctx.texture;
    bool border = false;
    i = AddressTexel(i, tex.width, ctx.state.addressU, &border);
    j = AddressTexel(j, tex.height, ctx.state.addressV, &border);
    // Must come before the read below, as i or j may lie outside the texture here.
    if (border) return ctx.state.borderColor;
    const DWORD texel = *reinterpret_cast<const DWORD*>(tex.bits + j * tex.pitch + i * 4);
    return tex.opaque ? texel | 0xff000000u : texel;
}

DWORD SampleTexture(const DrawContext& ctx, DWORD filter, std::int64_t s, std::int64_t t) {
    if (filter != D3DTEXF_LINEAR)
        return FetchTexel(ctx, s >> TEXEL_FRACTION_BITS, t >> TEXEL_FRACTION_BITS);
    // Linear: texel centres sit at half-texel coordinates.
    s -= HALF_TEXEL;
    t -= HALF_TEXEL;
    // The shift rounds down, also below zero, and the mask keeps the matching fraction. A
    // coordinate of 256, the boundary of texels 0 and 1, is now 128: i = 0 and fs = 128, an equal
    // mix of both.
    const std::int64_t i = s >> TEXEL_FRACTION_BITS, j = t >> TEXEL_FRACTION_BITS;
    const int one = static_cast<int>(TEXEL_ONE);
    const int fs = static_cast<int>(s & TEXEL_FRACTION_MASK),
              ft = static_cast<int>(t & TEXEL_FRACTION_MASK);
    const Argb c00 = Split(FetchTexel(ctx, i, j)), c10 = Split(FetchTexel(ctx, i + 1, j));
    const Argb c01 = Split(FetchTexel(ctx, i, j + 1)), c11 = Split(FetchTexel(ctx, i + 1, j + 1));
    auto mix = [&](int a00, int a10, int a01, int a11) {
        const int top = a00 * (one - fs) + a10 * fs;
        const int bottom = a01 * (one - fs) + a11 * fs;
        // The four weights add up to 65536, so the largest sum is about 255 * 65536 and fits an
        // int; half of 65536 is added to round.
        return (top * (one - ft) + bottom * ft + one * one / 2) >> (2 * TEXEL_FRACTION_BITS);
    };
    return Join({mix(c00.a, c10.a, c01.a, c11.a), mix(c00.r, c10.r, c01.r, c11.r),
                 mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b)});
}

// At stage 0 the current colour is the diffuse colour.
int StageArg(DWORD arg, int texture, int diffuse) {
    return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE ? texture : diffuse;
}

int StageOp(DWORD op, int arg1, int arg2, int diffuse) {
    switch (op) {
        case D3DTOP_SELECTARG1: return arg1;
        case D3DTOP_SELECTARG2: return arg2;
        case D3DTOP_MODULATE: return Mul255(arg1, arg2);
        default: return diffuse;
    }
}

// For the alpha channel the caller passes source alpha as src, so the colour factors then work on
// alpha.
int BlendFactor(DWORD blend, int src, int srcAlpha) {
    switch (blend) {
        case D3DBLEND_ZERO: return 0;
        case D3DBLEND_SRCCOLOR: return src;
        case D3DBLEND_INVSRCCOLOR: return 255 - src;
        case D3DBLEND_SRCALPHA: return srcAlpha;
        case D3DBLEND_INVSRCALPHA: return 255 - srcAlpha;
        default: return 255;
    }
}

int BlendChannel(const RasterState& st, int src, int dst, int srcAlpha) {
    const int out = Mul255(src, BlendFactor(st.srcBlend, src, srcAlpha)) +
                    Mul255(dst, BlendFactor(st.destBlend, src, srcAlpha));
    // Factors such as one and one can add up past a byte: 200 + 100 is held at 255 rather than
    // spilling into the next channel in Join.
    return std::min(out, 255);
}

bool DepthPasses(DWORD func, DWORD z, DWORD stored) {
    switch (func) {
        case D3DCMP_NEVER: return false;
        case D3DCMP_LESS: return z < stored;
        case D3DCMP_EQUAL: return z == stored;
        case D3DCMP_LESSEQUAL: return z <= stored;
        case D3DCMP_GREATER: return z > stored;
        case D3DCMP_NOTEQUAL: return z != stored;
        case D3DCMP_GREATEREQUAL: return z >= stored;
        default: return true;
    }
}

}  // namespace

void WritePixel(const DrawContext& ctx, DWORD filter, int x, int y, const Fragment& f) {
    const RasterState& st = ctx.state;
    const RenderTarget& rt = ctx.target;
    if (st.zEnable && rt.depth) {
        WORD* z = rt.depth + static_cast<std::ptrdiff_t>(y) * rt.depthPitch + x;
        if (!DepthPasses(st.zFunc, f.depth, *z)) return;
        // Depth can be stored this early because no later step rejects the pixel.
        if (st.zWrite) *z = static_cast<WORD>(f.depth);
    }
    // Without a texture the texel is white, and modulating by 255 leaves the diffuse colour
    // exactly as it was.
    const Argb tex =
        ctx.texture ? Split(SampleTexture(ctx, filter, f.s, f.t)) : Argb{255, 255, 255, 255};
    const Argb& d = f.diffuse;
    Argb src;
    src.r = StageOp(st.colorOp, StageArg(st.colorArg1, tex.r, d.r),
                    StageArg(st.colorArg2, tex.r, d.r), d.r);
    src.g = StageOp(st.colorOp, StageArg(st.colorArg1, tex.g, d.g),
                    StageArg(st.colorArg2, tex.g, d.g), d.g);
    src.b = StageOp(st.colorOp, StageArg(st.colorArg1, tex.b, d.b),
                    StageArg(st.colorArg2, tex.b, d.b), d.b);
    src.a = StageOp(st.alphaOp, StageArg(st.alphaArg1, tex.a, d.a),
                    StageArg(st.alphaArg2, tex.a, d.a), d.a);
    // This pitch counts bytes, while depthPitch above counts WORDs.
    BYTE* p = rt.bits + static_cast<std::ptrdiff_t>(y) * rt.pitch + x * rt.layout->bytes;
    Argb out = src;
    if (st.blendEnable) {
        const Argb dst = Split(UnpackPixel(*rt.layout, ReadRaw(*rt.layout, p)));
        // Source alpha drives the factors of all four channels, the alpha channel included.
        out = {BlendChannel(st, src.a, dst.a, src.a), BlendChannel(st, src.r, dst.r, src.a),
               BlendChannel(st, src.g, dst.g, src.a), BlendChannel(st, src.b, dst.b, src.a)};
    }
    WriteRaw(*rt.layout, p, PackPixel(*rt.layout, Join(out)));
}

// Rounds to the nearest of 65536 steps, so 0.5 gives 32768. Clamping comes before the cast, which
// could not hold a negative value.
DWORD DepthValue(double z) {
    return static_cast<DWORD>(std::clamp(std::floor(z * 65535.0 + 0.5), 0.0, 65535.0));
}

}  // namespace raster
