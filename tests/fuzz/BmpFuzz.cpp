// Any file handed to the bitmap reader, then the pixels at its corners, just
// outside them, and the one the draw object asks for.
#include <climits>

#include "gfx/Bmp.h"
#include "tests/fuzz/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = "fuzz_input.bmp";
    ServeFromMemory(name, data, size);
    CBmp bmp;
    bmp.LoadBmp(name);
    // A header's sizes may be anything a LONG holds, so the probes are worked
    // out wider and only those a pixel position can take are asked for.
    const long long right = (long long)bmp.GetWidth() - 1;
    const long long bottom = (long long)bmp.GetHeight() - 1;
    const long long probes[][2] = {{0, 0},         {right, 0},      {0, bottom}, {right, bottom},
                                   {right + 1, 0}, {0, bottom + 1}, {-1, -1}};
    volatile DWORD color = 0;
    for (const auto& p : probes)
        if (p[0] >= INT_MIN && p[0] <= INT_MAX && p[1] >= INT_MIN && p[1] <= INT_MAX)
            color = color ^ bmp.GetColor((int)p[0], (int)p[1]);
    return 0;
}
