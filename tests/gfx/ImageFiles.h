// Small image files made byte by byte for the probe and draw-object tests, so
// every header field can be set to what a case needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace testfiles {

using Bytes = std::vector<std::uint8_t>;
// Colour of the pixel at column x of image row y (0 = top), 0x00RRGGBB.
using PixelColor = std::function<std::uint32_t(int x, int y)>;
// Palette index of the pixel at column x of image row y.
using PixelIndex = std::function<std::uint8_t(int x, int y)>;

inline void Put16(Bytes& b, size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

inline void Put32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

inline void Put32BigEndian(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * (3 - i))) & 0xFF;
}

inline int RowBytes(int width, int bits) { return (width * bits / 8 + 3) & ~3; }

// File and info headers of an uncompressed bottom-up bitmap, sized for
// `dataOffset` header bytes followed by `dataSize` bytes of rows.
inline Bytes BmpHeaders(int width, int height, int bits, std::uint32_t dataOffset,
                        std::uint32_t dataSize) {
    Bytes b(dataOffset + dataSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, dataOffset + dataSize);
    Put32(b, 10, dataOffset);
    Put32(b, 14, 40);
    Put32(b, 18, width);
    Put32(b, 22, height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    return b;
}

inline Bytes MakeBmp24(int width, int height, const PixelColor& color) {
    int stride = RowBytes(width, 24);
    Bytes b = BmpHeaders(width, height, 24, 54, stride * height);
    for (int y = 0; y < height; ++y) {
        size_t row = 54 + (size_t)(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = color(x, y);
            b[row + 3 * x] = c & 0xFF;
            b[row + 3 * x + 1] = (c >> 8) & 0xFF;
            b[row + 3 * x + 2] = (c >> 16) & 0xFF;
        }
    }
    return b;
}

// An 8-bit bitmap with a full 256-entry palette; each entry is given as
// 0xXXRRGGBB, the top byte being the reserved one.
inline Bytes MakeBmp8(int width, int height, const std::vector<std::uint32_t>& palette,
                      const PixelIndex& index) {
    int stride = RowBytes(width, 8);
    Bytes b = BmpHeaders(width, height, 8, 1078, stride * height);
    for (size_t i = 0; i < palette.size() && i < 256; ++i) Put32(b, 54 + 4 * i, palette[i]);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b[1078 + (size_t)(height - 1 - y) * stride + x] = index(x, y);
    return b;
}

// Any bitmap layout, for the cases the two makers above do not cover.
struct BmpLayout {
    int width = 1;
    int height = 1;  // negative: rows stored top-down
    int bits = 24;
    std::uint32_t infoSize = 40;  // 108 and 124 for the V4 and V5 headers
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks = {};    // behind a 40-byte info header, else inside it
    std::vector<std::uint32_t> palette = {};  // 0xXXRRGGBB entries, counted in biClrUsed
};
// The stored value of the pixel at column x of image row y (0 = top): a
// palette index up to 8 bits, 0xRRGGBB for 24 bits, else the 16- or 32-bit word.
using PixelValue = std::function<std::uint32_t(int x, int y)>;

inline Bytes MakeBmp(const BmpLayout& layout, const PixelValue& value) {
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    const size_t stride = ((size_t)layout.width * layout.bits + 31) / 32 * 4;
    const size_t masksBehind = layout.infoSize == 40 ? 4 * layout.masks.size() : 0;
    const size_t paletteAt = 14 + layout.infoSize + masksBehind;
    const size_t dataAt = paletteAt + 4 * layout.palette.size();
    Bytes b(dataAt + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, (std::uint32_t)b.size());
    Put32(b, 10, (std::uint32_t)dataAt);
    Put32(b, 14, layout.infoSize);
    Put32(b, 18, (std::uint32_t)layout.width);
    Put32(b, 22, (std::uint32_t)layout.height);
    Put16(b, 26, 1);
    Put16(b, 28, layout.bits);
    Put32(b, 30, layout.compression);
    Put32(b, 34, (std::uint32_t)(stride * rows));
    Put32(b, 46, (std::uint32_t)layout.palette.size());
    // Behind a short header or inside a long one, the masks start at 54.
    for (size_t i = 0; i < layout.masks.size(); ++i) Put32(b, 54 + 4 * i, layout.masks[i]);
    for (size_t i = 0; i < layout.palette.size(); ++i)
        Put32(b, paletteAt + 4 * i, layout.palette[i]);
    // No bits, as in a file holding a JPEG or PNG, store no pixels.
    for (int y = 0; y < rows && stride > 0; ++y) {
        size_t row = dataAt + (size_t)(layout.height < 0 ? y : rows - 1 - y) * stride;
        for (int x = 0; x < layout.width; ++x) {
            std::uint32_t v = value(x, y);
            size_t bit = (size_t)x * layout.bits;
            if (layout.bits < 8)
                b[row + bit / 8] |= (std::uint8_t)(v << (8 - layout.bits - bit % 8));
            else
                for (int i = 0; i < layout.bits / 8; ++i)
                    b[row + bit / 8 + i] = (v >> (8 * i)) & 0xFF;
        }
    }
    return b;
}

inline Bytes PngStart(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    b.resize(33, 0);
    Put32BigEndian(b, 16, width);
    Put32BigEndian(b, 20, height);
    b[24] = 8;
    b[25] = 6;
    return b;
}

inline std::uint32_t Crc32(const Bytes& b, size_t from, size_t to) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
    size_t start = png.size();
    png.resize(start + 8 + data.size() + 4);
    Put32BigEndian(png, start, (std::uint32_t)data.size());
    for (int i = 0; i < 4; ++i) png[start + 4 + i] = (std::uint8_t)type[i];
    std::copy(data.begin(), data.end(), png.begin() + start + 8);
    Put32BigEndian(png, png.size() - 4, Crc32(png, start + 4, png.size() - 4));
}

// A whole 8-bit RGBA PNG, its rows stored uncompressed in the zlib stream.
// The colour function gives 0xAARRGGBB.
inline Bytes MakePng(int width, int height, const PixelColor& color) {
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no row filter
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = color(x, y);
            raw.insert(raw.end(), {(std::uint8_t)(c >> 16), (std::uint8_t)(c >> 8), (std::uint8_t)c,
                                   (std::uint8_t)(c >> 24)});
        }
    }
    Bytes zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        zlib.insert(zlib.end(), {(std::uint8_t)last, (std::uint8_t)n, (std::uint8_t)(n >> 8),
                                 (std::uint8_t)~n, (std::uint8_t)(~n >> 8)});
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + n);
        if (last) break;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    zlib.resize(zlib.size() + 4);
    Put32BigEndian(zlib, zlib.size() - 4, b << 16 | a);

    Bytes png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr(13, 0);
    Put32BigEndian(ihdr, 0, width);
    Put32BigEndian(ihdr, 4, height);
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    AppendChunk(png, "IHDR", ihdr);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", Bytes{});
    return png;
}

inline void WriteBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

inline std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testfiles
