// The faces a font draws its text with: the face asked for, then faces that
// may have the glyphs it lacks, as Windows links fonts. Each character of a
// text is drawn with the first face that has a glyph for it; a character no
// face has is drawn with the face asked for, as its missing-glyph mark.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace d3dx {

// Characters that lay text out rather than show a glyph (tabs, line breaks)
// belong to no face.
const int NO_FACE = -1;

class CFontFaces {
public:
    CFontFaces() = default;
    ~CFontFaces();
    CFontFaces(const CFontFaces&) = delete;
    CFontFaces& operator=(const CFontFaces&) = delete;

    // Makes the faces for the description; false when not even the face
    // asked for can be made.
    bool Open(HDC dc, const LOGFONTA& requested);

    HFONT Face(int index) const { return m_Faces[index]; }
    // The code page the requested face's charset reads narrow text in.
    UINT CodePage() const { return m_CodePage; }
    // The face of each character of the text, selected into the DC in turn;
    // the DC is left with the face asked for.
    void Assign(HDC dc, const wchar_t* text, int count, std::vector<int>* faces) const;

private:
    void AddFallback(HDC dc, const LOGFONTA& requested, const char* name, BYTE charset);

    std::vector<HFONT> m_Faces;
    std::vector<std::wstring> m_Names;
    UINT m_CodePage = CP_ACP;
};

}  // namespace d3dx
