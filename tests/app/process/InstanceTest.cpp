// Two real processes of the program: the single-instance test and the
// instance mutex's life, which ends with its process even when it crashes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

// The identity a child runs as: the test's own user, or another one.
struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    bool other = false;
};

struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output
};

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A hung child fails the test instead of blocking it for ever.
        alarm(30);
    }
    void TearDown() override { alarm(0); }

    Child Start(const char* mode) { return StartProgram(APP_PROBE, mode); }

    // `argument` may be null. Another user runs without a runtime directory,
    // with the working directory as its home. A `gate` becomes the child's
    // descriptor 3. No child inherits another's pipes, so each one's input
    // ends when the test closes it.
    Child StartProgram(const char* program, const char* argument, const User& user = User(),
                       int gate = -1) {
        int in[2], out[2];
        Child child;
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return child;
        child.pid = fork();
        if (child.pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (gate >= 0) dup2(gate, 3);
            if (chdir(m_WorkDir.c_str()) != 0) _exit(101);
            if (user.other) {
                if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
                    _exit(103);
                unsetenv("XDG_RUNTIME_DIR");
                unsetenv("XDG_STATE_HOME");
                setenv("HOME", m_WorkDir.c_str(), 1);
            } else {
                setenv("XDG_RUNTIME_DIR", m_RuntimeDir.c_str(), 1);
            }
            execl(program, program, argument, static_cast<char*>(nullptr));
            _exit(102);
        }
        close(in[0]);
        close(out[1]);
        child.in = in[1];
        child.out = out[0];
        return child;
    }

    static std::string ReadLine(const Child& child) {
        std::string line;
        char c;
        while (read(child.out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    static std::string ReadAll(const Child& child) {
        std::string text;
        char buffer[256];
        ssize_t got;
        while ((got = read(child.out, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
        return text;
    }

    // The exit status, or -1 when the child did not exit normally.
    static int Finish(Child& child) {
        if (child.in >= 0) close(child.in);
        int status = 0;
        waitpid(child.pid, &status, 0);
        close(child.out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string RunProbe() {
        Child probe = Start("probe");
        std::string answer = ReadLine(probe);
        Finish(probe);
        return answer;
    }

    std::string LogPath() const { return m_WorkDir + "/DEBUG.TXT"; }

    testsupport::CScratchFolder m_WorkFolder{"instance-test"};
    testsupport::CScratchFolder m_RuntimeFolder{"instance-test"};
    const std::string m_WorkDir = m_WorkFolder.Path();
    const std::string m_RuntimeDir = m_RuntimeFolder.Path();
};

TEST_F(InstanceTest, SecondStartExitsAtOnceWithoutAWindowAndDeletesTheLog) {
    Child first = Start("hold");
    ASSERT_EQ(ReadLine(first), "ready");
    {
        std::ifstream log(LogPath());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "first instance\n");
    }
    Child second = Start("second");
    EXPECT_EQ(ReadAll(second), "");
    EXPECT_EQ(Finish(second), 255);
    EXPECT_FALSE(std::ifstream(LogPath()).good());
    EXPECT_EQ(Finish(first), 0);
}

TEST_F(InstanceTest, TheGameItselfExitsWithStatus255AsASecondInstance) {
    Child first = Start("hold");
    ASSERT_EQ(ReadLine(first), "ready");
    Child game = StartProgram(TOVAK, nullptr);
    EXPECT_EQ(ReadAll(game), "");
    EXPECT_EQ(Finish(game), 255);
    EXPECT_FALSE(std::ifstream(LogPath()).good());
    EXPECT_EQ(Finish(first), 0);
}

TEST_F(InstanceTest, TheMutexGoesWithItsProcessEvenAfterACrash) {
    EXPECT_EQ(RunProbe(), "free");
    Child first = Start("hold");
    ASSERT_EQ(ReadLine(first), "ready");
    EXPECT_EQ(RunProbe(), "held");
    kill(first.pid, SIGKILL);
    EXPECT_EQ(Finish(first), -1);
    EXPECT_EQ(RunProbe(), "free");
}

// A double click on the menu entry: several starts at the same moment, each
// of which finds no instance running. One of them runs, the others stop.
TEST_F(InstanceTest, OfEightStartsAtTheSameMomentExactlyOneRuns) {
    const int ROUNDS = 100;
    const int STARTS = 8;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        int gate[2];
        ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
        Child starts[STARTS];
        for (Child& start : starts) start = StartProgram(APP_PROBE, "race", User(), gate[0]);
        close(gate[0]);
        close(gate[1]);  // all of them go now

        // Each says "ready" or stops, before any of them is told to end.
        bool ready[STARTS];
        for (int i = 0; i < STARTS; ++i) ready[i] = ReadLine(starts[i]) == "ready";
        EXPECT_EQ(std::count(ready, ready + STARTS, true), 1);
        for (int i = 0; i < STARTS; ++i) EXPECT_EQ(Finish(starts[i]), ready[i] ? 0 : 255);
    }
}

// Another local user who gets to /tmp first, with a directory or a link
// where the lock once fell back to, disables nothing: the lock lives under
// the victim's home. Acting as two users needs root, as in CI.
TEST_F(InstanceTest, AnotherUsersPlantsInTmpDoNotLetASecondInstanceStart) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    User victim{nobody->pw_uid, nobody->pw_gid, true};
    ASSERT_EQ(chown(m_WorkDir.c_str(), victim.uid, victim.gid), 0);
    const std::string planted = "/tmp/tovak-" + std::to_string(victim.uid);
    const std::string target = m_RuntimeDir + "/target";
    ASSERT_EQ(mkdir(target.c_str(), 0777), 0);

    struct Plant {
        const char* name;
        bool link;
    };
    for (const Plant& plant : {Plant{"directory", false}, Plant{"link", true}}) {
        SCOPED_TRACE(plant.name);
        // Another run of this test may have planted it already; only our
        // own plant is removed again.
        bool ours = plant.link ? symlink(target.c_str(), planted.c_str()) == 0
                               : mkdir(planted.c_str(), 0777) == 0;
        struct stat info;
        ASSERT_EQ(lstat(planted.c_str(), &info), 0);

        Child first = StartProgram(APP_PROBE, "hold", victim);
        ASSERT_EQ(ReadLine(first), "ready");
        Child second = StartProgram(APP_PROBE, "second", victim);
        EXPECT_EQ(ReadAll(second), "");
        EXPECT_EQ(Finish(second), 255);
        EXPECT_EQ(Finish(first), 0);
        if (ours && plant.link) unlink(planted.c_str());
        if (ours && !plant.link) rmdir(planted.c_str());
    }
}

}  // namespace
