// The probes read files by name, so each fuzz input is written to one
// scratch file in the working directory first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline const char* WriteFuzzFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) return nullptr;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return name;
}
