// Small image files written by the tests: BMP by hand (24-bit ones as the
// draw-object tests make them), PNG through libpng, JPEG through libjpeg.
#pragma once

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <string>
#include <vector>

#include <windef.h>

#include "tests/gfx/ImageFiles.h"

namespace d3dxtest {

inline void Put(std::vector<BYTE>& out, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(BYTE(v >> (8 * i)));
}

// A 24-bit bottom-up BMP of ARGB pixels (alpha dropped).
inline std::vector<BYTE> Bmp24(int w, int h, const std::vector<DWORD>& px) {
    return testfiles::MakeBmp24(w, h, [&](int x, int y) { return px[y * w + x] & 0xffffff; });
}

// An 8-bit palettised BMP with a palette of only the colours given, pixels as
// palette indices.
inline std::vector<BYTE> Bmp8(int w, int h, const std::vector<DWORD>& palette,
                              const std::vector<BYTE>& idx) {
    const int row = (w + 3) & ~3;
    const int offset = 54 + 4 * int(palette.size());
    std::vector<BYTE> f = {'B', 'M'};
    Put(f, offset + row * h, 4);
    Put(f, 0, 4);
    Put(f, offset, 4);
    Put(f, 40, 4);
    Put(f, w, 4);
    Put(f, h, 4);
    Put(f, 1, 2);
    Put(f, 8, 2);
    Put(f, 0, 4);
    Put(f, row * h, 4);
    Put(f, 0, 4);
    Put(f, 0, 4);
    Put(f, DWORD(palette.size()), 4);
    Put(f, 0, 4);
    for (DWORD c : palette) Put(f, c & 0xffffff, 4);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) f.push_back(idx[y * w + x]);
        for (int p = w; p < row; ++p) f.push_back(0);
    }
    return f;
}

struct PngLayout {
    int width, height, bitDepth, colorType;
    std::vector<BYTE> rows;          // packed rows as libpng expects them
    std::vector<png_color> palette;  // for palette images
    std::vector<BYTE> trns;          // palette alpha
};

inline void AppendPng(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

inline std::vector<BYTE> Png(const PngLayout& s) {
    std::vector<BYTE> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    png_write_info(png, info);
    const std::size_t rowBytes = s.rows.size() / s.height;
    for (int y = 0; y < s.height; ++y) png_write_row(png, const_cast<BYTE*>(&s.rows[y * rowBytes]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// How a JPEG's data are coded: in one Huffman-coded scan, in progressive
// scans, or in one scan with arithmetic coding.
enum class JpegCoding { BASELINE, PROGRESSIVE, ARITHMETIC };

inline std::vector<BYTE> Jpeg(int w, int h, BYTE r, BYTE g, BYTE b,
                              JpegCoding coding = JpegCoding::BASELINE) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (coding == JpegCoding::PROGRESSIVE) jpeg_simple_progression(&c);
    c.arith_code = coding == JpegCoding::ARITHMETIC;
    // Huffman tables made for the image: as few bits as it can take.
    c.optimize_coding = !c.arith_code;
    jpeg_start_compress(&c, TRUE);
    std::vector<BYTE> row(w * 3);
    for (int x = 0; x < w; ++x) {
        row[3 * x] = r;
        row[3 * x + 1] = g;
        row[3 * x + 2] = b;
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<BYTE> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

inline std::string WriteTemp(const std::string& name, const std::vector<BYTE>& bytes) {
    std::string path = testing::TempDir() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

}  // namespace d3dxtest
