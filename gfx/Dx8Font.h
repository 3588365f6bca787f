// The text object: printf-formatted lines of single-byte (Shift-JIS) text,
// drawn in opaque white through a D3DX font made from a GDI font
// description. The font lives in the device's default pool, so it is
// released before the device is reset and created again afterwards.
#pragma once

#include <windows.h>
#include <d3d8.h>
#include <d3dx8.h>

#include "base/LogBase.h"

class CDx8Font : public CLogBase {
public:
    // Formatted text longer than PRINT_BUFFER_SIZE - 1 bytes is cut there.
    static const int PRINT_BUFFER_SIZE = 260;

    CDx8Font();
    ~CDx8Font() override;

    // Makes the font for the device at the GDI height and width; 0 ready,
    // -1 failed (logged, and no font is left).
    int Create(IDirect3DDevice8* pDevice, int height, int width);

    // Lets go of the font; nothing is drawn until the next Create succeeds.
    void Release();

    // Draws the formatted text with its top-left corner at (x, y), clipped to
    // the back buffer; 0 drawn, -1 no font (nothing drawn).
    int Print(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

protected:
    ID3DXFont* m_pFont;
    D3DCOLOR m_Color;
    bool m_Init;
    bool m_Ready;
};

extern CDx8Font g_Font;
