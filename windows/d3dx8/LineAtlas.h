// One texture that holds the coverage of many lines side by side, in rows
// of lines of like height, so that a screen of lines is drawn from a single
// texture: switching textures between quads costs far more than the quads.
// Places are never given back one by one; when the texture is full the font
// starts it afresh.
#pragma once

#include <d3d8.h>

namespace d3dx {

class CLineAtlas {
public:
    static const LONG SIDE = 1024;

    CLineAtlas() = default;
    ~CLineAtlas() { Release(); }
    CLineAtlas(const CLineAtlas&) = delete;
    CLineAtlas& operator=(const CLineAtlas&) = delete;

    static bool Fits(LONG width, LONG height) {
        return width + GAP <= SIDE && height + GAP <= SIDE;
    }
    // Finds room for width x height texels, making the texture on first
    // use; false when there is none left (or the line is too big for it).
    bool Place(IDirect3DDevice8* device, LONG width, LONG height, POINT* at);
    // Forgets every place, keeping the texture.
    void Empty() { m_RowCount = 0; }
    // Lets go of the texture too.
    void Release();

    IDirect3DTexture8* Texture() const { return m_pTexture; }

private:
    // Lines of a row are at most this many texels shorter than the row.
    static const LONG HEIGHT_STEP = 4;
    static const int MAX_ROWS = SIDE / HEIGHT_STEP;
    // Texels left between places, so that no quad's edge meets another line.
    static const LONG GAP = 1;

    struct SRow {
        LONG top, height, used;
    };

    SRow* RowFor(LONG width, LONG height);

    IDirect3DTexture8* m_pTexture = nullptr;
    SRow m_Rows[MAX_ROWS];
    int m_RowCount = 0;
};

}  // namespace d3dx
