#include "gfx/Bmp.h"

#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <new>

namespace {

const WORD BMP_SIGNATURE = 0x4D42;  // "BM", little-endian
const std::size_t FILE_HEADER_BYTES = 14;
const std::size_t INFO_HEADER_BYTES = 40;
const long long TRUE_COLOR_DATA_OFFSET = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
const int TRUE_COLOR_BITS = 24;
const int PALETTE_BITS = 8;
const DWORD ALPHA_BITFIELDS = 6;  // masks for red, green, blue and alpha
const long long MAX_BLOCK_BYTES = 0x7FFFFFFF;
// A height with no positive counterpart.
const LONG UNSIGNED_HEIGHT = std::numeric_limits<LONG>::min();
// Red, green and blue of pixels without masks of their own.
const DWORD RGB555_MASKS[3] = {0x7C00, 0x03E0, 0x001F};
const DWORD RGB888_MASKS[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// Bytes from the current position to the end of the file, the position kept.
long long BytesLeft(std::FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? end - here : 0;
}

// The number of rows a height field gives: a negative height is a top-down
// file of that many rows, except the one with no positive counterpart.
LONG RowCount(LONG height) { return height < 0 && height != UNSIGNED_HEIGHT ? -height : height; }

bool SeekTo(std::FILE* file, long long offset) {
    return offset >= 0 && offset <= LONG_MAX &&
           std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

// Reads up to `bytes` bytes, so that a short file leaves exactly what it held
// at the front and the rest of the buffer as it was; the amount read is not
// needed.
void ReadUpTo(void* buffer, std::size_t bytes, std::FILE* file) {
    [[maybe_unused]] std::size_t read = std::fread(buffer, 1, bytes, file);
}

DWORD OpaqueColor(DWORD red, DWORD green, DWORD blue) {
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// The channel under `mask` widened (or cut) to 8 bits in proportion, rounded
// down, so that its full value becomes 255.
DWORD Channel(DWORD pixel, DWORD mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int width = std::bit_width(mask >> shift);  // gaps in a mask count as its bits
    DWORD value = (pixel & mask) >> shift;
    if (width >= 8) return value >> (width - 8);
    return value * 255 / ((1u << width) - 1);
}

bool IsMaskedCompression(DWORD compression) {
    return compression == BI_BITFIELDS || compression == ALPHA_BITFIELDS;
}

// Bit counts of uncompressed pixels: palette indices, or colours.
bool IsPixelFormat(int bits, bool masked) {
    if (masked) return bits == 16 || bits == 32;
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

CBmp::CBmp()
    : CLogBase(LOG_FILE), m_Width(0), m_Stride(0), m_Height(0), m_DataSize(0), m_pData(nullptr),
      m_PaletteCount(0), m_TopDown(false), m_Masks{} {
    std::memset(&m_Info, 0, sizeof m_Info);
    std::memset(&m_FileHeader, 0, sizeof m_FileHeader);
}

CBmp::~CBmp() { FreePixels(); }

int CBmp::LoadBmp(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "rb");
    int result = file ? ReadBitmap(file) : BMP_OPEN_ERROR;
    if (file) std::fclose(file);
    if (result == BMP_OPEN_ERROR) Log("CBmp::LoadBmp bmpfile %s open error", fileName);
    return result;
}

int CBmp::ReadBitmap(std::FILE* file) {
    BITMAPFILEHEADER fileHeader = {};
    ReadUpTo(&fileHeader, FILE_HEADER_BYTES, file);
    // What cannot be read at all, a directory for one, Windows does not open.
    if (std::ferror(file)) return BMP_OPEN_ERROR;
    std::memset(&m_Info, 0, sizeof m_Info);
    m_FileHeader = fileHeader;
    if (m_FileHeader.bfType != BMP_SIGNATURE) return BMP_NOT_BITMAP;

    FreePixels();
    m_Stride = 0;
    m_PaletteCount = 0;
    if (std::fread(&m_Info.bmiHeader, 1, INFO_HEADER_BYTES, file) != INFO_HEADER_BYTES)
        return BMP_UNREADABLE;
    const LONG height = m_Info.bmiHeader.biHeight;
    m_Width = m_Info.bmiHeader.biWidth;
    m_Height = RowCount(height);
    m_TopDown = m_Height != height;
    if (m_Width <= 0 || m_Height <= 0) return BMP_UNREADABLE;
    if (FitsTrueColorPath()) return ReadTrueColor(file);
    if (FitsPalettePath()) return ReadPalettised(file);
    return ReadOtherLayout(file);
}

// The two layouts the framework was written for: bottom-up, uncompressed,
// 24 bits straight after the 40-byte info header, or 8 bits behind a full
// palette there. A longer header would put its own bytes in the rows.
bool CBmp::FitsTrueColorPath() const {
    const BITMAPINFOHEADER& header = m_Info.bmiHeader;
    return header.biBitCount == TRUE_COLOR_BITS && header.biCompression == BI_RGB &&
           header.biSize == INFO_HEADER_BYTES && !m_TopDown &&
           static_cast<long long>(m_FileHeader.bfSize) > TRUE_COLOR_DATA_OFFSET;
}

bool CBmp::FitsPalettePath() const {
    const BITMAPINFOHEADER& header = m_Info.bmiHeader;
    return header.biBitCount == PALETTE_BITS && header.biCompression == BI_RGB &&
           header.biSize == INFO_HEADER_BYTES && !m_TopDown &&
           (header.biClrUsed == 0 || header.biClrUsed == static_cast<DWORD>(PALETTE_ENTRIES)) &&
           m_FileHeader.bfSize > m_FileHeader.bfOffBits;
}

// Rows read from straight behind the info header; their size comes from the
// file size.
int CBmp::ReadTrueColor(std::FILE* file) {
    long long rowBytes = 3LL * m_Width;
    long long stride = rowBytes + GetRowPad(static_cast<int>(rowBytes & 3));
    ReadPixels(file, stride, static_cast<long long>(m_FileHeader.bfSize) - TRUE_COLOR_DATA_OFFSET);
    return BMP_LOADED;
}

// A 256-entry palette read straight behind the info header, then the rows.
int CBmp::ReadPalettised(std::FILE* file) {
    long long stride = static_cast<long long>(m_Width) + GetRowPad(static_cast<int>(m_Width & 3));
    m_PaletteCount = PALETTE_ENTRIES;
    ReadUpTo(m_Info.bmiColors, sizeof(RGBQUAD) * PALETTE_ENTRIES, file);
    ReadPixels(file, stride, static_cast<long long>(m_FileHeader.bfSize) - m_FileHeader.bfOffBits);
    return BMP_LOADED;
}

// Every other layout, read where its headers place palette, masks and rows.
// A compressed file gives its size but no pixels.
int CBmp::ReadOtherLayout(std::FILE* file) {
    const BITMAPINFOHEADER& header = m_Info.bmiHeader;
    const bool masked = IsMaskedCompression(header.biCompression);
    if (header.biCompression != BI_RGB && !masked) return BMP_LOADED;
    const int bits = header.biBitCount;
    if (header.biSize < INFO_HEADER_BYTES || !IsPixelFormat(bits, masked)) return BMP_UNREADABLE;

    if (bits <= PALETTE_BITS)
        ReadPalette(file);
    else if (masked)
        ReadMasks(file);
    else
        std::memcpy(m_Masks, bits == 16 ? RGB555_MASKS : RGB888_MASKS, sizeof m_Masks);
    long long stride = (static_cast<long long>(m_Width) * bits + 31) / 32 * 4;
    // Rows no block could hold are not there to read; their size might not
    // even be a number.
    long long rows = stride <= MAX_BLOCK_BYTES ? stride * m_Height : 0;
    if (SeekTo(file, m_FileHeader.bfOffBits)) ReadPixels(file, stride, rows);
    return BMP_LOADED;
}

// The masks follow the 40 bytes of the info header, within a longer header
// or behind a short one alike.
void CBmp::ReadMasks(std::FILE* file) {
    DWORD masks[3] = {};
    ReadUpTo(masks, sizeof(DWORD) * 3, file);
    std::memcpy(m_Masks, masks, sizeof m_Masks);
}

// Palettes follow the info header, however long, and hold the entries the
// header counts (all the bit count allows when it counts none).
void CBmp::ReadPalette(std::FILE* file) {
    const BITMAPINFOHEADER& header = m_Info.bmiHeader;
    DWORD entries = 1u << header.biBitCount;
    if (header.biClrUsed != 0 && header.biClrUsed < entries) entries = header.biClrUsed;
    if (!SeekTo(file, static_cast<long long>(FILE_HEADER_BYTES) + header.biSize)) return;
    m_PaletteCount =
        static_cast<LONG>(std::fread(m_Info.bmiColors, sizeof(RGBQUAD), entries, file));
}

// The block is cut to what the file holds, so a forged size field can neither
// make us allocate more than the file nor leave part of the block unread.
// Rows the file lacks have no pixels.
void CBmp::ReadPixels(std::FILE* file, long long stride, long long dataSize) {
    long long left = BytesLeft(file);
    long long block = dataSize < left ? dataSize : left;
    if (block <= 0 || block > MAX_BLOCK_BYTES || stride > MAX_BLOCK_BYTES) return;
    m_pData = new (std::nothrow) BYTE[block]();
    if (!m_pData) return;
    m_DataSize = static_cast<LONG>(block);
    m_Stride = static_cast<LONG>(stride);
    ReadUpTo(m_pData, static_cast<size_t>(block), file);
}

void CBmp::FreePixels() {
    delete[] m_pData;
    m_pData = nullptr;
    m_DataSize = 0;
}

LONG CBmp::GetWidth() const { return m_Info.bmiHeader.biWidth; }

LONG CBmp::GetHeight() const { return RowCount(m_Info.bmiHeader.biHeight); }

DWORD CBmp::GetColor(int x, int y) const {
    if (!m_pData || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return NO_PIXEL;
    const int bits = m_Info.bmiHeader.biBitCount;
    long long row = m_TopDown ? y : static_cast<long long>(m_Height) - 1 - y;
    long long firstBit = static_cast<long long>(x) * bits;
    long long at = row * m_Stride + firstBit / 8;
    int bytes = bits < 8 ? 1 : bits / 8;
    if (at + bytes > m_DataSize) return NO_PIXEL;
    const BYTE* pixel = m_pData + at;
    if (bits == 24) return OpaqueColor(pixel[2], pixel[1], pixel[0]);
    if (bits == 16) return MaskedColor(pixel[0] | static_cast<DWORD>(pixel[1]) << 8);
    if (bits == 32)
        return MaskedColor(pixel[0] | static_cast<DWORD>(pixel[1]) << 8 |
                           static_cast<DWORD>(pixel[2]) << 16 | static_cast<DWORD>(pixel[3]) << 24);
    // Palette indices fill their byte from the most significant bit.
    int shift = 8 - bits - static_cast<int>(firstBit % 8);
    const RGBQUAD& entry = m_Info.bmiColors[(pixel[0] >> shift) & ((1 << bits) - 1)];
    return OpaqueColor(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

DWORD CBmp::MaskedColor(DWORD pixel) const {
    return OpaqueColor(Channel(pixel, m_Masks[0]), Channel(pixel, m_Masks[1]),
                       Channel(pixel, m_Masks[2]));
}

int CBmp::GetRowPad(int rowBytes) const { return (4 - (rowBytes & 3)) & 3; }
