// Run's start in full screen: a content setup that asks for it (1) has the
// switch made before the window is first shown, and a failed switch ends the
// run with 1, the window never shown.
#include <windows.h>

#include "AppFixture.h"
#include "app/Dx8App.h"

namespace {

class CStartProbe : public CDx8App {
public:
    int Run() override { return m_Result = CDx8App::Run(); }
    // The game's own setup, then the probe's answer; a failed setup answers
    // before doing anything.
    int InitContent() override {
        if (m_Content == -1) return -1;
        CDx8App::InitContent();
        return m_Content;
    }
    int ChangeWindow() override {
        ++m_Switches;
        return m_SwitchFails ? 1 : CDx8App::ChangeWindow();
    }

    int m_Content = 1;
    bool m_SwitchFails = false;
    int m_Switches = 0;
    int m_Result = 0;
    using CDx8App::m_FullScreen;
};

CStartProbe* g_Probe = nullptr;
int g_Shown = 0;
bool g_ShownFullScreen = false;

void OnShown(HWND) {
    ++g_Shown;
    g_ShownFullScreen = g_Probe->m_FullScreen;
    seam::InjectClose();
}

class Dx8AppStartTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_Shown = 0;
        g_ShownFullScreen = false;
        seam::OnWindowFirstShown(OnShown);
    }

    // Runs the probe's whole life; returns Run's result.
    int RunProbe(CStartProbe& probe) {
        g_Probe = &probe;
        m_Cursor = CursorCount();
        EXPECT_EQ(CreateApp(&probe), 0);
        return probe.m_Result;
    }

    int m_Cursor = 0;
};

TEST_F(Dx8AppStartTest, RequestedFullScreenIsTheFirstShownState) {
    CStartProbe probe;
    EXPECT_EQ(RunProbe(probe), 0);
    EXPECT_EQ(probe.m_Switches, 1);
    EXPECT_EQ(g_Shown, 1);
    EXPECT_TRUE(g_ShownFullScreen);
    EXPECT_EQ(CursorCount(), m_Cursor);
}

TEST_F(Dx8AppStartTest, FailedSwitchOrSetupEndsTheRunUnshown) {
    struct Case {
        int content;
        bool switchFails;
        int switches;
    } cases[] = {{1, true, 1}, {-1, false, 0}};
    for (const Case& c : cases) {
        CStartProbe probe;
        probe.m_Content = c.content;
        probe.m_SwitchFails = c.switchFails;
        EXPECT_EQ(RunProbe(probe), 1) << c.content;
        EXPECT_EQ(probe.m_Switches, c.switches) << c.content;
        EXPECT_EQ(g_Shown, 0) << c.content;
        EXPECT_EQ(CursorCount(), m_Cursor) << c.content;
        DestroyWindow(probe.m_hWnd);
        NewSession();
    }
}

}  // namespace
