/*
 * Checks the life of a font handle: CreateFontA stores its arguments as a description,
 * gdi::FontDescription reads it back, and DeleteObject ends it. No text is drawn. A count of live
 * fonts, read through the seam, shows that deleted and failed fonts leave nothing behind; it is
 * compared with its value at the start of the test.
 */
#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include <cstring>
#include <string>

#include "win32/GdiFont.h"

namespace {

TEST(GdiFont, KeepsEveryArgumentAsTheDescription) {
    // Neighbouring arguments mostly get different values, so that two fields swapped on the way
    // into the description would show.
    HFONT font = CreateFontA(10, 3, 900, 450, FW_BOLD, TRUE, FALSE, TRUE, SHIFTJIS_CHARSET, 1, 2, 3,
                             FIXED_PITCH | FF_MODERN, "System");
    ASSERT_NE(font, nullptr);
    LOGFONTA d{};
    ASSERT_TRUE(gdi::FontDescription(font, &d));
    EXPECT_EQ(d.lfHeight, 10);
    EXPECT_EQ(d.lfWidth, 3);
    EXPECT_EQ(d.lfEscapement, 900);
    EXPECT_EQ(d.lfOrientation, 450);
    EXPECT_EQ(d.lfWeight, FW_BOLD);
    EXPECT_EQ(d.lfItalic, 1);
    EXPECT_EQ(d.lfUnderline, 0);
    EXPECT_EQ(d.lfStrikeOut, 1);
    EXPECT_EQ(d.lfCharSet, 128);
    EXPECT_EQ(d.lfOutPrecision, 1);
    EXPECT_EQ(d.lfClipPrecision, 2);
    EXPECT_EQ(d.lfQuality, 3);
    EXPECT_EQ(d.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_STREQ(d.lfFaceName, "System");
    EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiFont, LongFaceNameIsCutAndNullNameIsEmpty) {
    const std::string longName(100, 'x');
    HFONT cut = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, longName.c_str());
    HFONT unnamed = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    LOGFONTA d{};
    ASSERT_TRUE(gdi::FontDescription(cut, &d));
    // LF_FACESIZE includes the terminator, so one character fewer than that is kept of the
    // hundred.
    EXPECT_EQ(std::string(d.lfFaceName), std::string(LF_FACESIZE - 1, 'x'));
    ASSERT_TRUE(gdi::FontDescription(unnamed, &d));
    EXPECT_STREQ(d.lfFaceName, "");
    DeleteObject(cut);
    DeleteObject(unnamed);
}

TEST(GdiFont, DeletedOrForeignHandlesAreRefused) {
    const int before = seam::LiveGdiFonts();
    HFONT font = CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    EXPECT_EQ(seam::LiveGdiFonts(), before + 1);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(seam::LiveGdiFonts(), before);
    // The handle's value is still at hand but no longer names a font. It is refused like the
    // address of an ordinary variable, and without changing the count again.
    EXPECT_FALSE(DeleteObject(font));
    int notAFont = 0;
    EXPECT_FALSE(DeleteObject(&notAFont));
    EXPECT_FALSE(DeleteObject(nullptr));
    LOGFONTA d{};
    EXPECT_FALSE(gdi::FontDescription(font, &d));
}

TEST(GdiFont, FailureSeamMakesCreateFontReturnNull) {
    seam::ClearFailures();
    const int before = seam::LiveGdiFonts();
    // The armed failure hits one call: the first CreateFontA returns null and adds no live font,
    // and the one after it works again.
    seam::FailCall(seam::Fail::CREATE_FONT, 1, 0);
    EXPECT_EQ(CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "System"), nullptr);
    EXPECT_EQ(seam::LiveGdiFonts(), before);
    HFONT next = CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    EXPECT_NE(next, nullptr);
    DeleteObject(next);
}

}  // namespace
