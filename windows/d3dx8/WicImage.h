// An image file decoded through the Windows Imaging Component into 32-bit
// ARGB pixels (D3DCOLOR order), top row first.
#pragma once

#include <windows.h>

#include <vector>

#include "d3dx8.h"

namespace d3dx {

struct SImage {
    UINT width = 0;
    UINT height = 0;
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
    D3DFORMAT format = D3DFMT_X8R8G8B8;  // as the file holds it: with alpha or without
    std::vector<DWORD> pixels;
};

// Decodes a BMP, PNG or JPEG file, told apart by its content; any other
// file, or one that cannot be read, gives D3DXERR_INVALIDDATA. A PNG file
// counts as holding alpha, a bitmap only when its pixels carry it.
HRESULT DecodeImageFile(LPCSTR path, SImage* image);

}  // namespace d3dx
