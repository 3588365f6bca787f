// Shared set-up of the application tests: windows on SDL's offscreen host,
// a runtime directory of the test's own (so the instance mutex of one test,
// or of a game running on the machine, never meets another's) and a working
// directory of its own for the log, since CTest runs tests side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <unistd.h>

#include <windows.h>

#include <PlatformSeam.h>

#include "app/App.h"
#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"
#include "testkit/SeamReset.h"
#include "tests/support/ScratchFolder.h"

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
        m_WorkDir.emplace("app-test");
        ASSERT_EQ(chdir(m_WorkDir->Path().c_str()), 0);
        NewSession();
    }
    void TearDown() override {
        // A run's content setup leaves the draw object and the font holding
        // its device until the process ends; the next run's setup would
        // overwrite them and lose that device.
        g_Font.Release();
        g_Draw.ReleaseAll();
        testsupport::ResetSeam();
        m_RuntimeDir.reset();
        ASSERT_EQ(chdir("/"), 0);
        m_WorkDir.reset();
    }

    // A fresh runtime directory stands for a fresh session: the instance
    // mutex a Create took stays held until the process ends.
    void NewSession() {
        m_RuntimeDir.emplace("app-test");
        setenv("XDG_RUNTIME_DIR", m_RuntimeDir->Path().c_str(), 1);
    }

    std::optional<testsupport::CScratchFolder> m_WorkDir;
    std::optional<testsupport::CScratchFolder> m_RuntimeDir;
};
