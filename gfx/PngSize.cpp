#include "gfx/PngSize.h"

#include <cstring>

namespace {

const BYTE PNG_SIGNATURE[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
const DWORD HEADER_BYTES = 25;  // signature, IHDR length and type, width, height, depth
const DWORD SIZE_END = 24;      // the height ends here; the depth is not needed
const int WIDTH_AT = 16;
const int HEIGHT_AT = 20;

LONG BigEndian32(const BYTE* bytes) {
    return static_cast<LONG>(static_cast<DWORD>(bytes[0]) << 24 |
                             static_cast<DWORD>(bytes[1]) << 16 |
                             static_cast<DWORD>(bytes[2]) << 8 | static_cast<DWORD>(bytes[3]));
}

}  // namespace

int GetPngSize(const char* fileName, LONG* width, LONG* height) {
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return PNG_UNREADABLE;
    BYTE header[HEADER_BYTES] = {};
    DWORD got = 0;
    BOOL read = ReadFile(file, header, HEADER_BYTES, &got, nullptr);
    CloseHandle(file);
    // A file that ends before the size fields has no size to give.
    if (!read || got < SIZE_END) return PNG_UNREADABLE;
    if (std::memcmp(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0) return PNG_NOT_PNG;
    *width = BigEndian32(header + WIDTH_AT);
    *height = BigEndian32(header + HEIGHT_AT);
    return PNG_SIZE_READ;
}
