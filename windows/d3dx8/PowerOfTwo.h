// The least power of two a side fits in: the font's line textures have such
// sides, and so do all textures of a device whose caps ask for them.
#pragma once

#include <windows.h>

namespace d3dx {

inline UINT PowerOfTwoAtLeast(UINT side) {
    UINT power = 1;
    while (power < side) power *= 2;
    return power;
}

}  // namespace d3dx
