// Any bytes drawn as text, in either code page, into a small 16-bit pixel
// block through a rectangle taken from the input: decoding, layout and
// clipping must stay inside the block whatever the bytes and the rectangle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3dx8/FontLayout.h"

extern "C" const char* __lsan_default_suppressions() {
    // fontconfig loses a block of its own while it reads its configuration.
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

d3dx8::CFontGlyphs& Glyphs(bool shiftJis) {
    static d3dx8::CFontGlyphs glyphs[2];
    static bool open[2] = {};
    if (!open[shiftJis]) {
        LOGFONTA d{};
        d.lfHeight = 10;
        d.lfCharSet = shiftJis ? SHIFTJIS_CHARSET : ANSI_CHARSET;
        std::strcpy(d.lfFaceName, "System");
        open[shiftJis] = glyphs[shiftJis].Open(d) == 0;
    }
    return glyphs[shiftJis];
}

// Any value a LONG holds, or small values so that text lands in the block.
LONG Coordinate(const std::uint8_t* p, bool any) {
    const std::uint32_t raw = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
    return any ? static_cast<LONG>(raw) : static_cast<std::int16_t>(raw) / 16;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 17) return 0;
    const bool shiftJis = (data[0] & 1) != 0;
    const bool tabs = (data[0] & 2) != 0;
    const bool any = (data[0] & 4) != 0;
    const RECT rect = {Coordinate(data + 1, any), Coordinate(data + 5, any),
                       Coordinate(data + 9, any), Coordinate(data + 13, any)};
    // Exactly the text's bytes, no terminator, so a read past them is caught.
    std::vector<char> text(data + 17, data + size);
    const int W = 48, H = 40;
    std::vector<std::uint16_t> pixels(W * H);
    const d3d8::TargetPixels target{reinterpret_cast<BYTE*>(pixels.data()), W * 2, W, H,
                                    D3DFMT_R5G6B5};
    d3dx8::DrawTextInto(Glyphs(shiftJis), text.data(), static_cast<int>(text.size()), rect, tabs,
                        0xC0FFFFFF, target);
    return 0;
}
