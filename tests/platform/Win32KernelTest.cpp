/*
 * Exercises the Win32 calls for mutexes, files, module handles, counters and message boxes as they
 * behave on Linux. A named mutex is a file in a private directory: the runtime directory if it
 * qualifies, else one under the state home, and the mutex tests steer that choice through
 * environment variables, modes and owners. The file tests read a small file made for each test, or
 * bytes served from memory. The counter tests switch between the real clock and a virtual one,
 * which is state shared by the process, so the tests that switch go back to the real one at the
 * end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <PlatformSeam.h>
#include <mmsystem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

// Each test gets its own runtime directory and state home, so no real
// instance of the game and no other test shares its mutexes.
class Win32MutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any mutex call of the test. The variables belong to the whole process, which
        // is why TearDown takes them out again.
        setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
        setenv("XDG_STATE_HOME", m_StateHome.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_STATE_HOME");
    }

    bool Exists(const std::string& name) {
        struct stat info;
        // Looks at the entry itself without following it, so a link counts as existing even if its
        // target does not.
        return lstat((m_Dir + "/" + name).c_str(), &info) == 0;
    }

    // The mode of a path under the state home, or -1 when it is missing.
    int StateMode(const std::string& name) {
        struct stat info;
        if (lstat((m_StateHome + "/" + name).c_str(), &info) != 0) return -1;
        // Drops the file type and keeps the permission bits along with set-id and sticky, so a
        // comparison with 0700 also fails if one of those is set.
        return int(info.st_mode & 07777);
    }

    // The folders have to be declared before the two paths: members are initialised in the order
    // of declaration, and the paths are taken from the folders.
    testsupport::CScratchFolder m_RuntimeFolder{"mutex-test"};
    testsupport::CScratchFolder m_StateFolder{"mutex-test"};
    const std::string m_Dir = m_RuntimeFolder.Path();
    const std::string m_StateHome = m_StateFolder.Path();
};

TEST_F(Win32MutexTest, OpenFindsAMutexOnlyWhileAHandleHoldsIt) {
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    HANDLE created = CreateMutexA(nullptr, FALSE, "Tovak");
    ASSERT_NE(created, nullptr);
    // CreateMutexA gives a valid handle for a new mutex and for an existing one. The last error is
    // what tells them apart, so it has to be read before another call can change it.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Other"), nullptr);

    HANDLE again = CreateMutexA(nullptr, FALSE, "Tovak");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_TRUE(CloseHandle(created));
    // The opened handle alone keeps it alive.
    HANDLE third = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak");
    EXPECT_NE(third, nullptr);
    EXPECT_TRUE(CloseHandle(third));
    // This was the last handle, after the creating one had already gone. The name must now be free
    // again, and closing the same handle a second time fails.
    EXPECT_TRUE(CloseHandle(opened));
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    EXPECT_FALSE(CloseHandle(opened));
}

TEST_F(Win32MutexTest, NamesStayInsideTheRuntimeDirectory) {
    HANDLE handle = CreateMutexA(nullptr, FALSE, "../Global\\x/y");
    ASSERT_NE(handle, nullptr);
    // Characters that could lead out of the directory are written as a percent sign and their hex
    // code: "." becomes %2E, "/" becomes %2F and the backslash %5C. The whole name is thus one
    // file name.
    EXPECT_TRUE(Exists("%2E%2E%2FGlobal%5Cx%2Fy.mutex"));
    CloseHandle(handle);
    // Linux allows 255 bytes in one file name, so 300 letters and the suffix cannot be stored, and
    // the result is null.
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, std::string(300, 'n').c_str()), nullptr);
}

TEST_F(Win32MutexTest, PlantedLinksAreNotFollowed) {
    const std::string target = m_Dir + "/target";
    // The link sits at the very name the mutex would use and points to a file that does not exist.
    // Creating the mutex through the link would make that file, which the last check rules out.
    ASSERT_EQ(symlink(target.c_str(), (m_Dir + "/Tovak.mutex").c_str()), 0);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Tovak"), nullptr);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    EXPECT_FALSE(Exists("target"));
}

// A runtime directory that is missing, relative or not private gives way to
// one under the state home, which holds the mutex just as well.
TEST_F(Win32MutexTest, WithoutAPrivateRuntimeDirectoryTheStateHomeHoldsTheMutex) {
    struct Case {
        const char* runtime;  // null: unset; "" : the test's own, with `mode`
        mode_t mode;
    };
    // Of the modes, 0777 and 0755 let others in. 0500 keeps them out but does not let the owner
    // write, and it gives way to the state home as well.
    const Case cases[] = {{nullptr, 0}, {"relative/dir", 0}, {"", 0777}, {"", 0755}, {"", 0500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime == nullptr ? "unset" : c.runtime[0] ? c.runtime : "mode");
        SCOPED_TRACE(c.mode);
        if (c.runtime == nullptr)
            unsetenv("XDG_RUNTIME_DIR");
        else if (c.runtime[0] != '\0')
            setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        else
            chmod(m_Dir.c_str(), c.mode);

        HANDLE first = CreateMutexA(nullptr, FALSE, "Tovak");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(StateMode("tovak"), 0700);
        // A missing file still fails here: StateMode gives -1, and -1 & 0777 is 0777, not 0600.
        EXPECT_EQ(StateMode("tovak/Tovak.mutex") & 0777, 0600);
        EXPECT_FALSE(Exists("Tovak.mutex"));
        HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak");
        EXPECT_NE(opened, nullptr);
        // Finding the mutex again shows that each call settles on the same directory; if the
        // choice varied, two instances could each believe they were the first.
        HANDLE second = CreateMutexA(nullptr, FALSE, "Tovak");
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
        for (HANDLE handle : {first, opened, second})
            if (handle != nullptr) CloseHandle(handle);

        // Puts back the mode and the variable for the next case. All handles are closed by then,
        // so that case starts without a mutex.
        chmod(m_Dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
    }
}

// The game's launcher may have made the state directory readable by others;
// as long as only the user may write there, the mutex lives there.
TEST_F(Win32MutexTest, AStateDirectoryOthersMayOnlyReadHoldsTheMutex) {
    unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(mkdir((m_StateHome + "/tovak").c_str(), 0755), 0);
    // The mode given to mkdir is cut down by the umask, so it is set once more to be exactly 0755.
    ASSERT_EQ(chmod((m_StateHome + "/tovak").c_str(), 0755), 0);
    HANDLE first = CreateMutexA(nullptr, FALSE, "Tovak");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(StateMode("tovak/Tovak.mutex"), -1);
    HANDLE second = CreateMutexA(nullptr, FALSE, "Tovak");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    CloseHandle(second);
    CloseHandle(first);
}

// Without XDG_STATE_HOME (or with a relative one) the state home is
// ~/.local/state, made with its parents, each private to the user.
TEST_F(Win32MutexTest, TheDefaultStateHomeIsMadeUnderHome) {
    unsetenv("XDG_RUNTIME_DIR");
    const char* savedHome = std::getenv("HOME");
    // The text is copied before HOME is changed, since setenv may invalidate the pointer from
    // getenv. Later the pointer is used just to tell whether HOME was set.
    const std::string oldHome = savedHome != nullptr ? savedHome : "";
    for (const char* state : {static_cast<const char*>(nullptr), "relative/state"}) {
        SCOPED_TRACE(state == nullptr ? "unset" : state);
        // Each case gets a home of its own, so the directories are made afresh and the second case
        // does not find those of the first.
        const std::string home = m_StateHome + "/home" + (state == nullptr ? "1" : "2");
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        setenv("HOME", home.c_str(), 1);
        if (state == nullptr)
            unsetenv("XDG_STATE_HOME");
        else
            setenv("XDG_STATE_HOME", state, 1);

        HANDLE handle = CreateMutexA(nullptr, FALSE, "Tovak");
        EXPECT_NE(handle, nullptr);
        // StateMode takes paths relative to the state home, so that prefix and the slash after it
        // are cut off, leaving "home1" or "home2".
        const std::string under = home.substr(m_StateHome.size() + 1);
        EXPECT_EQ(StateMode(under + "/.local"), 0700);
        EXPECT_EQ(StateMode(under + "/.local/state"), 0700);
        EXPECT_EQ(StateMode(under + "/.local/state/tovak"), 0700);
        EXPECT_NE(StateMode(under + "/.local/state/tovak/Tovak.mutex"), -1);
        if (handle != nullptr) CloseHandle(handle);
    }
    if (savedHome != nullptr)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
}

// A state directory that is a link, not private, or no directory is not
// used; the program is told once on standard error, and runs on unlocked.
TEST_F(Win32MutexTest, WithNoPrivatePlaceTheMutexIsRefusedWithOneLine) {
    // Others may read the runtime directory now, so it no longer qualifies and the choice falls to
    // the state home.
    chmod(m_Dir.c_str(), 0755);
    const std::string state = m_StateHome + "/tovak";
    const std::string elsewhere = m_StateHome + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    struct Plant {
        const char* name;
        std::string make;
    };
    // Each entry spoils the state directory in a different way. The link leads to a directory of
    // mode 0700, so it is refused for being a link and not for what it points to. mkdir -m sets
    // the mode regardless of the umask, so the group really may write.
    const Plant plants[] = {
        {"link to a private directory", "ln -s " + elsewhere + " " + state},
        {"directory others may write", "mkdir -m 0775 " + state},
        {"plain file", "touch " + state},
    };
    testing::internal::CaptureStderr();
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.name);
        ASSERT_EQ(std::system(plant.make.c_str()), 0);
        EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Tovak"), nullptr);
        EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
        std::error_code ignored;
        // Removes a link itself and not the directory behind it, so "elsewhere" is still there for
        // the last check. With the error code passed in, a failure does not throw.
        std::filesystem::remove_all(state, ignored);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    // Three plants with two calls each are six refusals, yet one line is written. As the line
    // comes once per process, no earlier test may have caused it.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("no private directory for the single-instance lock"), std::string::npos)
        << told;
    EXPECT_FALSE(Exists("Tovak.mutex"));
    struct stat info;
    EXPECT_NE(lstat((elsewhere + "/Tovak.mutex").c_str(), &info), 0);
}

// A lock directory that belongs to another user is never used, though its
// mode is the private one: the runtime directory gives way to the state
// home, and a state directory of another user's leaves no place at all.
// Owning a directory as another user needs root, as in CI.
TEST_F(Win32MutexTest, ALockDirectoryOfAnotherUsersIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    const uid_t NOBODY = 65534;
    // The mode stays as it was, and root could write there in any case, so the owner is the one
    // thing left to rule this directory out.
    ASSERT_EQ(chown(m_Dir.c_str(), NOBODY, NOBODY), 0);
    HANDLE first = CreateMutexA(nullptr, FALSE, "Tovak");
    EXPECT_NE(first, nullptr);
    EXPECT_FALSE(Exists("Tovak.mutex"));
    EXPECT_NE(StateMode("tovak/Tovak.mutex"), -1);
    if (first != nullptr) CloseHandle(first);

    unsetenv("XDG_RUNTIME_DIR");
    const std::string state = m_StateHome + "/tovak";
    // The directory is normally there from the first mutex, and then this call simply fails. The
    // mutex file is removed next, so that finding none at the end means none was made.
    mkdir(state.c_str(), 0700);
    unlink((state + "/Tovak.mutex").c_str());
    ASSERT_EQ(chown(state.c_str(), NOBODY, NOBODY), 0);
    // Told on standard error once per process, as another test shows.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Tovak"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(StateMode("tovak/Tovak.mutex"), -1);
}

TEST_F(Win32MutexTest, FailuresOnRequest) {
    // With the mutex held, opening it would succeed, so the null below can come from the requested
    // failure alone.
    HANDLE held = CreateMutexA(nullptr, FALSE, "Tovak");
    seam::FailCall(seam::Fail::OPEN_MUTEX, 1, 0);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    seam::FailCall(seam::Fail::CREATE_MUTEX, 1, 0);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Tovak"), nullptr);
    CloseHandle(held);
}

// Gives each test a file of ten known bytes in the current directory. It is named after the test,
// so tests do not touch each other's files.
class Win32FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Name =
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bin";
        std::ofstream(m_Name, std::ios::binary) << "0123456789";
    }
    void TearDown() override { std::remove(m_Name.c_str()); }

    HANDLE Open(const char* name) {
        return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }

    std::string m_Name;
};

TEST_F(Win32FileTest, ReadsUpToTheEndOfTheFile) {
    HANDLE file = Open(m_Name.c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[25] = {};
    // Starts at a value no read here can give, so a count that was not written would show.
    DWORD read = 99;
    EXPECT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_TRUE(ReadFile(file, buffer, 25, &read, nullptr));
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    // Reading at the end of the file succeeds with a count of 0. A caller has to look at the count
    // to know the end, as the result is false just for a real failure such as the closed handle
    // below.
    EXPECT_TRUE(ReadFile(file, buffer, 25, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(ReadFile(file, buffer, 25, &read, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(file));
}

TEST_F(Win32FileTest, MissingFilesAndDirectoriesDoNotOpen) {
    EXPECT_EQ(Open("no-such-file.png"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Open("."), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // The file exists and can be read, so the refusal is down to the creation mode: opening an
    // existing file is accepted, this one is not.
    EXPECT_EQ(
        CreateFileA(m_Name.c_str(), GENERIC_READ, 0, nullptr, 2 /* CREATE_ALWAYS */, 0, nullptr),
        INVALID_HANDLE_VALUE);
}

TEST_F(Win32FileTest, ServedBytesOpenUnderTheirNameOnly) {
    const char bytes[] = "served\0bytes";
    // The text holds a zero byte in the middle, so its length comes from sizeof: 13 with the
    // terminator, 12 served. A length taken with strlen would stop at 6.
    seam::ServeFileFromMemory("served.png", bytes, sizeof bytes - 1);
    HANDLE served = Open("served.png");
    HANDLE onDisk = Open(m_Name.c_str());
    // Serving ends before anything is read. The handle that is already open must still give all
    // its bytes, while a new open of the name fails.
    seam::ServeFileFromMemory(nullptr, nullptr, 0);
    ASSERT_NE(served, INVALID_HANDLE_VALUE);
    ASSERT_NE(onDisk, INVALID_HANDLE_VALUE);
    char buffer[32] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(served, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), std::string(bytes, sizeof bytes - 1));
    EXPECT_TRUE(ReadFile(onDisk, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "0123456789");
    EXPECT_TRUE(CloseHandle(served));
    EXPECT_TRUE(CloseHandle(onDisk));
    // No longer served, and no such file on disk.
    EXPECT_EQ(Open("served.png"), INVALID_HANDLE_VALUE);

    // A length of 0 with a valid pointer serves an empty file. That is different from the null
    // name, which ends serving: the file opens and its first read returns 0 bytes.
    seam::ServeFileFromMemory("empty.png", bytes, 0);
    HANDLE empty = Open("empty.png");
    seam::ServeFileFromMemory(nullptr, nullptr, 0);
    ASSERT_NE(empty, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadFile(empty, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(empty));
}

TEST(Win32Module, OnlyTheProgramItselfHasAHandle) {
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
    EXPECT_EQ(GetModuleHandleA("d3d8.dll"), nullptr);
}

TEST(Win32Counter, VirtualCounterCarriesOnAndMovesOnlyWhenTold) {
    LARGE_INTEGER before, value;
    QueryPerformanceCounter(&before);
    seam::UseVirtualCounter(3579545);
    // The virtual counter starts no lower than the last real reading, so a program that subtracts
    // an earlier reading does not see time run backwards.
    const LONGLONG base = seam::VirtualCounter();
    EXPECT_GE(base, before.QuadPart);
    QueryPerformanceFrequency(&value);
    EXPECT_EQ(value.QuadPart, 3579545);
    QueryPerformanceCounter(&value);
    EXPECT_EQ(value.QuadPart, base);
    seam::AdvanceCounter(500);
    QueryPerformanceCounter(&value);
    EXPECT_EQ(value.QuadPart, base + 500);
    // Sleeping moves the virtual counter by the time asked for: 1000 ms at 3579545 ticks a second
    // adds 3579545.
    Sleep(1000);
    EXPECT_EQ(seam::VirtualCounter(), base + 500 + 3579545);
    seam::UseRealCounter();
}

TEST(Win32Counter, SteppingCounterAdvancesAfterEachReading) {
    seam::UseVirtualCounter(10000000, 7);
    const LONGLONG base = seam::VirtualCounter();
    LARGE_INTEGER first, second;
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    EXPECT_EQ(first.QuadPart, base);
    EXPECT_EQ(second.QuadPart, base + 7);
    Sleep(2);
    // Two readings of 7 ticks each add 14, and 2 ms at 10000000 ticks a second add 20000. Asking
    // the seam for the value does not step the counter, or the first reading would not have
    // equalled base.
    EXPECT_EQ(seam::VirtualCounter(), base + 14 + 20000);
    seam::UseRealCounter();
}

TEST(Win32Counter, RealCounterCountsNanosecondsForward) {
    LARGE_INTEGER frequency, first, second;
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    // Equality is allowed, since two readings in a row may give the same value.
    EXPECT_GE(second.QuadPart, first.QuadPart);
}

TEST(Win32Counter, PeriodRequestsAreMatchedByReleases) {
    EXPECT_EQ(timeBeginPeriod(0), MMRESULT(TIMERR_NOCANDO));
    EXPECT_EQ(timeBeginPeriod(1), MMRESULT(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOERROR));
    // The one request was released by the call before, so there is nothing left to release. A
    // period of 0 is refused from the start.
    EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOCANDO));
}

TEST(Win32MessageBox, WithoutADisplayTheTextGoesToStandardError) {
    // Chooses the host without a display, so that MessageBoxA does not wait for a user: it writes
    // the title, a colon and the text as one line and answers IDOK at once.
    seam::UseHost(seam::Host::OFFSCREEN);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "RegisterClassEx Failed.", "Tovak : message", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tovak : message: RegisterClassEx Failed.\n");
}

}  // namespace
