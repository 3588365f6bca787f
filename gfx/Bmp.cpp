#include "gfx/Bmp.h"

#include <cstring>
#include <new>

namespace {

const WORD BMP_SIGNATURE = 0x4D42;  // "BM", little-endian
const long long FILE_HEADER_BYTES = 14;
const long long INFO_HEADER_BYTES = 40;
const long long TRUE_COLOR_DATA_OFFSET = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
const int TRUE_COLOR_BITS = 24;
const int PALETTE_BITS = 8;
const long long MAX_BLOCK_BYTES = 0x7FFFFFFF;

// Bytes from the current position to the end of the file, the position kept.
long long BytesLeft(std::FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? end - here : 0;
}

// Reads up to `bytes` bytes one byte at a time, so that a short file leaves
// exactly what it held at the front and the rest of the buffer as it was;
// the amount read is not needed.
void ReadUpTo(void* buffer, std::size_t bytes, std::FILE* file) {
    [[maybe_unused]] std::size_t read = std::fread(buffer, 1, bytes, file);
}

DWORD OpaqueColor(BYTE red, BYTE green, BYTE blue) {
    return 0xFF000000u | (DWORD)red << 16 | (DWORD)green << 8 | (DWORD)blue;
}

}  // namespace

CBmp::CBmp() : CLogBase(LOG_FILE), m_Width(0), m_Stride(0), m_Height(0), m_DataSize(0),
               m_pData(nullptr), m_PaletteCount(0) {
    std::memset(&m_Info, 0, sizeof m_Info);
    std::memset(&m_FileHeader, 0, sizeof m_FileHeader);
}

CBmp::~CBmp() {
    FreePixels();
}

int CBmp::LoadBmp(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        Log("CBmp::LoadBmp bmpfile %s open error", fileName);
        return BMP_OPEN_ERROR;
    }
    std::memset(&m_Info, 0, sizeof m_Info);
    std::memset(&m_FileHeader, 0, sizeof m_FileHeader);
    ReadUpTo(&m_FileHeader, FILE_HEADER_BYTES, file);
    if (m_FileHeader.bfType != BMP_SIGNATURE) {
        std::fclose(file);
        return BMP_NOT_BITMAP;
    }
    ReadUpTo(&m_Info.bmiHeader, INFO_HEADER_BYTES, file);
    m_Width = m_Info.bmiHeader.biWidth;
    m_Height = m_Info.bmiHeader.biHeight;

    long long dataSize = 0;
    int bits = m_Info.bmiHeader.biBitCount;
    if (bits == TRUE_COLOR_BITS) {
        dataSize = (long long)m_FileHeader.bfSize - TRUE_COLOR_DATA_OFFSET;
    } else if (bits == PALETTE_BITS) {
        m_PaletteCount = PALETTE_ENTRIES;
        ReadUpTo(m_Info.bmiColors, sizeof m_Info.bmiColors, file);
        dataSize = (long long)m_FileHeader.bfSize - m_FileHeader.bfOffBits;
    }
    int result = BMP_UNREADABLE;
    if (dataSize > 0 && m_Width > 0 && m_Height > 0) result = ReadPixels(file, dataSize);
    if (result != BMP_LOADED) FreePixels();
    std::fclose(file);
    return result;
}

// The block is cut to what the file holds, so a forged size field can neither
// make us allocate more than the file nor leave part of the block unread;
// every row the header declares must then lie inside it.
int CBmp::ReadPixels(std::FILE* file, long long dataSize) {
    long long pixelBytes = (long long)m_Width * (m_Info.bmiHeader.biBitCount / 8);
    long long stride = pixelBytes + GetRowPad((int)(pixelBytes & 3));
    long long left = BytesLeft(file);
    long long block = dataSize < left ? dataSize : left;
    if (block > MAX_BLOCK_BYTES || stride > block || m_Height > block / stride)
        return BMP_UNREADABLE;

    FreePixels();
    m_pData = new (std::nothrow) BYTE[block]();
    if (!m_pData) return BMP_UNREADABLE;
    m_DataSize = (LONG)block;
    m_Stride = (LONG)stride;
    ReadUpTo(m_pData, (size_t)block, file);
    return BMP_LOADED;
}

void CBmp::FreePixels() {
    delete[] m_pData;
    m_pData = nullptr;
    m_DataSize = 0;
}

LONG CBmp::GetWidth() const {
    return m_Info.bmiHeader.biWidth;
}

LONG CBmp::GetHeight() const {
    return m_Info.bmiHeader.biHeight;
}

DWORD CBmp::GetColor(int x, int y) const {
    if (!m_pData || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return NO_PIXEL;
    int bytesPerPixel = m_Info.bmiHeader.biBitCount == TRUE_COLOR_BITS ? 3 : 1;
    long long at = (long long)(m_Height - 1 - y) * m_Stride + (long long)x * bytesPerPixel;
    if (at + bytesPerPixel > m_DataSize) return NO_PIXEL;
    const BYTE* pixel = m_pData + at;
    if (bytesPerPixel == 3) return OpaqueColor(pixel[2], pixel[1], pixel[0]);
    const RGBQUAD& entry = m_Info.bmiColors[pixel[0]];
    return OpaqueColor(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

int CBmp::GetRowPad(int rowBytes) const {
    return (4 - (rowBytes & 3)) & 3;
}
