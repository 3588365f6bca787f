// The least power of two a side fits in: the font's line textures have such
// sides, and so do all textures of a device whose caps ask for them.
#pragma once

#include <windows.h>

namespace d3dx {

// A side beyond the largest power of two gets that power, which no device
// takes as a texture side either, rather than a doubling that wraps to 0
// and never ends.
inline UINT PowerOfTwoAtLeast(UINT side) {
    const UINT largest = 0x80000000u;
    UINT power = 1;
    while (power < side && power < largest) power *= 2;
    return power;
}

}  // namespace d3dx
