// Triangles: vertices snapped to the sub-pixel grid, edge functions, the
// attribute planes interpolated over them, and the walk over the covered
// pixels, each handed to the pixel pipeline.
//
// Fill rule and winding: a pixel is covered when its centre, at integer
// coordinates, lies inside the triangle, or on an edge that is a top edge
// (horizontal, the others below it) or a left edge. Triangles are walked in
// clockwise order on the screen, y pointing down; one given the other way
// round is turned round first, unless its winding is culled. In that order a
// top edge runs to the right and a left edge runs up, and the edge function
// of every edge is non-negative inside.
#include <algorithm>
#include <cmath>

#include "raster/PixelPipeline.h"
#include "raster/RasterEngine.h"

namespace raster {
namespace {

// Positions are snapped to 1 / SUBPIXEL_ONE pixel, so coverage and the fill
// rule are decided in exact integers.
const int SUBPIXEL_BITS = 4;
const std::int64_t SUBPIXEL_ONE = std::int64_t(1) << SUBPIXEL_BITS;

int ColorValue(double c) { return static_cast<int>(std::clamp(std::floor(c + 0.5), 0.0, 255.0)); }

std::int64_t TexelValue(double s) {
    return static_cast<std::int64_t>(
        std::floor(std::clamp(s, -TEXEL_LIMIT, TEXEL_LIMIT) * double(TEXEL_ONE) + 0.5));
}

bool Snap(float v, std::int64_t* out) {
    if (!(v >= -COORD_LIMIT && v <= COORD_LIMIT)) return false;
    *out = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v) * double(SUBPIXEL_ONE)));
    return true;
}

// The attributes interpolated over a triangle, in this order.
enum { ATTR_S, ATTR_T, ATTR_Z, ATTR_A, ATTR_R, ATTR_G, ATTR_B, ATTR_COUNT };

struct SetupVertex {
    std::int64_t x, y;  // in 1 / SUBPIXEL_ONE pixel
    double attr[ATTR_COUNT];
};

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
    std::int64_t dx, dy;  // edge vector, in 1 / SUBPIXEL_ONE pixel
    std::int64_t ax, ay;  // start point
    std::int64_t bias;    // 0 on top and left edges: their pixel centres are inside

    std::int64_t At(std::int64_t px, std::int64_t py) const {
        return dx * (py - ay) - dy * (px - ax) + bias;
    }
};

Edge MakeEdge(const SetupVertex& a, const SetupVertex& b) {
    Edge e{b.x - a.x, b.y - a.y, a.x, a.y, 0};
    const bool topLeft = (e.dy == 0 && e.dx > 0) || e.dy < 0;
    e.bias = topLeft ? 0 : -1;
    return e;
}

// Every attribute as a plane over the screen, in pixels: its value at the
// first vertex and its steps along x and y.
struct AttributePlanes {
    double x0, y0;
    double base[ATTR_COUNT];
    double ddx[ATTR_COUNT], ddy[ATTR_COUNT];

    explicit AttributePlanes(const SetupVertex v[3]) {
        const double one = double(SUBPIXEL_ONE);
        x0 = v[0].x / one;
        y0 = v[0].y / one;
        const double x1 = v[1].x / one - x0, y1 = v[1].y / one - y0;
        const double x2 = v[2].x / one - x0, y2 = v[2].y / one - y0;
        const double det = x1 * y2 - x2 * y1;
        for (int i = 0; i < ATTR_COUNT; ++i) {
            const double a1 = v[1].attr[i] - v[0].attr[i], a2 = v[2].attr[i] - v[0].attr[i];
            base[i] = v[0].attr[i];
            ddx[i] = (a1 * y2 - a2 * y1) / det;
            ddy[i] = (a2 * x1 - a1 * x2) / det;
        }
    }

    // The attributes of row py where the plane's first vertex lies along x;
    // the row's pixels go on from there.
    void Row(std::int64_t py, double rowBase[ATTR_COUNT]) const {
        for (int i = 0; i < ATTR_COUNT; ++i)
            rowBase[i] = base[i] + ddy[i] * (static_cast<double>(py) - y0);
    }

    // The fragment at the centre of pixel px of the row Row gave.
    Fragment At(const double rowBase[ATTR_COUNT], std::int64_t px) const {
        double a[ATTR_COUNT];
        for (int i = 0; i < ATTR_COUNT; ++i)
            a[i] = rowBase[i] + ddx[i] * (static_cast<double>(px) - x0);
        return {TexelValue(a[ATTR_S]),
                TexelValue(a[ATTR_T]),
                {ColorValue(a[ATTR_A]), ColorValue(a[ATTR_R]), ColorValue(a[ATTR_G]),
                 ColorValue(a[ATTR_B])},
                DepthValue(a[ATTR_Z])};
    }

    // Minification or magnification: texels per pixel along the steeper way.
    DWORD Filter(const RasterState& st) const {
        const double texelsPerPixel =
            std::max(std::hypot(ddx[ATTR_S], ddx[ATTR_T]), std::hypot(ddy[ATTR_S], ddy[ATTR_T]));
        return texelsPerPixel > 1.0 ? st.minFilter : st.magFilter;
    }
};

}  // namespace

void DrawTriangle(const DrawContext& ctx, const Vertex& va, const Vertex& vb, const Vertex& vc) {
    SetupVertex v[3];
    if (!Setup(ctx, va, &v[0]) || !Setup(ctx, vb, &v[1]) || !Setup(ctx, vc, &v[2])) return;
    const std::int64_t area =
        (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    if (area == 0) return;
    // A positive area is clockwise on the screen.
    if (ctx.state.cullMode == D3DCULL_CW && area > 0) return;
    if (ctx.state.cullMode == D3DCULL_CCW && area < 0) return;
    if (area < 0) std::swap(v[1], v[2]);
    const Edge edges[3] = {MakeEdge(v[0], v[1]), MakeEdge(v[1], v[2]), MakeEdge(v[2], v[0])};
    const AttributePlanes planes(v);
    const DWORD filter = planes.Filter(ctx.state);

    const RenderTarget& rt = ctx.target;
    const std::int64_t minX = std::max<std::int64_t>(
        0, (std::min({v[0].x, v[1].x, v[2].x}) + SUBPIXEL_ONE - 1) >> SUBPIXEL_BITS);
    const std::int64_t minY = std::max<std::int64_t>(
        0, (std::min({v[0].y, v[1].y, v[2].y}) + SUBPIXEL_ONE - 1) >> SUBPIXEL_BITS);
    const std::int64_t maxX =
        std::min<std::int64_t>(rt.width - 1, std::max({v[0].x, v[1].x, v[2].x}) >> SUBPIXEL_BITS);
    const std::int64_t maxY =
        std::min<std::int64_t>(rt.height - 1, std::max({v[0].y, v[1].y, v[2].y}) >> SUBPIXEL_BITS);

    for (std::int64_t py = minY; py <= maxY; ++py) {
        const std::int64_t sy = py << SUBPIXEL_BITS, sx = minX << SUBPIXEL_BITS;
        std::int64_t e[3];
        for (int k = 0; k < 3; ++k) e[k] = edges[k].At(sx, sy);
        double rowBase[ATTR_COUNT];
        planes.Row(py, rowBase);
        for (std::int64_t px = minX; px <= maxX; ++px) {
            if ((e[0] | e[1] | e[2]) >= 0)
                WritePixel(ctx, filter, static_cast<int>(px), static_cast<int>(py),
                           planes.At(rowBase, px));
            for (int k = 0; k < 3; ++k) e[k] -= edges[k].dy << SUBPIXEL_BITS;
        }
    }
}

}  // namespace raster
