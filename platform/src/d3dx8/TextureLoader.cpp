#include "d3dx8/TextureLoader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "d3dx8/ImageDecoder.h"
#include "host/FailureGuard.h"
#include "raster/PixelFormat.h"

namespace d3dx8 {
namespace {

// Files above this size are refused rather than read into memory.
const long MAX_FILE_BYTES = 256L << 20;

// A filter is one kind, D3DX_FILTER_NONE to D3DX_FILTER_BOX, in its low
// word, with the mirror and dither flags above it.
const DWORD FILTER_KIND = 0xFFFF;
const DWORD FILTER_FLAGS = D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER;

// The filter's kind, D3DX_DEFAULT standing for `standard`; 0 for a value
// that is no filter.
DWORD KindOfFilter(DWORD filter, DWORD standard) {
    if (filter == D3DX_DEFAULT) filter = standard;
    const DWORD kind = filter & FILTER_KIND;
    if (kind < D3DX_FILTER_NONE || kind > D3DX_FILTER_BOX) return 0;
    return (filter & ~(FILTER_KIND | FILTER_FLAGS)) == 0 ? kind : 0;
}

// The device makes the two 32-bit formats only: any other becomes the one
// with alpha or without, as it has alpha or not.
D3DFORMAT NearestMadeFormat(D3DFORMAT format) {
    if (raster::IsTextureFormat(format)) return format;
    switch (format) {
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8:
        case D3DFMT_A8R3G3B2: return D3DFMT_A8R8G8B8;
        default: return D3DFMT_X8R8G8B8;
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadWholeFile(const char* name, std::vector<BYTE>* out) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > MAX_FILE_BYTES || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    out->resize(static_cast<std::size_t>(size));
    return std::fread(out->data(), 1, out->size(), file.get()) == out->size();
}

struct Level {
    DWORD* texels;
    int pitch;  // in texels
    int width, height;
};

Level LockLevel(IDirect3DTexture8* texture, UINT index) {
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT rect;
    texture->GetLevelDesc(index, &desc);
    texture->LockRect(index, &rect, nullptr, 0);
    return {static_cast<DWORD*>(rect.pBits), rect.Pitch / 4, int(desc.Width), int(desc.Height)};
}

// Each texel of the smaller level from the 2 x 2 block above it: averaged
// (linear, box) or its top-left texel (point). Only the part the image
// covers is computed; the rest of each level stays transparent black.
void Downsample(const Level& from, const Level& to, int usedW, int usedH, bool average) {
    for (int y = 0; y < usedH; ++y)
        for (int x = 0; x < usedW; ++x) {
            const int x0 = std::min(2 * x, from.width - 1),
                      x1 = std::min(2 * x + 1, from.width - 1);
            const int y0 = std::min(2 * y, from.height - 1),
                      y1 = std::min(2 * y + 1, from.height - 1);
            const DWORD a = from.texels[y0 * from.pitch + x0];
            if (!average) {
                to.texels[y * to.pitch + x] = a;
                continue;
            }
            const DWORD b = from.texels[y0 * from.pitch + x1];
            const DWORD c = from.texels[y1 * from.pitch + x0];
            const DWORD d = from.texels[y1 * from.pitch + x1];
            DWORD out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const DWORD sum = ((a >> shift) & 0xff) + ((b >> shift) & 0xff) +
                                  ((c >> shift) & 0xff) + ((d >> shift) & 0xff);
                out |= ((sum + 2) / 4) << shift;
            }
            to.texels[y * to.pitch + x] = out;
        }
}

void FillTexture(IDirect3DTexture8* texture, const Image& image, D3DCOLOR colorKey,
                 DWORD mipFilter) {
    Level top = LockLevel(texture, 0);
    int usedW = std::min(image.width, top.width), usedH = std::min(image.height, top.height);
    for (int y = 0; y < usedH; ++y) {
        const DWORD* src = &image.pixels[static_cast<std::size_t>(y) * image.width];
        DWORD* dst = top.texels + static_cast<std::ptrdiff_t>(y) * top.pitch;
        for (int x = 0; x < usedW; ++x) dst[x] = colorKey != 0 && src[x] == colorKey ? 0 : src[x];
    }
    const bool average = mipFilter != D3DX_FILTER_NONE && mipFilter != D3DX_FILTER_POINT;
    for (UINT i = 1; i < texture->GetLevelCount(); ++i) {
        Level next = LockLevel(texture, i);
        usedW = std::min((usedW + 1) / 2, next.width);
        usedH = std::min((usedH + 1) / 2, next.height);
        Downsample(top, next, usedW, usedH, average);
        texture->UnlockRect(i - 1);
        top = next;
    }
    texture->UnlockRect(texture->GetLevelCount() - 1);
}

}  // namespace

HRESULT CreateTextureFromMemory(LPDIRECT3DDEVICE8 device, const BYTE* data, std::size_t size,
                                UINT width, UINT height, UINT mipLevels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                LPDIRECT3DTEXTURE8* texture) {
    if (!device || !data || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    filter = KindOfFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER);
    mipFilter = KindOfFilter(mipFilter, D3DX_FILTER_BOX);
    if (filter == 0 || mipFilter == 0) return D3DERR_INVALIDCALL;

    Image image;
    if (!DecodeImage(data, size, &image)) return D3DXERR_INVALIDDATA;
    if (info) {
        *info = {UINT(image.width), UINT(image.height), 1, 1, image.sourceFormat,
                 D3DRTYPE_TEXTURE,  image.fileFormat};
    }
    // The device takes any size up to its maximum side, powers of two or not.
    if (width == 0 || width == D3DX_DEFAULT) width = UINT(image.width);
    if (height == 0 || height == D3DX_DEFAULT) height = UINT(image.height);
    if (width > D3DX_MAX_TEXTURE_SIZE || height > D3DX_MAX_TEXTURE_SIZE) return D3DERR_INVALIDCALL;
    // The image is never scaled: a filter that would have to is out of reach.
    if (filter != D3DX_FILTER_NONE && (width != UINT(image.width) || height != UINT(image.height)))
        return D3DERR_NOTAVAILABLE;
    format = NearestMadeFormat(format == D3DFMT_UNKNOWN ? image.sourceFormat : format);
    if (mipLevels == D3DX_DEFAULT) mipLevels = 0;
    const HRESULT hr =
        device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
    if (FAILED(hr)) return hr;
    FillTexture(*texture, image, colorKey, mipFilter);
    return D3D_OK;
}

}  // namespace d3dx8

HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 pDevice, LPCSTR pSrcFile, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                            LPDIRECT3DTEXTURE8* ppTexture) {
    if (ppTexture) *ppTexture = nullptr;
    if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::CREATE_TEXTURE_FROM_FILE, &hr)) return hr;
    std::vector<BYTE> contents;
    if (!d3dx8::ReadWholeFile(pSrcFile, &contents)) return D3DXERR_INVALIDDATA;
    return d3dx8::CreateTextureFromMemory(pDevice, contents.data(), contents.size(), Width, Height,
                                          MipLevels, Usage, Format, Pool, Filter, MipFilter,
                                          ColorKey, pSrcInfo, ppTexture);
}
