// Zeroed pixel memory for a surface. Large textures are mostly empty, so the
// memory comes from calloc, which leaves untouched pages unmapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace d3d8 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<unsigned char[], FreeDeleter>;

inline PixelBuffer AllocatePixels(std::size_t bytes) {
    return PixelBuffer(static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1)));
}

// Stores `raw` into `count` pixels of `bytesPerPixel` (2 or 4) bytes from
// `p`, in one pass of wide stores: memset where every byte is alike.
inline void FillPixels(unsigned char* p, std::size_t count, std::uint32_t raw, int bytesPerPixel) {
    const std::uint32_t pattern = bytesPerPixel == 4 ? raw : (raw & 0xffffu) * 0x10001u;
    std::size_t bytes = count * static_cast<std::size_t>(bytesPerPixel);
    if (pattern == (pattern & 0xffu) * 0x01010101u) {
        std::memset(p, static_cast<int>(pattern & 0xffu), bytes);
        return;
    }
    typedef std::uint32_t Block __attribute__((vector_size(32)));
    const Block block = Block{} + pattern;
    for (; bytes >= sizeof block; bytes -= sizeof block, p += sizeof block)
        std::memcpy(p, &block, sizeof block);
    for (; bytes >= sizeof pattern; bytes -= sizeof pattern, p += sizeof pattern)
        std::memcpy(p, &pattern, sizeof pattern);
    std::memcpy(p, &pattern, bytes);  // a last 16-bit pixel, if any
}

}  // namespace d3d8
