#include "d3dx8/FontLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace d3dx {
namespace {

const int TAB_STOP_CHARACTERS = 8;

struct Clip {
    int left, top, right, bottom;
};

// Positions are 64-bit: a rectangle may start anywhere a LONG reaches, and
// the pen moves on from there.
void BlendGlyph(const CFontGlyphs& glyphs, const CachedGlyph& glyph, long long x, long long y,
                const Clip& clip, std::uint32_t color, const d3d8::TargetPixels& target) {
    const long long x0 = std::max<long long>(x, clip.left);
    const long long x1 = std::min<long long>(x + glyph.width, clip.right);
    const long long y0 = std::max<long long>(y, clip.top);
    const long long y1 = std::min<long long>(y + glyph.height, clip.bottom);
    if (x0 >= x1) return;
    const std::uint8_t* pCoverage = glyphs.Coverage(glyph);
    for (long long py = y0; py < y1; ++py)
        d3d8::BlendCoverageSpan(target, static_cast<int>(x0), static_cast<int>(py),
                                pCoverage + (py - y) * glyph.width + (x0 - x),
                                static_cast<int>(x1 - x0), color);
}

}  // namespace

int DrawTextInto(CFontGlyphs& glyphs, const char* text, int count, const RECT& rect,
                 bool expandTabs, std::uint32_t color, const d3d8::TargetPixels& target) {
    if (count == -1) count = static_cast<int>(std::strlen(text));
    if (count <= 0) return 0;
    const CFontFaces& faces = glyphs.Faces();
    const int cell = faces.CellHeight();
    const int tabWidth = TAB_STOP_CHARACTERS * faces.AverageWidth();
    const Clip clip{std::max<int>(rect.left, 0), std::max<int>(rect.top, 0),
                    std::min<int>(rect.right, target.width),
                    std::min<int>(rect.bottom, target.height)};
    const bool drawing = (color >> 24) != 0 && clip.left < clip.right && clip.top < clip.bottom;
    const auto* p = reinterpret_cast<const unsigned char*>(text);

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
        // Nothing can show: only the line ends still count. Double-byte trail
        // bytes are never line ends, so the scan may go byte by byte.
        if (!drawing) {
            ++i;
            continue;
        }
        int length = 1;
        const CachedGlyph& glyph = glyphs.Glyph(p + i, count - i, &length);
        BlendGlyph(glyphs, glyph, pen + glyph.left, lineTop + faces.Ascent() + glyph.top, clip,
                   color, target);
        pen += glyph.advance;
        i += length;
    }
    return static_cast<int>(std::min<long long>(lines * cell, INT_MAX));
}

}  // namespace d3dx
