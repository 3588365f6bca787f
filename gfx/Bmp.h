// A small reader for Windows bitmap files: the size of the image and the
// colour of single pixels, which the draw object needs to size a texture and
// to take its colour key from the top-left pixel.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstdio>

#include "app/LogBase.h"

class CBmp : public CLogBase {
public:
    // LoadBmp results.
    static const int BMP_LOADED = 0;
    static const int BMP_OPEN_ERROR = 1;
    static const int BMP_NOT_BITMAP = 2;
    // A bitmap this reader does not read: a bit count other than 8 and 24,
    // a width or height of 0 or less (top-down files), or a pixel block that
    // does not hold every row the header declares.
    static const int BMP_UNREADABLE = 3;

    static const int PALETTE_ENTRIES = 256;
    static const DWORD NO_PIXEL = 0xFFFFFFFF;

    CBmp();
    virtual ~CBmp();

    int LoadBmp(const char* fileName);
    LONG GetWidth() const;
    LONG GetHeight() const;
    DWORD GetColor(int x, int y) const;
    int GetRowPad(int rowBytes) const;

    struct SInfo {
        BITMAPINFOHEADER bmiHeader;
        RGBQUAD bmiColors[PALETTE_ENTRIES];
    };

    SInfo m_Info;
    BITMAPFILEHEADER m_FileHeader;
    LONG m_Width;
    LONG m_Stride;
    LONG m_Height;
    LONG m_DataSize;
    BYTE* m_pData;
    LONG m_PaletteCount;

private:
    int ReadPixels(std::FILE* file, long long dataSize);
    void FreePixels();
};
