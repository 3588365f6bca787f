// D3DXCreateTextureFromFileExA: the decoded image placed at the top left of
// a texture of the asked size, colour-keyed, with its mip chain, in the
// nearest format the device makes; a texture of the default pool, which
// cannot be locked, is filled through a system-memory copy and UpdateTexture.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "PowerOfTwo.h"
#include "TexelFormat.h"
#include "WicImage.h"
#include "d3dx8.h"

namespace d3dx {
namespace {

const DWORD TRANSPARENT_BLACK = 0;
// A filter is one kind, D3DX_FILTER_NONE to D3DX_FILTER_BOX, in its low
// word, with the mirror and dither flags above.
const DWORD FILTER_KIND = 0xFFFF;
const DWORD FILTER_FLAGS = D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER;
const DWORD DEFAULT_FILTER = D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER;
const DWORD DEFAULT_MIP_FILTER = D3DX_FILTER_BOX;

struct SLevel {
    UINT width;
    UINT height;
    std::vector<DWORD> texels;
};

bool IsDefault(UINT value) { return value == 0 || value == D3DX_DEFAULT; }

// The filter's kind, D3DX_DEFAULT standing for `standard`; false for a
// value that is no filter.
bool FilterKind(DWORD filter, DWORD standard, DWORD* kind) {
    if (filter == D3DX_DEFAULT) filter = standard;
    *kind = filter & FILTER_KIND;
    return *kind >= D3DX_FILTER_NONE && *kind <= D3DX_FILTER_BOX &&
           (filter & ~(FILTER_KIND | FILTER_FLAGS)) == 0;
}

// A side as the device makes it: rounded up to a power of two where its
// caps ask for one.
UINT DeviceSide(UINT side, const D3DCAPS8& caps) {
    return caps.TextureCaps & D3DPTEXTURECAPS_POW2 ? PowerOfTwoAtLeast(side) : side;
}

// The asked format if the device makes it, else the 32-bit one with alpha
// or without, as the asked one has it.
D3DFORMAT NearestMadeFormat(IDirect3DDevice8* device, D3DFORMAT format, DWORD usage) {
    IDirect3D8* d3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS created = {};
    D3DDISPLAYMODE mode = {};
    bool made = false;
    if (SUCCEEDED(device->GetDirect3D(&d3d))) {
        made = SUCCEEDED(device->GetCreationParameters(&created)) &&
               SUCCEEDED(device->GetDisplayMode(&mode)) &&
               SUCCEEDED(d3d->CheckDeviceFormat(created.AdapterOrdinal, created.DeviceType,
                                                mode.Format, usage, D3DRTYPE_TEXTURE, format));
        d3d->Release();
    }
    if (made) return format;
    return HasAlpha(format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// The image at the top left of a width x height level, keyed; the rest
// transparent black.
SLevel PlaceImage(const SImage& image, UINT width, UINT height, D3DCOLOR colorKey) {
    SLevel level{width, height, std::vector<DWORD>(size_t(width) * height, TRANSPARENT_BLACK)};
    const UINT columns = std::min(width, image.width);
    const UINT rows = std::min(height, image.height);
    for (UINT y = 0; y < rows; ++y)
        for (UINT x = 0; x < columns; ++x) {
            const DWORD pixel = image.pixels[size_t(y) * image.width + x];
            level.texels[size_t(y) * width + x] =
                colorKey != 0 && pixel == colorKey ? TRANSPARENT_BLACK : pixel;
        }
    return level;
}

DWORD Average(const DWORD* texels, int count) {
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        DWORD sum = 0;
        for (int i = 0; i < count; ++i) sum += (texels[i] >> shift) & 0xff;
        result |= ((sum + DWORD(count) / 2) / DWORD(count)) << shift;
    }
    return result;
}

// The next level, half the size (at least 1): each texel the average of the
// 2 x 2 texels it covers, or the top-left one of them for a point filter.
SLevel HalveLevel(const SLevel& source, bool average) {
    SLevel level{std::max(1u, source.width / 2), std::max(1u, source.height / 2), {}};
    level.texels.resize(size_t(level.width) * level.height);
    for (UINT y = 0; y < level.height; ++y)
        for (UINT x = 0; x < level.width; ++x) {
            const UINT x1 = std::min(2 * x + 1, source.width - 1);
            const UINT y1 = std::min(2 * y + 1, source.height - 1);
            const DWORD block[4] = {source.texels[size_t(2 * y) * source.width + 2 * x],
                                    source.texels[size_t(2 * y) * source.width + x1],
                                    source.texels[size_t(y1) * source.width + 2 * x],
                                    source.texels[size_t(y1) * source.width + x1]};
            level.texels[size_t(y) * level.width + x] = average ? Average(block, 4) : block[0];
        }
    return level;
}

HRESULT WriteLevel(IDirect3DTexture8* texture, UINT index, const SLevel& level,
                   const STexelFormat& format) {
    D3DLOCKED_RECT locked;
    HRESULT result = texture->LockRect(index, &locked, nullptr, 0);
    if (FAILED(result)) return result;
    for (UINT y = 0; y < level.height; ++y) {
        BYTE* row = static_cast<BYTE*>(locked.pBits) + y * locked.Pitch;
        for (UINT x = 0; x < level.width; ++x) {
            const DWORD texel = PackTexel(format, level.texels[size_t(y) * level.width + x]);
            std::memcpy(row + x * format.bytes, &texel, format.bytes);
        }
    }
    return texture->UnlockRect(index);
}

HRESULT FillTexture(IDirect3DTexture8* texture, SLevel level, DWORD mipFilter,
                    const STexelFormat& format) {
    const bool average = mipFilter != D3DX_FILTER_NONE && mipFilter != D3DX_FILTER_POINT;
    const UINT levels = texture->GetLevelCount();
    for (UINT index = 0; index < levels; ++index) {
        if (index > 0) level = HalveLevel(level, average);
        HRESULT result = WriteLevel(texture, index, level, format);
        if (FAILED(result)) return result;
    }
    return D3D_OK;
}

// The texture in the asked pool; the default pool's copied from system memory.
HRESULT MakeTexture(IDirect3DDevice8* device, const SLevel& top, UINT levels, DWORD usage,
                    const STexelFormat& texels, D3DPOOL pool, DWORD mipFilter,
                    IDirect3DTexture8** texture) {
    const D3DFORMAT format = texels.format;
    const D3DPOOL filledPool = pool == D3DPOOL_DEFAULT ? D3DPOOL_SYSTEMMEM : pool;
    const DWORD filledUsage = pool == D3DPOOL_DEFAULT ? 0 : usage;
    IDirect3DTexture8* filled = nullptr;
    HRESULT result = device->CreateTexture(top.width, top.height, levels, filledUsage, format,
                                           filledPool, &filled);
    if (SUCCEEDED(result)) result = FillTexture(filled, top, mipFilter, texels);
    if (SUCCEEDED(result) && pool == D3DPOOL_DEFAULT) {
        IDirect3DTexture8* target = nullptr;
        result = device->CreateTexture(top.width, top.height, levels, usage, format, pool, &target);
        if (SUCCEEDED(result)) result = device->UpdateTexture(filled, target);
        filled->Release();
        filled = target;
    }
    if (FAILED(result)) {
        if (filled) filled->Release();
        return result;
    }
    *texture = filled;
    return D3D_OK;
}

struct SRequest {
    UINT width, height, mipLevels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    DWORD filter, mipFilter;  // their kinds
    D3DCOLOR colorKey;
};

HRESULT LoadTexture(IDirect3DDevice8* device, LPCSTR file, const SRequest& asked,
                    D3DXIMAGE_INFO* info, IDirect3DTexture8** texture) {
    SImage image;
    HRESULT result = DecodeImageFile(file, &image);
    if (FAILED(result)) return result;
    if (info != nullptr)
        *info = {image.width, image.height, 1, 1, image.format, D3DRTYPE_TEXTURE, image.fileFormat};
    D3DCAPS8 caps = {};
    result = device->GetDeviceCaps(&caps);
    if (FAILED(result)) return result;
    const UINT width = DeviceSide(IsDefault(asked.width) ? image.width : asked.width, caps);
    const UINT height = DeviceSide(IsDefault(asked.height) ? image.height : asked.height, caps);
    if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) return D3DERR_INVALIDCALL;
    // The image is never scaled: a filter that would have to is out of reach.
    if (asked.filter != D3DX_FILTER_NONE && (width != image.width || height != image.height))
        return D3DERR_NOTAVAILABLE;
    const D3DFORMAT wanted = asked.format == D3DFMT_UNKNOWN ? image.format : asked.format;
    const STexelFormat* texels = TexelFormatOf(NearestMadeFormat(device, wanted, asked.usage));
    if (texels == nullptr) return D3DERR_NOTAVAILABLE;
    const UINT levels = asked.mipLevels == D3DX_DEFAULT ? 0 : asked.mipLevels;
    return MakeTexture(device, PlaceImage(image, width, height, asked.colorKey), levels,
                       asked.usage, *texels, asked.pool, asked.mipFilter, texture);
}

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 pDevice, LPCSTR pSrcFile, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                            LPDIRECT3DTEXTURE8* ppTexture) {
    if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    d3dx::SRequest asked = {Width, Height, MipLevels, Usage, Format, Pool, 0, 0, ColorKey};
    if (pDevice == nullptr || pSrcFile == nullptr ||
        !d3dx::FilterKind(Filter, d3dx::DEFAULT_FILTER, &asked.filter) ||
        !d3dx::FilterKind(MipFilter, d3dx::DEFAULT_MIP_FILTER, &asked.mipFilter))
        return D3DERR_INVALIDCALL;
    try {
        return d3dx::LoadTexture(pDevice, pSrcFile, asked, pSrcInfo, ppTexture);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
