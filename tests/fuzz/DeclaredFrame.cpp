#include "tests/fuzz/DeclaredFrame.h"

#include <algorithm>

#include "d3dx8/ImageDecoder.h"

namespace {

const std::uint8_t SOF0 = 0xc0, SOF1 = 0xc1, SOF2 = 0xc2, DHT = 0xc4, JPG = 0xc8, DAC = 0xcc;
const std::uint8_t TEM = 0x01, RST0 = 0xd0, RST7 = 0xd7, SOI = 0xd8, EOI = 0xd9, SOS = 0xda;
const int MAX_COMPONENTS = 4;

struct Component {
    int id, h, v;
};

struct Frame {
    long long width = 0, height = 0;
    int count = 0;
    Component components[MAX_COMPONENTS];
    bool huffman = false;
    bool progressive = false;
};

unsigned U16At(const std::uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }

long long CeilDiv(long long a, long long b) { return (a + b - 1) / b; }

// A start-of-frame segment's body: precision, height, width, components.
bool ReadFrame(std::uint8_t marker, const std::uint8_t* body, unsigned length, Frame* frame) {
    if (frame->count != 0 || length < 6) return false;
    frame->height = U16At(body + 1);
    frame->width = U16At(body + 3);
    frame->count = body[5];
    frame->huffman = marker == SOF0 || marker == SOF1 || marker == SOF2;
    frame->progressive = marker == SOF2;
    if (frame->count < 1 || frame->count > MAX_COMPONENTS ||
        length != 6u + 3u * unsigned(frame->count))
        return false;
    for (int i = 0; i < frame->count; ++i) {
        const std::uint8_t* c = body + 6 + 3 * i;
        frame->components[i] = {c[0], c[1] >> 4, c[1] & 15};
        if (frame->components[i].h < 1 || frame->components[i].h > 4 ||
            frame->components[i].v < 1 || frame->components[i].v > 4)
            return false;
    }
    return true;
}

// The blocks a component holds, at its own sampling of the frame.
long long BlocksOf(const Frame& frame, const Component& c) {
    int hMax = 1, vMax = 1;
    for (int i = 0; i < frame.count; ++i) {
        if (frame.components[i].h > hMax) hMax = frame.components[i].h;
        if (frame.components[i].v > vMax) vMax = frame.components[i].v;
    }
    return CeilDiv(CeilDiv(frame.width * c.h, hMax), 8) *
           CeilDiv(CeilDiv(frame.height * c.v, vMax), 8);
}

// The bits a scan that starts at the DC coefficient takes at least: every
// block of each of its components, with a code for its DC difference and,
// in a sequential frame, one more for its first AC coefficient or the end of
// the block. Other scans (progressive AC bands) may pass over thousands of
// blocks with one code; for them, and for a scan naming a component the
// frame lacks, -1.
long long LeastBitsOfScan(const Frame& frame, const std::uint8_t* body, unsigned length) {
    if (length < 1) return -1;
    const unsigned count = body[0];
    if (count < 1 || length != 4 + 2 * count || body[1 + 2 * count] != 0) return -1;
    long long blocks = 0;
    for (unsigned s = 0; s < count; ++s) {
        int found = -1;
        for (int i = 0; i < frame.count; ++i)
            if (frame.components[i].id == body[1 + 2 * s]) found = i;
        if (found < 0) return -1;
        blocks += BlocksOf(frame, frame.components[found]);
    }
    return blocks * (frame.progressive ? 1 : 2);
}

bool IsFrameMarker(std::uint8_t marker) {
    return marker >= SOF0 && marker <= 0xcf && marker != DHT && marker != JPG && marker != DAC;
}

bool IsStandalone(std::uint8_t marker) {
    return marker == TEM || (marker >= RST0 && marker <= RST7);
}

// A JPEG's segments up to its first scan, which must follow a frame.
struct Headers {
    Frame frame;
    const std::uint8_t* scan = nullptr;  // the scan header's body
    unsigned scanLength = 0;
    std::size_t dataAt = 0;  // where the scan's data begin
};

bool ReadHeaders(const std::uint8_t* data, std::size_t size, Headers* headers) {
    if (size < 2 || data[0] != 0xff || data[1] != SOI) return false;
    std::size_t at = 2;
    while (at + 2 <= size && data[at] == 0xff) {
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xff) {  // a fill byte
            ++at;
            continue;
        }
        if (IsStandalone(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > size) return false;
        const unsigned length = U16At(data + at + 2);
        if (marker == SOI || marker == EOI || length < 2 || at + 2 + length > size) return false;
        const std::uint8_t* body = data + at + 4;
        if (marker == SOS) {
            headers->scan = body;
            headers->scanLength = length - 2;
            headers->dataAt = at + 2 + length;
            return headers->frame.count > 0;
        }
        if (IsFrameMarker(marker) && !ReadFrame(marker, body, length - 2, &headers->frame))
            return false;
        at += 2 + length;
    }
    return false;
}

std::uint32_t U32At(const std::uint8_t* p, bool bigEndian) {
    return bigEndian ? std::uint32_t(U16At(p)) << 16 | U16At(p + 2)
                     : p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

// A bitmap's info header, or the 16-bit sizes of an OS/2 core header; a
// negative height is a top-down bitmap of that many rows.
bool BmpFrame(const std::uint8_t* data, std::size_t size, long long* width, long long* height) {
    const unsigned CORE_HEADER = 12;
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    if (U32At(data + 14, false) == CORE_HEADER) {
        *width = data[18] | data[19] << 8;
        *height = data[20] | data[21] << 8;
        return true;
    }
    *width = static_cast<std::int32_t>(U32At(data + 18, false));
    const long long h = static_cast<std::int32_t>(U32At(data + 22, false));
    *height = h < 0 ? -h : h;
    return true;
}

}  // namespace

bool DeclaredFrame(const std::uint8_t* data, std::size_t size, long long* width,
                   long long* height) {
    static const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 24 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 8, data)) {
        *width = U32At(data + 16, true);
        *height = U32At(data + 20, true);
        return true;
    }
    Headers headers;
    if (ReadHeaders(data, size, &headers)) {
        *width = headers.frame.width;
        *height = headers.frame.height;
        return true;
    }
    return BmpFrame(data, size, width, height);
}

bool DeclaresFrameLargerThan(const std::uint8_t* data, std::size_t size, long long pixels) {
    long long width = 0, height = 0;
    return DeclaredFrame(data, size, &width, &height) && d3dx8::IsAcceptableSize(width, height) &&
           width * height > pixels;
}

bool JpegFirstScanOutrunsItsData(const std::uint8_t* data, std::size_t size) {
    Headers headers;
    if (!ReadHeaders(data, size, &headers) || !headers.frame.huffman) return false;
    const long long bits = LeastBitsOfScan(headers.frame, headers.scan, headers.scanLength);
    return bits > 0 && static_cast<unsigned long long>(bits) > 8 * (size - headers.dataAt);
}
