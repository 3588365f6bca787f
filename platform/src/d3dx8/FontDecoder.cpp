#include "d3dx8/FontDecoder.h"

#include <wingdi.h>

namespace d3dx8 {
namespace {

const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

CFontDecoder::~CFontDecoder() {
    if (m_Converter != NO_CONVERTER) iconv_close(m_Converter);
}

int CFontDecoder::Open(std::uint8_t charSet) {
    if (m_Converter != NO_CONVERTER) return -1;
    m_DoubleByte = charSet == SHIFTJIS_CHARSET;
    m_Converter = iconv_open("UTF-32LE", m_DoubleByte ? "CP932" : "CP1252");
    return m_Converter == NO_CONVERTER ? -1 : 0;
}

int CFontDecoder::SequenceLength(const unsigned char* p, int available) const {
    return m_DoubleByte && available >= 2 && IsLeadByte(p[0]) && IsTrailByte(p[1]) ? 2 : 1;
}

char32_t CFontDecoder::Decode(const unsigned char* p, int length) {
    char in[2] = {static_cast<char>(p[0]), length > 1 ? static_cast<char>(p[1]) : '\0'};
    unsigned char out[4] = {};
    char* pIn = in;
    char* pOut = reinterpret_cast<char*>(out);
    size_t inLeft = static_cast<size_t>(length);
    size_t outLeft = sizeof out;
    iconv(m_Converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_Converter, &pIn, &inLeft, &pOut, &outLeft) == static_cast<size_t>(-1) ||
        outLeft != 0)
        return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

}  // namespace d3dx8
