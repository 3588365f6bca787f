#include "gfx/Dx8Font.h"

#include <cstdarg>
#include <cstdio>

#include "base/Constants.h"
#include "base/ReleaseInterface.h"
#include "gfx/Dx8Draw.h"

CDx8Font::CDx8Font()
    : CLogBase(LOG_FILE), m_pFont(nullptr), m_Color(OPAQUE_WHITE), m_Init(false), m_Ready(false) {}

CDx8Font::~CDx8Font() { Release(); }

// A failure leaves the object with no font; a success, with only the new one.
int CDx8Font::Create(IDirect3DDevice8* pDevice, int height, int width) {
    m_Init = true;
    HFONT hFont = CreateFontA(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, "System");
    if (hFont == nullptr) {
        Release();
        Log("CreateFont error");
        return -1;
    }
    ID3DXFont* pFont = nullptr;
    const HRESULT result = D3DXCreateFont(pDevice, hFont, &pFont);
    // The D3DX font keeps its own copy of the description.
    DeleteObject(hFont);
    Release();
    if (FAILED(result)) {
        Log("D3DXCreateFontIndirect FALSE");
        return -1;
    }
    m_pFont = pFont;
    Log("CreateFont正常成功。\n");
    m_Ready = true;
    return 0;
}

void CDx8Font::Release() {
    ReleaseInterface(m_pFont);
    m_Ready = false;
}

int CDx8Font::Print(int x, int y, const char* format, ...) {
    if (!m_Init || !m_Ready) return -1;
    char text[PRINT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The back buffer fills the client area.
    RECT rect = {x, y, CLIENT_AREA_WIDTH, CLIENT_AREA_HEIGHT};
    m_pFont->DrawTextA(text, -1, &rect, DT_EXPANDTABS | DT_LEFT | DT_TOP, m_Color);
    return 0;
}
