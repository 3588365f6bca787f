// fopen as the program's own code calls it: no file is written through a
// link, whatever the mode, and reading is left alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

// Plants a link, a plain file or nothing at m_Name, opens it with fopen and judges the outcome by
// the returned stream and the bytes left on disk. Contents reads those bytes through its own
// ifstream, so a stream under test must be closed first. SetUp gives each test a target holding
// "kept", and the loops over m_Name remove it after every round so that the next mode starts
// without it.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WriteStreamsTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(m_Target) << "kept"; }

    // Declared before the two paths because members are initialised in this order and both call
    // Path().
    testsupport::CScratchFolder m_Folder{"streams-test"};
    const std::string m_Target = m_Folder.Path() + "/target";
    const std::string m_Name = m_Folder.Path() + "/name";
};

TEST_F(WriteStreamsTest, NoModeThatWritesGoesThroughALink) {
    struct Plant {
        const char* name;
        int (*make)(const char* target, const char* link);
    };
    for (const Plant& plant : {Plant{"symbolic link", symlink}, Plant{"second name", link}}) {
        for (const char* mode : {"w", "wb", "a", "ab", "r+", "w+", "a+", "wx"}) {
            SCOPED_TRACE(std::string(plant.name) + ", mode " + mode);
            ASSERT_EQ(plant.make(m_Target.c_str(), m_Name.c_str()), 0);
            std::FILE* stream = std::fopen(m_Name.c_str(), mode);
            EXPECT_EQ(stream, nullptr);
            // Opening with "a" or "r+" alone changes no byte, so an open that got through is also
            // written to, which makes the damage show in the target's contents.
            if (stream != nullptr) {
                std::fputs("written", stream);
                std::fclose(stream);
            }
            EXPECT_EQ(Contents(m_Target), "kept");
            // Removes the link and leaves the target; otherwise the next round's symlink or link
            // would fail because the name exists.
            ASSERT_EQ(unlink(m_Name.c_str()), 0);
        }
    }
}

TEST_F(WriteStreamsTest, PlainFilesAreWrittenAsTheModeSays) {
    struct Case {
        const char* mode;
        const char* before;  // null: no file
        const char* after;
    };
    // "r+" overwrites from offset 0 without cutting, so "old" becomes exactly "new" because both
    // are three bytes long.
    const Case cases[] = {{"w", "old", "new"},    {"wb", nullptr, "new"}, {"a", "old", "oldnew"},
                          {"a+", nullptr, "new"}, {"r+", "old", "new"},   {"w+", "old", "new"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The temporary stream closes at the semicolon, so the old text is on disk before fopen
        // runs.
        if (c.before != nullptr) std::ofstream(m_Name) << c.before;
        std::FILE* stream = std::fopen(m_Name.c_str(), c.mode);
        ASSERT_NE(stream, nullptr);
        std::fputs("new", stream);
        std::fclose(stream);
        EXPECT_EQ(Contents(m_Name), c.after);
        std::remove(m_Name.c_str());
    }
    // The x asks for exclusive creation, which fails here because SetUp already made the target.
    EXPECT_EQ(std::fopen(m_Target.c_str(), "wx"), nullptr);
}

// A device has no length to cut: writing to it opens as before.
TEST_F(WriteStreamsTest, DevicesOpenForWritingInEveryMode) {
    for (const char* mode : {"w", "wb", "a", "w+"}) {
        SCOPED_TRACE(mode);
        std::FILE* stream = std::fopen("/dev/null", mode);
        ASSERT_NE(stream, nullptr);
        EXPECT_GE(std::fputs("discarded", stream), 0);
        std::fclose(stream);
    }
}

TEST_F(WriteStreamsTest, ReadingFollowsLinksAsBefore) {
    ASSERT_EQ(symlink(m_Target.c_str(), m_Name.c_str()), 0);
    std::FILE* stream = std::fopen(m_Name.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // Four bytes are read into eight zeroed ones, so the rest terminates the string built below.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, stream), 4u);
    std::fclose(stream);
    EXPECT_EQ(std::string(text), "kept");
}

}  // namespace
