// D3DXSaveSurfaceToFileA: a locked surface's pixels as an uncompressed
// 24-bit bottom-up BMP file.
#include <cstdio>
#include <vector>

#include "d3dx8.h"

namespace d3dx {
namespace {

const DWORD FILE_HEADER_SIZE = 14;
const DWORD INFO_HEADER_SIZE = 40;

struct SRgb {
    BYTE red, green, blue;
};

// Widens a channel of `bits` bits to 8, so that its largest value is 255.
BYTE Widen(DWORD value, int bits) { return BYTE(value * 255 / ((1u << bits) - 1)); }

bool ReadPixel(D3DFORMAT format, const BYTE* pixel, SRgb* rgb) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        // The pixel is a little-endian DWORD, so blue lies first in memory; alpha is dropped.
        case D3DFMT_X8R8G8B8: *rgb = {pixel[2], pixel[1], pixel[0]}; return true;
        case D3DFMT_R5G6B5: {
            // Low byte first: bytes 00 F8 give 0xF800, whose top five bits are 31, widened to a
            // red of 255.
            const DWORD p = pixel[0] | pixel[1] << 8;
            *rgb = {Widen(p >> 11, 5), Widen((p >> 5) & 0x3f, 6), Widen(p & 0x1f, 5)};
            return true;
        }
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X1R5G5B5: {
            const DWORD p = pixel[0] | pixel[1] << 8;
            *rgb = {Widen((p >> 10) & 0x1f, 5), Widen((p >> 5) & 0x1f, 5), Widen(p & 0x1f, 5)};
            return true;
        }
        default: return false;
    }
}

// Formats that ReadPixel refuses also get 2, but BmpFile gives up on them at x = 0, before this
// size offsets a read.
int BytesPerPixel(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 4 : 2;
}

// Appends the low `bytes` bytes of the value, lowest first, as BMP fields are stored: 54 in 4
// bytes becomes 54 0 0 0.
void Put(std::vector<BYTE>& out, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(BYTE(value >> (8 * i)));
}

std::vector<BYTE> BmpHeaders(LONG width, LONG height, DWORD imageSize) {
    std::vector<BYTE> out;
    out.push_back('B');
    out.push_back('M');
    Put(out, FILE_HEADER_SIZE + INFO_HEADER_SIZE + imageSize, 4);
    Put(out, 0, 4);
    Put(out, FILE_HEADER_SIZE + INFO_HEADER_SIZE, 4);
    Put(out, INFO_HEADER_SIZE, 4);
    Put(out, DWORD(width), 4);
    // A positive height marks the rows as bottom-up, which is why BmpFile writes the last row
    // first.
    Put(out, DWORD(height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, BI_RGB, 4);
    Put(out, imageSize, 4);
    for (int i = 0; i < 4; ++i) Put(out, 0, 4);
    return out;
}

// The locked area as a whole BMP file, or empty for a format it cannot read.
std::vector<BYTE> BmpFile(D3DFORMAT format, const D3DLOCKED_RECT& locked, LONG width, LONG height) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 has 15 bytes of pixels and a
    // stride of 16, so one zero byte follows each row.
    const DWORD stride = (DWORD(width) * 3 + 3) & ~3u;
    std::vector<BYTE> file = BmpHeaders(width, height, stride * DWORD(height));
    for (LONG y = height - 1; y >= 0; --y) {
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        for (LONG x = 0; x < width; ++x) {
            SRgb rgb;
            if (!ReadPixel(format, row + x * BytesPerPixel(format), &rgb)) return {};
            file.push_back(rgb.blue);
            file.push_back(rgb.green);
            file.push_back(rgb.red);
        }
        for (DWORD pad = DWORD(width) * 3; pad < stride; ++pad) file.push_back(0);
    }
    return file;
}

bool WriteBytes(LPCSTR path, const std::vector<BYTE>& bytes) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // its own result counts too, since buffered bytes may fail to reach the disk only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      LPDIRECT3DSURFACE8 pSrcSurface, const PALETTEENTRY*,
                                      const RECT* pSrcRect) {
    if (pDestFile == nullptr || pSrcSurface == nullptr || DestFormat != D3DXIFF_BMP)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    HRESULT result = pSrcSurface->GetDesc(&desc);
    if (FAILED(result)) return result;
    RECT area = {0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (pSrcRect != nullptr) area = *pSrcRect;
    // Refusing an empty area here also means that an empty result from BmpFile can only stand for
    // a pixel format it cannot read.
    if (area.left < 0 || area.top < 0 || area.right > LONG(desc.Width) ||
        area.bottom > LONG(desc.Height) || area.left >= area.right || area.top >= area.bottom)
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    // pBits will point at the area's top left corner, so BmpFile counts rows and columns from 0
    // whatever the rectangle.
    result = pSrcSurface->LockRect(&locked, &area, D3DLOCK_READONLY);
    if (FAILED(result)) return result;
    const std::vector<BYTE> file =
        d3dx::BmpFile(desc.Format, locked, area.right - area.left, area.bottom - area.top);
    // The pixels are already copied, so the surface is unlocked before either outcome returns and
    // is not held during the file write.
    pSrcSurface->UnlockRect();
    if (file.empty()) return D3DERR_INVALIDCALL;
    return d3dx::WriteBytes(pDestFile, file) ? D3D_OK : D3DERR_INVALIDCALL;
}
