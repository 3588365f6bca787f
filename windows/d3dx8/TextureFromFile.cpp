// D3DXCreateTextureFromFileExA: the decoded image placed at the top left of
// a texture of the asked size, colour-keyed, with its mip chain; a texture
// of the default pool, which cannot be locked, is filled through a
// system-memory copy and UpdateTexture.
#include <algorithm>
#include <vector>

#include "WicImage.h"
#include "d3dx8.h"

namespace d3dx {
namespace {

const DWORD TRANSPARENT_BLACK = 0;

struct SLevel {
    UINT width;
    UINT height;
    std::vector<DWORD> texels;
};

bool IsDefault(UINT value) { return value == 0 || value == D3DX_DEFAULT; }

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

HRESULT WriteLevel(IDirect3DTexture8* texture, UINT index, const SLevel& level) {
    D3DLOCKED_RECT locked;
    HRESULT result = texture->LockRect(index, &locked, nullptr, 0);
    if (FAILED(result)) return result;
    for (UINT y = 0; y < level.height; ++y)
        std::copy_n(&level.texels[size_t(y) * level.width], level.width,
                    reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch));
    return texture->UnlockRect(index);
}

HRESULT FillTexture(IDirect3DTexture8* texture, SLevel level, DWORD mipFilter) {
    const bool average = mipFilter != D3DX_FILTER_NONE && mipFilter != D3DX_FILTER_POINT;
    const UINT levels = texture->GetLevelCount();
    for (UINT index = 0; index < levels; ++index) {
        if (index > 0) level = HalveLevel(level, average);
        HRESULT result = WriteLevel(texture, index, level);
        if (FAILED(result)) return result;
    }
    return D3D_OK;
}

// The texture in the asked pool; the default pool's copied from system memory.
HRESULT MakeTexture(IDirect3DDevice8* device, const SLevel& top, UINT levels, DWORD usage,
                    D3DFORMAT format, D3DPOOL pool, DWORD mipFilter, IDirect3DTexture8** texture) {
    const D3DPOOL filledPool = pool == D3DPOOL_DEFAULT ? D3DPOOL_SYSTEMMEM : pool;
    const DWORD filledUsage = pool == D3DPOOL_DEFAULT ? 0 : usage;
    IDirect3DTexture8* filled = nullptr;
    HRESULT result = device->CreateTexture(top.width, top.height, levels, filledUsage, format,
                                           filledPool, &filled);
    if (SUCCEEDED(result)) result = FillTexture(filled, top, mipFilter);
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
    if (pDevice == nullptr || pSrcFile == nullptr || Filter != D3DX_FILTER_NONE ||
        (Format != D3DFMT_A8R8G8B8 && Format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    d3dx::SImage image;
    HRESULT result = d3dx::DecodeImageFile(pSrcFile, &image);
    if (FAILED(result)) return result;
    if (pSrcInfo != nullptr)
        *pSrcInfo = {image.width,      image.height,    1, 1, D3DFMT_A8R8G8B8,
                     D3DRTYPE_TEXTURE, image.fileFormat};
    const UINT width = d3dx::IsDefault(Width) ? image.width : Width;
    const UINT height = d3dx::IsDefault(Height) ? image.height : Height;
    const UINT levels = MipLevels == D3DX_DEFAULT ? 0 : MipLevels;
    return d3dx::MakeTexture(pDevice, d3dx::PlaceImage(image, width, height, ColorKey), levels,
                             Usage, Format, Pool, MipFilter, ppTexture);
}
