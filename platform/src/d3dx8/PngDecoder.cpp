// PNG through libpng: palettes, transparency chunks, grey and 16-bit
// channels all come out as 8-bit ARGB.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "d3dx8/ImageDecoder.h"

namespace d3dx8 {
namespace {

struct MemoryReader {
    const BYTE* data;
    std::size_t size;
    std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}

[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The libpng calls live in functions whose locals need no destruction, so
// that libpng's longjmp on an error skips nothing that must run.
bool ReadHeader(png_structp png, png_infop info, MemoryReader* reader, png_uint_32* w,
                png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);  // B, G, R, A in memory: a little-endian ARGB word
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(*w) * 4;
}

bool ReadRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

bool DecodePng(const BYTE* data, std::size_t size, Image* image) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, 0};
    png_uint_32 w = 0, h = 0;
    bool ok = info && ReadHeader(png, info, &reader, &w, &h) && IsAcceptableSize(w, h);
    std::vector<png_bytep> rows;
    if (ok) {
        image->width = static_cast<int>(w);
        image->height = static_cast<int>(h);
        image->pixels.assign(static_cast<std::size_t>(w) * h, 0);
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(&image->pixels[static_cast<std::size_t>(y) * w]);
        ok = ReadRows(png, rows.data());
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    image->fileFormat = D3DXIFF_PNG;
    image->sourceFormat = D3DFMT_A8R8G8B8;
    return ok;
}

}  // namespace d3dx8
