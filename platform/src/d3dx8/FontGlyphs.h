// The glyph cache of one D3DX font. A glyph is decoded and rasterised the
// first time its byte sequence is drawn and kept, so drawing text that has
// been seen before allocates nothing and touches neither iconv nor FreeType.
// The font's lines as laid out are kept here too (see FontRuns.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "d3dx8/FontDecoder.h"
#include "d3dx8/FontFaces.h"
#include "d3dx8/FontRuns.h"

namespace d3dx8 {

struct CachedGlyph {
    int left;  // from the pen on the baseline to the coverage's top-left
    int top;
    int width;
    int height;
    int advance;
    std::size_t offset;  // of its width x height coverage bytes in the store
};

class CFontGlyphs {
public:
    // -1 when no face or no code page can be had for the description.
    int Open(const LOGFONTA& description);

    // The index of the glyph of the character that starts at `p`
    // (`available` >= 1 bytes left); *pLength receives the bytes it takes.
    int GlyphIndex(const unsigned char* p, int available, int* pLength);

    // A glyph by its index; the reference holds until the next GlyphIndex.
    const CachedGlyph& At(int index) const { return m_Glyphs[index]; }

    const std::uint8_t* Coverage(const CachedGlyph& glyph) const {
        return m_Coverage.data() + glyph.offset;
    }

    const CFontFaces& Faces() const { return m_Faces; }

    CGlyphRuns& Runs() { return m_Runs; }

private:
    // Index of the new glyph.
    int Rasterise(const unsigned char* p, int length);

    CFontFaces m_Faces;
    CFontDecoder m_Decoder;
    std::vector<CachedGlyph> m_Glyphs;
    std::vector<std::uint8_t> m_Coverage;
    int m_SingleByte[256] = {};  // glyph index + 1, 0 not yet seen
    std::unordered_map<std::uint16_t, int> m_DoubleByte;
    CGlyphRuns m_Runs;
};

}  // namespace d3dx8
