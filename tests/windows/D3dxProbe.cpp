// The Windows D3DX 8 subset on the real Direct3D 8, started by wine_check.py
// in a scratch working directory: textures from BMP and PNG files (placing,
// colour key, mip chain, pools), the rules both builds keep (tests/d3dx),
// the font (the states it gives back, its one texture, and its text against
// GDI's drawing of the same face), and Reset refused while a default-pool
// texture lives. Prints every check that does not hold; the exit status is
// their number.
#include <windows.h>
#include <d3d8.h>
#include <d3dx8.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/d3dx/Contract.h"

namespace {

int g_Failures = 0;

void Expect(bool holds, const char* check, const std::string& detail = "") {
    if (holds) return;
    ++g_Failures;
    std::printf("FAIL %s %s\n", check, detail.c_str());
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(value));
    return text;
}

void Put(std::vector<BYTE>& out, DWORD value, int bytes, bool bigEndian = false) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(BYTE(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

bool WriteBytes(const char* path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

// Image pixels, ARGB, top row first.
struct SPicture {
    int width, height;
    std::vector<DWORD> pixels;
};

std::vector<BYTE> Bmp24(const SPicture& p) {
    const DWORD stride = (p.width * 3 + 3) & ~3;
    std::vector<BYTE> out = {'B', 'M'};
    Put(out, 54 + stride * p.height, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    for (DWORD v : {DWORD(40), DWORD(p.width), DWORD(p.height)}) Put(out, v, 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    for (int i = 0; i < 6; ++i) Put(out, 0, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) Put(out, p.pixels[y * p.width + x] & 0xFFFFFF, 3);
        for (DWORD pad = p.width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

DWORD Crc32(const BYTE* data, size_t size) {
    DWORD crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

void PngChunk(std::vector<BYTE>& out, const char* kind, const std::vector<BYTE>& body) {
    Put(out, DWORD(body.size()), 4, true);
    std::vector<BYTE> typed(kind, kind + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put(out, Crc32(typed.data(), typed.size()), 4, true);
}

// 8-bit RGBA, its image data in one stored (uncompressed) deflate block.
std::vector<BYTE> PngRgba(const SPicture& p) {
    std::vector<BYTE> raw;
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < p.width; ++x) {
            const DWORD c = p.pixels[y * p.width + x];
            for (int shift : {16, 8, 0, 24}) raw.push_back(BYTE(c >> shift));
        }
    }
    std::vector<BYTE> zlib = {0x78, 0x01, 0x01};
    Put(zlib, DWORD(raw.size()), 2);
    Put(zlib, DWORD(~raw.size() & 0xFFFF), 2);
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    DWORD a = 1, b = 0;
    for (BYTE c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put(zlib, b << 16 | a, 4, true);
    std::vector<BYTE> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> header;
    Put(header, p.width, 4, true);
    Put(header, p.height, 4, true);
    for (BYTE v : {8, 6, 0, 0, 0}) header.push_back(v);
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", zlib);
    PngChunk(out, "IEND", {});
    return out;
}

std::vector<DWORD> LevelTexels(IDirect3DTexture8* texture, UINT level) {
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    std::vector<DWORD> texels;
    if (FAILED(texture->GetLevelDesc(level, &desc)) ||
        FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
        return texels;
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
            texels.push_back(reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                            y * locked.Pitch)[x]);
    texture->UnlockRect(level);
    return texels;
}

HRESULT Load(IDirect3DDevice8* device, const char* file, UINT side, D3DPOOL pool, D3DCOLOR key,
             IDirect3DTexture8** texture, DWORD filter = D3DX_FILTER_NONE,
             D3DFORMAT format = D3DFMT_A8R8G8B8) {
    return D3DXCreateTextureFromFileExA(device, file, side, side, 0, 0, format, pool, filter,
                                        D3DX_FILTER_LINEAR, key, nullptr, nullptr, texture);
}

// A 3 x 2 picture: its white pixel is the colour key.
const SPicture PICTURE = {3,
                          2,
                          {0xFF102030, 0xFFFFFFFF, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0}};
const DWORD KEY = 0xFFFFFFFF;

DWORD Average4(DWORD a, DWORD b, DWORD c, DWORD d) {
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const DWORD sum =
            (a >> shift & 0xFF) + (b >> shift & 0xFF) + (c >> shift & 0xFF) + (d >> shift & 0xFF);
        result |= (sum + 2) / 4 << shift;
    }
    return result;
}

void CheckTextureFiles(IDirect3DDevice8* device) {
    Expect(WriteBytes("picture.bmp", Bmp24(PICTURE)) && WriteBytes("picture.png", PngRgba(PICTURE)),
           "fixture files written");
    // The top level: the picture at the top left, the key gone, the rest
    // transparent black.
    std::vector<DWORD> top(16, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const DWORD pixel = PICTURE.pixels[y * 3 + x];
            top[y * 4 + x] = pixel == KEY ? 0 : pixel;
        }
    for (const char* file : {"picture.bmp", "picture.png"}) {
        IDirect3DTexture8* texture = nullptr;
        HRESULT hr = Load(device, file, 4, D3DPOOL_MANAGED, KEY, &texture);
        Expect(hr == D3D_OK && texture, file, "loads: " + Hex(hr));
        if (!texture) continue;
        Expect(texture->GetLevelCount() == 3, file, "a chain of 3 levels");
        const std::vector<DWORD> level0 = LevelTexels(texture, 0);
        Expect(level0 == top, file, "top level placed and keyed");
        const std::vector<DWORD> level1 = LevelTexels(texture, 1);
        Expect(level1.size() == 4 && level1[0] == Average4(top[0], top[1], top[4], top[5]) &&
                   level1[3] == 0,
               file, "second level averaged 2 x 2: " + (level1.empty() ? "" : Hex(level1[0])));
        texture->Release();
    }

    IDirect3DTexture8* unkeyed = nullptr;
    Load(device, "picture.bmp", 4, D3DPOOL_MANAGED, 0, &unkeyed);
    Expect(unkeyed && LevelTexels(unkeyed, 0)[1] == KEY, "key 0 keys nothing");
    if (unkeyed) unkeyed->Release();

    // The default pool is filled through a copy; only its description shows.
    IDirect3DTexture8* target = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileExA(device, "picture.bmp", 8, 8, 0, D3DUSAGE_RENDERTARGET,
                                              D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                              D3DX_FILTER_LINEAR, KEY, nullptr, nullptr, &target);
    D3DSURFACE_DESC desc = {};
    if (target) target->GetLevelDesc(0, &desc);
    Expect(hr == D3D_OK && target && desc.Pool == D3DPOOL_DEFAULT && desc.Width == 8 &&
               target->GetLevelCount() == 4,
           "default-pool render-target texture", Hex(hr));
    if (target) target->Release();
}

const int SIDE = 256;

// The back buffer's pixels, RGB, top row first.
std::vector<DWORD> BackBuffer(IDirect3DDevice8* device) {
    std::vector<DWORD> pixels;
    IDirect3DSurface8* surface = nullptr;
    D3DLOCKED_RECT locked;
    device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface);
    if (surface && SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                pixels.push_back(reinterpret_cast<const DWORD*>(
                                     static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x] &
                                 0xFFFFFF);
        surface->UnlockRect();
    }
    if (surface) surface->Release();
    return pixels;
}

// Pixels of the rectangle that are not black.
int LitPixels(const std::vector<DWORD>& pixels, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) lit += pixels[y * SIDE + x] != 0;
    return lit;
}

struct SState {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

void CheckFont(IDirect3DDevice8* device) {
    HFONT gdi = CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, "System");
    ID3DXFont* font = nullptr;
    Expect(D3DXCreateFont(device, gdi, &font) == D3D_OK && font, "font made");
    DeleteObject(gdi);
    if (!font) return;
    LOGFONT description = {};
    Expect(font->GetLogFont(&description) == D3D_OK && description.lfHeight == 10 &&
               std::strcmp(description.lfFaceName, "System") == 0,
           "the font's own description");

    // States the caller had, which text drawing changes and gives back.
    const SState states[] = {{D3DRS_ALPHABLENDENABLE, FALSE},
                             {D3DRS_SRCBLEND, D3DBLEND_ONE},
                             {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                             {D3DRS_ZENABLE, D3DZB_TRUE},
                             {D3DRS_CULLMODE, D3DCULL_CW}};
    for (const SState& s : states) device->SetRenderState(s.state, s.value);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetVertexShader(D3DFVF_XYZ);
    IDirect3DTexture8* bound = nullptr;
    Load(device, "picture.bmp", 4, D3DPOOL_MANAGED, 0, &bound);
    device->SetTexture(0, bound);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    RECT rect = {10, 20, SIDE, SIDE};
    const INT height = font->DrawTextA("HI 100", -1, &rect, DT_EXPANDTABS, 0xFFFF0000);
    RECT unknown = {10, 100, SIDE, SIDE};
    const INT refused = font->DrawTextA("HI 100", -1, &unknown, DT_END_ELLIPSIS, 0xFFFF0000);
    device->EndScene();
    const std::vector<DWORD> drawn = BackBuffer(device);
    Expect(height > 0 && height < 30, "drawn text's height", std::to_string(height));
    if (!drawn.empty() && height > 0 && height < 30) {
        Expect(
            LitPixels(drawn, 10, 20, 80, 20 + height) > 10 &&
                LitPixels(drawn, 0, 0, SIDE, 20) + LitPixels(drawn, 0, 20 + height, SIDE, 100) == 0,
            "text drawn only in its line");
        bool red = true;
        for (DWORD pixel : drawn) red = red && (pixel & 0x00FFFF) == 0;
        Expect(red, "text in its colour, red");
        Expect(refused == 0 && LitPixels(drawn, 0, 100, SIDE, 130) == 0,
               "a flag ID3DXFont does not take draws nothing");
    }

    for (const SState& s : states) {
        DWORD value = 0;
        device->GetRenderState(s.state, &value);
        Expect(value == s.value, "render state given back", std::to_string(s.state));
    }
    DWORD colourOp = 0, shader = 0;
    device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
    device->GetVertexShader(&shader);
    IDirect3DBaseTexture8* now = nullptr;
    device->GetTexture(0, &now);
    Expect(colourOp == D3DTOP_ADD && shader == D3DFVF_XYZ && now == bound,
           "stage state, shader and texture given back");
    if (now) now->Release();
    device->SetTexture(0, nullptr);
    if (bound) bound->Release();

    // Between Begin and End the line's texture stays bound: a new line is
    // drawn from a texture of its own, and drawn again from the font's
    // atlas, which every line drawn again shares.
    device->BeginScene();
    font->Begin();
    IDirect3DBaseTexture8* lines[4] = {};
    const char* texts[4] = {"SCORE 12", "SCORE 12", "SCORE 13", "SCORE 13"};
    for (int i = 0; i < 4; ++i) {
        font->DrawTextA(texts[i], -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        device->GetTexture(0, &lines[i]);
        if (lines[i]) lines[i]->Release();
    }
    font->End();
    device->EndScene();
    Expect(lines[0] && lines[1] && lines[2] && lines[1] == lines[3] && lines[0] != lines[1] &&
               lines[2] != lines[3],
           "new lines are drawn from their own textures, lines drawn again from the atlas");
    font->Release();
}

// GDI's own drawing of a text, white on black, in a bitmap the back
// buffer's size: each pixel's brightest channel.
class CGdiText {
public:
    explicit CGdiText(HFONT font) : m_DC(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof info.bmiHeader, SIDE, -SIDE, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_Bitmap = CreateDIBSection(m_DC, &info, DIB_RGB_COLORS, &m_Bits, nullptr, 0);
        SelectObject(m_DC, m_Bitmap);
        SelectObject(m_DC, font);
        SetTextColor(m_DC, RGB(255, 255, 255));
        SetBkMode(m_DC, TRANSPARENT);
    }
    ~CGdiText() {
        DeleteDC(m_DC);
        DeleteObject(m_Bitmap);
    }
    int Draw(const char* text, RECT rect, DWORD format) {
        std::memset(m_Bits, 0, SIDE * SIDE * sizeof(DWORD));
        const int height = DrawTextA(m_DC, text, -1, &rect, format);
        GdiFlush();
        return height;
    }
    // Each run in its face, side by side from `left` on the baseline `baseline`.
    void DrawRuns(const std::vector<std::pair<HFONT, std::wstring>>& runs, int left, int baseline) {
        std::memset(m_Bits, 0, SIDE * SIDE * sizeof(DWORD));
        SetTextAlign(m_DC, TA_BASELINE | TA_LEFT);
        for (const auto& [face, text] : runs) {
            SelectObject(m_DC, face);
            TextOutW(m_DC, left, baseline, text.c_str(), int(text.size()));
            SIZE extent = {};
            GetTextExtentPoint32W(m_DC, text.c_str(), int(text.size()), &extent);
            left += extent.cx;
        }
        SetTextAlign(m_DC, TA_TOP | TA_LEFT);
        GdiFlush();
    }
    std::vector<DWORD> Coverage() const {
        std::vector<DWORD> pixels(static_cast<const DWORD*>(m_Bits),
                                  static_cast<const DWORD*>(m_Bits) + SIDE * SIDE);
        for (DWORD& pixel : pixels) pixel = Brightest(pixel);
        return pixels;
    }
    static DWORD Brightest(DWORD pixel) {
        return std::max({pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF});
    }

private:
    HDC m_DC;
    HBITMAP m_Bitmap = nullptr;
    void* m_Bits = nullptr;
};

bool HasGlyphs(HFONT font, const std::wstring& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    std::wstring shown;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'\n') shown += c;
    std::vector<WORD> glyphs(shown.size());
    const DWORD done = GetGlyphIndicesW(dc, shown.c_str(), int(shown.size()), glyphs.data(),
                                        GGI_MARK_NONEXISTING_GLYPHS);
    DeleteDC(dc);
    return done == shown.size() &&
           std::find(glyphs.begin(), glyphs.end(), WORD(0xFFFF)) == glyphs.end();
}

// The face the font is to draw the text in: the first of the face asked for,
// the Japanese UI faces and the default GUI font's face, at the asked height
// and weight, that has every glyph of it.
HFONT ReferenceFace(const LOGFONTA& asked, const std::wstring& text) {
    LOGFONTA gui = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    const std::pair<const char*, BYTE> faces[] = {
        {asked.lfFaceName, asked.lfCharSet}, {"MS UI Gothic", SHIFTJIS_CHARSET},
        {"MS Gothic", SHIFTJIS_CHARSET},     {"Meiryo UI", SHIFTJIS_CHARSET},
        {"Yu Gothic UI", SHIFTJIS_CHARSET},  {gui.lfFaceName, DEFAULT_CHARSET}};
    for (const auto& [name, charset] : faces) {
        LOGFONTA description = asked;
        std::strcpy(description.lfFaceName, name);
        description.lfCharSet = charset;
        HFONT face = CreateFontIndirectA(&description);
        if (HasGlyphs(face, text)) return face;
        DeleteObject(face);
    }
    return nullptr;
}

#define TEN_WORDS "PRESS Z BUTTON READY? GAMEOVER HI SCORE TIME 60 1234 "
const char LONG_LINE[] = TEN_WORDS TEN_WORDS TEN_WORDS TEN_WORDS TEN_WORDS TEN_WORDS;

struct STextCase {
    const char* name;
    const char* text;
    RECT rect;
    DWORD format;
};

// Every layout the font takes, at odd places; the game's own is the first.
const STextCase TEXT_CASES[] = {
    {"HUD line", "SCORE 12", {0, 16, SIDE, SIDE}, DT_EXPANDTABS | DT_LEFT | DT_TOP},
    {"tab", "HI\t100", {7, 40, SIDE, SIDE}, DT_EXPANDTABS},
    {"centred", "GAMEOVER", {0, 60, SIDE, 101}, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    {"right, bottom", "READY? 36", {3, 100, 201, 150}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},
    {"word break", "PRESS Z BUTTON TO START", {20, 150, 91, SIDE}, DT_WORDBREAK | DT_CENTER},
    {"two lines", "HI 100\nTIME 60", {130, 20, SIDE, SIDE}, 0},
    {"clipped", "PRESS Z BUTTON", {150, 200, 190, 206}, 0},
    {"not clipped", "PRESS Z BUTTON", {150, 220, 190, 226}, DT_NOCLIP},
    {"wider than the font's texture", LONG_LINE, {-1500, 236, SIDE, SIDE}, 0},
};

int DiffersFrom(const std::vector<DWORD>& drawn, const std::vector<DWORD>& reference) {
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const int shown = int(CGdiText::Brightest(drawn[i])), expected = int(reference[i]);
        differing += shown - expected > 1 || expected - shown > 1;
    }
    return differing;
}

// A D3DX font of the game's face ("System", Shift-JIS) at the height and
// weight, with the description it was made from.
ID3DXFont* GameFace(IDirect3DDevice8* device, int height, int weight, LOGFONTA* asked) {
    HFONT gdi = CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, "System");
    GetObjectA(gdi, sizeof *asked, asked);
    ID3DXFont* font = nullptr;
    D3DXCreateFont(device, gdi, &font);
    DeleteObject(gdi);
    return font;
}

// The case drawn by the font against GDI's drawing of it, and measured.
void ExpectAsGdiDrawsIt(IDirect3DDevice8* device, ID3DXFont* font, const LOGFONTA& asked,
                        const STextCase& c, const std::string& name) {
    HFONT face = ReferenceFace(asked, std::wstring(c.text, c.text + std::strlen(c.text)));
    if (!face) return Expect(false, name.c_str(), "no face has the glyphs");
    CGdiText reference(face);
    const int expectedHeight = reference.Draw(c.text, c.rect, c.format);
    const std::vector<DWORD> expected = reference.Coverage();
    const int lit = SIDE * SIDE - int(std::count(expected.begin(), expected.end(), 0));
    for (const char* time : {"", ", again"}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->BeginScene();
        RECT rect = c.rect;
        const int drawnHeight = font->DrawTextA(c.text, -1, &rect, c.format, 0xFFFFFFFF);
        device->EndScene();
        const int differing = DiffersFrom(BackBuffer(device), expected);
        Expect(lit > 10 && differing == 0 && drawnHeight == expectedHeight, (name + time).c_str(),
               std::to_string(differing) + " pixels differ of " + std::to_string(lit) +
                   " lit; height " + std::to_string(drawnHeight) + ", GDI's " +
                   std::to_string(expectedHeight));
    }

    RECT measured = c.rect, gdiMeasured = c.rect;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, face);
    const int gdiHeight = DrawTextA(dc, c.text, -1, &gdiMeasured, c.format | DT_CALCRECT);
    DeleteDC(dc);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    const int measuredHeight =
        font->DrawTextA(c.text, -1, &measured, c.format | DT_CALCRECT, 0xFFFFFFFF);
    device->EndScene();
    const std::vector<DWORD> after = BackBuffer(device);
    Expect(measuredHeight == gdiHeight && EqualRect(&measured, &gdiMeasured) &&
               std::count(after.begin(), after.end(), 0) == SIDE * SIDE,
           (name + ", measured").c_str(),
           std::to_string(measured.right) + "," + std::to_string(measured.bottom) + " for GDI's " +
               std::to_string(gdiMeasured.right) + "," + std::to_string(gdiMeasured.bottom));
    DeleteObject(face);
}

// Lines of 600 to 1000 pixels, each drawn twice, so that it takes a row of
// the font's atlas of its own: 45 of them fill it while the font still
// keeps the lines drawn before them. The case is drawn once more before
// them, so that it lies in the atlas they fill.
void FillTheFontsAtlas(IDirect3DDevice8* device, ID3DXFont* font, const STextCase& c) {
    std::string wide = "M";
    RECT measured = {0, 0, 0, 0};
    while (measured.right < 600) {
        wide += 'M';
        measured = {0, 0, 0, 0};
        font->DrawTextA(wide.c_str(), -1, &measured, DT_CALCRECT, 0xFFFFFFFF);
    }
    device->BeginScene();
    RECT again = c.rect;
    font->DrawTextA(c.text, -1, &again, c.format, 0xFFFFFFFF);
    for (int i = 0; i < 45; ++i) {
        const std::string text = std::to_string(i) + wide;
        for (int time = 0; time < 2; ++time) {
            RECT rect = {0, 0, SIDE, SIDE};
            font->DrawTextA(text.c_str(), -1, &rect, 0, 0xFFFFFFFF);
        }
    }
    device->EndScene();
}

// The font's text lies pixel for pixel where GDI draws it in the same face:
// same glyphs, same place, same coverage; DT_CALCRECT measures as GDI does
// and draws nothing; each drawn once, from a texture of its own, and again,
// from the font's atlas. A line drawn again after the atlas filled up and
// started afresh is drawn as it was.
void CheckTextAsGdiDrawsIt(IDirect3DDevice8* device) {
    for (auto [height, weight] : {std::pair{10, FW_NORMAL}, std::pair{17, FW_BOLD}}) {
        LOGFONTA asked = {};
        ID3DXFont* font = GameFace(device, height, weight, &asked);
        if (!font) return Expect(false, "font made");
        const std::string size = " at " + std::to_string(height);
        for (const STextCase& c : TEXT_CASES)
            ExpectAsGdiDrawsIt(device, font, asked, c, c.name + size);
        FillTheFontsAtlas(device, font, TEXT_CASES[0]);
        ExpectAsGdiDrawsIt(device, font, asked, TEXT_CASES[0],
                           TEXT_CASES[0].name + size + ", after the font's atlas filled");
        font->Release();
    }
}

TEXTMETRICW Metrics(HFONT face) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, face);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    DeleteDC(dc);
    return metrics;
}

// Text that no one face has whole: each run drawn in the first face that has
// it, the runs side by side on one baseline, the line as high as the
// highest ascent and the deepest descent make it.
void CheckTextInSeveralFaces(IDirect3DDevice8* device) {
    const std::wstring latin = L"HI ", japanese = L"\u5F97\u70B9";  // "HI " and a Japanese word
    LOGFONTA asked = {};
    ID3DXFont* font = GameFace(device, 17, FW_NORMAL, &asked);
    HFONT latinFace = ReferenceFace(asked, latin), japaneseFace = ReferenceFace(asked, japanese);
    HFONT whole = ReferenceFace(asked, latin + japanese);
    if (!font || !latinFace || !japaneseFace) return Expect(false, "faces for two scripts");
    // On a system with a face for both, the text is that face's alone.
    if (whole) {
        DeleteObject(latinFace);
        DeleteObject(japaneseFace);
        latinFace = japaneseFace = whole;
    }
    const TEXTMETRICW latinMetrics = Metrics(latinFace), japaneseMetrics = Metrics(japaneseFace);
    const int ascent = std::max(latinMetrics.tmAscent, japaneseMetrics.tmAscent);
    const int height = ascent + std::max(latinMetrics.tmDescent, japaneseMetrics.tmDescent);
    CGdiText reference(latinFace);
    reference.DrawRuns({{latinFace, latin}, {japaneseFace, japanese}}, 12, 30 + ascent);
    const std::vector<DWORD> expected = reference.Coverage();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    RECT rect = {12, 30, SIDE, SIDE};
    const std::wstring text = latin + japanese;
    const int drawnHeight = font->DrawTextW(text.c_str(), -1, &rect, 0, 0xFFFFFFFF);
    device->EndScene();
    const int differing = DiffersFrom(BackBuffer(device), expected);
    Expect(differing == 0 && drawnHeight == height, "text in two faces",
           std::to_string(differing) + " pixels differ; height " + std::to_string(drawnHeight) +
               " for " + std::to_string(height) + (whole ? " (one face has both)" : ""));
    font->Release();
    DeleteObject(latinFace);
    if (japaneseFace != latinFace) DeleteObject(japaneseFace);
}

void ReportContractFailure(const std::string& check, const std::string& detail) {
    Expect(false, check.c_str(), detail);
}

// The textures', the saved surfaces' and the font's rules both builds keep.
void CheckContracts(IDirect3D8* d3d, IDirect3DDevice8* device, D3DFORMAT adapterFormat) {
    D3DCAPS8 caps = {};
    device->GetDeviceCaps(&caps);
    const d3dxcontract::SDevice tested = {d3d, device, adapterFormat,
                                          (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0,
                                          std::min(caps.MaxTextureWidth, caps.MaxTextureHeight)};
    d3dxcontract::RunTextureContract(tested, ReportContractFailure);
    d3dxcontract::RunSaveSurfaceContract(device, ReportContractFailure);
    d3dxcontract::RunFontContract(device, ReportContractFailure);
}

// Reset is refused while a default-pool texture lives and goes through once
// it is gone, which is why the display-mode switch lets go of its textures
// first. The documented Direct3D 8 also counts a stage's binding as a
// reference to the texture; Wine's does not, so that part is checked on our
// own device, not here.
void CheckLiveTextureHoldsReset(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS* params) {
    IDirect3DTexture8* texture = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture);
    if (!texture) return Expect(false, "default-pool texture");
    Expect(FAILED(device->Reset(params)), "Reset refused while a default-pool texture lives");
    texture->Release();
    Expect(device->Reset(params) == D3D_OK, "Reset goes through once it is released");
}

}  // namespace

int main() {
    HWND window = CreateWindowExA(0, "STATIC", "D3DX probe", WS_OVERLAPPEDWINDOW, 0, 0, SIDE, SIDE,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DDISPLAYMODE mode = {};
    if (d3d) d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS params = {};
    params.BackBufferWidth = SIDE;
    params.BackBufferHeight = SIDE;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    IDirect3DDevice8* device = nullptr;
    if (d3d)
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
    if (!window || !device) {
        std::printf("FAIL no device\n");
        return 1;
    }
    CheckTextureFiles(device);
    CheckContracts(d3d, device, mode.Format);
    CheckFont(device);
    CheckTextAsGdiDrawsIt(device);
    CheckTextInSeveralFaces(device);
    CheckLiveTextureHoldsReset(device, &params);
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    std::printf("%d failed\n", g_Failures);
    return g_Failures;
}
