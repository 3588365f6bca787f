#include "d3dx8/FontLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace d3dx8 {
namespace {

const int TAB_STOP_CHARACTERS = 8;

struct Clip {
    int left, top, right, bottom;
};

// Positions are 64-bit: a rectangle may start anywhere a LONG reaches, and
// the pen moves on from there.
void BlendGlyph(const CFontGlyphs& glyphs, const PlacedGlyph& placed, const Clip& clip,
                std::uint32_t color, const d3d8::TargetPixels& target) {
    const CachedGlyph& glyph = glyphs.At(placed.index);
    const long long x = placed.x, y = placed.y;
    const long long x0 = std::max<long long>(x, clip.left);
    const long long x1 = std::min<long long>(x + glyph.width, clip.right);
    const long long y0 = std::max<long long>(y, clip.top);
    const long long y1 = std::min<long long>(y + glyph.height, clip.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    d3d8::BlendCoverageBlock(target, static_cast<int>(x0), static_cast<int>(y0),
                             glyphs.Coverage(glyph) + (y0 - y) * glyph.width + (x0 - x),
                             static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), glyph.width,
                             color);
}

// Lays the text out from the rectangle's top-left corner: the height of its
// lines, and, into `run` unless it is null, the glyphs it places.
int LayOut(CFontGlyphs& glyphs, const unsigned char* p, int count, const RECT& rect,
           bool expandTabs, GlyphRun* run) {
    const CFontFaces& faces = glyphs.Faces();
    const int cell = faces.CellHeight();
    const int tabWidth = TAB_STOP_CHARACTERS * faces.AverageWidth();
    long long lines = 1;
    long long lineTop = rect.top;
    long long pen = rect.left;
    for (int i = 0; i < count;) {
        const unsigned char b = p[i];
        if (b == '\r' || b == '\n') {
            i += b == '\r' && i + 1 < count && p[i + 1] == '\n' ? 2 : 1;
            ++lines;
            lineTop += cell;
            pen = rect.left;
            continue;
        }
        if (b == '\t' && expandTabs) {
            pen = rect.left + ((pen - rect.left) / tabWidth + 1) * tabWidth;
            ++i;
            continue;
        }
        // Only the line ends count. Double-byte trail bytes are never line
        // ends, so the scan may go byte by byte.
        if (run == nullptr) {
            ++i;
            continue;
        }
        int length = 1;
        const int index = glyphs.GlyphIndex(p + i, count - i, &length);
        const CachedGlyph& glyph = glyphs.At(index);
        run->glyphs.push_back({pen + glyph.left, lineTop + faces.Ascent() + glyph.top, index});
        pen += glyph.advance;
        i += length;
    }
    return static_cast<int>(std::min<long long>(lines * cell, INT_MAX));
}

}  // namespace

int DrawTextInto(CFontGlyphs& glyphs, const char* text, int count, const RECT& rect,
                 bool expandTabs, std::uint32_t color, const d3d8::TargetPixels& target) {
    if (count == -1) count = static_cast<int>(std::strlen(text));
    if (count <= 0) return 0;
    const Clip clip{std::max<int>(rect.left, 0), std::max<int>(rect.top, 0),
                    std::min<int>(rect.right, target.width),
                    std::min<int>(rect.bottom, target.height)};
    const bool drawing = (color >> 24) != 0 && clip.left < clip.right && clip.top < clip.bottom;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    CGlyphRuns& runs = glyphs.Runs();
    GlyphRun* run = runs.Find(text, count, rect.left, rect.top, expandTabs);
    // Nothing can show: no glyph is looked up for a run not laid out before.
    if (run == nullptr && !drawing) return LayOut(glyphs, p, count, rect, expandTabs, nullptr);
    if (run == nullptr) {
        run = &runs.Replace(text, count, rect.left, rect.top, expandTabs);
        run->height = LayOut(glyphs, p, count, rect, expandTabs, run);
    }
    if (drawing)
        for (const PlacedGlyph& placed : run->glyphs)
            BlendGlyph(glyphs, placed, clip, color, target);
    return run->height;
}

}  // namespace d3dx8
