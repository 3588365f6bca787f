// The font's drawn lines: textures, each holding one text's coverage as GDI
// drew it, found again by the text, its format flags and the sides of the
// room its layout depends on, so a line drawn every frame, still or moving,
// is made once. The line used longest ago makes way for a new one.
#pragma once

#include <d3d8.h>

#include <string>
#include <string_view>

namespace d3dx {

struct STextKey {
    std::string_view bytes;  // the text's characters, as bytes
    bool wide;
    DWORD format;
    LONG roomWidth;  // 0 where the layout does not depend on it
    LONG roomHeight;
    unsigned hash;  // of all the above, to tell keys apart at a glance
};

STextKey MakeKey(std::string_view bytes, bool wide, DWORD format, LONG roomWidth, LONG roomHeight);

struct STextLine {
    IDirect3DTexture8* texture = nullptr;  // the font's line atlas, or the line's own
    bool ownTexture = false;
    UINT textureWidth = 0;
    UINT textureHeight = 0;
    LONG texelLeft = 0;  // where the coverage lies in the texture
    LONG texelTop = 0;
    LONG left = 0;  // of the coverage in the room
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    INT textHeight = 0;  // what DrawText answers
};

class CTextLines {
public:
    // Enough for every line of a screen full of text.
    static const int LINE_COUNT = 64;

    CTextLines() = default;
    ~CTextLines() { Clear(); }
    CTextLines(const CTextLines&) = delete;
    CTextLines& operator=(const CTextLines&) = delete;

    // The line made for this key, or null.
    const STextLine* Find(const STextKey& key);
    // Keeps a new line for the key (taking its own texture's reference) in
    // place of the one used longest ago.
    const STextLine* Keep(const STextKey& key, const STextLine& line);
    // Forgets every line, letting go of their own textures.
    void Clear();

private:
    struct SEntry {
        std::string bytes;
        bool wide = false;
        DWORD format = 0;
        LONG roomWidth = 0;
        LONG roomHeight = 0;
        unsigned hash = 0;
        unsigned lastUse = 0;  // 0: never used
        STextLine line;
    };

    static bool Matches(const SEntry& entry, const STextKey& key);

    SEntry m_Entries[LINE_COUNT];
    unsigned m_Clock = 0;
};

}  // namespace d3dx
