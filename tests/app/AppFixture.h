// Shared set-up of the application tests: windows on SDL's offscreen host,
// a runtime directory of the test's own (so the instance mutex of one test,
// or of a game running on the machine, never meets another's) and a working
// directory of its own for the log, since CTest runs tests side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <windows.h>

#include "PlatformSeam.h"
#include "app/App.h"
#include "tests/support/SeamReset.h"

// Starts `app` as WinMain does, with an empty command line; returns Create's
// result.
inline int CreateApp(CApp* app) {
    static char s_CmdLine[] = "";
    return CApp::Create(app, GetModuleHandleA(nullptr), nullptr, s_CmdLine, SW_SHOWDEFAULT);
}

// The cursor's display count, left as it was.
inline int CursorCount() {
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        seam::UseHost(seam::Host::OFFSCREEN);
        testsupport::ResetSeam();
        // g_App keeps its window class until the process ends; a test that
        // ran it earlier in this process must not refuse the next Create.
        UnregisterClassA("TovakClass", GetModuleHandleA(nullptr));
        m_WorkDir = MakeDirectory();
        ASSERT_EQ(chdir(m_WorkDir.c_str()), 0);
        NewSession();
    }
    void TearDown() override {
        testsupport::ResetSeam();
        std::error_code ignored;
        std::filesystem::remove_all(m_RuntimeDir, ignored);
        ASSERT_EQ(chdir("/"), 0);
        std::filesystem::remove_all(m_WorkDir, ignored);
    }

    // A fresh runtime directory stands for a fresh session: the instance
    // mutex a Create took stays held until the process ends.
    void NewSession() {
        std::error_code ignored;
        if (!m_RuntimeDir.empty()) std::filesystem::remove_all(m_RuntimeDir, ignored);
        m_RuntimeDir = MakeDirectory();
        setenv("XDG_RUNTIME_DIR", m_RuntimeDir.c_str(), 1);
    }

    static std::string MakeDirectory() {
        char pattern[] = "/tmp/tovak-app-test-XXXXXX";
        return mkdtemp(pattern) != nullptr ? pattern : "";
    }

    std::string m_WorkDir;
    std::string m_RuntimeDir;
};
