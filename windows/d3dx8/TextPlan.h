// One text as the font lays it out: widened to UTF-16, each character given
// the face that has its glyph. Text one face draws whole is laid out by
// GDI's DrawText in that face; text that needs several faces is laid out
// here the way DrawText lays out a single face, the faces sharing one
// baseline and one line height.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FontFaces.h"

namespace d3dx {

// Whether DrawText places the text in its room's height too: only a single
// line, with DT_VCENTER or DT_BOTTOM.
bool IsPlacedVertically(DWORD format);
// Where DrawText puts the top left of a block of text of this size in the
// room, as the format aligns it.
POINT PlacedInRoom(DWORD format, const RECT& room, LONG width, LONG height);

class CTextPlan {
public:
    CTextPlan(HDC dc, CFontFaces& faces, const char* text, int count, DWORD format);
    CTextPlan(HDC dc, CFontFaces& faces, const wchar_t* text, int count, DWORD format);

    // As DrawText with DT_CALCRECT: sets the rectangle's right and bottom
    // to bound the text and returns its height.
    int Measure(RECT* rect);
    // Draws the text into the DC in its room, as DrawText does.
    int Draw(RECT* room);

private:
    struct SRun {
        int begin, end;  // characters of m_Text
        int face;
        int x;  // from the line's left
    };
    struct SLine {
        std::vector<SRun> runs;
        int width = 0;
    };

    void Plan();
    int SingleFace() const;
    void LayOut();
    void AddCharacter(SLine* line, int at, int face);
    int TextHeight(const RECT& room) const;
    int LinesHeight() const { return int(m_Lines.size()) * m_LineHeight; }

    HDC m_DC;
    CFontFaces& m_Faces;
    DWORD m_Format;
    std::wstring m_Text;
    std::vector<int> m_Assigned;
    int m_Face = 0;  // the one face, or NO_FACE when several
    std::vector<SLine> m_Lines;
    int m_Ascent = 0;
    int m_LineHeight = 0;
    int m_TabWidth = 0;
};

}  // namespace d3dx
