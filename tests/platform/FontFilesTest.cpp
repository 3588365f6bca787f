// The font files a host lists, and the faces drawn from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dx8/FontFaces.h"
#include "host/FontFiles.h"
#include "tests/support/FontconfigMatch.h"
#include "tests/support/SystemFontDescription.h"

namespace {

using host::FontFile;
using testsupport::SystemFontDescription;

// Both real fonts of the fixture can draw this letter, but only the Japanese one the kanji below.
const char32_t LATIN_A = U'A';
const char32_t KANJI_SUN = U'\u65E5';

struct Glyph {
    int width = 0, height = 0, advance = 0;
    std::vector<unsigned char> coverage;
    bool operator==(const Glyph&) const = default;
};

// Copies the image into a value that can be compared with ==. Only width bytes of each row are
// taken and the rest of the pitch is skipped, so padding cannot make two equal glyphs differ.
Glyph Rendered(d3dx8::CFontFaces& faces, char32_t codePoint) {
    d3dx8::GlyphImage image{};
    EXPECT_TRUE(faces.Render(codePoint, &image));
    Glyph glyph{image.width, image.height, image.advance, {}};
    for (int row = 0; row < image.height; ++row)
        glyph.coverage.insert(glyph.coverage.end(), image.pCoverage + row * image.pitch,
                              image.pCoverage + row * image.pitch + image.width);
    return glyph;
}

class FontFiles : public ::testing::Test {
protected:
    const FontFile dejaVu{testsupport::FontconfigMatch("DejaVu Sans:scalable=true", FC_FILE), 0};
    const FontFile gothic{testsupport::FontconfigMatch("IPAGothic:scalable=true", FC_FILE), 0};
    const FontFile missing{"/nonexistent/NoSuchFace.ttf", 0};
};

TEST_F(FontFiles, FontconfigListsTodaysSansSerifFirstAndAJapaneseFaceAfter) {
    const std::vector<FontFile> files = host::FontFilesFor({"sans-serif", FW_NORMAL, false});
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front().path,
              testsupport::FontconfigMatch("sans-serif:scalable=true", FC_FILE));
    bool gothicListed = false;
    // The Japanese face may stand anywhere in the list, so the whole list is searched.
    for (const FontFile& file : files) gothicListed |= file.path == gothic.path;
    EXPECT_TRUE(gothicListed);
    // Weight 700 and the slant flag have to reach the font match, which shows in the name of the
    // file put first.
    EXPECT_TRUE(host::FontFilesFor({"DejaVu Sans", 700, true}).front().path.find("BoldOblique") !=
                std::string::npos);
}

TEST_F(FontFiles, TheFirstFileThatHasACharacterDrawsIt) {
    d3dx8::CFontFaces latinOnly, latinFirst, gothicFirst;
    ASSERT_EQ(latinOnly.Open(SystemFontDescription(), {dejaVu}), 0);
    ASSERT_EQ(latinFirst.Open(SystemFontDescription(), {missing, dejaVu, gothic}), 0);
    ASSERT_EQ(gothicFirst.Open(SystemFontDescription(), {gothic, dejaVu}), 0);
    EXPECT_STREQ(latinFirst.FamilyName(), "DejaVu Sans");  // the missing file is passed over
    EXPECT_STREQ(gothicFirst.FamilyName(), "IPAGothic");

    // A character no listed file has still renders, as the missing-glyph box. That box is the
    // reference: a kanji that differs from it came from the Japanese file.
    const Glyph box = Rendered(latinOnly, KANJI_SUN);  // DejaVu Sans lacks it
    const Glyph sun = Rendered(latinFirst, KANJI_SUN);
    EXPECT_NE(sun, box);
    EXPECT_FALSE(sun.coverage.empty());
    EXPECT_EQ(Rendered(latinFirst, LATIN_A), Rendered(latinOnly, LATIN_A));
    // With the two files swapped the same letter comes from the other face, so list order decides,
    // not the kind of character.
    EXPECT_NE(Rendered(gothicFirst, LATIN_A), Rendered(latinOnly, LATIN_A));
}

TEST_F(FontFiles, NoUsableFileOpensNoFace) {
    // An empty list, a file that does not exist, and a real file that opens with 0 but has nothing
    // to offer under 7.
    const std::vector<std::vector<FontFile>> lists = {{}, {missing}, {{dejaVu.path, 7}}};
    for (const std::vector<FontFile>& files : lists) {
        d3dx8::CFontFaces faces;
        EXPECT_EQ(faces.Open(SystemFontDescription(), files), -1) << files.size();
    }
}

}  // namespace
