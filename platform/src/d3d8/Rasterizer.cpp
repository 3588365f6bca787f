/*
 * Draws triangles and sprite quads in software into a render target and its optional depth buffer.
 * DrawTriangle snaps vertices to a fixed grid, decides coverage with integer edge functions and
 * interpolates attributes as planes; each covered pixel becomes a Fragment that WritePixel
 * depth-tests, textures, combines and blends. DrawSpriteQuad handles unscaled, axis-aligned quads
 * row by row without edge tests, and either feeds the same WritePixel or, for the plain alpha
 * state, blends 32-bit pixels directly. Both routes must give the same pixels, so a change to
 * sampling, rounding or blending in one has to be matched in the other. All state comes in through
 * DrawContext.
 */
#include "d3d8/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d8 {
namespace {

// Positions are snapped to 1/16 pixel, so coverage and the fill rule are
// decided in exact integers. Coordinates beyond the limit (or NaN) reject the
// triangle instead of overflowing.
const int SUBPIXEL_BITS = 4;
// At 16 steps per pixel this is 2^24 in snapped units; differences then stay within 2^25 and their
// products within 2^50, well inside 64 bits and still exact in a double.
const double COORD_LIMIT = 1 << 20;
// Texture coordinates are resolved to 1/256 texel before sampling, which
// absorbs float noise of u = sx / width so that exact texel boundaries hold.
const double TEXEL_LIMIT = 1 << 30;

struct Argb {
    int a, r, g, b;
};

Argb Split(DWORD c) {
    return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xff),
            static_cast<int>((c >> 8) & 0xff), static_cast<int>(c & 0xff)};
}

// Masks nothing: each channel must already be in 0..255, or it spills into its neighbours.
DWORD Join(const Argb& c) {
    return (static_cast<DWORD>(c.a) << 24) | (static_cast<DWORD>(c.r) << 16) |
           (static_cast<DWORD>(c.g) << 8) | static_cast<DWORD>(c.b);
}

// What interpolation gives one pixel.
struct Fragment {
    std::int64_t s, t;  // texel coordinates, 1/256 texel
    Argb diffuse;
    DWORD depth;  // D16
};

// Maps a texel index on one axis into 0..n-1 by the address mode. Mirror folds a period of 2n:
// with n = 4, index 5 gives 2 and -1 becomes 7, then 0. The default wraps, so -1 gives 3; the
// remainder of a negative number is negative in C++, hence the added period. Border returns the
// index unchanged and only raises the flag.
std::int64_t AddressTexel(std::int64_t i, std::int64_t n, DWORD mode, bool* border) {
    switch (mode) {
        case D3DTADDRESS_BORDER:
            if (i < 0 || i >= n) *border = true;
            return i;
        case D3DTADDRESS_CLAMP:
            return std::clamp<std::int64_t>(i, 0, n - 1);
        case D3DTADDRESS_MIRROR: {
            std::int64_t p = i % (2 * n);
            if (p < 0) p += 2 * n;
            return p < n ? p : 2 * n - 1 - p;
        }
        default: {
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
    // Must come before the read: in border mode i or j may still lie outside the texture. The flag
    // is shared by both axes and never cleared, so one axis outside is enough.
    if (border) return ctx.state.borderColor;
    const DWORD texel = *reinterpret_cast<const DWORD*>(tex.bits + j * tex.pitch + i * 4);
    return tex.opaque ? texel | 0xff000000u : texel;
}

DWORD SampleTexture(const DrawContext& ctx, DWORD filter, std::int64_t s, std::int64_t t) {
    // The shift rounds down for negative coordinates too, so -1/256 falls in texel -1 and not in
    // texel 0; the address mode then sees the right side of the edge.
    if (filter != D3DTEXF_LINEAR) return FetchTexel(ctx, s >> 8, t >> 8);
    // Linear: texel centres sit at half-texel coordinates.
    s -= 128;
    t -= 128;
    const std::int64_t i = s >> 8, j = t >> 8;
    const int fs = static_cast<int>(s & 255), ft = static_cast<int>(t & 255);
    const Argb c00 = Split(FetchTexel(ctx, i, j)), c10 = Split(FetchTexel(ctx, i + 1, j));
    const Argb c01 = Split(FetchTexel(ctx, i, j + 1)), c11 = Split(FetchTexel(ctx, i + 1, j + 1));
    // Weights the four neighbours by the 1/256 fractions. The weights add up to 65536, so 32768
    // rounds to nearest and the result stays in 0..255. With fs = 128, ft = 0 and a row of 0 and
    // 255, top is 32640 and the result 128.
    auto mix = [&](int a00, int a10, int a01, int a11) {
        const int top = a00 * (256 - fs) + a10 * fs;
        const int bottom = a01 * (256 - fs) + a11 * fs;
        return (top * (256 - ft) + bottom * ft + 32768) >> 16;
    };
    return Join({mix(c00.a, c10.a, c01.a, c11.a), mix(c00.r, c10.r, c01.r, c11.r),
                 mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b)});
}

// At stage 0 the current colour is the diffuse colour.
int StageArg(DWORD arg, int texture, int diffuse) {
    return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE ? texture : diffuse;
}

// One channel of the stage's result. An operation not listed, D3DTOP_DISABLE among them, lets the
// diffuse colour through.
int StageOp(DWORD op, int arg1, int arg2, int diffuse) {
    switch (op) {
        case D3DTOP_SELECTARG1: return arg1;
        case D3DTOP_SELECTARG2: return arg2;
        case D3DTOP_MODULATE: return Mul255(arg1, arg2);
        default: return diffuse;
    }
}

// The factor for one channel, 0..255 standing for 0..1. D3DBLEND_ONE takes the default. For the
// alpha channel the caller passes alpha as `src` too, so the colour factors become alpha factors
// there.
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
    // Two full factors can overshoot: 200 + 100 gives 300, which Join could not hold.
    return std::min(out, 255);
}

// `z` is the new pixel's depth and `stored` the buffer's. D3DCMP_ALWAYS takes the default.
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

// Takes x and y as they are, with no clipping: callers keep them inside the target.
void WritePixel(const DrawContext& ctx, DWORD filter, int x, int y, const Fragment& f) {
    const RasterState& st = ctx.state;
    const RenderTarget& rt = ctx.target;
    // Tested before sampling, so hidden pixels cost no texture work. Nothing later rejects a
    // pixel, which is why the depth can be stored here at once. With the test off, depth is not
    // written either.
    if (st.zEnable && rt.depth) {
        WORD* z = rt.depth + static_cast<std::ptrdiff_t>(y) * rt.depthPitch + x;
        if (!DepthPasses(st.zFunc, f.depth, *z)) return;
        if (st.zWrite) *z = static_cast<WORD>(f.depth);
    }
    const Argb tex = ctx.texture ? Split(SampleTexture(ctx, filter, f.s, f.t))
                                 : Argb{255, 255, 255, 255};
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
    BYTE* p = rt.bits + static_cast<std::ptrdiff_t>(y) * rt.pitch + x * rt.layout->bytes;
    Argb out = src;
    if (st.blendEnable) {
        const Argb dst = Split(UnpackPixel(*rt.layout, ReadRaw(*rt.layout, p)));
        // Alpha goes through the same factors as colour: with SRCALPHA / INVSRCALPHA, source alpha
        // 128 over 255 gives 64 + 127 = 191.
        out = {BlendChannel(st, src.a, dst.a, src.a), BlendChannel(st, src.r, dst.r, src.a),
               BlendChannel(st, src.g, dst.g, src.a), BlendChannel(st, src.b, dst.b, src.a)};
    }
    WriteRaw(*rt.layout, p, PackPixel(*rt.layout, Join(out)));
}

// Rounds 0..1 to the nearest 16-bit depth, 0.5 giving 32768. Clamping happens while still a
// double, as converting an out-of-range double to an integer is undefined.
DWORD DepthValue(double z) {
    return static_cast<DWORD>(std::clamp(std::floor(z * 65535.0 + 0.5), 0.0, 65535.0));
}

int ColorValue(double c) {
    return static_cast<int>(std::clamp(std::floor(c + 0.5), 0.0, 255.0));
}

// Rounding to the nearest 1/256 lifts 2.9999 to 768, which is texel 3 exactly, where plain
// truncation would pick texel 2.
std::int64_t TexelValue(double s) {
    return static_cast<std::int64_t>(std::floor(std::clamp(s, -TEXEL_LIMIT, TEXEL_LIMIT) * 256.0 + 0.5));
}

bool Snap(float v, std::int64_t* out) {
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too.
    if (!(v >= -COORD_LIMIT && v <= COORD_LIMIT)) return false;
    *out = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v) * (1 << SUBPIXEL_BITS)));
    return true;
}

// The attributes interpolated over a triangle, in this order.
enum { ATTR_S, ATTR_T, ATTR_Z, ATTR_A, ATTR_R, ATTR_G, ATTR_B, ATTR_COUNT };

struct SetupVertex {
    std::int64_t x, y;  // 1/16 pixel
    double attr[ATTR_COUNT];
};

// Turns a vertex into grid position and attributes, with u and v scaled to texels: u = 0.5 on a
// 64-wide texture gives 32. `rhw` is not read, so attributes run linearly across the screen with
// no perspective division. False means the whole triangle is dropped.
bool Setup(const DrawContext& ctx, const Vertex& v, SetupVertex* out) {
    if (!Snap(v.x, &out->x) || !Snap(v.y, &out->y)) return false;
    const double w = ctx.texture ? ctx.texture->width : 0;
    const double h = ctx.texture ? ctx.texture->height : 0;
    const Argb c = Split(v.diffuse);
    out->attr[ATTR_S] = static_cast<double>(v.u) * w;
    out->attr[ATTR_T] = static_cast<double>(v.v) * h;
    out->attr[ATTR_Z] = v.z;
    out->attr[ATTR_A] = c.a;
    out->attr[ATTR_R] = c.r;
    out->attr[ATTR_G] = c.g;
    out->attr[ATTR_B] = c.b;
    for (double a : out->attr)
        if (!std::isfinite(a)) return false;
    return true;
}

struct Edge {
    std::int64_t dx, dy;  // edge vector, 1/16 pixel
    std::int64_t ax, ay;  // start point
    std::int64_t bias;    // 0 on top and left edges: their pixel centres are inside

    // Zero on the edge's line before the bias, positive on the inner side of a triangle with
    // positive area. For an edge running right from the origin by 160, the point one pixel below
    // gives 160 * 16 = 2560.
    std::int64_t At(std::int64_t px, std::int64_t py) const {
        return dx * (py - ay) - dy * (px - ax) + bias;
    }
};

// Values are integers, so a bias of -1 turns "at least 0" into "more than 0" for edges that don't
// own their centres. With positive area, top edges run right and left edges run up. Two triangles
// sharing an edge walk it in opposite directions, so exactly one owns the centres on it: no gap
// and no pixel blended twice.
Edge MakeEdge(const SetupVertex& a, const SetupVertex& b) {
    Edge e{b.x - a.x, b.y - a.y, a.x, a.y, 0};
    const bool topLeft = (e.dy == 0 && e.dx > 0) || e.dy < 0;
    e.bias = topLeft ? 0 : -1;
    return e;
}

Fragment MakeFragment(const double* attr) {
    return {TexelValue(attr[ATTR_S]), TexelValue(attr[ATTR_T]),
            {ColorValue(attr[ATTR_A]), ColorValue(attr[ATTR_R]), ColorValue(attr[ATTR_G]),
             ColorValue(attr[ATTR_B])},
            DepthValue(attr[ATTR_Z])};
}

}  // namespace

// Order matters here: culling needs the sign of the area as given, the edges need it made
// positive, and the planes must be built from the vertices after the swap.
void DrawTriangle(const DrawContext& ctx, const Vertex& va, const Vertex& vb, const Vertex& vc) {
    SetupVertex v[3];
    if (!Setup(ctx, va, &v[0]) || !Setup(ctx, vb, &v[1]) || !Setup(ctx, vc, &v[2])) return;
    // Twice the signed area, in snapped units. It is taken after snapping, so a sliver that
    // collapses on the grid is dropped here, which also keeps `det` below from being zero.
    std::int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    if (area == 0) return;
    // With y pointing down, a positive area is a clockwise triangle on screen.
    if (ctx.state.cullMode == D3DCULL_CW && area > 0) return;
    if (ctx.state.cullMode == D3DCULL_CCW && area < 0) return;
    // Swapping whole vertices carries their attributes along and makes the inside of all three
    // edges the non-negative side.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const Edge edges[3] = {MakeEdge(v[0], v[1]), MakeEdge(v[1], v[2]), MakeEdge(v[2], v[0])};

    // Attribute planes over snapped positions, in pixels.
    const double one = 1 << SUBPIXEL_BITS;
    const double x0 = v[0].x / one, y0 = v[0].y / one;
    const double x1 = v[1].x / one - x0, y1 = v[1].y / one - y0;
    const double x2 = v[2].x / one - x0, y2 = v[2].y / one - y0;
    const double det = x1 * y2 - x2 * y1;
    double ddx[ATTR_COUNT], ddy[ATTR_COUNT];
    // Solves a1 = ddx * x1 + ddy * y1 and a2 = ddx * x2 + ddy * y2 for the two slopes. With
    // corners (0,0), (10,0), (0,10) and S going 0, 20, 0, det is 100, ddx is 2 and ddy is 0.
    for (int i = 0; i < ATTR_COUNT; ++i) {
        const double a1 = v[1].attr[i] - v[0].attr[i], a2 = v[2].attr[i] - v[0].attr[i];
        ddx[i] = (a1 * y2 - a2 * y1) / det;
        ddy[i] = (a2 * x1 - a1 * x2) / det;
    }
    const double texelsPerPixel =
        std::max(std::hypot(ddx[ATTR_S], ddx[ATTR_T]), std::hypot(ddy[ATTR_S], ddy[ATTR_T]));
    // The slopes are constant over the triangle, so one filter serves all its pixels. Exactly one
    // texel per pixel counts as magnification, which is why the sprite path uses magFilter.
    const DWORD filter = texelsPerPixel > 1.0 ? ctx.state.minFilter : ctx.state.magFilter;

    const RenderTarget& rt = ctx.target;
    // Adding 15 before the shift rounds up to the first pixel centre at or after the edge, and the
    // plain shift rounds the maximum down: snapped 17 to 47 covers only pixel 2. Clipping to the
    // target here is what keeps WritePixel in bounds; an empty range skips the loops.
    const std::int64_t minX = std::max<std::int64_t>(0, (std::min({v[0].x, v[1].x, v[2].x}) + 15) >> SUBPIXEL_BITS);
    const std::int64_t minY = std::max<std::int64_t>(0, (std::min({v[0].y, v[1].y, v[2].y}) + 15) >> SUBPIXEL_BITS);
    const std::int64_t maxX = std::min<std::int64_t>(rt.width - 1, std::max({v[0].x, v[1].x, v[2].x}) >> SUBPIXEL_BITS);
    const std::int64_t maxY = std::min<std::int64_t>(rt.height - 1, std::max({v[0].y, v[1].y, v[2].y}) >> SUBPIXEL_BITS);

    for (std::int64_t py = minY; py <= maxY; ++py) {
        const std::int64_t sy = py << SUBPIXEL_BITS, sx = minX << SUBPIXEL_BITS;
        std::int64_t e[3];
        for (int k = 0; k < 3; ++k) e[k] = edges[k].At(sx, sy);
        double rowBase[ATTR_COUNT];
        for (int i = 0; i < ATTR_COUNT; ++i)
            rowBase[i] = v[0].attr[i] + ddy[i] * (static_cast<double>(py) - y0);
        for (std::int64_t px = minX; px <= maxX; ++px) {
            // The OR has its sign bit set if any of the three is negative, so one comparison tests
            // all edges.
            if ((e[0] | e[1] | e[2]) >= 0) {
                double attr[ATTR_COUNT];
                for (int i = 0; i < ATTR_COUNT; ++i)
                    attr[i] = rowBase[i] + ddx[i] * (static_cast<double>(px) - x0);
                WritePixel(ctx, filter, static_cast<int>(px), static_cast<int>(py), MakeFragment(attr));
            }
            // One pixel right adds 16 to px in Edge::At, which lowers the value by 16 * dy.
            for (int k = 0; k < 3; ++k) e[k] -= edges[k].dy << SUBPIXEL_BITS;
        }
    }
}

namespace {

// False for NaN but true for infinity, so callers need a range check besides.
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
    // Mul255(x, 255) is x, so a white diffuse colour leaves a texel it modulates unchanged. The
    // minification filter needs no check, as sprites here have one texel per pixel. Four bytes per
    // pixel are required because the span code writes whole DWORDs.
    return ctx.texture && diffuse == 0xffffffffu && ctx.target.layout->bytes == 4 &&
           st.magFilter != D3DTEXF_LINEAR && st.blendEnable &&
           st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_INVSRCALPHA &&
           !(st.zEnable && ctx.target.depth) &&
           takesTexture(st.colorOp, st.colorArg1, st.colorArg2) &&
           takesTexture(st.alphaOp, st.alphaArg1, st.alphaArg2);
}

typedef DWORD Quad __attribute__((vector_size(16)));

// One texel over the target pixel as WritePixel blends it with SRCALPHA /
// INVSRCALPHA; keyed texels (alpha 0) leave the pixel as it is.
inline void BlendPlainTexel(DWORD texel, DWORD* dst, DWORD fill, bool keepAlpha) {
    const int a = static_cast<int>(texel >> 24);
    // At alpha 255 the factors are 255 and 0, at alpha 0 the reverse, so both ends need no
    // arithmetic and only 1 to 254 reach BlendOver.
    if (a == 255) {
        *dst = texel;
        return;
    }
    if (a == 0) return;
    const DWORD out = BlendOver(texel, *dst, a);
    *dst = keepAlpha ? out : fill | (out & 0x00ffffffu);
}

// Pixels x0..x1 of sprite row y through the general pixel code: texel row t,
// texel s0 at x0, stepping by ds.
void WriteSpan(const DrawContext& ctx, const Fragment& base, int y, int x0, int x1,
               std::int64_t s0, int ds, std::int64_t t) {
    Fragment f = base;
    f.t = t << 8;
    for (int x = x0; x < x1; ++x) {
        // A whole texel with no fraction, as the interpolation gives for such a quad: s0 = 10 with
        // ds = -1 is texel 7 at the fourth pixel, stored as 1792. Without a texture ds is 0 and
        // the value goes unused.
        f.s = (s0 + ds * (x - x0)) << 8;
        WritePixel(ctx, ctx.state.magFilter, x, y, f);
    }
}

// A plain sprite's fragment: opaque white, no depth test.
const Fragment PLAIN_FRAGMENT{0, 0, {255, 255, 255, 255}, 0};

void PlainAlphaSpan(const DrawContext& ctx, int y, int x0, int x1, std::int64_t s0, int ds,
                    std::int64_t t) {
    const RenderTarget& rt = ctx.target;
    const TextureView& tex = *ctx.texture;
    DWORD* dst = reinterpret_cast<DWORD*>(rt.bits + static_cast<std::ptrdiff_t>(y) * rt.pitch);
    // The pixels whose texel lies inside the texture; the others take the
    // border or wrapped texel through WritePixel.
    int inFirst = x1, inLast = x1;
    // A row outside the texture leaves both bounds at x1, so the whole span goes through WriteSpan
    // below.
    if (t >= 0 && t < tex.height) {
        // Solves 0 <= s0 + ds * (x - x0) < width for x, with `hi` exclusive. A mirrored sprite
        // starting at s0 = 64 on a 64-wide texture gets lo = x0 + 1: its first pixel asks for
        // texel 64, outside, and is left to the address mode.
        const std::int64_t lo = ds > 0 ? x0 - s0 : x0 + s0 - (tex.width - 1);
        const std::int64_t hi = ds > 0 ? x0 + (tex.width - s0) : x0 + s0 + 1;
        inFirst = static_cast<int>(std::clamp<std::int64_t>(lo, x0, x1));
        inLast = static_cast<int>(std::clamp<std::int64_t>(hi, inFirst, x1));
    }
    if (x0 < inFirst) WriteSpan(ctx, PLAIN_FRAGMENT, y, x0, inFirst, s0, ds, t);
    if (inLast < x1) WriteSpan(ctx, PLAIN_FRAGMENT, y, inLast, x1, s0 + ds * (inLast - x0), ds, t);
    if (inFirst >= inLast) return;
    const DWORD* texel = reinterpret_cast<const DWORD*>(tex.bits + t * tex.pitch) + (s0 + ds * (inFirst - x0));
    const DWORD opaque = tex.opaque ? 0xff000000u : 0;
    const DWORD fill = rt.layout->fill;
    const bool keepAlpha = rt.layout->bits[0] == 8;
    DWORD* out = dst + inFirst;
    DWORD* const end = dst + inLast;
    // Mirrored spans are kept out because the four-wide load reads texels in rising order.
    if (ds > 0 && (tex.binaryAlpha || tex.opaque)) {
        // Alpha 0 or 255 only: a select per pixel, four at a time.
        const int n = inLast - inFirst;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            Quad source, target;
            std::memcpy(&source, texel + i, sizeof source);
            std::memcpy(&target, out + i, sizeof target);
            source |= opaque;
            // The top alpha bit becomes a full mask: 1 gives 0xffffffff and takes the texel, 0
            // gives 0 and keeps the target. This holds only for alpha 0 or 255; a texel of alpha
            // 128 would be copied as if opaque.
            const Quad keep = Quad{} - (source >> 31);
            target = (source & keep) | (target & ~keep);
            std::memcpy(out + i, &target, sizeof target);
        }
        // The last pixels, at most three, by the same select.
        for (; i < n; ++i) {
            const DWORD source = texel[i] | opaque;
            const DWORD keep = 0u - (source >> 31);
            out[i] = (source & keep) | (out[i] & ~keep);
        }
    } else if (ds > 0) {
        for (; out < end; ++out, ++texel) BlendPlainTexel(*texel | opaque, out, fill, keepAlpha);
    } else {
        for (; out < end; ++out, --texel) BlendPlainTexel(*texel | opaque, out, fill, keepAlpha);
    }
}

}  // namespace

bool DrawSpriteQuad(const DrawContext& ctx, const Vertex* v) {
    // With y pointing down, top-left, top-right, bottom-left is clockwise, so D3DCULL_CW would
    // discard it; that case is left to the triangles.
    if (!ctx.fastPath || ctx.state.cullMode == D3DCULL_CW) return false;
    const Vertex &tl = v[0], &tr = v[1], &bl = v[2], &br = v[3];
    const double l = tl.x, r = tr.x, t = tl.y, b = bl.y;
    // Together with l < r and t < b below, this bounds all four sides and refuses NaN, so the
    // later conversions to integers are in range.
    if (!(l >= -COORD_LIMIT && r <= COORD_LIMIT && t >= -COORD_LIMIT && b <= COORD_LIMIT)) return false;
    if (!(l < r && t < b) || !IsWhole(l) || !IsWhole(r) || !IsWhole(t) || !IsWhole(b)) return false;
    if (bl.x != tl.x || br.x != tr.x || tr.y != tl.y || br.y != bl.y) return false;
    if (tr.diffuse != tl.diffuse || bl.diffuse != tl.diffuse || br.diffuse != tl.diffuse) return false;
    // One depth for all four corners lets DepthValue be worked out once for the sprite.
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
        // Absolute values let mirrored sprites through; the sign goes into ds and dt. As the sides
        // are not empty, sr and sl differ, and so do sb and st.
        if (std::fabs(sr - sl) != r - l || std::fabs(sb - st) != b - t) return false;
        sLeft = static_cast<std::int64_t>(sl);
        tTop = static_cast<std::int64_t>(st);
        ds = sr > sl ? 1 : -1;
        dt = sb > st ? 1 : -1;
    }

    const RenderTarget& rt = ctx.target;
    // x1 and y1 are exclusive: a quad from 0 to 64 draws pixels 0 to 63, as the fill rule leaves
    // out right and bottom edges.
    const int x0 = static_cast<int>(std::max(l, 0.0)), x1 = static_cast<int>(std::min(r, double(rt.width)));
    const int y0 = static_cast<int>(std::max(t, 0.0)), y1 = static_cast<int>(std::min(b, double(rt.height)));
    const std::int64_t left = static_cast<std::int64_t>(l), top = static_cast<std::int64_t>(t);
    const bool plain = IsPlainAlphaSprite(ctx, tl.diffuse);
    const Fragment base{0, 0, Split(tl.diffuse), DepthValue(tl.z)};
    for (int y = y0; y < y1; ++y) {
        const std::int64_t row = tTop + dt * (y - top);
        // Measured from the unclipped left side, so texels cut off by the target's edge are
        // skipped: with l = -5, sLeft = 0 and ds = 1, drawing starts at texel 5.
        const std::int64_t s0 = sLeft + ds * (x0 - left);
        if (plain)
            PlainAlphaSpan(ctx, y, x0, x1, s0, ds, row);
        else
            WriteSpan(ctx, base, y, x0, x1, s0, ds, row);
    }
    return true;
}

}  // namespace d3d8
