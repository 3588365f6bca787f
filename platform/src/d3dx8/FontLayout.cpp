#include "d3dx8/FontLayout.h"

#include <algorithm>
#include <cstring>

namespace d3dx {
namespace {

const int TAB_STOP_CHARACTERS = 8;

struct Clip {
    int left, top, right, bottom;
};

int Blend8(int source, int dest, int weight) {
    return (source * weight + dest * (255 - weight) + 127) / 255;
}

void BlendPixel(std::uint8_t* pPixel, TargetFormat format, std::uint32_t color, int weight) {
    const int sa = color >> 24, sr = color >> 16 & 0xFF, sg = color >> 8 & 0xFF, sb = color & 0xFF;
    switch (format) {
    case TargetFormat::ARGB8888: {
        std::uint32_t d;
        std::memcpy(&d, pPixel, 4);
        d = std::uint32_t(Blend8(sa, d >> 24, weight)) << 24 |
            std::uint32_t(Blend8(sr, d >> 16 & 0xFF, weight)) << 16 |
            std::uint32_t(Blend8(sg, d >> 8 & 0xFF, weight)) << 8 |
            std::uint32_t(Blend8(sb, d & 0xFF, weight));
        std::memcpy(pPixel, &d, 4);
        break;
    }
    case TargetFormat::RGB565: {
        std::uint16_t d;
        std::memcpy(&d, pPixel, 2);
        const int r = (d >> 11) * 255 / 31, g = (d >> 5 & 0x3F) * 255 / 63, b = (d & 0x1F) * 255 / 31;
        d = std::uint16_t((Blend8(sr, r, weight) * 31 + 127) / 255 << 11 |
                          (Blend8(sg, g, weight) * 63 + 127) / 255 << 5 |
                          (Blend8(sb, b, weight) * 31 + 127) / 255);
        std::memcpy(pPixel, &d, 2);
        break;
    }
    case TargetFormat::ARGB1555: {
        std::uint16_t d;
        std::memcpy(&d, pPixel, 2);
        const int a = d >> 15 ? 255 : 0, r = (d >> 10 & 0x1F) * 255 / 31,
                  g = (d >> 5 & 0x1F) * 255 / 31, b = (d & 0x1F) * 255 / 31;
        d = std::uint16_t((Blend8(sa, a, weight) >= 128 ? 0x8000 : 0) |
                          (Blend8(sr, r, weight) * 31 + 127) / 255 << 10 |
                          (Blend8(sg, g, weight) * 31 + 127) / 255 << 5 |
                          (Blend8(sb, b, weight) * 31 + 127) / 255);
        std::memcpy(pPixel, &d, 2);
        break;
    }
    }
}

int BytesPerPixel(TargetFormat format) { return format == TargetFormat::ARGB8888 ? 4 : 2; }

void BlendGlyph(const CFontGlyphs& glyphs, const CachedGlyph& glyph, int x, int y,
                const Clip& clip, std::uint32_t color, const TextTarget& target) {
    const int x0 = std::max(x, clip.left), x1 = std::min(x + glyph.width, clip.right);
    const int y0 = std::max(y, clip.top), y1 = std::min(y + glyph.height, clip.bottom);
    const int alpha = color >> 24;
    const int bytes = BytesPerPixel(target.format);
    const std::uint8_t* pCoverage = glyphs.Coverage(glyph);
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* pRow = pCoverage + (py - y) * glyph.width;
        std::uint8_t* pDest = target.pBits + static_cast<std::ptrdiff_t>(py) * target.pitch;
        for (int px = x0; px < x1; ++px) {
            const int weight = (pRow[px - x] * alpha + 127) / 255;
            if (weight != 0) BlendPixel(pDest + px * bytes, target.format, color, weight);
        }
    }
}

}  // namespace

int DrawTextInto(CFontGlyphs& glyphs, const char* text, int count, const RECT& rect,
                 bool expandTabs, std::uint32_t color, const TextTarget& target) {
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

    int lines = 1;
    int lineTop = rect.top;
    int pen = rect.left;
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
    return lines * cell;
}

}  // namespace d3dx
