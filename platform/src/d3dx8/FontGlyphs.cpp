/*
 * Maps the bytes of one character to the index of a cached glyph: a miss is decoded, rendered and
 * appended to the glyph and coverage stores, which only grow, so indices stay valid.
 */
#include "d3dx8/FontGlyphs.h"

#include <seam/TextSeam.h>

namespace {

long g_GlyphsRasterised = 0;

}  // namespace

namespace seam {

long GlyphsRasterised() { return g_GlyphsRasterised; }

}  // namespace seam

namespace d3dx8 {

int CFontGlyphs::Open(const LOGFONTA& description) {
    if (m_Faces.Open(description) != 0) return -1;
    return m_Decoder.Open(description.lfCharSet);
}

int CFontGlyphs::GlyphIndex(const unsigned char* p, int available, int* pLength) {
    const int length = m_Decoder.SequenceLength(p, available);
    *pLength = length;
    if (length == 1) {
        int& slot = m_SingleByte[p[0]];
        if (slot == 0) slot = Rasterise(p, length) + 1;
        return slot - 1;
    }
    // Lead byte high, trail byte low: 0x81 0x5F gives the key 0x815F.
    const std::uint16_t code = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
    auto found = m_DoubleByte.find(code);
    if (found != m_DoubleByte.end()) return found->second;
    const int index = Rasterise(p, length);
    m_DoubleByte.emplace(code, index);
    return index;
}

int CFontGlyphs::Rasterise(const unsigned char* p, int length) {
    GlyphImage image{};
    // A glyph FreeType cannot render is kept as an empty one, so it is not
    // tried again on every frame.
    if (!m_Faces.Render(m_Decoder.Decode(p, length), &image)) image = GlyphImage{};
    ++g_GlyphsRasterised;
    // The offset is the store's size before this glyph's rows go in, so the entry must precede the
    // loop.
    m_Glyphs.push_back(
        {image.left, image.top, image.width, image.height, image.advance, m_Coverage.size()});
    // Rows are packed without the pitch's padding, because blending steps through them by glyph
    // width; an empty glyph adds none.
    for (int row = 0; row < image.height; ++row) {
        const std::uint8_t* pRow = image.pCoverage + row * image.pitch;
        m_Coverage.insert(m_Coverage.end(), pRow, pRow + image.width);
    }
    return static_cast<int>(m_Glyphs.size()) - 1;
}

}  // namespace d3dx8
