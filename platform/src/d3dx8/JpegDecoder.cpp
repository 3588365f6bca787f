// JPEG through libjpeg, as opaque ARGB.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

#include "d3dx8/ImageDecoder.h"

namespace d3dx8 {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool damaged;
};

// Takes the place of libjpeg's standard error exit, which would end the process. The cast works
// because base is the first member of ErrorManager, so cinfo->err points to both; base must stay
// first.
[[noreturn]] void ExitOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (level -1) report damaged data, such as a file cut short, which
// libjpeg would otherwise fill in with grey.
void NoteWarning(j_common_ptr cinfo, int level) {
    // Decoding goes on after a warning; DecodeJpeg looks at the flag once the rows are read. Trace
    // messages, with levels from 0 up, are dropped.
    if (level < 0) reinterpret_cast<ErrorManager*>(cinfo->err)->damaged = true;
}

// As with libpng, the functions that may be jumped out of hold nothing that
// needs destruction.
bool ReadHeader(jpeg_decompress_struct* cinfo, ErrorManager* err, const BYTE* data,
                std::size_t size) {
    if (setjmp(err->jump)) return false;
    jpeg_mem_src(cinfo, const_cast<BYTE*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // Set after jpeg_read_header, which chooses a default, and before jpeg_start_decompress, which
    // fixes the conversion. Grey files are widened to three components.
    cinfo->out_color_space = JCS_RGB;
    // The size is checked first, so that a huge image is refused before libjpeg sets up its
    // decompression buffers.
    return IsAcceptableSize(cinfo->image_width, cinfo->image_height) &&
           jpeg_start_decompress(cinfo) && cinfo->output_components == 3;
}

bool ReadRows(jpeg_decompress_struct* cinfo, ErrorManager* err, BYTE* row, DWORD* out) {
    // Sets the jump target anew, since the one ReadHeader set died when that function returned.
    if (setjmp(err->jump)) return false;
    const JDIMENSION w = cinfo->output_width;
    while (cinfo->output_scanline < cinfo->output_height) {
        // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
        DWORD* line = out + static_cast<std::size_t>(cinfo->output_scanline) * w;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) return false;
        // Bytes 12 34 56 (hex) in the row become the word 0xff123456.
        for (JDIMENSION x = 0; x < w; ++x)
            line[x] = 0xff000000u | (DWORD(row[3 * x]) << 16) | (DWORD(row[3 * x + 1]) << 8) |
                      row[3 * x + 2];
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool Decode(jpeg_decompress_struct* cinfo, ErrorManager* err, const BYTE* data, std::size_t size,
            Image* image) {
    if (!ReadHeader(cinfo, err, data, size)) return false;
    image->width = static_cast<int>(cinfo->output_width);
    image->height = static_cast<int>(cinfo->output_height);
    image->pixels.assign(static_cast<std::size_t>(image->width) * image->height, 0);
    // The row buffer lives here and not in ReadRows: an error jumps back into ReadRows, which then
    // returns normally, so the vector is still destroyed.
    std::vector<BYTE> row(static_cast<std::size_t>(image->width) * 3);
    return ReadRows(cinfo, err, row.data(), image->pixels.data());
}

}  // namespace

bool DecodeJpeg(const BYTE* data, std::size_t size, Image* image) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = ExitOnError;
    err.base.emit_message = NoteWarning;
    err.damaged = false;
    // Catches errors raised by jpeg_create_decompress itself; ReadHeader and ReadRows later point
    // err.jump at themselves.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    const bool ok = Decode(&cinfo, &err, data, size, image) && !err.damaged;
    jpeg_destroy_decompress(&cinfo);
    image->fileFormat = D3DXIFF_JPG;
    image->sourceFormat = D3DFMT_X8R8G8B8;
    return ok;
}

}  // namespace d3dx8
