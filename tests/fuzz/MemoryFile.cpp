#include "tests/fuzz/MemoryFile.h"

#include <PlatformSeam.h>

#include <cstdio>
#include <cstring>

namespace {

const char* s_Name = nullptr;
const std::uint8_t* s_Data = nullptr;
std::size_t s_Size = 0;

}  // namespace

void ServeFromMemory(const char* name, const std::uint8_t* data, std::size_t size) {
    s_Name = name;
    s_Data = data;
    s_Size = size;
    seam::ServeFileFromMemory(name, data, size);
}

extern "C" std::FILE* __real_fopen(const char* name, const char* mode);

extern "C" std::FILE* __wrap_fopen(const char* name, const char* mode) {
    if (!s_Name || std::strcmp(name, s_Name) != 0 || std::strcmp(mode, "rb") != 0)
        return __real_fopen(name, mode);
    // A read-only stream never writes to its buffer; an empty input still
    // opens, as an empty file does.
    static char empty;
    void* bytes = s_Size ? const_cast<std::uint8_t*>(s_Data) : static_cast<void*>(&empty);
    return fmemopen(bytes, s_Size, "rb");
}
