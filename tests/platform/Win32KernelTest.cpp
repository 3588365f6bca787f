#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlatformSeam.h"

namespace {

// Each test gets its own runtime directory, so no real instance of the
// game and no other test shares its mutexes.
class Win32MutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tovak-mutex-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
        unsetenv("XDG_RUNTIME_DIR");
    }

    bool Exists(const std::string& name) {
        struct stat info;
        return lstat((m_Dir + "/" + name).c_str(), &info) == 0;
    }

    std::string m_Dir;
};

TEST_F(Win32MutexTest, OpenFindsAMutexOnlyWhileAHandleHoldsIt) {
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    HANDLE created = CreateMutexA(nullptr, FALSE, "Tovak");
    ASSERT_NE(created, nullptr);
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
    EXPECT_TRUE(CloseHandle(opened));
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    EXPECT_FALSE(CloseHandle(opened));
}

TEST_F(Win32MutexTest, NamesStayInsideTheRuntimeDirectory) {
    HANDLE handle = CreateMutexA(nullptr, FALSE, "../Global\\x/y");
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(Exists("%2E%2E%2FGlobal%5Cx%2Fy.mutex"));
    CloseHandle(handle);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, std::string(300, 'n').c_str()), nullptr);
}

TEST_F(Win32MutexTest, PlantedLinksAreNotFollowed) {
    const std::string target = m_Dir + "/target";
    ASSERT_EQ(symlink(target.c_str(), (m_Dir + "/Tovak.mutex").c_str()), 0);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Tovak"), nullptr);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    EXPECT_FALSE(Exists("target"));
}

TEST_F(Win32MutexTest, ASharedRuntimeDirectoryIsNotUsed) {
    chmod(m_Dir.c_str(), 0777);
    HANDLE handle = CreateMutexA(nullptr, FALSE, "Tovak");
    EXPECT_FALSE(Exists("Tovak.mutex"));
    if (handle != nullptr) CloseHandle(handle);
}

TEST_F(Win32MutexTest, FailuresOnRequest) {
    HANDLE held = CreateMutexA(nullptr, FALSE, "Tovak");
    seam::FailCall("OpenMutexA", 1, 0);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak"), nullptr);
    seam::FailCall("CreateMutexA", 1, 0);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Tovak"), nullptr);
    CloseHandle(held);
}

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
    DWORD read = 99;
    EXPECT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_TRUE(ReadFile(file, buffer, 25, &read, nullptr));
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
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
    EXPECT_EQ(
        CreateFileA(m_Name.c_str(), GENERIC_READ, 0, nullptr, 2 /* CREATE_ALWAYS */, 0, nullptr),
        INVALID_HANDLE_VALUE);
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
    const LONGLONG base = seam::VirtualCounter();
    EXPECT_GE(base, before.QuadPart);
    QueryPerformanceFrequency(&value);
    EXPECT_EQ(value.QuadPart, 3579545);
    QueryPerformanceCounter(&value);
    EXPECT_EQ(value.QuadPart, base);
    seam::AdvanceCounter(500);
    QueryPerformanceCounter(&value);
    EXPECT_EQ(value.QuadPart, base + 500);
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
    EXPECT_EQ(seam::VirtualCounter(), base + 14 + 20000);
    seam::UseRealCounter();
}

TEST(Win32Counter, RealCounterCountsNanosecondsForward) {
    LARGE_INTEGER frequency, first, second;
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    EXPECT_GE(second.QuadPart, first.QuadPart);
}

TEST(Win32Counter, PeriodRequestsAreMatchedByReleases) {
    EXPECT_EQ(timeBeginPeriod(0), MMRESULT(TIMERR_NOCANDO));
    EXPECT_EQ(timeBeginPeriod(1), MMRESULT(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOCANDO));
}

TEST(Win32MessageBox, WithoutADisplayTheTextGoesToStandardError) {
    seam::UseHost(seam::Host::OFFSCREEN);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "RegisterClassEx Failed.", "Tovak : message", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tovak : message: RegisterClassEx Failed.\n");
}

}  // namespace
