#include "d3dx8/ImageDecoder.h"

#include <SDL.h>
#include <wingdi.h>

#include <cstdint>
#include <cstring>

namespace d3dx8 {

bool IsAcceptableSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
           width * height <= MAX_IMAGE_PIXELS;
}

bool DecodeImage(const BYTE* data, std::size_t size, Image* image) {
    static const BYTE PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, PNG_SIGNATURE, 8) == 0) return DecodePng(data, size, image);
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        return DecodeJpeg(data, size, image);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, image);
    return false;
}

namespace {

const std::uint32_t ALPHA_BITFIELDS = 6;  // masks for red, green, blue and alpha

// Little-endian fields of a file's header.
std::uint32_t U16At(const BYTE* data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8;
}

std::uint32_t U32At(const BYTE* data, std::size_t at) {
    return U16At(data, at) | U16At(data, at + 2) << 16;
}

// The width and height a BMP header claims, read before SDL allocates for
// them, so that a header alone cannot ask for gigabytes.
bool BmpHeaderSize(const BYTE* data, std::size_t size, long long* width, long long* height) {
    if (size < 26) return false;
    auto u16 = [&](std::size_t at) { return static_cast<int>(U16At(data, at)); };
    auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(U32At(data, at)); };
    const std::uint32_t headerSize = static_cast<std::uint32_t>(i32(14));
    if (headerSize == 12) {  // OS/2 core header: 16-bit sizes
        *width = u16(18);
        *height = u16(20);
        return true;
    }
    if (headerSize < 40 || size < 34) return false;
    *width = i32(18);
    const long long h = i32(22);
    *height = h < 0 ? -h : h;
    // Uncompressed pixels must all be in the file; SDL would take a short
    // file as it stands.
    const int bitCount = u16(28);
    const std::uint32_t compression = static_cast<std::uint32_t>(i32(30));
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        const long long stride = (*width * bitCount + 31) / 32 * 4;
        const long long offset = static_cast<std::uint32_t>(i32(10));
        if (IsAcceptableSize(*width, *height) &&
            offset + stride * *height > static_cast<long long>(size))
            return false;
    }
    return true;
}

// The fourth byte of a 32-bit pixel is alpha only where the header declares
// an alpha mask: in a header of 56 bytes or more with BI_BITFIELDS, or as the
// fourth mask of BI_ALPHABITFIELDS. Either way the mask lies at offset 66.
bool DeclaresAlpha(const BYTE* data, std::size_t size) {
    const std::size_t ALPHA_MASK_AT = 66;
    if (size < ALPHA_MASK_AT + 4) return false;
    const std::uint32_t compression = U32At(data, 30);
    const bool masks =
        (compression == BI_BITFIELDS && U32At(data, 14) >= 56) || compression == ALPHA_BITFIELDS;
    return masks && U32At(data, ALPHA_MASK_AT) != 0;
}

// Every pixel as ARGB. SDL's own blit from 5-6-5 widens green otherwise than
// its SDL_GetRGBA and all its other conversions do, so 16-bit pixels are
// widened one by one; the bitmap reader widens them the same way.
bool ReadArgb(SDL_Surface* surface, Image* image) {
    image->width = surface->w;
    image->height = surface->h;
    image->pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    if (surface->format->BytesPerPixel == 2) {
        for (int y = 0; y < surface->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint16*>(static_cast<const BYTE*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
                image->pixels[static_cast<std::size_t>(y) * surface->w + x] =
                    DWORD(a) << 24 | DWORD(r) << 16 | DWORD(g) << 8 | b;
            }
        }
        return true;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(
            &image->pixels[static_cast<std::size_t>(y) * argb->w],
            static_cast<const BYTE*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
            static_cast<std::size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace

bool DecodeBmp(const BYTE* data, std::size_t size, Image* image) {
    long long width = 0, height = 0;
    if (!BmpHeaderSize(data, size, &width, &height) || !IsAcceptableSize(width, height))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return false;
    const bool read = IsAcceptableSize(loaded->w, loaded->h) && ReadArgb(loaded, image);
    SDL_FreeSurface(loaded);
    if (!read) return false;
    const bool alpha = DeclaresAlpha(data, size);
    if (!alpha)
        for (DWORD& pixel : image->pixels) pixel |= 0xFF000000u;
    image->fileFormat = D3DXIFF_BMP;
    image->sourceFormat = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return true;
}

}  // namespace d3dx8
