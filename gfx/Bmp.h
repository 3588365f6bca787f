// A small reader for Windows bitmap files: the size of the image and the
// colour of single pixels, which the draw object needs to size a texture and
// to take its colour key from the top-left pixel.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstdio>

#include "base/LogBase.h"

class CBmp : public CLogBase {
public:
    // LoadBmp results.
    static const int BMP_LOADED = 0;
    static const int BMP_OPEN_ERROR = 1;
    static const int BMP_NOT_BITMAP = 2;
    // No bitmap this reader can size: the info header is cut short, the
    // width is 0 or less, the height 0, or an uncompressed file has a bit
    // count that no pixel format has.
    static const int BMP_UNREADABLE = 3;

    static const int PALETTE_ENTRIES = 256;
    static const DWORD NO_PIXEL = 0xFFFFFFFF;

    CBmp();
    ~CBmp() override;

    int LoadBmp(const char* fileName);
    LONG GetWidth() const;
    // For a top-down file, the height as a positive number.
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
    LONG m_Height;  // positive, also for a top-down file
    LONG m_DataSize;
    BYTE* m_pData;
    LONG m_PaletteCount;

private:
    int ReadBitmap(std::FILE* file);
    bool FitsTrueColorPath() const;
    bool FitsPalettePath() const;
    int ReadTrueColor(std::FILE* file);
    int ReadPalettised(std::FILE* file);
    int ReadOtherLayout(std::FILE* file);
    void ReadMasks(std::FILE* file);
    void ReadPalette(std::FILE* file);
    void ReadPixels(std::FILE* file, long long stride, long long dataSize);
    DWORD MaskedColor(DWORD pixel) const;
    void FreePixels();

    bool m_TopDown;
    DWORD m_Masks[3];  // red, green, blue bits of a 16- or 32-bit pixel
};
