// The font configuration built in memory against the system's full one:
// for the one face the system asks for, every character it can print (the
// ASCII of the game's lines and the whole Shift-JIS repertoire, whose
// characters come from the fallback faces) is drawn alike under both.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "d3dx8/FontDecoder.h"
#include "d3dx8/FontFaces.h"
#include "host/linux/FontConfiguration.h"
#include "tests/support/SystemFontDescription.h"

namespace {

// Every character of code page 932: the single bytes and each lead byte
// with each trail byte.
std::vector<char32_t> ShiftJisRepertoire() {
    d3dx8::CFontDecoder decoder;
    EXPECT_EQ(0, decoder.Open(SHIFTJIS_CHARSET));
    std::vector<char32_t> characters;
    for (int first = 0x20; first <= 0xfc; ++first)
        for (int second = 0x40; second <= 0xfc; ++second) {
            const unsigned char bytes[2] = {static_cast<unsigned char>(first),
                                            static_cast<unsigned char>(second)};
            const int length = decoder.SequenceLength(bytes, 2);
            if (length == 1 && second > 0x40) continue;  // each single byte once
            const char32_t c = decoder.Decode(bytes, length);
            if (c != 0) characters.push_back(c);
        }
    return characters;
}

// The glyph image of a character: its placement, advance and coverage.
std::string Drawn(d3dx8::CFontFaces& faces, char32_t c) {
    d3dx8::GlyphImage image{};
    if (!faces.Render(c, &image)) return "not drawn";
    std::string drawn = std::to_string(image.left) + "," + std::to_string(image.top) + " " +
                        std::to_string(image.width) + "x" + std::to_string(image.height) + " +" +
                        std::to_string(image.advance) + ":";
    for (int y = 0; y < image.height; ++y)
        drawn.append(reinterpret_cast<const char*>(image.pCoverage) + y * image.pitch, image.width);
    return drawn;
}

// The main face's family, then each character's glyph image.
std::vector<std::string> FacesFound(FcConfig* config, const std::vector<char32_t>& characters) {
    EXPECT_TRUE(FcConfigSetCurrent(config));
    d3dx8::CFontFaces faces;
    EXPECT_EQ(0, faces.Open(testsupport::SystemFontDescription()));
    std::vector<std::string> found{faces.FamilyName()};
    for (const char32_t c : characters) found.push_back(Drawn(faces, c));
    return found;
}

TEST(FontConfiguration, FindsWhatTheFullConfigurationFinds) {
    ASSERT_TRUE(host::UseFontConfiguration());
    FcConfig* lean = host::MakeLeanFontConfiguration();
    FcConfig* full = FcInitLoadConfigAndFonts();
    ASSERT_NE(nullptr, lean);
    ASSERT_NE(nullptr, full);
    const std::vector<char32_t> characters = ShiftJisRepertoire();
    ASSERT_GT(characters.size(), 7000u);
    const std::vector<std::string> fromLean = FacesFound(lean, characters);
    const std::vector<std::string> fromFull = FacesFound(full, characters);
    EXPECT_EQ(fromFull[0], fromLean[0]);
    int differences = 0;
    for (std::size_t i = 1; i < fromFull.size(); ++i) {
        if (fromFull[i] == fromLean[i]) continue;
        if (++differences <= 5)
            ADD_FAILURE() << "U+" << std::hex << int(characters[i - 1]) << " drawn otherwise";
    }
    EXPECT_EQ(0, differences);
    FcConfigSetCurrent(lean);
    FcConfigDestroy(lean);
    FcConfigDestroy(full);
}

}  // namespace
