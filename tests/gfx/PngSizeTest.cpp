/*
 * Exercises GetPngSize on small files written to disk. Probe writes the bytes into a scratch
 * folder, calls the function on that file and returns its result, while the sizes land in two
 * fixture members. Those members start at -7, so a test can tell a written size from an untouched
 * one. The cases cover three results: 0 for sizes read, 1 when the header cannot be read in full,
 * 2 for a wrong signature.
 */
#include "gfx/PngSize.h"

#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include "tests/gfx/ImageFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace testfiles;

namespace {

const char* const FILE_NAME = "png_size_test.png";

// The folder member is constructed before a test body runs, so the relative FILE_NAME resolves
// inside it.
class PngSizeTest : public ::testing::Test {
protected:
    int Probe(const Bytes& bytes) {
        WriteBytes(FILE_NAME, bytes);
        return GetPngSize(FILE_NAME, &m_Width, &m_Height);
    }
    testsupport::CScratchWorkingFolder m_Folder;
    LONG m_Width = -7;
    LONG m_Height = -7;
};

TEST_F(PngSizeTest, SizesAreReadBigEndianFromTheHeader) {
    // 0x01020304 has four different bytes, so any swapped order gives another number. The last
    // pair has the top bit set and comes out negative: 0xFFFFFFFF is expected as -1.
    const std::uint32_t sizes[][2] = {{1, 1},    {100, 40}, {0x01020304, 0x0A0B0C0D},
                                      {8192, 3}, {0, 0},    {0x80000000u, 0xFFFFFFFFu}};
    for (const auto& s : sizes) {
        ASSERT_EQ(0, Probe(PngStart(s[0], s[1])));
        EXPECT_EQ((LONG)s[0], m_Width);
        EXPECT_EQ((LONG)s[1], m_Height);
    }
}

TEST_F(PngSizeTest, FirstChunkIsNotCheckedForIhdr) {
    // Bytes 12 to 15 are the type of the first chunk. The width follows at 16 and the height at
    // 20, so renaming the chunk must not change the result.
    Bytes b = PngStart(33, 44);
    b[12] = 't';
    b[13] = 'E';
    b[14] = 'X';
    b[15] = 't';
    ASSERT_EQ(0, Probe(b));
    EXPECT_EQ(33, m_Width);
    EXPECT_EQ(44, m_Height);
}

TEST_F(PngSizeTest, TwentyFourBytesHoldTheSizes) {
    Bytes b = PngStart(5, 6);
    b.resize(24);
    ASSERT_EQ(0, Probe(b));
    EXPECT_EQ(5, m_Width);
    EXPECT_EQ(6, m_Height);
}

TEST_F(PngSizeTest, FailuresLeaveTheSizesUntouched) {
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
    };
    Bytes shortHeader = PngStart(5, 6);
    // One byte short of the 24 needed: the last byte of the height is gone.
    shortHeader.resize(23);
    Bytes bitmap = MakeBmp24(3, 3, [](int, int) { return 0u; });
    Bytes badSignature = PngStart(5, 6);
    // The real signature ends in 0x0A; only this eighth byte differs, so a comparison of fewer
    // bytes would let it pass.
    badSignature[7] = 0x0B;
    const Case cases[] = {
        {"23 bytes", shortHeader, 1},
        {"empty", Bytes{}, 1},
        {"a bitmap under a .png name", bitmap, 2},
        {"last signature byte wrong", badSignature, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, Probe(c.bytes));
        EXPECT_EQ(-7, m_Width);
        EXPECT_EQ(-7, m_Height);
    }
}

TEST_F(PngSizeTest, FailedReadGivesOne) {
    // Only the first read fails. The second Probe of the same bytes shows that the failure, not
    // the file, gave the 1.
    seam::FailCall(seam::Fail::READ_FILE, 1, 0);
    EXPECT_EQ(1, Probe(PngStart(5, 6)));
    EXPECT_EQ(-7, m_Width);
    seam::ClearFailures();
    EXPECT_EQ(0, Probe(PngStart(5, 6)));
}

TEST_F(PngSizeTest, MissingFileOrDirectoryGivesOne) {
    EXPECT_EQ(1, GetPngSize("no_such_dir/missing.png", &m_Width, &m_Height));
    EXPECT_EQ(1, GetPngSize(".", &m_Width, &m_Height));
    EXPECT_EQ(-7, m_Width);
}

}  // namespace
