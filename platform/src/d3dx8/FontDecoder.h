// Single-byte text to characters. With the Shift-JIS character set the text
// is code page 932, where a lead byte and the next byte make one character;
// any other character set is read as code page 1252.
#pragma once

#include <iconv.h>

#include <cstdint>

namespace d3dx8 {

class CFontDecoder {
public:
    CFontDecoder() = default;
    CFontDecoder(const CFontDecoder&) = delete;
    CFontDecoder& operator=(const CFontDecoder&) = delete;
    ~CFontDecoder();

    // -1 when iconv knows the code page by none of its names.
    int Open(std::uint8_t charSet);

    // Code page 932 through the iconv converter of that name: "CP932", or
    // "SHIFT_JIS" where iconv lacks the first (a browser's does), read so
    // that it decodes as code page 932 does. -1 when iconv lacks the name.
    int OpenShiftJis(const char* iconvName);

    // Bytes of the character that starts at `p`, with `available` bytes left
    // (at least 1): 2 for a lead byte followed by a valid trail byte, else 1.
    int SequenceLength(const unsigned char* p, int available) const;

    // The character of one sequence, or 0 when the code page has none.
    char32_t Decode(const unsigned char* p, int length);

private:
    char32_t Convert(const unsigned char* p, int length);

    iconv_t m_Converter = reinterpret_cast<iconv_t>(-1);
    bool m_DoubleByte = false;
    bool m_JisTable = false;  // a SHIFT_JIS converter stands in for CP932
};

}  // namespace d3dx8
