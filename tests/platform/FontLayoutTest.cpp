/*
 * Draws short texts into pixel blocks in memory and judges the font code by the pixels that come
 * out. The face and decoder tests open their objects straight from a description or a character
 * set and check measures, refused sizes and decoded bytes. The layout tests share a fixture with
 * an opened "System" font and a blank canvas; they look at the box of lit pixels, or compare with
 * a second canvas on which the expected picture is put together piece by piece. A font keeps
 * glyphs and layouts between draws, so the tests of that reuse depend on the order of their draws.
 */
#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/FontLayout.h"
#include "tests/support/FontconfigMatch.h"
#include "tests/support/TextTestDevice.h"

namespace {

using d3dx8::CFontGlyphs;

// Opaque black, so that white text blended over it leaves its coverage in each colour channel: the
// low byte of a pixel is 0 where nothing was drawn and 255 under full ink.
const std::uint32_t BACKGROUND = 0xFF000000;
const std::uint32_t WHITE = 0xFFFFFFFF;

// The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the face name stays
// terminated however long the given name is. Width, slant and the other fields stay 0 until a test
// sets them.
LOGFONTA Description(const char* face, int height, int charSet = SHIFTJIS_CHARSET) {
    LOGFONTA d{};
    d.lfHeight = height;
    d.lfWeight = FW_NORMAL;
    d.lfCharSet = static_cast<BYTE>(charSet);
    std::strncpy(d.lfFaceName, face, LF_FACESIZE - 1);
    return d;
}

// A 32-bit pixel block, wider and taller than the back buffer so that
// clipping to the rectangle shows apart from clipping to the block.
struct Canvas {
    static constexpr int W = 700, H = 520;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(W * H, BACKGROUND);
    // The pitch is in bytes, four to a pixel. The target points into this canvas's own vector, so
    // a copied canvas has separate pixels and a draw into the copy leaves the first one alone.
    d3d8::TargetPixels Target() {
        return {reinterpret_cast<BYTE*>(pixels.data()), W * 4, W, H, D3DFMT_A8R8G8B8};
    }
    std::uint32_t At(int x, int y) const { return pixels[y * W + x]; }
    // Passes -1 as the count, which draws the text up to its terminator, and hands back the height
    // in pixels that DrawTextInto reports.
    int Draw(CFontGlyphs& glyphs, const char* text, RECT rect, std::uint32_t color = WHITE,
             bool tabs = true) {
        return d3dx8::DrawTextInto(glyphs, text, -1, rect, tabs, color, Target());
    }
};

// Lit means different from BACKGROUND in any bit. The right and bottom of the box lie one past the
// last lit pixel, so ink cut off at x = 640 gives right == 640.
InkBox LitBox(const Canvas& c) {
    return InkBoxOf(Canvas::W, Canvas::H, BACKGROUND, [&](int x, int y) { return c.At(x, y); });
}

// Each test gets a new fixture and with it a font that has drawn nothing yet, so no glyph or
// layout is carried over from the test before.
class FontLayout : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(glyphs.Open(Description("System", 10)), 0); }
    CFontGlyphs glyphs;
    Canvas canvas;
};

TEST(FontFaces, SystemIsTheSansSerifFaceWithItsOneSixteenPixelCell) {
    // Positive, zero and negative heights all end in the same 16-pixel cell: for this face the
    // requested height is not followed.
    for (int height : {10, 0, 40, -30}) {
        d3dx8::CFontFaces faces;
        ASSERT_EQ(faces.Open(Description("System", height)), 0);
        EXPECT_EQ(faces.FamilyName(),
                  testsupport::FontconfigMatch("sans-serif:scalable=true", FC_FAMILY));
        EXPECT_EQ(faces.CellHeight(), 16) << height;
        EXPECT_GT(faces.Ascent(), 10);
        EXPECT_LT(faces.Ascent(), 16);
        EXPECT_GT(faces.AverageWidth(), 4);
    }
}

TEST(FontFaces, OtherFacesFollowTheGdiHeightRule) {
    // A positive height is that of the whole cell, a negative one that of the em alone, so -24
    // must give a cell taller than 24. A width of 5 changes the average width and leaves the cell
    // height as it was.
    d3dx8::CFontFaces cell, em, narrow;
    ASSERT_EQ(cell.Open(Description("DejaVu Sans", 24)), 0);
    EXPECT_EQ(cell.CellHeight(), 24);
    ASSERT_EQ(em.Open(Description("DejaVu Sans", -24)), 0);
    EXPECT_GT(em.CellHeight(), 24);  // the em leaves out part of the cell
    LOGFONTA d = Description("DejaVu Sans", 24);
    d.lfWidth = 5;
    ASSERT_EQ(narrow.Open(d), 0);
    EXPECT_EQ(narrow.AverageWidth(), 5);
    EXPECT_EQ(narrow.CellHeight(), 24);
}

TEST(FontFaces, SizesBeyondReasonAreRefused) {
    // The lowest LONG has no positive counterpart, so taking its magnitude by plain negation would
    // overflow; it has to be refused like -4097. It is written as a subtraction because 0x80000000
    // itself is an unsigned literal.
    const LONG MIN = -0x7FFFFFFF - 1;
    // The limit of 4096 is inclusive and holds for heights of either sign. Widths run from 0 to
    // 4096, with 0 leaving the width to the font, and a negative width is refused.
    struct Case {
        LONG height, width;
        int result;
    } cases[] = {{4096, 0, 0}, {-4096, 4096, 0}, {4097, 0, -1},  {-4097, 0, -1},
                 {MIN, 0, -1}, {10, -1, -1},     {10, 4097, -1}, {10, MIN, -1}};
    for (const Case& c : cases) {
        d3dx8::CFontFaces faces;
        LOGFONTA d = Description("DejaVu Sans", c.height);
        d.lfWidth = c.width;
        EXPECT_EQ(faces.Open(d), c.result) << c.height << " x " << c.width;
    }
}

TEST(FontFaces, WeightAndSlantChangeTheGlyphs) {
    LOGFONTA bold = Description("System", 10), italic = Description("System", 10);
    bold.lfWeight = FW_BOLD;
    italic.lfItalic = TRUE;
    CFontGlyphs regularGlyphs, boldGlyphs, italicGlyphs;
    ASSERT_EQ(regularGlyphs.Open(Description("System", 10)), 0);
    ASSERT_EQ(boldGlyphs.Open(bold), 0);
    ASSERT_EQ(italicGlyphs.Open(italic), 0);
    Canvas regular, heavy;
    regular.Draw(regularGlyphs, "HI 100", {0, 0, 640, 480});
    heavy.Draw(boldGlyphs, "HI 100", {0, 0, 640, 480});
    // Adds up the low bytes, which is the total coverage since the background adds 0. Bold has to
    // lay down more than a quarter more ink than regular for the same text.
    auto ink = [](const Canvas& c) {
        long sum = 0;
        for (std::uint32_t p : c.pixels) sum += p & 0xFF;
        return sum;
    };
    EXPECT_GT(ink(heavy), ink(regular) * 5 / 4);
    // Past GDI's heaviest weight the heaviest face there is.
    LOGFONTA beyond = bold;
    beyond.lfWeight = 5000;
    CFontGlyphs beyondGlyphs;
    ASSERT_EQ(beyondGlyphs.Open(beyond), 0);
    Canvas heaviest;
    heaviest.Draw(beyondGlyphs, "HI 100", {0, 0, 640, 480});
    EXPECT_GE(ink(heaviest), ink(heavy));
    // A slant leans right: ink above the middle of upright strokes sits
    // further right than ink below it.
    auto lean = [](const Canvas& c) {
        const InkBox b = LitBox(c);
        // The ink box is split at its middle row. Index 1 of the sums collects the rows above it
        // and index 0 those from it downwards, since the comparison y < middle serves as the
        // index.
        const int middle = (b.top + b.bottom) / 2;
        double x[2] = {}, n[2] = {};
        for (int y = b.top; y < b.bottom; ++y)
            for (int px = b.left; px < b.right; ++px) {
                const double w = c.At(px, y) & 0xFF;
                x[y < middle] += w * px;
                n[y < middle] += w;
            }
        return x[1] / n[1] - x[0] / n[0];
    };
    Canvas uprightBars, slantedBars;
    uprightBars.Draw(regularGlyphs, "HIH", {0, 0, 640, 480});
    slantedBars.Draw(italicGlyphs, "HIH", {0, 0, 640, 480});
    EXPECT_NEAR(lean(uprightBars), 0.0, 0.1);
    EXPECT_GT(lean(slantedBars), 0.5);
}

TEST(FontDecoder, ShiftJisSequencesAndCharacters) {
    d3dx8::CFontDecoder sjis;
    ASSERT_EQ(sjis.Open(SHIFTJIS_CHARSET), 0);
    struct Case {
        const char* bytes;
        int available;
        int length;
        char32_t character;
    } cases[] = {
        {"A", 1, 1, U'A'},
        {"\x83\x65", 2, 2, U'\u30C6'},  // katakana te
        {"\x93\xFA", 2, 2, U'\u65E5'},  // kanji sun
        {"\xB1", 1, 1, U'\uFF71'},      // half-width katakana a
        {"\x5C", 1, 1, U'\\'},
        {"\x83", 1, 1, 0},              // lead byte at the end of the text
        {"\x83\n", 2, 1, 0},            // lead byte before a line end
        {"\xF0\x40", 2, 2, U'\uE000'},  // user-defined area
        {"\xA0", 1, 1, 0},              // no character
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes);
        // The length depends on how many bytes are left as well as on their values. A lead byte
        // with no valid trail byte counts as one byte and decodes to 0, so for "\x83\n" the line
        // end is not swallowed and can still start a new line.
        const int length = sjis.SequenceLength(p, c.available);
        EXPECT_EQ(length, c.length) << c.bytes;
        EXPECT_EQ(sjis.Decode(p, length), c.character) << c.bytes;
    }
}

TEST(FontDecoder, OtherCharacterSetsAreCodePage1252) {
    d3dx8::CFontDecoder ansi;
    ASSERT_EQ(ansi.Open(ANSI_CHARSET), 0);
    // The same two bytes would tempt a double-byte reading, but here 0x80 is a character by
    // itself, the euro sign, although a second byte is available.
    const auto* euro = reinterpret_cast<const unsigned char*>("\x80\x65");
    EXPECT_EQ(ansi.SequenceLength(euro, 2), 1);
    EXPECT_EQ(ansi.Decode(euro, 1), U'\u20AC');
    EXPECT_EQ(ansi.Decode(reinterpret_cast<const unsigned char*>("\xE9"), 1), U'\u00E9');
}

TEST_F(FontLayout, ScoreLineDrawsOpaqueWhiteInsideItsBoxFromItsCorner) {
    const int height = canvas.Draw(glyphs, "SCORE 12", {0, 48, 640, 480});
    EXPECT_EQ(height, 16);
    const InkBox b = LitBox(canvas);
    ASSERT_FALSE(b.Empty());
    EXPECT_GT(b.white, 20);
    EXPECT_LE(b.left, 1);          // "S" sits at the left edge
    EXPECT_GE(b.top, 48);          // nothing above the line
    EXPECT_LE(b.bottom, 48 + 16);  // nor below its cell
    EXPECT_LT(b.right, 8 * 10);    // eight characters of at most ten pixels
    EXPECT_GT(b.right, 8 * 5);
    // Every lit pixel is white at some coverage: colour channels equal.
    for (std::uint32_t p : canvas.pixels) {
        // The shift binds tighter than the mask, so this reads (p >> 16) & 0xFF, the red channel.
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, bl = p & 0xFF;
        ASSERT_TRUE(r == g && g == bl) << std::hex << p;
    }
}

TEST_F(FontLayout, ClippedAtTheRectangleNotJustTheBlock) {
    // Fifteen characters cannot fit in the 40 pixels between x = 600 and 640. The block goes on to
    // x = 700, so ink past 640 would show up as a larger right edge.
    canvas.Draw(glyphs, "TIME 60 TIME 60", {600, 100, 640, 480});
    const InkBox b = LitBox(canvas);
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.left, 600);
    EXPECT_EQ(b.right, 640);  // cut at the edge, not before it

    Canvas below;
    // First a rectangle with no height, then one whose top lies below its bottom. Both leave the
    // canvas blank although the block still has rows there.
    below.Draw(glyphs, "TIME 60", {0, 480, 640, 480});
    below.Draw(glyphs, "TIME 60", {0, 490, 640, 480});
    EXPECT_TRUE(LitBox(below).Empty());

    Canvas bottom;
    // Ten rows are left for a cell of 16, so the letters are cut through and have to end at row
    // 480.
    bottom.Draw(glyphs, "TIME 60", {0, 470, 640, 480});
    const InkBox cut = LitBox(bottom);
    ASSERT_FALSE(cut.Empty());
    EXPECT_LE(cut.bottom, 480);
}

TEST_F(FontLayout, OutsideThePixelBlockNothingIsWritten) {
    // The rectangle reaches past every edge of the block.
    canvas.Draw(glyphs, "WWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW", {-20, -20, 5000, 5000});
    // Starts 30 pixels from the right edge and 8 from the bottom, so both the row of letters and
    // the 16-pixel cell run off the block while the rectangle would let them go on.
    canvas.Draw(glyphs, "WWWWWWWWWW", {Canvas::W - 30, Canvas::H - 8, 5000, 5000});
    const InkBox b = LitBox(canvas);
    EXPECT_FALSE(b.Empty());
    EXPECT_LE(b.right, Canvas::W);
}

TEST_F(FontLayout, RectanglesAtTheEndsOfTheRangeDrawNothingAndKeepCounting) {
    const LONG MAX = 0x7FFFFFFF, MIN = -MAX - 1;
    // Adding a cell height to a top of MAX - 3 would pass the end of a 32-bit LONG, and so would
    // the width of a rectangle from MIN to MAX. The height still counts each line, drawn or not:
    // three lines of 16 give 48, two give 32.
    EXPECT_EQ(canvas.Draw(glyphs, "WWWW\tW\nW\nW", {MAX - 3, MAX - 3, MAX, MAX}), 48);
    EXPECT_EQ(canvas.Draw(glyphs, "WWWW\tW\nW", {MIN, MIN, MAX, MAX}), 32);
    EXPECT_EQ(canvas.Draw(glyphs, "WWWW\tW\nW", {MIN, MIN, MIN + 5, MIN + 5}), 32);
    EXPECT_TRUE(LitBox(canvas).Empty());
}

TEST_F(FontLayout, TabAdvancesToTheNextStopOfEightAverageWidths) {
    // With an average width of 6, for example, a stop is 48 pixels, and a text at left = 10 has
    // its stops at 58, 106, 154 and so on: they are counted from the left of the rectangle, not of
    // the block.
    const int stop = 8 * glyphs.Faces().AverageWidth();
    const int left = 10;
    for (const char* before : {"", "A", "AAAAAAAAAAAAAA", "WWWWWWWWWWWWWWWWWWWW"}) {
        Canvas tabbed, text;
        tabbed.Draw(glyphs, (std::string(before) + "\tB").c_str(), {left, 20, 640, 480});
        text.Draw(glyphs, before, {left, 20, 640, 480});
        // The empty text lights nothing and so has no box to take a right edge from; its ink is
        // taken to end where the text starts.
        const int inkEnd = text.pixels == Canvas().pixels ? left : LitBox(text).right;
        // B lands on the first stop past the text before the tab.
        int landed = 0;
        // Finds the stop by trial: "B" is drawn at each stop in turn over a copy of the leading
        // text until the picture equals the tabbed one. If landed is still 0 afterwards, "B" stood
        // on no stop at all.
        for (int k = 1; k < 640 / stop && landed == 0; ++k) {
            Canvas placed = text;
            placed.Draw(glyphs, "B", {left + k * stop, 20, 640, 480});
            if (placed.pixels == tabbed.pixels) landed = k;
        }
        ASSERT_NE(landed, 0) << before;
        // The stop reached must lie past the text, with two pixels allowed because ink and advance
        // need not end together. The next check makes sure no stop was skipped: the one before
        // must not lie beyond the ink.
        EXPECT_GT(left + landed * stop, inkEnd - 2) << before;
        EXPECT_LE(left + (landed - 1) * stop, inkEnd) << before;
    }
}

TEST_F(FontLayout, LineEndsStartANewLineOneCellDown) {
    Canvas split, placed;
    // Four lines of 16 pixels give 64. Had "\r\n" counted as two line ends there would be a fifth,
    // empty line, a height of 80, and "TIME 60" would stand at 78 instead of 62.
    EXPECT_EQ(split.Draw(glyphs, "HI 100\nSCORE 0\r\nTIME 60\rX", {5, 30, 640, 480}), 64);
    placed.Draw(glyphs, "HI 100", {5, 30, 640, 480});
    placed.Draw(glyphs, "SCORE 0", {5, 46, 640, 480});
    placed.Draw(glyphs, "TIME 60", {5, 62, 640, 480});
    placed.Draw(glyphs, "X", {5, 78, 640, 480});
    EXPECT_EQ(split.pixels, placed.pixels);
}

// One font draws a sequence of texts, many alike, as frames do; each comes out
// as a font that has drawn nothing before draws it: a kept layout is used
// only for the same bytes at the same place with the same tab rule, and more
// texts than the font keeps push the oldest out.
TEST_F(FontLayout, KeptLayoutsServeOnlyTheSameTextAtTheSamePlace) {
    // One draw of the sequence; a count of -1 means the whole text. "SCORE 12" with count 7 has
    // the same bytes as "SCORE 1" and must look like it, while the next entry draws all eight. The
    // run from "T 0" to "T 7" is there to push "SCORE 1" out before it comes back.
    struct Draw {
        const char* text;
        int count;
        LONG left, top;
        bool tabs;
    } draws[] = {
        {"SCORE 1", -1, 0, 48, true},  {"SCORE 1", -1, 0, 48, true}, {"SCORE 2", -1, 0, 48, true},
        {"SCORE 1", -1, 0, 64, true},  {"SCORE 1", -1, 9, 48, true}, {"SCORE 12", 7, 0, 48, true},
        {"SCORE 12", -1, 0, 48, true}, {"A\tB", -1, 0, 0, true},     {"A\tB", -1, 0, 0, false},
        {"T 0", -1, 0, 0, true},       {"T 1", -1, 0, 0, true},      {"T 2", -1, 0, 0, true},
        {"T 3", -1, 0, 0, true},       {"T 4", -1, 0, 0, true},      {"T 5", -1, 0, 0, true},
        {"T 6", -1, 0, 0, true},       {"T 7", -1, 0, 0, true},      {"SCORE 1", -1, 0, 48, true},
        {"T 0", -1, 0, 0, true},
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(testing::Message() << d.text << " (" << d.count << ") at " << d.left << ","
                                        << d.top << (d.tabs ? " with tabs" : ""));
        // Opened anew for each draw, so it has no kept layout to fall back on and its picture can
        // serve as the reference for the fixture's font.
        CFontGlyphs fresh;
        ASSERT_EQ(fresh.Open(Description("System", 10)), 0);
        Canvas warm, cold;
        const RECT rect = {d.left, d.top, 640, 480};
        const int warmHeight =
            d3dx8::DrawTextInto(glyphs, d.text, d.count, rect, d.tabs, WHITE, warm.Target());
        const int coldHeight =
            d3dx8::DrawTextInto(fresh, d.text, d.count, rect, d.tabs, WHITE, cold.Target());
        EXPECT_EQ(warmHeight, coldHeight);
        EXPECT_EQ(warm.pixels, cold.pixels);
        // Two blank canvases would be equal as well, so the reference must show some ink.
        EXPECT_FALSE(LitBox(cold).Empty());
    }
}

TEST_F(FontLayout, CountLimitsTheBytesDrawn) {
    Canvas part, whole;
    d3dx8::DrawTextInto(glyphs, "SCORE 12", 5, {0, 0, 640, 480}, true, WHITE, part.Target());
    whole.Draw(glyphs, "SCORE", {0, 0, 640, 480});
    EXPECT_EQ(part.pixels, whole.pixels);
    // A count of 0 draws no line, so the height is 0 and not one cell.
    EXPECT_EQ(d3dx8::DrawTextInto(glyphs, "SCORE", 0, {0, 0, 640, 480}, true, WHITE, part.Target()),
              0);
}

TEST_F(FontLayout, TextAlphaScalesTheBlend) {
    Canvas opaque, half, clear;
    opaque.Draw(glyphs, "SCORE", {0, 0, 640, 480});
    half.Draw(glyphs, "SCORE", {0, 0, 640, 480}, 0x80FFFFFF);
    clear.Draw(glyphs, "SCORE", {0, 0, 640, 480}, 0x00FFFFFF);
    EXPECT_TRUE(LitBox(clear).Empty());
    for (size_t i = 0; i < opaque.pixels.size(); ++i) {
        // An alpha of 0x80 is 128 of 255: coverage 200 should come out as 200 * 128 / 255 = 100.
        // Two steps either way are allowed for rounding in the blend.
        const int full = opaque.pixels[i] & 0xFF, part = half.pixels[i] & 0xFF;
        ASSERT_NEAR(part, full * 128 / 255, 2) << i;
    }
}

TEST_F(FontLayout, SixteenBitTargetsGetTheSameShape) {
    std::vector<std::uint16_t> rgb565(640 * 480, 0);
    const d3d8::TargetPixels target{reinterpret_cast<BYTE*>(rgb565.data()), 640 * 2, 640, 480,
                                    D3DFMT_R5G6B5};
    d3dx8::DrawTextInto(glyphs, "SCORE 12", -1, {0, 48, 640, 480}, true, WHITE, target);
    canvas.Draw(glyphs, "SCORE 12", {0, 48, 640, 480});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool lit32 = canvas.At(x, y) != BACKGROUND, lit16 = rgb565[y * 640 + x] != 0;
            // Red and blue keep five bits in this format, so a grey below 8 may fall to zero: 7 >>
            // 3 is 0 and 8 >> 3 is 1. Fainter pixels are therefore not required to be lit, but a
            // pixel blank in 32 bits must be blank here too.
            if ((canvas.At(x, y) & 0xFF) >= 8) {
                ASSERT_TRUE(lit16) << x << "," << y;
            }
            if (!lit32) {
                ASSERT_FALSE(lit16) << x << "," << y;
            }
            if (canvas.At(x, y) == WHITE) {
                ASSERT_EQ(rgb565[y * 640 + x], 0xFFFF);
            }
        }
}

TEST_F(FontLayout, JapaneseDrawsFromAFallbackFaceAndUnknownCharactersAsTheMissingBox) {
    Canvas te, user, undefined, latin;
    te.Draw(glyphs, "\x83\x65", {0, 0, 640, 480});         // katakana te
    user.Draw(glyphs, "\xF0\x40", {0, 0, 640, 480});       // no face has U+E000
    undefined.Draw(glyphs, "\x81\xAD", {0, 0, 640, 480});  // not in code page 932
    latin.Draw(glyphs, "\x83", {0, 0, 640, 480});          // lone lead byte
    ASSERT_FALSE(LitBox(te).Empty());
    ASSERT_FALSE(LitBox(user).Empty());
    // The fallback face must give a real glyph, so its picture has to differ from the box. The
    // three texts without a character all have to show that same box.
    EXPECT_NE(te.pixels, user.pixels);
    EXPECT_EQ(user.pixels, undefined.pixels);
    EXPECT_EQ(user.pixels, latin.pixels);
}

TEST_F(FontLayout, GlyphsAreRasterisedOnceThenServedFromTheCache) {
    canvas.Draw(glyphs, "HI 100\x83\x65", {0, 32, 640, 480});
    // Taken after six different characters have been drawn: H, I, space, 1, 0 and the katakana.
    // The loop below uses just these in another order, so it is a new text to lay out but needs no
    // new glyph; "HIZ" later adds Z alone.
    const long after_first = seam::GlyphsRasterised();
    for (int frame = 0; frame < 3; ++frame)
        canvas.Draw(glyphs, "\x83\x65 1 HI 0", {0, 32, 640, 480});
    EXPECT_EQ(seam::GlyphsRasterised(), after_first);
    canvas.Draw(glyphs, "HIZ", {0, 32, 640, 480});
    EXPECT_EQ(seam::GlyphsRasterised(), after_first + 1);
}

}  // namespace
