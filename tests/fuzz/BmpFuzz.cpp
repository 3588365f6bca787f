// Any file handed to the bitmap reader, then the one pixel the draw object
// asks for.
#include "gfx/Bmp.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = WriteFuzzFile("fuzz_input.bmp", data, size);
    if (!name) return 0;
    CBmp bmp;
    bmp.LoadBmp(name);
    volatile DWORD color = bmp.GetColor(0, 0);
    (void)color;
    return 0;
}
