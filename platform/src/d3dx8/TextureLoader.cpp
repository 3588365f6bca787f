#include "d3dx8/TextureLoader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "d3dx8/ImageDecoder.h"
#include "host/FailurePoints.h"

namespace d3dx8 {
namespace {

// Files above this size are refused rather than read into memory.
const long MAX_FILE_BYTES = 256L << 20;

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

UINT RoundUpToPowerOfTwo(int n) {
    UINT p = 1;
    while (p < static_cast<UINT>(n)) p *= 2;
    return p;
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
    const bool average =
        (mipFilter & 0xff) != D3DX_FILTER_NONE && (mipFilter & 0xff) != D3DX_FILTER_POINT;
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
    // Only unscaled placement is offered, into 32-bit textures.
    if ((filter & 0xff) != D3DX_FILTER_NONE) return D3DERR_INVALIDCALL;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    if ((width != D3DX_DEFAULT && width > D3DX_MAX_TEXTURE_SIZE) ||
        (height != D3DX_DEFAULT && height > D3DX_MAX_TEXTURE_SIZE))
        return D3DERR_INVALIDCALL;

    Image image;
    if (!DecodeImage(data, size, &image)) return D3DXERR_INVALIDDATA;
    if (width == 0 || width == D3DX_DEFAULT) width = RoundUpToPowerOfTwo(image.width);
    if (height == 0 || height == D3DX_DEFAULT) height = RoundUpToPowerOfTwo(image.height);
    if (mipLevels == D3DX_DEFAULT) mipLevels = 0;
    const HRESULT hr =
        device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
    if (FAILED(hr)) return hr;
    FillTexture(*texture, image, colorKey, mipFilter);
    if (info) {
        *info = {UINT(image.width), UINT(image.height), 1, 1, image.sourceFormat,
                 D3DRTYPE_TEXTURE,  image.fileFormat};
    }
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
    if (!d3dx8::ReadWholeFile(pSrcFile, &contents)) return D3DERR_NOTFOUND;
    return d3dx8::CreateTextureFromMemory(pDevice, contents.data(), contents.size(), Width, Height,
                                          MipLevels, Usage, Format, Pool, Filter, MipFilter,
                                          ColorKey, pSrcInfo, ppTexture);
}
