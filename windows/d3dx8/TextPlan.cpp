/*
 * Turns a text into something that can be measured and drawn in one or several faces. The
 * constructors store it as UTF-16 and run Plan, which assigns a face to each character and calls
 * LayOut only if more than one face is needed. Measure and Draw then either hand the whole text to
 * DrawTextW or work from the lines and runs LayOut built. Faces are selected into the shared DC
 * before each measurement or output, since both use whatever font the DC holds.
 */
#include "TextPlan.h"

#include <algorithm>

namespace d3dx {
namespace {

const int TAB_STOP_CHARACTERS = 8;  // DrawText's default tab stops

std::wstring Widened(const char* text, int count, UINT codePage) {
    // The first call, with no buffer, only asks for the length. A length of zero, from empty text
    // or a failure, leaves the string empty.
    const int length = MultiByteToWideChar(codePage, 0, text, count, nullptr, 0);
    std::wstring wide(size_t(std::max(length, 0)), L'\0');
    if (length > 0) MultiByteToWideChar(codePage, 0, text, count, wide.data(), length);
    return wide;
}

bool BreaksLine(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

bool IsPlacedVertically(DWORD format) {
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
}

POINT PlacedInRoom(DWORD format, const RECT& room, LONG width, LONG height) {
    // DT_RIGHT wins over DT_CENTER, and DT_BOTTOM over DT_VCENTER. In a room from 10 to 110, a
    // width of 40 starts at 70 when right-aligned and at 10 + (100 - 40) / 2 = 40 when centred.
    POINT corner = {room.left, room.top};
    if (format & DT_RIGHT)
        corner.x = room.right - width;
    else if (format & DT_CENTER)
        corner.x = room.left + (room.right - room.left - width) / 2;
    if (IsPlacedVertically(format))
        corner.y = format & DT_BOTTOM ? room.bottom - height
                                      : room.top + (room.bottom - room.top - height) / 2;
    return corner;
}

CTextPlan::CTextPlan(HDC dc, CFontFaces& faces, const char* text, int count, DWORD format)
    : m_DC(dc), m_Faces(faces), m_Format(format), m_Text(Widened(text, count, faces.CodePage())) {
    Plan();
}

CTextPlan::CTextPlan(HDC dc, CFontFaces& faces, const wchar_t* text, int count, DWORD format)
    : m_DC(dc), m_Faces(faces), m_Format(format), m_Text(text, size_t(count)) {
    Plan();
}

void CTextPlan::Plan() {
    m_Faces.Assign(m_DC, m_Text.data(), int(m_Text.size()), &m_Assigned);
    m_Face = SingleFace();
    if (m_Face == NO_FACE) LayOut();
}

// The face every shown character has, the requested one for text of no
// glyphs, or NO_FACE when the text needs several.
int CTextPlan::SingleFace() const {
    int face = NO_FACE;
    for (int assigned : m_Assigned) {
        if (assigned == NO_FACE || assigned == face) continue;
        if (face != NO_FACE) return NO_FACE;
        face = assigned;
    }
    return face == NO_FACE ? 0 : face;
}

void CTextPlan::LayOut() {
    TEXTMETRICW metrics;
    int descent = 0;
    for (int assigned : m_Assigned) {
        if (assigned == NO_FACE) continue;
        m_Faces.Select(m_DC, assigned);
        GetTextMetricsW(m_DC, &metrics);
        m_Ascent = std::max(m_Ascent, int(metrics.tmAscent));
        descent = std::max(descent, int(metrics.tmDescent));
    }
    // The largest ascent and largest descent may come from different faces: 12 + 3 and 10 + 5 give
    // a line of 12 + 5 = 17, taller than either face.
    m_LineHeight = m_Ascent + descent;
    // Tab stops are the face asked for's, as DrawText's are the selected font's.
    m_Faces.Select(m_DC, 0);
    GetTextMetricsW(m_DC, &metrics);
    m_TabWidth = std::max(1, TAB_STOP_CHARACTERS * int(metrics.tmAveCharWidth));

    const bool singleLine = (m_Format & DT_SINGLELINE) != 0;
    m_Lines.emplace_back();
    for (int i = 0; i < int(m_Text.size()); ++i) {
        const wchar_t c = m_Text[i];
        if (BreaksLine(c)) {
            // A skipped break still uses up an index, so the character after it starts a new run.
            if (singleLine) continue;
            if (c == L'\r' && i + 1 < int(m_Text.size()) && m_Text[i + 1] == L'\n') ++i;
            // A break that ends the text opens no line: "a\r\nb" has two lines, "a\r\n" has one.
            if (i + 1 < int(m_Text.size())) m_Lines.emplace_back();
        } else if (c == L'\t') {
            SLine& line = m_Lines.back();
            // Moves to the next stop strictly to the right: with stops every 56, a width of 60
            // becomes 112, and so does a width of exactly 56.
            if (m_Format & DT_EXPANDTABS) line.width = (line.width / m_TabWidth + 1) * m_TabWidth;
        } else if (m_Assigned[i] != NO_FACE) {
            AddCharacter(&m_Lines.back(), i, m_Assigned[i]);
        }
    }
}

// Extends the line's last run by the character, or starts a run with it.
void CTextPlan::AddCharacter(SLine* line, int at, int face) {
    std::vector<SRun>& runs = line->runs;
    // A run must be unbroken in m_Text, as it is measured and drawn as one slice; a tab or a
    // skipped character therefore ends it even if the face stays the same.
    if (runs.empty() || runs.back().face != face || runs.back().end != at)
        runs.push_back({at, at, face, line->width});
    SRun& run = runs.back();
    run.end = at + 1;
    m_Faces.Select(m_DC, face);
    SIZE extent = {};
    // The whole run is measured again instead of adding one character's width, so the width is
    // that of the string Draw later puts out in one call.
    GetTextExtentPoint32W(m_DC, m_Text.data() + run.begin, run.end - run.begin, &extent);
    line->width = run.x + extent.cx;
}

// DrawText's answer: the text's height, or with DT_VCENTER or DT_BOTTOM
// the offset from the room's top to the text's bottom.
int CTextPlan::TextHeight(const RECT& room) const {
    // Vertical placement implies a single line. With a room from 100 to 200 and a line height of
    // 20, DT_BOTTOM gives 180 + 20 - 100 = 100, and DT_VCENTER gives 140 + 20 - 100 = 60.
    if (IsPlacedVertically(m_Format))
        return PlacedInRoom(m_Format, room, 0, m_LineHeight).y + LinesHeight() - room.top;
    return LinesHeight();
}

int CTextPlan::Measure(RECT* rect) {
    // With a single face LayOut never ran and m_Lines is empty, so DrawTextW has to do the work.
    if (m_Face != NO_FACE) {
        m_Faces.Select(m_DC, m_Face);
        return DrawTextW(m_DC, m_Text.data(), int(m_Text.size()), rect, m_Format | DT_CALCRECT);
    }
    int widest = 0;
    for (const SLine& line : m_Lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + LinesHeight();
    return LinesHeight();
}

int CTextPlan::Draw(RECT* room) {
    if (m_Face != NO_FACE) {
        m_Faces.Select(m_DC, m_Face);
        return DrawTextW(m_DC, m_Text.data(), int(m_Text.size()), room, m_Format);
    }
    const UINT clip = m_Format & DT_NOCLIP ? 0 : ETO_CLIPPED;
    // With baseline alignment, runs of different ascents can share one y. The DC's former
    // alignment is put back after the loop.
    const UINT alignment = SetTextAlign(m_DC, TA_BASELINE | TA_LEFT);
    int baseline = PlacedInRoom(m_Format, *room, 0, m_LineHeight).y + m_Ascent;
    for (const SLine& line : m_Lines) {
        // Each line is aligned by its own width; the height of 0 is unused, as only x is taken.
        const int left = PlacedInRoom(m_Format, *room, line.width, 0).x;
        for (const SRun& run : line.runs) {
            m_Faces.Select(m_DC, run.face);
            ExtTextOutW(m_DC, left + run.x, baseline, clip, room, m_Text.data() + run.begin,
                        UINT(run.end - run.begin), nullptr);
        }
        baseline += m_LineHeight;
    }
    SetTextAlign(m_DC, alignment);
    return TextHeight(*room);
}

}  // namespace d3dx
