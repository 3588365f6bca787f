/*
 * Checks CLogBase through what it leaves behind: the raw bytes of the log file, the return values
 * of its deleting calls and the text captured from standard error. Each test logs to a file named
 * after itself, which the fixture deletes before and after the test. The same Japanese text is
 * expected as Shift-JIS bytes in the log and as UTF-8 on the console.
 */
#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/LogBase.h"

namespace {

std::string ReadFile(const std::string& name) {
    // Binary mode keeps every byte as written. A file that does not open reads as an empty string,
    // so this cannot tell a missing log from an empty one.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file per test, since CTest runs tests side by side in one directory.
std::string TestFile(const char* suffix) {
    // GoogleTest has a current test only while one is running; the fixture's members may call this
    // because each fixture object is built within its test.
    return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
}

class LogBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(m_File.c_str());
        seam::UseHost(seam::Host::OFFSCREEN);
    }
    void TearDown() override { std::remove(m_File.c_str()); }

    // The order of these three members matters: LOG_FILE points into m_File's characters, and
    // m_Log is built from LOG_FILE.
    const std::string m_File = TestFile(".TXT");
    const char* const LOG_FILE = m_File.c_str();
    CLogBase m_Log{LOG_FILE};
};

TEST_F(LogBaseTest, EachLineIsTheTextAndOneLineEnd) {
    m_Log.Log("CDx8App::InitD3D CreateDevice Failed.");
    // A text that brings its own line end still gets another, hence the blank line expected below.
    m_Log.Log("CreateFont正常成功。\n");
    m_Log.Log("CDx8App::initD3D D3DDISPLAYMODE: Width=%d Height=%d RefreshRate=%d Format=%d", 1280,
              1024, 60, 22);
    EXPECT_EQ(ReadFile(LOG_FILE),
              "CDx8App::InitD3D CreateDevice Failed.\n"
              "CreateFont\x90\xb3\x8f\xed\x90\xac\x8c\xf7\x81\x42\n\n"
              "CDx8App::initD3D D3DDISPLAYMODE: Width=1280 Height=1024 RefreshRate=60 Format=22\n");
}

TEST_F(LogBaseTest, ObjectsShareTheFileAndAppendToIt) {
    CLogBase other(LOG_FILE);
    m_Log.Log("a");
    other.Log("b%s", "c");
    EXPECT_EQ(ReadFile(LOG_FILE), "a\nbc\n");
}

TEST_F(LogBaseTest, UnopenableLogLosesTheLineQuietly) {
    CLogBase missingDirectory("no-such-directory/DEBUG.TXT");
    missingDirectory.Log("lost");
    EXPECT_EQ(missingDirectory.ClearLog(), -1);
}

// Someone who may write the working directory plants the log as a link to
// another file: the line is lost, and the other file stays as it was.
TEST_F(LogBaseTest, APlantedLinkCarriesNoLineIntoItsTarget) {
    const std::string target = TestFile(".target");
    struct Plant {
        const char* name;
        // Both symlink and link take the existing path first and the new name second, and return 0
        // on success.
        int (*make)(const char* target, const char* link);
    };
    for (const Plant& plant : {Plant{"symbolic link", symlink}, Plant{"second name", link}}) {
        SCOPED_TRACE(plant.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the link is made.
        std::ofstream(target) << "the player's own\n";
        ASSERT_EQ(plant.make(target.c_str(), LOG_FILE), 0);
        m_Log.Log("line");
        EXPECT_EQ(ReadFile(target), "the player's own\n");
        // Clearing takes away the planted name, so the next line lands in a fresh ordinary file.
        EXPECT_EQ(m_Log.ClearLog(), 0);
        m_Log.Log("line");
        EXPECT_EQ(ReadFile(LOG_FILE), "line\n");
        std::remove(m_File.c_str());
        std::remove(target.c_str());
    }
}

TEST_F(LogBaseTest, ClearLogDeletesOnlyAnExistingLog) {
    EXPECT_EQ(m_Log.ClearLog(), -1);
    m_Log.Log("line");
    EXPECT_EQ(m_Log.ClearLog(), 0);
    EXPECT_FALSE(std::ifstream(m_File).good());
    EXPECT_EQ(m_Log.ClearLog(), -1);
}

TEST_F(LogBaseTest, RemoveFileReportsItsResult) {
    const std::string other = TestFile(".other");
    std::ofstream(other) << "x";
    EXPECT_EQ(m_Log.RemoveFile(other.c_str()), 0);
    EXPECT_EQ(m_Log.RemoveFile(other.c_str()), -1);
}

TEST_F(LogBaseTest, MessageShowsTheTextUnderTheFrameworkTitle) {
    testing::internal::CaptureStderr();
    m_Log.Message("RegisterClassEx Failed.");
    m_Log.Message("%s %d", "code", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tovak : message: RegisterClassEx Failed.\nTovak : message: code 7\n");
}

TEST_F(LogBaseTest, JapaneseMessageReachesTheConsoleAsUtf8) {
    testing::internal::CaptureStderr();
    m_Log.Message("CreateFont正常成功。");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tovak : message: CreateFont"
              "\xe6\xad\xa3\xe5\xb8\xb8\xe6\x88\x90\xe5\x8a\x9f\xe3\x80\x82\n");
}

TEST_F(LogBaseTest, LongMessageIsCutToTheBufferWithoutHalfACharacter) {
    const std::string ascii(300, 'x');
    // 254 single bytes, then a two-byte character that would end at byte 256.
    const std::string mixed = std::string(254, 'y') + "あ";
    testing::internal::CaptureStderr();
    // Of 300 bytes 255 remain; in the second message byte 255 would be half a character, so only
    // 254 remain.
    m_Log.Message("%s", ascii.c_str());
    m_Log.Message("%s", mixed.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tovak : message: " + std::string(255, 'x') + "\n" +
                  "Tovak : message: " + std::string(254, 'y') + "\n");
}

}  // namespace
