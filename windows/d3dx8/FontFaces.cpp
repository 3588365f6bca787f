#include "FontFaces.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace d3dx {
namespace {

// After the face asked for, the Japanese UI faces Windows installs (the
// program's text may be Shift-JIS), newest last, then the default GUI font,
// which has the Latin glyphs on any system. A face the font mapper resolves
// to one already in the list is left out.
const char* const JAPANESE_FACES[] = {"MS UI Gothic", "MS Gothic", "Meiryo UI", "Yu Gothic UI"};

bool IsLayoutCharacter(wchar_t c) { return c < L' '; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\u00A0' || c == L'\u3000'; }

// A space takes the face of the character before it (after it, at the
// start), so that a face's words are not split into runs at their spaces.
void GiveSpacesTheirNeighboursFace(const wchar_t* text, int count, std::vector<int>* faces) {
    std::vector<int>& face = *faces;
    int before = NO_FACE;
    for (int i = 0; i < count; ++i)
        if (IsSpace(text[i]))
            face[i] = before;
        else if (!IsLayoutCharacter(text[i]))
            before = face[i];
    int after = 0;
    for (int i = count - 1; i >= 0; --i)
        if (!IsSpace(text[i]) && !IsLayoutCharacter(text[i]))
            after = face[i];
        else if (IsSpace(text[i]) && face[i] == NO_FACE)
            face[i] = after;
}

std::wstring FaceName(HDC dc, HFONT font) {
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, name);
    SelectObject(dc, previous);
    return name;
}

UINT CodePageOf(HDC dc) {
    CHARSETINFO info = {};
    const UINT_PTR charset = UINT_PTR(GetTextCharsetInfo(dc, nullptr, 0));
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(charset), &info, TCI_SRCCHARSET))
        return CP_ACP;
    return info.ciACP;
}

}  // namespace

CFontFaces::~CFontFaces() {
    for (HFONT face : m_Faces) DeleteObject(face);
}

bool CFontFaces::Open(HDC dc, const LOGFONTA& requested) {
    const HFONT asked = CreateFontIndirectA(&requested);
    if (!asked) return false;
    m_Faces.push_back(asked);
    m_Names.push_back(FaceName(dc, asked));
    for (const char* name : JAPANESE_FACES) AddFallback(dc, requested, name, SHIFTJIS_CHARSET);
    LOGFONTA gui = {};
    if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui) == sizeof gui)
        AddFallback(dc, requested, gui.lfFaceName, DEFAULT_CHARSET);
    SelectObject(dc, asked);
    m_CodePage = CodePageOf(dc);
    return true;
}

// The requested font's height, width and weight in another face.
void CFontFaces::AddFallback(HDC dc, const LOGFONTA& requested, const char* name, BYTE charset) {
    LOGFONTA description = requested;
    description.lfCharSet = charset;
    std::strncpy(description.lfFaceName, name, LF_FACESIZE - 1);
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    const HFONT face = CreateFontIndirectA(&description);
    if (!face) return;
    const std::wstring resolved = FaceName(dc, face);
    if (std::find(m_Names.begin(), m_Names.end(), resolved) != m_Names.end()) {
        DeleteObject(face);
        return;
    }
    m_Faces.push_back(face);
    m_Names.push_back(resolved);
}

void CFontFaces::Assign(HDC dc, const wchar_t* text, int count, std::vector<int>* faces) const {
    faces->assign(size_t(count), 0);
    std::vector<bool> placed(size_t(count), false);
    for (int i = 0; i < count; ++i)
        if (IsLayoutCharacter(text[i]) || IsSpace(text[i])) {
            (*faces)[i] = NO_FACE;
            placed[i] = true;
        }
    std::vector<WORD> glyphs(static_cast<size_t>(count));
    for (size_t face = 0; face < m_Faces.size(); ++face) {
        SelectObject(dc, m_Faces[face]);
        if (GetGlyphIndicesW(dc, text, count, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
            GDI_ERROR)
            continue;
        for (int i = 0; i < count; ++i)
            if (!placed[i] && glyphs[i] != 0xFFFF) {
                (*faces)[i] = int(face);
                placed[i] = true;
            }
    }
    SelectObject(dc, m_Faces[0]);
    GiveSpacesTheirNeighboursFace(text, count, faces);
}

}  // namespace d3dx
