// Any file handed to the PNG size probe.
#include "gfx/PngSize.h"
#include "tests/fuzz/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = "fuzz_input.png";
    ServeFromMemory(name, data, size);
    LONG width = 0;
    LONG height = 0;
    GetPngSize(name, &width, &height);
    return 0;
}
