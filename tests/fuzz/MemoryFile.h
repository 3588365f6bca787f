// The probes read files by name; the fuzz targets hand them each input from
// memory under one name instead of writing it out, which would cap them at a
// few thousand runs a second. The bitmap reader opens files with the C
// library's fopen, which these targets link to a wrapper (-Wl,--wrap=fopen)
// that opens the served bytes with fmemopen; CreateFileA serves them through
// the platform's seam.
#pragma once

#include <cstddef>
#include <cstdint>

// From now on `name` opens as these bytes, by fopen and by CreateFileA.
void ServeFromMemory(const char* name, const std::uint8_t* data, std::size_t size);
