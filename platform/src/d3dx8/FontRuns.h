// A font's text as laid out: for each piece of text drawn at a position, the
// glyphs it places and where, kept for the next time the same text is drawn
// at the same place, as a game's text mostly is from frame to frame. A few
// runs are kept; a new one takes the place of the one drawn longest ago, in
// its storage, so that once the storage has grown nothing is allocated.
#pragma once

#include <string>
#include <vector>

#include <windef.h>

namespace d3dx8 {

struct PlacedGlyph {
    long long x, y;  // the top-left corner of its coverage
    int index;       // in the font's glyph cache
};

struct GlyphRun {
    std::string text;
    LONG left = 0, top = 0;
    bool expandTabs = false;
    int height = 0;  // of the lines laid out
    std::vector<PlacedGlyph> glyphs;
    unsigned long lastUse = 0;
};

class CGlyphRuns {
public:
    // The run kept for `count` bytes of `text` laid out from (left, top), or null.
    GlyphRun* Find(const char* text, int count, LONG left, LONG top, bool expandTabs);

    // A run to lay that text out into, emptied, in place of the one drawn
    // longest ago.
    GlyphRun& Replace(const char* text, int count, LONG left, LONG top, bool expandTabs);

private:
    static const int KEPT = 8;
    GlyphRun m_Runs[KEPT];
    unsigned long m_Uses = 0;
};

}  // namespace d3dx8
