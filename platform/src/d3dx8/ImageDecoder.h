// Decoding of image files for the D3DX texture loader: BMP (through SDL2),
// PNG (libpng) and JPEG (libjpeg), told apart by their content.
#pragma once

#include <cstddef>
#include <vector>

#include <d3dx8.h>

namespace d3dx8 {

// Images larger than this are refused before their pixels are read: each
// side at most 16384 and at most 64 M pixels.
const int MAX_IMAGE_SIDE = 16384;
const long long MAX_IMAGE_PIXELS = 8192LL * 8192LL;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // ARGB, rows top to bottom
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
    D3DFORMAT sourceFormat = D3DFMT_UNKNOWN;
};

// False for data that is none of the three formats, or damaged, or too large.
bool DecodeImage(const BYTE* data, std::size_t size, Image* image);

bool IsAcceptableSize(long long width, long long height);

bool DecodeBmp(const BYTE* data, std::size_t size, Image* image);
bool DecodePng(const BYTE* data, std::size_t size, Image* image);
bool DecodeJpeg(const BYTE* data, std::size_t size, Image* image);

}  // namespace d3dx8
