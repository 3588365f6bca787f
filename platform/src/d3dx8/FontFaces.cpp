/*
 * Turns a GDI font description into a sorted list of scalable fonts and renders single characters
 * from them with FreeType. Open has to succeed first: it sorts the candidates, takes the first
 * that FreeType can open as the main face and fixes the em size from its metrics. Render then has
 * FaceFor walk the list from the main face on, while FallbackFace opens and scales files as they
 * are needed. Opened faces are kept until the destructor, and a rendered image borrows the buffer
 * of its face's glyph slot.
 */
#include "d3dx8/FontFaces.h"

#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>

#include "d3dx8/FontConfiguration.h"

namespace d3dx8 {
namespace {

const int RASTER_SYSTEM_CELL = 16;
const int DEFAULT_CELL = 16;
const LONG LARGEST_SIZE = 4096;

bool IsSystemFace(const char* name) { return strcasecmp(name, "System") == 0; }

// Fontconfig's own generic name when the description names none or names
// the raster face.
const char* FamilyToFind(const char* name) {
    return name[0] == '\0' || IsSystemFace(name) ? "sans-serif" : name;
}

// The caller owns the pattern. A weight of 0 is left for fontconfig to fill in, and larger ones
// stop at 1000, the top of the OpenType scale.
FcPattern* PatternFor(const LOGFONTA& description) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(FamilyToFind(description.lfFaceName)));
    if (description.lfWeight > 0)
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            FcWeightFromOpenType(std::min<LONG>(description.lfWeight, 1000)));
    if (description.lfItalic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration rules come first, then defaults for what is still unset; FcFontSort expects
    // both.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Without a positive average in an OS/2 table, half an em is used: 1024 units of 2048.
long AverageWidthUnits(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
    return face->units_per_EM / 2;
}

// Font units to whole pixels, rounded to nearest: 1901 units of 2048 at a 16-pixel em (1024 in
// 26.6) give 950, and (950 + 32) >> 6 is 15.
int RoundPixels(long units, FT_Fixed em26_6, long unitsPerEm) {
    return static_cast<int>((units * em26_6 / unitsPerEm + 32) >> 6);
}

}  // namespace

CFontFaces::~CFontFaces() {
    // Faces belong to the library, so they must be closed before it.
    for (FT_Face face : m_Faces)
        if (face != nullptr) FT_Done_Face(face);
    if (m_pFallbacks != nullptr) FcFontSetDestroy(m_pFallbacks);
    if (m_Library != nullptr) FT_Done_FreeType(m_Library);
}

int CFontFaces::Open(const LOGFONTA& description) {
    if (m_Library != nullptr || description.lfHeight < -LARGEST_SIZE ||
        description.lfHeight > LARGEST_SIZE || description.lfWidth < 0 ||
        description.lfWidth > LARGEST_SIZE)
        return -1;
    if (!UseFontConfiguration() || FT_Init_FreeType(&m_Library) != 0) return -1;
    // The classic interpreter snaps stems to whole pixels both ways: crisp
    // strokes at these small sizes instead of two half-lit columns.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(m_Library, "truetype", "interpreter-version", &interpreter);
    FcPattern* pattern = PatternFor(description);
    if (pattern == nullptr) return -1;
    FcResult result = FcResultNoMatch;
    // FcTrue drops fonts that add no characters to those sorted before them.
    m_pFallbacks = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (m_pFallbacks == nullptr) return -1;

    m_Faces.assign(m_pFallbacks->nfont, nullptr);
    for (int i = 0; i < m_pFallbacks->nfont && m_MainFace == nullptr; ++i) {
        m_MainFace = FallbackFace(i);
        m_MainIndex = i;
    }
    if (m_MainFace == nullptr) return -1;

    const long unitsPerEm = m_MainFace->units_per_EM;
    const long cellUnits = m_MainFace->ascender - m_MainFace->descender;
    LONG height = description.lfHeight;
    if (IsSystemFace(description.lfFaceName)) height = RASTER_SYSTEM_CELL;
    if (height == 0) height = DEFAULT_CELL;
    // A cell height is converted to an em through the main face's metrics: 16 pixels with 2384
    // cell units of 2048 per em give 879, an em of about 13.7 pixels. A negative height is the em
    // already.
    m_EmY = height > 0 ? FT_Fixed(height) * 64 * unitsPerEm / cellUnits : FT_Fixed(-height) * 64;
    const long averageUnits = AverageWidthUnits(m_MainFace);
    m_EmX = description.lfWidth > 0 ? FT_Fixed(description.lfWidth) * 64 * unitsPerEm / averageUnits
                                    : m_EmY;
    m_Bold = description.lfWeight >= FW_BOLD;
    m_Italic = description.lfItalic != 0;

    m_Ascent = RoundPixels(m_MainFace->ascender, m_EmY, unitsPerEm);
    m_CellHeight = RoundPixels(cellUnits, m_EmY, unitsPerEm);
    m_AverageWidth = RoundPixels(averageUnits, m_EmX, unitsPerEm);
    // Text layout divides by a multiple of this width to find tab stops, so it must not be 0.
    if (m_AverageWidth < 1) m_AverageWidth = 1;
    if (m_CellHeight < 1) m_CellHeight = 1;
    return ScaleFace(m_MainFace);
}

// The string belongs to the font list and lasts as long as this object; it is empty before a main
// face is found.
const char* CFontFaces::FamilyName() const {
    FcChar8* family = nullptr;
    if (m_MainFace == nullptr || FcPatternGetString(m_pFallbacks->fonts[m_MainIndex], FC_FAMILY, 0,
                                                    &family) != FcResultMatch)
        return "";
    return reinterpret_cast<const char*>(family);
}

// The request takes 16.16 factors from font units to 26.6 pixels: 879 * 65536 / 2048 is 28128.
// Using each face's own units per em gives faces of different design grids the same em size.
int CFontFaces::ScaleFace(FT_Face face) const {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_SCALES;
    request.width = m_EmX * 65536 / face->units_per_EM;
    request.height = m_EmY * 65536 / face->units_per_EM;
    return FT_Request_Size(face, &request) == 0 ? 0 : -1;
}

// Returns the cached face or opens it; null when the file cannot be opened, is not scalable or
// cannot be scaled.
FT_Face CFontFaces::FallbackFace(int index) {
    if (m_Faces[index] != nullptr) return m_Faces[index];
    FcPattern* font = m_pFallbacks->fonts[index];
    FcChar8* file = nullptr;
    int faceIndex = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &faceIndex);
    FT_Face face = nullptr;
    if (FT_New_Face(m_Library, reinterpret_cast<const char*>(file), faceIndex, &face) != 0)
        return nullptr;
    // The main face is scaled once its metrics have fixed the size.
    if (!FT_IS_SCALABLE(face) || (m_MainFace != nullptr && ScaleFace(face) != 0)) {
        FT_Done_Face(face);
        return nullptr;
    }
    m_Faces[index] = face;
    return face;
}

// The character set is checked before the file is opened, so fonts that do not list the character
// cost no file access. Entries before the main face already failed in Open and are skipped.
FT_Face CFontFaces::FaceFor(char32_t codePoint, FT_UInt* pGlyph) {
    for (int i = m_MainIndex; i < m_pFallbacks->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(m_pFallbacks->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, codePoint))
            continue;
        FT_Face face = FallbackFace(i);
        if (face == nullptr) continue;
        *pGlyph = FT_Get_Char_Index(face, codePoint);
        // Glyph 0 means the face lacks the character after all, so the search goes on.
        if (*pGlyph != 0) return face;
    }
    *pGlyph = 0;
    return m_MainFace;
}

bool CFontFaces::Render(char32_t codePoint, GlyphImage* pImage) {
    FT_UInt glyph = 0;
    FT_Face face = FaceFor(codePoint, &glyph);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // Styles are imitated only where the face lacks them, and before rendering, while the slot
    // still holds an outline.
    if (m_Bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
    if (m_Italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    pImage->left = slot->bitmap_left;
    // FreeType measures the top upwards from the baseline; the image's y grows downwards.
    pImage->top = -slot->bitmap_top;
    pImage->width = static_cast<int>(slot->bitmap.width);
    pImage->height = static_cast<int>(slot->bitmap.rows);
    pImage->pitch = slot->bitmap.pitch;
    pImage->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    pImage->pCoverage = slot->bitmap.buffer;
    return true;
}

}  // namespace d3dx8
