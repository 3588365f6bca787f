// Saving a surface as an uncompressed, bottom-up 24-bit BMP: the plainest
// form, which the framework's own bitmap reader and every viewer read.
#include <d3dx8.h>

#include <cstdio>
#include <vector>

#include "host/FailureGuard.h"
#include "raster/PixelFormat.h"

namespace d3dx8 {
namespace {

// Appends the lowest `bytes` bytes of value, least significant first, whatever the byte order of
// the host: 54 in 4 bytes goes out as 36 00 00 00 in hex.
void PutLittleEndian(std::vector<BYTE>& out, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The two headers come to 14 + 40 = 54 bytes. The caller appends the pixels directly behind them,
// so the 54 written as the pixel offset holds only while no field is added or dropped here.
std::vector<BYTE> BmpHeaders(int width, int height, DWORD imageBytes) {
    std::vector<BYTE> h;
    h.push_back('B');
    h.push_back('M');
    PutLittleEndian(h, 54 + imageBytes, 4);  // file size
    PutLittleEndian(h, 0, 4);                // reserved
    PutLittleEndian(h, 54, 4);               // offset of the pixels
    PutLittleEndian(h, 40, 4);               // BITMAPINFOHEADER
    PutLittleEndian(h, static_cast<DWORD>(width), 4);
    PutLittleEndian(h, static_cast<DWORD>(height), 4);  // positive: bottom-up rows
    PutLittleEndian(h, 1, 2);                           // planes
    PutLittleEndian(h, 24, 2);                          // bits per pixel
    PutLittleEndian(h, 0, 4);                           // BI_RGB
    PutLittleEndian(h, imageBytes, 4);
    PutLittleEndian(h, 2835, 4);  // 72 dpi
    PutLittleEndian(h, 2835, 4);
    PutLittleEndian(h, 0, 4);  // no palette
    PutLittleEndian(h, 0, 4);
    return h;
}

bool WriteFile(const char* name, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may show only here. It also runs
    // after a short write, so the handle is released either way.
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    std::remove(name);  // no half-written bitmap is left behind
    return false;
}

}  // namespace
}  // namespace d3dx8

HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      LPDIRECT3DSURFACE8 pSrcSurface, const PALETTEENTRY*,
                                      const RECT* pSrcRect) {
    if (!pDestFile || !pSrcSurface || DestFormat != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::SAVE_SURFACE_TO_FILE, &hr)) return hr;
    D3DSURFACE_DESC desc;
    if (FAILED(pSrcSurface->GetDesc(&desc))) return D3DERR_INVALIDCALL;
    const raster::FormatLayout* layout = raster::LayoutOf(desc.Format);
    if (!layout) return D3DERR_INVALIDCALL;
    RECT r = {0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (pSrcRect) {
        // Right and bottom are exclusive. The rectangle must lie inside the surface and hold at
        // least one pixel, so width and height are at least 1 from here on.
        if (pSrcRect->left < 0 || pSrcRect->top < 0 || pSrcRect->right > r.right ||
            pSrcRect->bottom > r.bottom || pSrcRect->left >= pSrcRect->right ||
            pSrcRect->top >= pSrcRect->bottom)
            return D3DERR_INVALIDCALL;
        r = *pSrcRect;
    }
    const int width = r.right - r.left, height = r.bottom - r.top;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<BYTE> file = d3dx8::BmpHeaders(width, height, DWORD(rowBytes) * height);
    D3DLOCKED_RECT locked;
    // Only r is locked, so pBits points at its top-left pixel and the loops below count from 0.
    if (FAILED(pSrcSurface->LockRect(&locked, &r, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
    const std::size_t start = file.size();
    // The zero fill also supplies the padding bytes, which the pixel loop never writes.
    file.resize(start + static_cast<std::size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        const BYTE* src =
            static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
        // Flips the rows: with a height of 3, source row 0 lands in file row 2.
        BYTE* dst = &file[start + static_cast<std::size_t>(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const DWORD argb =
                raster::UnpackPixel(*layout, raster::ReadRaw(*layout, src + x * layout->bytes));
            // The low byte of the unpacked pixel is blue, so these shifts give the blue, green,
            // red order of a BMP; alpha is dropped.
            dst[3 * x] = static_cast<BYTE>(argb);
            dst[3 * x + 1] = static_cast<BYTE>(argb >> 8);
            dst[3 * x + 2] = static_cast<BYTE>(argb >> 16);
        }
    }
    // The pixels are all copied by now, so the surface is not kept locked during the disk write.
    pSrcSurface->UnlockRect();
    return d3dx8::WriteFile(pDestFile, file) ? D3D_OK : D3DERR_INVALIDCALL;
}
