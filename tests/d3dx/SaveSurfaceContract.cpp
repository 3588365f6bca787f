/*
 * Saves a render target of known colours to bitmap files and checks both the result codes and the
 * bytes written. RunSaveSurfaceContract paints a background and a small corner, then saves the
 * whole surface or a part for each case. When a save succeeds as expected, CheckFile reads the
 * file back and compares its headers, size and two pixels with the part asked for. Calls without a
 * file name or a surface come last.
 */
#include <cstdio>
#include <vector>

#include "tests/d3dx/Contract.h"

namespace d3dxcontract {
namespace {

// Red, green and blue differ from one another here and in CORNER, so a file with its channels
// swapped is noticed.
const D3DCOLOR BACKGROUND = 0xFF204080;
const D3DCOLOR CORNER = 0xFFC0E0FF;  // the render target's top-left 2 x 1 pixels
// A 14-byte file header and a 40-byte info header.
const DWORD BMP_HEADERS = 54;

struct SCase {
    const char* rule;
    const char* file;
    D3DXIMAGE_FILEFORMAT format;
    bool whole;  // or the part `part` names
    RECT part;
    HRESULT result;
};

// D3DXIFF_BMP writes an uncompressed 24-bit bitmap of the surface or of a
// part inside it; the other file formats are out of reach; a part that is
// empty or reaches outside the surface is refused.
const SCase CASES[] = {
    {"the whole surface", "whole.bmp", D3DXIFF_BMP, true, {}, D3D_OK},
    {"a part of it", "part.bmp", D3DXIFF_BMP, false, {1, 0, 5, 3}, D3D_OK},
    {"a part of one pixel", "pixel.bmp", D3DXIFF_BMP, false, {0, 0, 1, 1}, D3D_OK},
    {"an empty part", "empty.bmp", D3DXIFF_BMP, false, {2, 2, 2, 5}, D3DERR_INVALIDCALL},
    {"a part turned over", "over.bmp", D3DXIFF_BMP, false, {5, 0, 1, 3}, D3DERR_INVALIDCALL},
    {"a part left of the surface",
     "left.bmp",
     D3DXIFF_BMP,
     false,
     {-1, 0, 3, 3},
     D3DERR_INVALIDCALL},
    {"a part below the surface",
     "below.bmp",
     D3DXIFF_BMP,
     false,
     {0, 0, 3, 100000},
     D3DERR_INVALIDCALL},
    {"PNG files", "x.png", D3DXIFF_PNG, true, {}, D3DERR_INVALIDCALL},
    {"JPEG files", "x.jpg", D3DXIFF_JPG, true, {}, D3DERR_INVALIDCALL},
    {"DDS files", "x.dds", D3DXIFF_DDS, true, {}, D3DERR_INVALIDCALL},
};

// A file that cannot be opened gives no bytes, which CheckFile's size test then rejects.
std::vector<BYTE> ReadBytes(const char* path) {
    std::vector<BYTE> bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(BYTE(c));
    std::fclose(f);
    return bytes;
}

// Bitmap headers are little-endian. The top byte is widened to DWORD before the shift, so a set
// high bit does not run into an int's sign.
DWORD Read32(const std::vector<BYTE>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | DWORD(b[at + 3]) << 24;
}

// A 24-bit pixel has no alpha; it is filled in as 0xFF to compare equal with the D3DCOLOR
// constants.
DWORD PixelAt(const std::vector<BYTE>& b, size_t at) {
    return 0xFF000000 | b[at + 2] << 16 | b[at + 1] << 8 | b[at];
}

// The file against the part it was written from: its size, and the colour
// of its first and last pixels, the top row being stored last.
void CheckFile(const SCase& c, const RECT& part, FailureReport fail) {
    const std::vector<BYTE> bmp = ReadBytes(c.file);
    const DWORD width = DWORD(part.right - part.left), height = DWORD(part.bottom - part.top);
    // Rows are padded to a multiple of 4 bytes: 4 pixels take 12 bytes, 1 pixel takes 4. The 4 x 3
    // part thus makes a file of 54 + 12 * 3 = 90 bytes.
    const DWORD stride = (width * 3 + 3) & ~3u;
    // The size is compared first, so the later reads stay inside the vector. Bytes 18 and 22 hold
    // the width and height, byte 28 the bits per pixel.
    if (bmp.size() != BMP_HEADERS + stride * height || bmp[0] != 'B' || bmp[1] != 'M' ||
        Read32(bmp, 18) != width || Read32(bmp, 22) != height || bmp[28] != 24)
        return fail(c.rule, "not a 24-bit bitmap of " + std::to_string(width) + " x " +
                                std::to_string(height));
    const auto colourAt = [&](LONG x, LONG y) { return x < 2 && y < 1 ? CORNER : BACKGROUND; };
    // For the 4 x 3 part this is 54 + 12 * 2 = 78, while the bottom right pixel is at 54 + 3 * 3 =
    // 63. That part begins at x = 1, still in the corner's colour, and ends on the background.
    const size_t topLeft = BMP_HEADERS + stride * (height - 1);
    const size_t bottomRight = BMP_HEADERS + 3 * (width - 1);
    if (PixelAt(bmp, topLeft) != colourAt(part.left, part.top) ||
        PixelAt(bmp, bottomRight) != colourAt(part.right - 1, part.bottom - 1))
        fail(c.rule, "pixels not the surface's, in blue, green, red order");
}

}  // namespace

void RunSaveSurfaceContract(IDirect3DDevice8* device, FailureReport fail) {
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(device->GetRenderTarget(&surface))) return fail("render target", "none");
    D3DSURFACE_DESC desc = {};
    surface->GetDesc(&desc);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0);
    const D3DRECT corner = {0, 0, 2, 1};
    // Painted after the full clear, which would otherwise cover it.
    device->Clear(1, &corner, D3DCLEAR_TARGET, CORNER, 1.0f, 0);
    for (const SCase& c : CASES) {
        const RECT whole = {0, 0, LONG(desc.Width), LONG(desc.Height)};
        // A file from an earlier run must not pass for the one this call should write.
        std::remove(c.file);
        const HRESULT result =
            D3DXSaveSurfaceToFileA(c.file, c.format, surface, nullptr, c.whole ? nullptr : &c.part);
        if (result != c.result)
            fail(c.rule, "gave " + std::to_string(result) + " for " + std::to_string(c.result));
        else if (SUCCEEDED(result))
            CheckFile(c, c.whole ? whole : c.part, fail);
    }
    if (D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_BMP, surface, nullptr, nullptr) !=
            D3DERR_INVALIDCALL ||
        D3DXSaveSurfaceToFileA("none.bmp", D3DXIFF_BMP, nullptr, nullptr, nullptr) !=
            D3DERR_INVALIDCALL)
        fail("no file name or no surface", "not refused");
    surface->Release();
}

}  // namespace d3dxcontract
