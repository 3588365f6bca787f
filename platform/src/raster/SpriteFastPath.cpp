// The sprite fast path: axis-aligned quads at whole pixels with one texel per
// pixel, drawn row by row with the pixels the triangle walk would give. Plain
// alpha-blended sprites of keyed textures, the game's own, take a vector
// select per pixel, as wide as the processor allows; every other sprite
// pixel goes through the pixel pipeline.
#include <cmath>
#include <cstring>
#include <utility>

#include "raster/PixelPipeline.h"
#include "raster/RasterEngine.h"

namespace raster {
namespace {

bool IsWhole(double v) { return v == std::floor(v); }

// The common sprite state: texel times opaque white, alpha blended over the
// target with SRCALPHA / INVSRCALPHA, no depth test, 32-bit target, point
// sampling. Pixels come out as WritePixel would make them.
bool IsPlainAlphaSprite(const DrawContext& ctx, DWORD diffuse) {
    const RasterState& st = ctx.state;
    auto takesTexture = [](DWORD op, DWORD a1, DWORD a2) {
        const DWORD s1 = a1 & D3DTA_SELECTMASK, s2 = a2 & D3DTA_SELECTMASK;
        if (op == D3DTOP_SELECTARG1) return s1 == D3DTA_TEXTURE;
        if (op == D3DTOP_SELECTARG2) return s2 == D3DTA_TEXTURE;
        return op == D3DTOP_MODULATE && (s1 == D3DTA_TEXTURE || s2 == D3DTA_TEXTURE);
    };
    return ctx.texture && diffuse == 0xffffffffu && ctx.target.layout->bytes == 4 &&
           st.magFilter != D3DTEXF_LINEAR && st.blendEnable && st.srcBlend == D3DBLEND_SRCALPHA &&
           st.destBlend == D3DBLEND_INVSRCALPHA && !(st.zEnable && ctx.target.depth) &&
           takesTexture(st.colorOp, st.colorArg1, st.colorArg2) &&
           takesTexture(st.alphaOp, st.alphaArg1, st.alphaArg2);
}

// One texel over the target pixel as WritePixel blends it with SRCALPHA /
// INVSRCALPHA; keyed texels (alpha 0) leave the pixel as it is.
inline void BlendPlainTexel(DWORD texel, DWORD* dst, DWORD fill, bool keepAlpha) {
    const int a = static_cast<int>(texel >> 24);
    if (a == 255) {
        *dst = texel;
        return;
    }
    if (a == 0) return;
    const DWORD out = BlendOver(texel, *dst, a);
    *dst = keepAlpha ? out : fill | (out & 0x00ffffffu);
}

// Texels of alpha 0 or 255 only, as keyed images are: on each of `rows`
// rows, out[i] takes texel[i * step] (step 1, or -1 for a mirrored sprite),
// made opaque with `opaque`, where its alpha is 255, and keeps its own colour
// where it is 0. That is the blend with SRCALPHA / INVSRCALPHA for such
// texels. Rows follow each other by `outPitch` and `texelPitch` DWORDs, so a
// sprite's rows take one call.
typedef void (*SelectSpan)(DWORD* out, std::ptrdiff_t outPitch, const DWORD* texel,
                           std::ptrdiff_t texelPitch, int rows, int n, int step, DWORD opaque);

template <typename Lanes, std::size_t... I>
[[gnu::always_inline]] inline void Reverse(Lanes& v, std::index_sequence<I...>) {
    v = __builtin_shufflevector(v, v, (sizeof...(I) - 1 - I)...);
}

// The select of one row, sizeof(Lanes) / 4 pixels at a time.
template <typename Lanes>
[[gnu::always_inline]] inline void SelectRowIn(DWORD* out, const DWORD* texel, int n, int step,
                                               DWORD opaque) {
    constexpr int LANES = sizeof(Lanes) / sizeof(DWORD);
    int i = 0;
    for (; i + LANES <= n; i += LANES) {
        Lanes source, target;
        if (step > 0) {
            std::memcpy(&source, texel + i, sizeof source);
        } else {
            std::memcpy(&source, texel - i - (LANES - 1), sizeof source);
            Reverse(source, std::make_index_sequence<LANES>());
        }
        std::memcpy(&target, out + i, sizeof target);
        source |= opaque;
        const Lanes keep = Lanes{} - (source >> 31);
        target = (source & keep) | (target & ~keep);
        std::memcpy(out + i, &target, sizeof target);
    }
    for (; i < n; ++i) {
        const DWORD source = texel[i * step] | opaque;
        const DWORD keep = 0u - (source >> 31);
        out[i] = (source & keep) | (out[i] & ~keep);
    }
}

// Every row of the select. Inlined into each processor variant below, which
// compiles it for its own vector width.
template <typename Lanes>
[[gnu::always_inline]] inline void SelectSpanIn(DWORD* out, std::ptrdiff_t outPitch,
                                                const DWORD* texel, std::ptrdiff_t texelPitch,
                                                int rows, int n, int step, DWORD opaque) {
    for (int row = 0; row < rows; ++row, out += outPitch, texel += texelPitch)
        SelectRowIn<Lanes>(out, texel, n, step, opaque);
}

typedef DWORD Lanes128 __attribute__((vector_size(16)));
void SelectSpan128(DWORD* out, std::ptrdiff_t outPitch, const DWORD* texel,
                   std::ptrdiff_t texelPitch, int rows, int n, int step, DWORD opaque) {
    SelectSpanIn<Lanes128>(out, outPitch, texel, texelPitch, rows, n, step, opaque);
}
bool Always() { return true; }

#if defined(__x86_64__) || defined(__i386__)
typedef DWORD Lanes256 __attribute__((vector_size(32)));
typedef DWORD Lanes512 __attribute__((vector_size(64)));
__attribute__((target("avx2"))) void SelectSpan256(DWORD* out, std::ptrdiff_t outPitch,
                                                   const DWORD* texel, std::ptrdiff_t texelPitch,
                                                   int rows, int n, int step, DWORD opaque) {
    SelectSpanIn<Lanes256>(out, outPitch, texel, texelPitch, rows, n, step, opaque);
}
__attribute__((target("avx512f,avx512bw"))) void SelectSpan512(DWORD* out, std::ptrdiff_t outPitch,
                                                               const DWORD* texel,
                                                               std::ptrdiff_t texelPitch, int rows,
                                                               int n, int step, DWORD opaque) {
    SelectSpanIn<Lanes512>(out, outPitch, texel, texelPitch, rows, n, step, opaque);
}
bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
bool HasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#endif

// The select's variants, narrowest first; each needs the ones before it.
struct SelectVariant {
    bool (*runs)();
    SelectSpan select;
};
const SelectVariant SELECT_VARIANTS[] = {
    {Always, SelectSpan128},
#if defined(__x86_64__) || defined(__i386__)
    {HasAvx2, SelectSpan256},
    {HasAvx512, SelectSpan512},
#endif
};
const int SELECT_VARIANT_COUNT = sizeof SELECT_VARIANTS / sizeof SELECT_VARIANTS[0];

int CountRunnableVariants() {
    int count = 1;
    while (count < SELECT_VARIANT_COUNT && SELECT_VARIANTS[count].runs()) ++count;
    return count;
}

// The variant the draw asks for, or the widest this processor runs.
SelectSpan ChosenSelect(int chosen) {
    const int runnable = RunnableSpriteSpanVariants();
    return SELECT_VARIANTS[chosen >= 0 && chosen < runnable ? chosen : runnable - 1].select;
}

// Pixels x0..x1 of sprite row y through the pixel pipeline: texel row t,
// texel s0 at x0, stepping by ds.
void WriteSpan(const DrawContext& ctx, const Fragment& base, int y, int x0, int x1, std::int64_t s0,
               int ds, std::int64_t t) {
    Fragment f = base;
    f.t = t << TEXEL_FRACTION_BITS;
    for (int x = x0; x < x1; ++x) {
        f.s = (s0 + ds * (x - x0)) << TEXEL_FRACTION_BITS;
        WritePixel(ctx, ctx.state.magFilter, x, y, f);
    }
}

// A plain sprite's fragment: opaque white, no depth test.
const Fragment PLAIN_FRAGMENT{0, 0, {255, 255, 255, 255}, 0};

// The rectangle of a plain sprite: rows y0..y1 from texel row t0 stepping
// by dt, pixels x0..x1 from texel s0 stepping by ds. The part whose texels
// lie inside the texture is worked out once for the whole sprite; the
// pixels outside it take the border or wrapped texel through the pixel
// pipeline.
void PlainAlphaRect(const DrawContext& ctx, SelectSpan select, int y0, int y1, std::int64_t t0,
                    int dt, int x0, int x1, std::int64_t s0, int ds) {
    const RenderTarget& rt = ctx.target;
    const TextureView& tex = *ctx.texture;
    const std::int64_t colLo = ds > 0 ? x0 - s0 : x0 + s0 - (tex.width - 1);
    const std::int64_t colHi = ds > 0 ? x0 + (tex.width - s0) : x0 + s0 + 1;
    const int inFirst = static_cast<int>(std::clamp<std::int64_t>(colLo, x0, x1));
    const int inLast = static_cast<int>(std::clamp<std::int64_t>(colHi, inFirst, x1));
    const std::int64_t rowLo = dt > 0 ? y0 - t0 : y0 + t0 - (tex.height - 1);
    const std::int64_t rowHi = dt > 0 ? y0 + (tex.height - t0) : y0 + t0 + 1;
    const int rowFirst = static_cast<int>(std::clamp<std::int64_t>(rowLo, y0, y1));
    const int rowLast = static_cast<int>(std::clamp<std::int64_t>(rowHi, rowFirst, y1));
    for (int y = y0; y < y1; ++y) {
        const std::int64_t t = t0 + dt * (y - y0);
        if (y < rowFirst || y >= rowLast || inFirst >= inLast) {
            WriteSpan(ctx, PLAIN_FRAGMENT, y, x0, x1, s0, ds, t);
            continue;
        }
        if (x0 < inFirst) WriteSpan(ctx, PLAIN_FRAGMENT, y, x0, inFirst, s0, ds, t);
        if (inLast < x1)
            WriteSpan(ctx, PLAIN_FRAGMENT, y, inLast, x1, s0 + ds * (inLast - x0), ds, t);
    }
    if (inFirst >= inLast || rowFirst >= rowLast) return;
    const std::int64_t tFirst = t0 + dt * (rowFirst - y0);
    const DWORD* texel =
        reinterpret_cast<const DWORD*>(tex.bits + tFirst * tex.pitch) + (s0 + ds * (inFirst - x0));
    DWORD* out =
        reinterpret_cast<DWORD*>(rt.bits + static_cast<std::ptrdiff_t>(rowFirst) * rt.pitch) +
        inFirst;
    const int n = inLast - inFirst, rows = rowLast - rowFirst;
    const DWORD opaque = tex.opaque ? 0xff000000u : 0;
    const std::ptrdiff_t outPitch = rt.pitch / 4, texelPitch = dt * (tex.pitch / 4);
    if (tex.binaryAlpha || tex.opaque) {
        select(out, outPitch, texel, texelPitch, rows, n, ds, opaque);
        return;
    }
    const DWORD fill = rt.layout->fill;
    const bool keepAlpha = rt.layout->bits[0] == 8;
    for (int row = 0; row < rows; ++row, out += outPitch, texel += texelPitch)
        for (int i = 0; i < n; ++i)
            BlendPlainTexel(texel[i * ds] | opaque, out + i, fill, keepAlpha);
}

}  // namespace

int RunnableSpriteSpanVariants() {
    static const int s_Runnable = CountRunnableVariants();
    return s_Runnable;
}

bool DrawSpriteQuad(const DrawContext& ctx, const Vertex* v) {
    if (!ctx.fastPath || ctx.state.cullMode == D3DCULL_CW) return false;
    const Vertex &tl = v[0], &tr = v[1], &bl = v[2], &br = v[3];
    const double l = tl.x, r = tr.x, t = tl.y, b = bl.y;
    if (!(l >= -COORD_LIMIT && r <= COORD_LIMIT && t >= -COORD_LIMIT && b <= COORD_LIMIT))
        return false;
    if (!(l < r && t < b) || !IsWhole(l) || !IsWhole(r) || !IsWhole(t) || !IsWhole(b)) return false;
    if (bl.x != tl.x || br.x != tr.x || tr.y != tl.y || br.y != bl.y) return false;
    if (tr.diffuse != tl.diffuse || bl.diffuse != tl.diffuse || br.diffuse != tl.diffuse)
        return false;
    if (tr.z != tl.z || bl.z != tl.z || br.z != tl.z || !std::isfinite(tl.z)) return false;

    std::int64_t sLeft = 0, tTop = 0;
    int ds = 0, dt = 0;
    if (ctx.texture) {
        if (bl.u != tl.u || br.u != tr.u || tr.v != tl.v || br.v != bl.v) return false;
        const double sl = static_cast<double>(tl.u) * ctx.texture->width;
        const double sr = static_cast<double>(tr.u) * ctx.texture->width;
        const double st = static_cast<double>(tl.v) * ctx.texture->height;
        const double sb = static_cast<double>(bl.v) * ctx.texture->height;
        for (double c : {sl, sr, st, sb})
            if (!(std::fabs(c) < TEXEL_LIMIT) || !IsWhole(c)) return false;
        if (std::fabs(sr - sl) != r - l || std::fabs(sb - st) != b - t) return false;
        sLeft = static_cast<std::int64_t>(sl);
        tTop = static_cast<std::int64_t>(st);
        ds = sr > sl ? 1 : -1;
        dt = sb > st ? 1 : -1;
    }

    const RenderTarget& rt = ctx.target;
    const int x0 = static_cast<int>(std::max(l, 0.0)),
              x1 = static_cast<int>(std::min(r, double(rt.width)));
    const int y0 = static_cast<int>(std::max(t, 0.0)),
              y1 = static_cast<int>(std::min(b, double(rt.height)));
    const std::int64_t left = static_cast<std::int64_t>(l), top = static_cast<std::int64_t>(t);
    const std::int64_t s0 = sLeft + ds * (x0 - left);
    if (x0 >= x1 || y0 >= y1) return true;
    if (IsPlainAlphaSprite(ctx, tl.diffuse)) {
        PlainAlphaRect(ctx, ChosenSelect(ctx.spanVariant), y0, y1, tTop + dt * (y0 - top), dt, x0,
                       x1, s0, ds);
        return true;
    }
    const Fragment base{0, 0, Split(tl.diffuse), DepthValue(tl.z)};
    for (int y = y0; y < y1; ++y) WriteSpan(ctx, base, y, x0, x1, s0, ds, tTop + dt * (y - top));
    return true;
}

}  // namespace raster
