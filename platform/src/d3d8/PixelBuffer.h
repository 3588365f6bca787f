// Zeroed pixel memory for a surface. Large textures are mostly empty, so the
// memory comes from calloc, which leaves untouched pages unmapped.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace d3d8 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<unsigned char[], FreeDeleter>;

inline PixelBuffer AllocatePixels(std::size_t bytes) {
    return PixelBuffer(static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1)));
}

}  // namespace d3d8
