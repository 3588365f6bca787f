#include "d3dx8/FontDecoder.h"

#include <wingdi.h>

#include <string_view>

namespace d3dx8 {
namespace {

const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

const char* const CODE_PAGE_932_NAMES[] = {"CP932", "SHIFT_JIS"};

// Where code page 932 and the JIS table of SHIFT_JIS give one sequence two
// characters: single bytes are ASCII in code page 932 (JIS reads 0x5C as a
// yen sign and 0x7E as an overline), and these pairs are Microsoft's.
struct MicrosoftPair {
    unsigned char lead;
    unsigned char trail;
    char32_t character;
};
const MicrosoftPair MICROSOFT_PAIRS[] = {
    {0x81, 0x5F, U'\uFF3C'},  // fullwidth reverse solidus
    {0x81, 0x60, U'\uFF5E'},  // fullwidth tilde, not the wave dash
    {0x81, 0x61, U'\u2225'},  // parallel to, not the double vertical line
    {0x81, 0x7C, U'\uFF0D'},  // fullwidth hyphen-minus, not the minus sign
    {0x81, 0x91, U'\uFFE0'},  // fullwidth cent sign
    {0x81, 0x92, U'\uFFE1'},  // fullwidth pound sign
    {0x81, 0xCA, U'\uFFE2'},  // fullwidth not sign
};

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

CFontDecoder::~CFontDecoder() {
    if (m_Converter != NO_CONVERTER) iconv_close(m_Converter);
}

int CFontDecoder::Open(std::uint8_t charSet) {
    if (m_Converter != NO_CONVERTER) return -1;
    if (charSet != SHIFTJIS_CHARSET) {
        m_Converter = iconv_open("UTF-32LE", "CP1252");
        return m_Converter == NO_CONVERTER ? -1 : 0;
    }
    for (const char* name : CODE_PAGE_932_NAMES)
        if (OpenShiftJis(name) == 0) return 0;
    return -1;
}

int CFontDecoder::OpenShiftJis(const char* iconvName) {
    if (m_Converter != NO_CONVERTER) return -1;
    m_Converter = iconv_open("UTF-32LE", iconvName);
    if (m_Converter == NO_CONVERTER) return -1;
    m_DoubleByte = true;
    m_JisTable = std::string_view(iconvName) != CODE_PAGE_932_NAMES[0];
    return 0;
}

int CFontDecoder::SequenceLength(const unsigned char* p, int available) const {
    return m_DoubleByte && available >= 2 && IsLeadByte(p[0]) && IsTrailByte(p[1]) ? 2 : 1;
}

char32_t CFontDecoder::Decode(const unsigned char* p, int length) {
    if (m_JisTable && length == 1 && p[0] < 0x80) return p[0];
    if (m_JisTable && length == 2)
        for (const MicrosoftPair& pair : MICROSOFT_PAIRS)
            if (pair.lead == p[0] && pair.trail == p[1]) return pair.character;
    return Convert(p, length);
}

char32_t CFontDecoder::Convert(const unsigned char* p, int length) {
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
