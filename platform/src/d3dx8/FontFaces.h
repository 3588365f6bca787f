// The faces behind one D3DX font: the face its description names and the
// faces to fall back on for characters that face lacks, from the files the
// host lists, all scaled to one size.
//
// Size follows GDI: a positive height is the cell height (ascender plus
// descender) in pixels, a negative one the character (em) height, zero a
// 16-pixel cell. "System" is the exception. On Windows it is a raster face
// with a single size, a 16-pixel cell, whatever height is asked for; the game
// asks for 10, which would give capitals about 7 pixels tall, hard to read
// and smaller than anything Windows drew. So "System" maps to the generic
// sans-serif at that one 16-pixel cell: capitals of about 10 pixels, and
// lines that exactly fill the game's 16-pixel line spacing without
// overlapping. A positive width scales the faces horizontally so that the
// average character is that wide; zero keeps their own proportions. Heights
// and widths beyond 4096 pixels, and negative widths, are refused.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

#include <wingdi.h>

#include "host/FontFiles.h"

namespace d3dx8 {

// One rendered glyph: 8-bit coverage rows, placed relative to the pen on the
// baseline (y grows downwards).
struct GlyphImage {
    int left;
    int top;
    int width;
    int height;
    int pitch;
    int advance;
    const std::uint8_t* pCoverage;  // valid until the next Render
};

class CFontFaces {
public:
    CFontFaces() = default;
    CFontFaces(const CFontFaces&) = delete;
    CFontFaces& operator=(const CFontFaces&) = delete;
    ~CFontFaces();

    // Finds and scales the faces for a description; -1 when the host lists
    // no file that FreeType can use.
    int Open(const LOGFONTA& description);
    // The same from the given files, tried in their order.
    int Open(const LOGFONTA& description, std::vector<host::FontFile> files);

    int Ascent() const { return m_Ascent; }
    int CellHeight() const { return m_CellHeight; }
    int AverageWidth() const { return m_AverageWidth; }

    // Family name of the main face, as its file names it.
    const char* FamilyName() const;

    // Renders a character from the first face that has it; with none, the
    // main face's missing-glyph box. False only when FreeType fails.
    bool Render(char32_t codePoint, GlyphImage* pImage);

private:
    int ScaleFace(FT_Face face) const;
    FT_Face FallbackFace(int index);
    FT_Face FaceFor(char32_t codePoint, FT_UInt* pGlyph);

    FT_Library m_Library = nullptr;
    std::vector<host::FontFile> m_Files;
    std::vector<FT_Face> m_Faces;  // parallel to m_Files, opened on first need
    FT_Face m_MainFace = nullptr;  // m_Faces[m_MainIndex]
    int m_MainIndex = 0;
    FT_Fixed m_EmX = 0;  // em size in 26.6 pixels
    FT_Fixed m_EmY = 0;
    int m_Ascent = 0;
    int m_CellHeight = 0;
    int m_AverageWidth = 0;
    bool m_Bold = false;
    bool m_Italic = false;
};

}  // namespace d3dx8
