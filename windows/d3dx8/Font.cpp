// D3DXCreateFont and the font object: each text is drawn by GDI in white
// into a DIB, in the faces that have its glyphs (TextPlan), its coverage
// becomes the alpha of a texture, and each line is drawn as one quad from it
// in the text's colour. Lines are kept (TextLines), so an unchanged or moved
// line costs no GDI work and no allocation. A new line has a texture of its
// own; drawn again, it moves into the font's line atlas (LineAtlas), so a
// screen of lines draws from a single texture. (Under Wine, writing into a
// texture that quads still to be drawn use waits for them: a line that
// changes every frame stays out of the atlas.)
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "FontFaces.h"
#include "LineAtlas.h"
#include "PowerOfTwo.h"
#include "TextLines.h"
#include "TextPlan.h"
#include "TextStates.h"
#include "d3dx8.h"

namespace d3dx {
namespace {

// The flags ID3DXFont::DrawText takes, laid out as DrawText lays them out.
const DWORD DRAW_TEXT_FLAGS = DT_TOP | DT_LEFT | DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM |
                              DT_WORDBREAK | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP |
                              DT_CALCRECT | DT_RTLREADING;
// Room around the measured text for what its glyphs draw past their advance
// (overhangs, italics) and for DrawText's own rounding of centred lines.
const LONG COVERAGE_MARGIN = 8;
const DWORD COVERAGE_WHITE = 0x00FFFFFF;

struct STextVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

int Length(const char* text) { return int(std::strlen(text)); }
int Length(const wchar_t* text) { return int(std::wcslen(text)); }

// A 32-bit top-down DIB selected into the font's DC for one drawing.
class CCoverageBitmap {
public:
    CCoverageBitmap(HDC dc, LONG width, LONG height) : m_DC(dc) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_Bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_Bitmap) return;
        m_Bits = static_cast<const DWORD*>(bits);
        std::memset(bits, 0, size_t(width) * height * sizeof(DWORD));
        m_Previous = SelectObject(dc, m_Bitmap);
    }
    ~CCoverageBitmap() {
        if (!m_Bitmap) return;
        SelectObject(m_DC, m_Previous);
        DeleteObject(m_Bitmap);
    }
    CCoverageBitmap(const CCoverageBitmap&) = delete;
    CCoverageBitmap& operator=(const CCoverageBitmap&) = delete;

    const DWORD* Bits() const { return m_Bits; }

private:
    HDC m_DC;
    HBITMAP m_Bitmap = nullptr;
    HGDIOBJ m_Previous = nullptr;
    const DWORD* m_Bits = nullptr;
};

// White text on black: the brightest channel is the coverage.
DWORD CoverageTexel(DWORD pixel) {
    DWORD coverage = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const DWORD channel = (pixel >> shift) & 0xff;
        if (channel > coverage) coverage = channel;
    }
    return coverage << 24 | COVERAGE_WHITE;
}

// Copies the coverage of a width x height DIB into the texture at `at`.
HRESULT WriteCoverage(IDirect3DTexture8* texture, POINT at, const DWORD* bits, LONG width,
                      LONG height) {
    RECT area = {at.x, at.y, at.x + width, at.y + height};
    D3DLOCKED_RECT locked;
    HRESULT result = texture->LockRect(0, &locked, &area, 0);
    if (FAILED(result)) return result;
    for (LONG y = 0; y < height; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (LONG x = 0; x < width; ++x) row[x] = CoverageTexel(bits[size_t(y) * width + x]);
    }
    return texture->UnlockRect(0);
}

class CFont final : public ID3DXFont {
public:
    CFont(IDirect3DDevice8* device, const LOGFONTA& description)
        : m_pDevice(device), m_Description(description) {
        m_pDevice->AddRef();
    }

    bool Open() {
        m_DC = CreateCompatibleDC(nullptr);
        if (!m_DC || !m_Faces.Open(m_DC, m_Description)) return false;
        SetTextColor(m_DC, RGB(255, 255, 255));
        SetBkMode(m_DC, TRANSPARENT);
        return true;
    }

    HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return ++m_References; }
    ULONG WINAPI Release() override {
        const ULONG left = --m_References;
        if (left == 0) delete this;
        return left;
    }

    HRESULT WINAPI GetDevice(LPDIRECT3DDEVICE8* device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        m_pDevice->AddRef();
        *device = m_pDevice;
        return D3D_OK;
    }
    HRESULT WINAPI GetLogFont(LOGFONT* description) override {
        if (description == nullptr) return D3DERR_INVALIDCALL;
        *description = m_Description;
        return D3D_OK;
    }
    HRESULT WINAPI Begin() override {
        if (m_Begun) return D3DERR_INVALIDCALL;
        m_States.Set(m_pDevice);
        m_Begun = true;
        return D3D_OK;
    }
    INT WINAPI DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format,
                         D3DCOLOR colour) override {
        return Draw(text, count, rect, format, colour);
    }
    INT WINAPI DrawTextW(LPCWSTR text, INT count, LPRECT rect, DWORD format,
                         D3DCOLOR colour) override {
        return Draw(text, count, rect, format, colour);
    }
    HRESULT WINAPI End() override {
        if (!m_Begun) return D3DERR_INVALIDCALL;
        m_States.Restore(m_pDevice);
        m_Begun = false;
        return D3D_OK;
    }
    HRESULT WINAPI OnLostDevice() override {
        m_Lines.Clear();
        m_Atlas.Release();
        return D3D_OK;
    }
    // The lines are made again as they are drawn.
    HRESULT WINAPI OnResetDevice() override { return D3D_OK; }

private:
    ~CFont() {
        m_Lines.Clear();
        m_Atlas.Release();
        if (m_DC) DeleteDC(m_DC);
        m_pDevice->Release();
    }

    template <typename Char>
    INT Draw(const Char* text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour) {
        if (text == nullptr || rect == nullptr || count < -1 || (format & ~DRAW_TEXT_FLAGS) != 0)
            return 0;
        if (count == -1) count = Length(text);
        if (count == 0) return 0;
        if (format & DT_CALCRECT)
            return CTextPlan(m_DC, m_Faces, text, count, format & ~DT_CALCRECT).Measure(rect);
        const STextKey key =
            MakeKey({reinterpret_cast<const char*>(text), size_t(count) * sizeof(Char)},
                    sizeof(Char) > 1, format, LaidOutWidth(format, rect->right - rect->left),
                    LaidOutHeight(format, rect->bottom - rect->top));
        STextLine* line = m_Lines.Find(key);
        if (line == nullptr)
            line = MakeLine(text, count, key);
        else if (!line->pixels.empty())
            MoveIntoAtlas(line);
        if (line == nullptr) return 0;
        DrawLine(*line, *rect, format, colour);
        return line->textHeight;
    }

    // The sides of the room the text's layout depends on; the line is kept
    // without the others, so that it is found again when it moves.
    static LONG LaidOutWidth(DWORD format, LONG width) {
        return format & (DT_CENTER | DT_RIGHT | DT_WORDBREAK) ? width : 0;
    }
    static LONG LaidOutHeight(DWORD format, LONG height) {
        return IsPlacedVertically(format) ? height : 0;
    }

    // GDI's drawing of the text, whole, at its place in the room, in a
    // texture of its own: the room cuts it only as it is drawn.
    template <typename Char>
    STextLine* MakeLine(const Char* text, INT count, const STextKey& key) {
        CTextPlan plan(m_DC, m_Faces, text, count, key.format | DT_NOCLIP);
        const RECT room = {0, 0, key.roomWidth, key.roomHeight};
        const RECT area = TextArea(&plan, room, key.format);
        STextLine line;
        line.left = area.left;
        line.top = area.top;
        line.width = area.right - area.left;
        line.height = area.bottom - area.top;
        RECT placed = {-area.left, -area.top, key.roomWidth - area.left, key.roomHeight - area.top};
        CCoverageBitmap bitmap(m_DC, line.width, line.height);
        if (!bitmap.Bits()) return nullptr;
        line.textHeight = plan.Draw(&placed);
        GdiFlush();
        line.textureWidth = PowerOfTwoAtLeast(line.width);
        line.textureHeight = PowerOfTwoAtLeast(line.height);
        line.ownTexture = true;
        if (FAILED(m_pDevice->CreateTexture(line.textureWidth, line.textureHeight, 1, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &line.texture)))
            return nullptr;
        if (FAILED(WriteCoverage(line.texture, {0, 0}, bitmap.Bits(), line.width, line.height))) {
            line.texture->Release();
            return nullptr;
        }
        if (CLineAtlas::Fits(line.width, line.height))
            line.pixels.assign(bitmap.Bits(), bitmap.Bits() + size_t(line.width) * line.height);
        return m_Lines.Keep(key, std::move(line));
    }

    // A line drawn again takes a place in the atlas, leaving its own texture;
    // when the atlas is full, the lines in it are made again as they are
    // drawn. On any failure the line keeps its own texture.
    void MoveIntoAtlas(STextLine* line) {
        POINT at;
        if (!m_Atlas.Place(m_pDevice, line->width, line->height, &at)) {
            m_Lines.ForgetAtlasLines();
            m_Atlas.Empty();
            if (!m_Atlas.Place(m_pDevice, line->width, line->height, &at)) return;
        }
        if (FAILED(WriteCoverage(m_Atlas.Texture(), at, line->pixels.data(), line->width,
                                 line->height)))
            return;
        line->texture->Release();
        line->texture = m_Atlas.Texture();
        line->ownTexture = false;
        line->textureWidth = line->textureHeight = CLineAtlas::SIDE;
        line->texelLeft = at.x;
        line->texelTop = at.y;
        line->pixels = std::vector<DWORD>();
    }

    // Where in the room the text lies, with a margin, as DrawText aligns it.
    static RECT TextArea(CTextPlan* plan, const RECT& room, DWORD format) {
        RECT text = room;
        plan->Measure(&text);
        const LONG width = text.right, height = text.bottom;
        const POINT corner = PlacedInRoom(format, room, width, height);
        return {corner.x - COVERAGE_MARGIN, corner.y - COVERAGE_MARGIN,
                corner.x + width + COVERAGE_MARGIN, corner.y + height + COVERAGE_MARGIN};
    }

    // The line's texture as one quad at its place in the room, cut to the
    // room unless DT_NOCLIP. Texel centres on pixel centres: the quad's
    // corners half a pixel up and left of the pixel grid.
    void DrawLine(const STextLine& line, const RECT& room, DWORD format, D3DCOLOR colour) {
        const RECT whole = {room.left + line.left, room.top + line.top,
                            room.left + line.left + line.width, room.top + line.top + line.height};
        RECT shown = whole;
        if (!(format & DT_NOCLIP) && !IntersectRect(&shown, &whole, &room)) return;
        const float x0 = float(shown.left) - 0.5f, y0 = float(shown.top) - 0.5f;
        const float x1 = float(shown.right) - 0.5f, y1 = float(shown.bottom) - 0.5f;
        const LONG left = line.texelLeft - whole.left, top = line.texelTop - whole.top;
        const float u0 = float(left + shown.left) / float(line.textureWidth);
        const float u1 = float(left + shown.right) / float(line.textureWidth);
        const float v0 = float(top + shown.top) / float(line.textureHeight);
        const float v1 = float(top + shown.bottom) / float(line.textureHeight);
        const STextVertex quad[4] = {{x0, y0, 0.0f, 1.0f, colour, u0, v0},
                                     {x1, y0, 0.0f, 1.0f, colour, u1, v0},
                                     {x0, y1, 0.0f, 1.0f, colour, u0, v1},
                                     {x1, y1, 0.0f, 1.0f, colour, u1, v1}};
        const bool ownBegin = !m_Begun;
        if (ownBegin) Begin();
        m_pDevice->SetTexture(0, line.texture);
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]);
        if (ownBegin) End();
    }

    ULONG m_References = 1;
    IDirect3DDevice8* m_pDevice;
    LOGFONTA m_Description;
    HDC m_DC = nullptr;
    CFontFaces m_Faces;
    bool m_Begun = false;
    CTextStates m_States;
    CTextLines m_Lines;
    CLineAtlas m_Atlas;
};

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXCreateFont(LPDIRECT3DDEVICE8 pDevice, HFONT hFont, LPD3DXFONT* ppFont) {
    if (ppFont == nullptr) return D3DERR_INVALIDCALL;
    *ppFont = nullptr;
    LOGFONTA description = {};
    if (pDevice == nullptr || hFont == nullptr ||
        GetObjectA(hFont, sizeof description, &description) != sizeof description)
        return D3DERR_INVALIDCALL;
    auto* font = new d3dx::CFont(pDevice, description);
    if (!font->Open()) {
        font->Release();
        return E_FAIL;
    }
    *ppFont = font;
    return D3D_OK;
}
