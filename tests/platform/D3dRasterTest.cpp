// The rasteriser: Direct3D 8's pixel centres and fill rule, exact texel
// mapping of sprites (plain and mirrored), stage operations, filtering and
// addressing, blending, depth, and the sprite fast path against the general
// path.
#include <gtest/gtest.h>

#include <random>

#include "testkit/D3dTestDevice.h"

namespace {

using d3dtest::SpriteVertex;
using d3dtest::TestDevice;

// Draws screen-space triangles and quads through a TestDevice, reads the render target back and
// compares pixels with values worked out from Direct3D's rules. A test sets states, draws a strip
// or a list, then checks single pixels or the whole target, stored as rows of 640. Tests make
// their own devices, so render states do not carry over between them. The switch between fast path
// and general path belongs to no device, so the tests that compare the two set it before they
// draw.
const DWORD BLACK = 0xff000000;

// Adds up the comparisons, 0 or 1 for each pixel, so with BLACK it counts the pixels that show a
// draw. A fragment that is itself opaque black is not counted, so the draws it measures need other
// colours.
int CountNot(const std::vector<DWORD>& px, DWORD value) {
    int n = 0;
    for (DWORD p : px) n += p != value;
    return n;
}

TEST(Raster, QuadAtWholePixelsCoversExactlyItsPixels) {
    TestDevice t;
    // The clear passes 0, yet the checks compare with 0xff000000: pixels of this target are
    // expected to read back with full alpha.
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    SpriteVertex v[4];
    TestDevice::Sprite(v, 10, 10, 0, 0, 4, 6, 0, 1, 1);  // x 8..12, y 7..13
    t.DrawStrip(v, 2);
    const auto px = t.Pixels();
    // 4 columns by 6 rows. The white pixels checked next are the first, (8, 7), and the last, (11,
    // 12), that the quad covers.
    EXPECT_EQ(24, CountNot(px, BLACK));
    EXPECT_EQ(0xffffffffu, px[7 * 640 + 8]);
    EXPECT_EQ(0xffffffffu, px[12 * 640 + 11]);
    EXPECT_EQ(BLACK, px[13 * 640 + 11]);  // bottom edge excluded
    EXPECT_EQ(BLACK, px[7 * 640 + 12]);   // right edge excluded
}

TEST(Raster, HalfPixelOffsetsMoveCoverageToTheNextCentres) {
    TestDevice t;
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Pixel centres lie at whole coordinates, so a square from 0.5 to 2.5 holds the centres 1 and
    // 2 on both axes, four pixels in all. Pixel 0 has its centre outside the edge at 0.5. With
    // centres at halves, as in Direct3D 10, pixels 0 and 1 would be drawn instead.
    SpriteVertex v[4] = {{0.5f, 0.5f, 0.5f, 1, 0xffffffff, 0, 0},
                         {2.5f, 0.5f, 0.5f, 1, 0xffffffff, 0, 0},
                         {0.5f, 2.5f, 0.5f, 1, 0xffffffff, 0, 0},
                         {2.5f, 2.5f, 0.5f, 1, 0xffffffff, 0, 0}};
    t.DrawStrip(v, 2);
    const auto px = t.Pixels();
    EXPECT_EQ(4, CountNot(px, BLACK));
    EXPECT_NE(BLACK, px[1 * 640 + 1]);
    EXPECT_NE(BLACK, px[2 * 640 + 2]);
    EXPECT_EQ(BLACK, px[0]);
}

// Triangles that share edges, added with ONE/ONE: every pixel centre of the
// union is drawn exactly once, whatever the direction of the shared edge.
TEST(Raster, TopLeftRuleDrawsSharedEdgesOnce) {
    TestDevice t;
    // Adding source to destination turns the target into a counter: one draw leaves 0x10 in the
    // colour channels, two leave 0x20. Without blending, a second draw would write the same colour
    // and go unseen.
    t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    t.device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    t.device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    const DWORD step = 0xff101010;
    // A whole coordinate, so all the triangles of the wheel meet exactly on the centre of pixel
    // (100, 100), and the spokes along the axes run through pixel centres.
    const float cx = 100, cy = 100;
    const int spokes = 16;
    std::vector<SpriteVertex> list;
    for (int i = 0; i < spokes; ++i) {
        // The end angle of one triangle comes from the same formula as the start angle of the
        // next, so both get the same endpoint and share the edge exactly. The last one ends at a
        // full turn, which rounds to (140, 100) as a float, where the first began.
        const double a0 = 2 * 3.14159265358979 * i / spokes,
                     a1 = 2 * 3.14159265358979 * (i + 1) / spokes;
        list.push_back({cx, cy, 0.5f, 1, step, 0, 0});
        list.push_back(
            {float(cx + 40 * std::cos(a0)), float(cy + 40 * std::sin(a0)), 0.5f, 1, step, 0, 0});
        list.push_back(
            {float(cx + 40 * std::cos(a1)), float(cy + 40 * std::sin(a1)), 0.5f, 1, step, 0, 0});
    }
    // And a grid of squares split along alternating diagonals at whole pixels.
    for (int gy = 0; gy < 4; ++gy)
        for (int gx = 0; gx < 4; ++gx) {
            // Whole corners and equal sides put pixel centres right on the diagonal, such as (201,
            // 201) to (204, 204) in the first square.
            const float x0 = 200 + gx * 5, y0 = 200 + gy * 5, x1 = x0 + 5, y1 = y0 + 5;
            SpriteVertex a{x0, y0, 0.5f, 1, step, 0, 0}, b{x1, y0, 0.5f, 1, step, 0, 0};
            SpriteVertex c{x0, y1, 0.5f, 1, step, 0, 0}, d{x1, y1, 0.5f, 1, step, 0, 0};
            // Odd squares are cut from b to c, even ones from a to d, so both slopes are tested.
            // The triangles are all listed clockwise on screen.
            if ((gx + gy) % 2) {
                list.insert(list.end(), {a, b, c, b, d, c});
            } else {
                list.insert(list.end(), {a, b, d, a, d, c});
            }
        }
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    t.DrawList(list.data(), UINT(list.size() / 3));
    const auto px = t.Pixels();
    // Black pixels are skipped, so this loop finds pixels drawn twice but not gaps. Gaps in the
    // grid show in the count below: 4 squares of 5 pixels along each side make 20 x 20 = 400.
    for (DWORD p : px) {
        if (p == BLACK) continue;
        ASSERT_EQ(0xff101010u, p) << "a pixel drawn twice";
    }
    int grid = 0;
    for (int y = 200; y < 220; ++y)
        for (int x = 200; x < 220; ++x) grid += px[y * 640 + x] != BLACK;
    EXPECT_EQ(400, grid);
    EXPECT_EQ(BLACK, px[220 * 640 + 210]);
    EXPECT_EQ(BLACK, px[210 * 640 + 220]);
}

TEST(Raster, CullModesFollowScreenWinding) {
    TestDevice t;
    // Screen y grows downwards, so top left, top right, bottom left runs clockwise. Pixel (1, 1)
    // is well inside, as 1 + 1 is less than 8.
    SpriteVertex cw[3] = {{0, 0, 0.5f, 1, 0xffffffff, 0, 0},
                          {8, 0, 0.5f, 1, 0xffffffff, 0, 0},
                          {0, 8, 0.5f, 1, 0xffffffff, 0, 0}};
    struct Case {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CW, false}, {D3DCULL_CCW, true}};
    for (const Case& c : cases) {
        // Without this clear, the triangle drawn under D3DCULL_NONE would still be there when
        // D3DCULL_CW has to leave the pixel black.
        t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        t.device->SetRenderState(D3DRS_CULLMODE, c.cull);
        t.DrawList(cw, 1);
        EXPECT_EQ(c.drawn, t.Pixel(1, 1) != BLACK) << c.cull;
    }
}

// One texel per pixel: pixel i of a plain sprite shows texel sx + i; a
// mirrored one starts at texel sx + w and ends at sx + 1.
TEST(Raster, SpritesSampleExactlyTheirTexels) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast path" : "general path");
        TestDevice t;
        seam::UseSpriteFastPath(fast);
        // A texel holds its column in red, its row in green and 0x40 in blue, so a pixel tells
        // which texel it shows. The fixed blue keeps even texel (0, 0) apart from black, which the
        // count after the loops relies on.
        IDirect3DTexture8* tex = t.NamedTexture(128, 128);
        t.device->SetTexture(0, tex);
        t.device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
        t.device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_BORDER);
        struct Case {
            int cx, cy, sx, sy, w, h, flags;
        } cases[] = {
            {128, 432, 0, 0, 96, 96, 0},  // the course cell of the game screen
            {320, 432, 8, 8, 80, 80, 1},  // the runner, mirrored
            {10, 10, 3, 5, 5, 7, 0},      // odd sizes lose a pixel on screen
            {50, 50, 20, 30, 16, 10, 3},  // mirrored both ways
            {60, 200, 100, 90, 28, 38, 2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "sprite at " << c.cx << "," << c.cy);
            t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            SpriteVertex v[4];
            TestDevice::Sprite(v, c.cx, c.cy, c.sx, c.sy, c.w, c.h, c.flags, 128, 128);
            t.DrawStrip(v, 2);
            const auto px = t.Pixels();
            // The halves are integer divisions: the 5 x 7 sprite at (10, 10) starts at (8, 7) and
            // covers 4 x 6 pixels.
            const int left = c.cx - c.w / 2, top = c.cy - c.h / 2;
            const int width = 2 * (c.w / 2), height = 2 * (c.h / 2);
            int inside = 0;  // pixels that show a texel rather than the border
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // For the runner, sx = 8 and w = 80, so pixel 0 shows texel 88 and pixel 79
                    // shows texel 9.
                    const int tx = (c.flags & 1) ? c.sx + c.w - x : c.sx + x;
                    const int ty = (c.flags & 2) ? c.sy + c.h - y : c.sy + y;
                    // In the last case sy + h is 128, so its first row, mirrored, asks for the
                    // texel row just past the texture and shows the border. That leaves 28 x 37 =
                    // 1036 of its 28 x 38 pixels to be counted.
                    const bool texel = tx < 128 && ty < 128;
                    inside += texel;
                    // Border colour 0 with blending off draws opaque black.
                    const DWORD want = texel ? D3DCOLOR_ARGB(0xff, tx, ty, 0x40) : BLACK;
                    ASSERT_EQ(want, px[(top + y) * 640 + left + x]) << "pixel " << x << "," << y;
                }
            EXPECT_EQ(inside, CountNot(px, BLACK));  // nothing outside the quad
        }
        tex->Release();
    }
}

TEST(Raster, AddressingModesAndBorderColour) {
    TestDevice t;
    IDirect3DTexture8* tex = t.NamedTexture(4, 4);
    t.device->SetTexture(0, tex);
    t.device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, 0xff0000ff);
    // The quad spans u from -0.5 to 1.5, 8 texels of a 4-texel row, so pixel x asks for texel x -
    // 2. For texel -2, wrapping gives 2, clamping gives 0 and border mode gives the border colour.
    // Texel 3 exists, so the mode must not change it.
    struct Case {
        DWORD mode;
        DWORD pixel0, pixel5;  // texels -2 and 3 of row 0 after addressing
    } cases[] = {
        {D3DTADDRESS_WRAP, D3DCOLOR_ARGB(0xff, 2, 0, 0x40), D3DCOLOR_ARGB(0xff, 3, 0, 0x40)},
        {D3DTADDRESS_CLAMP, D3DCOLOR_ARGB(0xff, 0, 0, 0x40), D3DCOLOR_ARGB(0xff, 3, 0, 0x40)},
        {D3DTADDRESS_BORDER, 0xff0000ff, D3DCOLOR_ARGB(0xff, 3, 0, 0x40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        t.device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.mode);
        t.device->SetTextureStageState(0, D3DTSS_ADDRESSV, c.mode);
        // 8 pixels over texels -2 .. 5 of row 0.
        SpriteVertex v[4] = {{0, 0, 0.5f, 1, 0xffffffff, -0.5f, 0},
                             {8, 0, 0.5f, 1, 0xffffffff, 1.5f, 0},
                             {0, 1, 0.5f, 1, 0xffffffff, -0.5f, 0.25f},
                             {8, 1, 0.5f, 1, 0xffffffff, 1.5f, 0.25f}};
        t.DrawStrip(v, 2);
        EXPECT_EQ(c.pixel0, t.Pixel(0, 0));
        EXPECT_EQ(c.pixel5, t.Pixel(5, 0));
    }
    tex->Release();
}

TEST(Raster, LinearFilterBlendsNeighbours) {
    TestDevice t;
    IDirect3DTexture8* tex = t.NamedTexture(4, 4);
    t.device->SetTexture(0, tex);
    t.device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    t.device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // The quad maps one texel to one pixel, the boundary between magnifying and minifying. With
    // both filters linear, it does not matter which of them applies.
    t.device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    t.device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    // Pixel x samples u*4 = x + 1: between texel x and x + 1 exactly half way.
    SpriteVertex v[4] = {{0, 0, 0.5f, 1, 0xffffffff, 0.25f, 0.125f},
                         {2, 0, 0.5f, 1, 0xffffffff, 0.75f, 0.125f},
                         {0, 1, 0.5f, 1, 0xffffffff, 0.25f, 0.375f},
                         {2, 1, 0.5f, 1, 0xffffffff, 0.75f, 0.375f}};
    t.DrawStrip(v, 2);
    // Red: (0 + 1) / 2 rounded; green: row 0.5 between rows 0 and 1.
    EXPECT_EQ(D3DCOLOR_ARGB(0xff, 1, 0, 0x40), t.Pixel(0, 0) & 0xffff00ff);
    // v is 0.125 here, half a texel down in a texture of 4 rows, which is the centre of row 0. Row
    // 1 gets no weight, so green stays 0.
    EXPECT_EQ(0u, (t.Pixel(0, 0) >> 8) & 0xff);
    // Texels 1 and 2 mix to 1.5, which rounds up to 2.
    EXPECT_EQ(D3DCOLOR_ARGB(0xff, 2, 0, 0x40), t.Pixel(1, 0) & 0xffff00ff);
    tex->Release();
}

TEST(Raster, StageOperationsAndUntexturedWhite) {
    TestDevice t;
    IDirect3DTexture8* tex = nullptr;
    t.device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex);
    D3DLOCKED_RECT r;
    tex->LockRect(0, &r, nullptr, 0);
    *static_cast<DWORD*>(r.pBits) = 0x80ff8040;
    tex->UnlockRect(0);
    const DWORD diffuse = 0xff808080;
    // Modulation multiplies channels as fractions of 255: red 0xff by 0x80 gives 0x80, green 0x80
    // by 0x80 gives 0x40, blue 0x40 by 0x80 gives 0x20. Alpha is expected as 0xff even in the
    // second row, which selects the texel's 0x80.
    struct Case {
        bool textured;
        DWORD colorOp, alphaOp;
        DWORD want;  // with blending off the target gets the stage's colour
    } cases[] = {
        {true, D3DTOP_MODULATE, D3DTOP_MODULATE, 0xff804020},
        {true, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, 0xffff8040},
        {true, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, 0xff808080},
        {false, D3DTOP_MODULATE, D3DTOP_MODULATE, 0xff808080},  // no texture: white
        {false, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, 0xffffffff},
    };
    for (const Case& c : cases) {
        t.device->SetTexture(0, c.textured ? tex : nullptr);
        t.device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        t.device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        t.device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        t.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        SpriteVertex v[4];
        TestDevice::Sprite(v, 4, 4, 0, 0, 2, 2, 0, 1, 1, diffuse);
        t.DrawStrip(v, 2);
        // The top left pixel of the quad samples u = v = 0 and so reads the single texel whatever
        // the addressing mode. The next column is already past it.
        EXPECT_EQ(c.want, t.Pixel(3, 3)) << c.colorOp << (c.textured ? " textured" : "");
    }
    tex->Release();
}

TEST(Raster, BlendFactors) {
    // This target keeps an alpha channel, because the expected values cover the blending of alpha
    // too.
    TestDevice t(D3DFMT_A8R8G8B8);
    const DWORD dst = 0xff204080, src = 0x40c08040;                        // source alpha 0x40
    t.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);  // diffuse alpha
    // In the first row a is 0x40 / 255, about 0.251: red is 192 * 0.251 + 32 * 0.749 = 72, or
    // 0x48, and alpha is 64 * 0.251 + 255 * 0.749 = 207, or 0xcf. In the second row alpha would
    // reach 16 + 255 and is held at 0xff.
    struct Case {
        DWORD srcBlend, destBlend;
        DWORD want;
    } cases[] = {
        // SRCALPHA/INVSRCALPHA: c = s*a + d*(1-a), per channel rounded.
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xcf485070},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xff506090},
        {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, 0xbf082060},
        {D3DBLEND_ONE, D3DBLEND_ZERO, src},
        {D3DBLEND_SRCCOLOR, D3DBLEND_ZERO, 0x10914010},
    };
    for (const Case& c : cases) {
        // The previous draw has replaced the destination, and every row needs the same one to
        // start from.
        t.device->Clear(0, nullptr, D3DCLEAR_TARGET, dst, 1.0f, 0);
        t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        t.device->SetRenderState(D3DRS_SRCBLEND, c.srcBlend);
        t.device->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        SpriteVertex v[4];
        TestDevice::Sprite(v, 4, 4, 0, 0, 2, 2, 0, 1, 1, src);
        t.DrawStrip(v, 2);
        EXPECT_EQ(c.want, t.Pixel(3, 3)) << c.srcBlend << "/" << c.destBlend;
    }
    // The factors of the last row stay set. With blending disabled they must have no effect, so
    // the source arrives unchanged, alpha included.
    t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    SpriteVertex v[4];
    TestDevice::Sprite(v, 4, 4, 0, 0, 2, 2, 0, 1, 1, src);
    t.DrawStrip(v, 2);
    EXPECT_EQ(src, t.Pixel(3, 3));
}

TEST(Raster, DepthTestAndWriteWhenEnabled) {
    TestDevice t;
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    t.device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    t.device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // The near quad covers columns 6 to 13 and the far one 10 to 17, so column 12 lies in both and
    // column 16 only in the far one.
    SpriteVertex nearQuad[4], farQuad[4];
    TestDevice::Sprite(nearQuad, 10, 10, 0, 0, 8, 8, 0, 1, 1, 0xffff0000);
    TestDevice::Sprite(farQuad, 14, 10, 0, 0, 8, 8, 0, 1, 1, 0xff00ff00);
    for (auto& v : nearQuad) v.z = 0.25f;
    for (auto& v : farQuad) v.z = 0.75f;
    t.DrawStrip(nearQuad, 2);
    t.DrawStrip(farQuad, 2);
    EXPECT_EQ(0xffff0000u, t.Pixel(12, 10));  // the far quad fails behind the near one
    EXPECT_EQ(0xff00ff00u, t.Pixel(16, 10));
    t.device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Only depth is cleared, so the colours remain. Both quads now pass against 1.0: the far one
    // paints column 12 green, and the near one, drawn after it, paints it red again.
    t.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    t.DrawStrip(farQuad, 2);
    t.DrawStrip(nearQuad, 2);
    EXPECT_EQ(0xffff0000u, t.Pixel(12, 10));
    // With the depth test off, draw order alone decides, and the far quad covers the near one.
    t.device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    t.DrawStrip(farQuad, 2);
    EXPECT_EQ(0xff00ff00u, t.Pixel(12, 10));
}

// Fragments nearer than, as near as and farther than the stored depth, under
// each comparison and under the device's own, which no one has set.
TEST(Raster, DepthTestComparesByEveryFunction) {
    // Not a D3DCMP number, as those start at 1. It marks the row that leaves D3DRS_ZFUNC unset,
    // which expects the same results as D3DCMP_LESSEQUAL.
    const int DEFAULT = -1;
    struct Case {
        int func;
        bool nearer, same, farther;
    } cases[] = {
        {D3DCMP_NEVER, false, false, false},
        {D3DCMP_LESS, true, false, false},
        {D3DCMP_EQUAL, false, true, false},
        {D3DCMP_LESSEQUAL, true, true, false},
        {D3DCMP_GREATER, false, false, true},
        {D3DCMP_NOTEQUAL, true, false, true},
        {D3DCMP_GREATEREQUAL, false, true, true},
        {D3DCMP_ALWAYS, true, true, true},
        {DEFAULT, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "comparison " << c.func);
        // A new device for each row lets the last one see the comparison a device starts with, not
        // one set by an earlier row.
        TestDevice t;
        t.device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        if (c.func != DEFAULT) t.device->SetRenderState(D3DRS_ZFUNC, DWORD(c.func));
        t.device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        t.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
        t.DrawAtDepth(10, 10, 8, 8, 0.25f, 0xffff0000);
        // The cleared depth and the drawn depth must become the same stored number, or the rows
        // that turn on equality would fail.
        t.DrawAtDepth(30, 10, 8, 8, 0.5f, 0xffff0000);
        t.DrawAtDepth(50, 10, 8, 8, 0.75f, 0xffff0000);
        EXPECT_EQ(c.nearer, t.Pixel(10, 10) != BLACK);
        EXPECT_EQ(c.same, t.Pixel(30, 10) != BLACK);
        EXPECT_EQ(c.farther, t.Pixel(50, 10) != BLACK);
    }
}

// Rectangles of the depth buffer cleared after the whole of it (and the
// other way round): a depth-tested quad over them shows exactly where.
TEST(Raster, DepthClearOfRectanglesThenADepthTestedDraw) {
    TestDevice t;
    t.device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    t.device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // End coordinates are exclusive: the first rectangle holds 100 x 50 pixels, the second only
    // pixel (300, 40).
    const D3DRECT rects[2] = {{100, 100, 200, 150}, {300, 40, 301, 41}};
    // The quad has depth 0.5 and the comparison is the device's own, less or equal. In the first
    // row it fails against 0.25 and passes only where the rectangles hold 1.0; in the second row
    // it is the other way round.
    struct Case {
        float whole, inRects;
        bool drawnInside;
    } cases[] = {{0.25f, 1.0f, true}, {1.0f, 0.25f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawnInside ? "far rectangles" : "near rectangles");
        t.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, c.whole, 0);
        t.device->Clear(2, rects, D3DCLEAR_ZBUFFER, 0xffffffff, c.inRects, 0);
        EXPECT_EQ(0, CountNot(t.Pixels(), BLACK));  // the target stays as it was
        t.DrawAtDepth(320, 240, 640, 480, 0.5f, 0xff00ff00);
        const auto px = t.Pixels();
        int inside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool in =
                    (x >= 100 && x < 200 && y >= 100 && y < 150) || (x == 300 && y == 40);
                inside += in;
                ASSERT_EQ(in == c.drawnInside, px[y * 640 + x] != BLACK) << x << "," << y;
            }
        // Confirms that the condition above describes the same area as the two rectangles.
        EXPECT_EQ(100 * 50 + 1, inside);
    }
}

TEST(Raster, GouraudColoursInterpolateAtPixelCentres) {
    TestDevice t;
    SpriteVertex v[4] = {{0, 0, 0.5f, 1, 0xff000000, 0, 0},
                         {256, 0, 0.5f, 1, 0xffff0000, 0, 0},
                         {0, 1, 0.5f, 1, 0xff000000, 0, 0},
                         {256, 1, 0.5f, 1, 0xffff0000, 0, 0}};
    t.DrawStrip(v, 2);
    // Red rises by 255 over 256 pixels: pixel 128 gets 127.5, rounded to 0x80, and pixel 255 gets
    // about 254.004, or 0xfe. Full red falls on the right edge at 256, which is not drawn.
    EXPECT_EQ(0xff000000u, t.Pixel(0, 0));
    EXPECT_EQ(0xff800000u, t.Pixel(128, 0));
    EXPECT_EQ(0xfffe0000u, t.Pixel(255, 0));
}

// Random sprites as the game draws them (and harsher: clipped, mirrored,
// coloured, every blend mode of the draw object, 16-bit target) come out
// bit-identical from the fast path and the general triangle path, with each
// vector width of the fast path that this processor runs.
TEST(Raster, FastPathEqualsGeneralPathOnRandomSprites) {
    // With no variant the loop would not run, and the test would pass without drawing.
    ASSERT_GE(seam::SpriteSpanVariants(), 1);
    for (int variant = 0; variant < seam::SpriteSpanVariants(); ++variant)
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", span variant " << variant);
            TestDevice fast(format), general(format);
            seam::UseSpriteFastPath(true);
            seam::UseSpriteSpanVariant(variant);
            // Two textures on each device: keyed (alpha 0 or 255 only, as loaded
            // images are) and one with every kind of alpha.
            IDirect3DTexture8* texFast[2] = {fast.NamedTexture(128, 64),
                                             fast.NamedTexture(128, 64)};
            IDirect3DTexture8* texGeneral[2] = {general.NamedTexture(128, 64),
                                                general.NamedTexture(128, 64)};
            // The seed depends on the format alone, so all span variants of a format draw the same
            // sprites.
            std::mt19937 rng(1234 + format);
            auto pick = [&](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(rng);
            };
            for (int kindOfAlpha = 0; kindOfAlpha < 2; ++kindOfAlpha)
                for (IDirect3DTexture8* tex : {texFast[kindOfAlpha], texGeneral[kindOfAlpha]}) {
                    // Seeded again for each texture, so the copies on the fast and the general
                    // device get the same texels.
                    std::mt19937 texRng(99);
                    D3DLOCKED_RECT r;
                    tex->LockRect(0, &r, nullptr, 0);
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 128; ++x) {
                            DWORD& texel = reinterpret_cast<DWORD*>(static_cast<BYTE*>(r.pBits) +
                                                                    y * r.Pitch)[x];
                            // About one texel in four becomes 0, fully transparent. The others get
                            // alpha 255 in the first set; in the second, kind 1 gets 255 and kinds
                            // 2 and 3 a random alpha.
                            const int kind = int(texRng() % 4);
                            const DWORD alpha =
                                kind == 1 || kindOfAlpha == 0 ? 0xff : texRng() & 0xff;
                            texel = kind == 0 ? 0 : (texel & 0x00ffffff) | alpha << 24;
                        }
                    tex->UnlockRect(0);
                }
            const DWORD blends[4][3] = {{TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                        {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                        {TRUE, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
                                        {FALSE, D3DBLEND_ONE, D3DBLEND_ZERO}};
            const int sprites = format == D3DFMT_X8R8G8B8 ? 10000 : 2000;
            int drawn = 0;
            for (int i = 0; i < sprites; ++i) {
                const DWORD* blend = blends[pick(0, 3)];
                const int texture = pick(0, 9);  // 0: none, odd: keyed, even: any alpha
                const D3DCOLOR color = pick(0, 2) ? 0xffffffff : DWORD(rng());
                // Widths up to 100 from a start as far as column 127 reach past the 128-texel
                // texture and into the border. Centres from -60 to 700 leave some sprites partly
                // or wholly off screen.
                const int w = pick(1, 100), h = pick(1, 70);
                const int cx = pick(-60, 700), cy = pick(-60, 540);
                const int sx = pick(0, 127), sy = pick(0, 63), flags = pick(0, 3);
                SpriteVertex v[4];
                TestDevice::Sprite(v, cx, cy, sx, sy, w, h, flags, 128, 64, color);
                for (TestDevice* t : {&fast, &general}) {
                    // Both devices share this switch, so it has to change before each draw.
                    seam::UseSpriteFastPath(t == &fast);
                    IDirect3DTexture8* const* set = t == &fast ? texFast : texGeneral;
                    // Texture 3 takes set[1], which has mixed alpha; texture 4 takes set[0], whose
                    // alpha is 0 or 255.
                    t->device->SetTexture(0, texture == 0 ? nullptr : set[texture % 2]);
                    t->device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
                    t->device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_BORDER);
                    t->device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                    t->device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend[0]);
                    t->device->SetRenderState(D3DRS_SRCBLEND, blend[1]);
                    t->device->SetRenderState(D3DRS_DESTBLEND, blend[2]);
                    t->DrawStrip(v, 2);
                }
                // A width or height of 1 halves to 0 and leaves nothing to draw, so such sprites
                // are not counted. The others count even when they land off screen.
                drawn += w > 1 && h > 1;
                // A later opaque sprite could cover a difference, so the targets are also compared
                // along the way, which narrows a mismatch to the last 500 sprites.
                if (i % 500 == 499) {
                    ASSERT_EQ(fast.Pixels(), general.Pixels()) << "after sprite " << i;
                }
            }
            EXPECT_EQ(fast.Pixels(), general.Pixels());
            // Two blank targets would be equal as well, so roughly a third of the 307200 pixels
            // must show something.
            EXPECT_GT(CountNot(fast.Pixels(), BLACK), 100000);
            EXPECT_GT(drawn, sprites / 2);
            for (IDirect3DTexture8* tex : {texFast[0], texFast[1], texGeneral[0], texGeneral[1]})
                tex->Release();
        }
}

// Sprites of the game's kind (white, alpha blended, a keyed texture) and
// others, many reaching past the texture's edges, under every filter and
// addressing mode with a border colour that shows: the fast path leaves the
// texels outside the texture to the pipeline, and must come out as the
// general path does whatever these states are.
TEST(Raster, FastPathEqualsGeneralPathUnderEveryFilterAndAddressing) {
    // Direct3D's anisotropic filter and mirror-once addressing, which the
    // headers do not name, by their numbers.
    const DWORD ANISOTROPIC = 3, MIRROR_ONCE = 5;
    // Both filters and both axes vary independently, which makes 4 x 4 x 5 x 5 = 400 combinations
    // of 12 sprites each.
    const DWORD filters[] = {D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR, ANISOTROPIC};
    const DWORD modes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP,
                           D3DTADDRESS_BORDER, MIRROR_ONCE};
    TestDevice fast(D3DFMT_A8R8G8B8), general(D3DFMT_A8R8G8B8);
    IDirect3DTexture8* textures[2] = {fast.NamedTexture(32, 16), general.NamedTexture(32, 16)};
    for (IDirect3DTexture8* tex : textures) {
        D3DLOCKED_RECT r;
        tex->LockRect(0, &r, nullptr, 0);
        // Clears every fifth diagonal to transparent, texels (5, 0) and (4, 1) among them. Pitch
        // is in bytes, so it is divided by 4 to step in DWORDs.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x + y) % 5 == 0) static_cast<DWORD*>(r.pBits)[y * r.Pitch / 4 + x] = 0;
        tex->UnlockRect(0);
    }
    std::mt19937 rng(77);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (DWORD mag : filters)
        for (DWORD min : filters)
            for (DWORD u : modes)
                for (DWORD v : modes) {
                    SCOPED_TRACE(testing::Message() << "filters " << mag << "/" << min
                                                    << ", addressing " << u << "/" << v);
                    for (TestDevice* t : {&fast, &general}) {
                        seam::UseSpriteFastPath(t == &fast);
                        // Starting each combination from the same background ties a mismatch to
                        // the states named in the trace.
                        t->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff204060, 1.0f, 0);
                        t->device->SetTexture(0, textures[t == &general]);
                        t->device->SetTextureStageState(0, D3DTSS_MAGFILTER, mag);
                        t->device->SetTextureStageState(0, D3DTSS_MINFILTER, min);
                        t->device->SetTextureStageState(0, D3DTSS_ADDRESSU, u);
                        t->device->SetTextureStageState(0, D3DTSS_ADDRESSV, v);
                        // Alpha 0xc0 lets the border blend visibly with the background, so a path
                        // that dropped the texels outside the texture would differ.
                        t->device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, 0xc0ff8000);
                        t->device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                        t->device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
                        t->device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
                        t->device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
                    }
                    for (int i = 0; i < 12; ++i) {
                        const D3DCOLOR color = i % 3 ? 0xffffffff : 0x80ff40c0;
                        // Sizes start at 2, so no sprite halves to nothing.
                        const int w = pick(2, 70), h = pick(2, 40), flags = pick(0, 3);
                        SpriteVertex q[4];
                        // The compiler chooses the order in which these arguments draw their
                        // random numbers, so builds may get different sprites. Both devices still
                        // receive the same four vertices.
                        TestDevice::Sprite(q, pick(0, 640), pick(0, 480), pick(-40, 40),
                                           pick(-20, 20), w, h, flags, 32, 16, color);
                        for (TestDevice* t : {&fast, &general}) {
                            seam::UseSpriteFastPath(t == &fast);
                            t->DrawStrip(q, 2);
                        }
                    }
                    ASSERT_EQ(fast.Pixels(), general.Pixels());
                }
    for (IDirect3DTexture8* tex : textures) tex->Release();
}

}  // namespace
