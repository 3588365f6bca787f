#include <windows.h>

#include "AppFixture.h"
#include "app/Dx8App.h"

namespace {

// The whole run of the program's own application object through its entry
// point: device, content, the shown window, frames while active, none while
// inactive, and the end by the close box. The scenario moves on from the
// hooks of the seam; the counter is virtual, one reading per frame period,
// so the frame timer never holds the loop.
struct Scenario {
    int cursorAtStart = 0;
    int shown = 0;
    int frames = 0;
    int cursorAtFirstFrame = 1;
    int framesWhenInactive = -1;
    int inactivePumps = 0;
    int framesDuringPause = -1;
    bool activeDuringPause = false;
    int framesAfterResume = 0;
} g_Scenario;

const int FRAMES_BEFORE_FOCUS_LOSS = 3;
const int INACTIVE_PUMPS = 50;
const int FRAMES_AFTER_RESUME = 2;

void OnFrame(const seam::PresentedFrame&) {
    Scenario& s = g_Scenario;
    if (++s.frames == 1) s.cursorAtFirstFrame = CursorCount();
    if (s.frames == FRAMES_BEFORE_FOCUS_LOSS) {
        seam::InjectFocus(false);
        s.framesWhenInactive = s.frames;
    }
    if (s.inactivePumps >= INACTIVE_PUMPS && ++s.framesAfterResume == FRAMES_AFTER_RESUME)
        seam::InjectClose();
}

void OnPump() {
    Scenario& s = g_Scenario;
    if (s.framesWhenInactive < 0 || s.inactivePumps >= INACTIVE_PUMPS) return;
    // The focus loss reaches the window during the first of these pumps.
    if (++s.inactivePumps > 1 && g_App.m_Active) s.activeDuringPause = true;
    if (s.inactivePumps == INACTIVE_PUMPS) {
        s.framesDuringPause = s.frames - s.framesWhenInactive;
        seam::InjectFocus(true);
    }
}

using Dx8AppRunTest = AppFixture;

TEST_F(Dx8AppRunTest, RunsFramesWhileActiveAndEndsWithTheWindow) {
    // g_App runs once per process; CTest gives every test a process of its own.
    if (g_App.m_DeviceReady) GTEST_SKIP() << "g_App has already run in this process";
    g_Scenario = Scenario{};
    g_Scenario.cursorAtStart = CursorCount();
    seam::UseVirtualCounter(seam::REAL_COUNTER_FREQUENCY, seam::REAL_COUNTER_FREQUENCY / 60 + 1);
    seam::OnWindowFirstShown([](HWND) { ++g_Scenario.shown; });
    seam::ObservePresentedFrames(OnFrame);
    seam::OnPump(OnPump);

    char cmdLine[] = "";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, cmdLine, SW_SHOWDEFAULT), 0);

    const Scenario& s = g_Scenario;
    EXPECT_TRUE(g_App.m_DeviceReady);
    EXPECT_TRUE(g_App.m_Quit);
    EXPECT_FALSE(IsWindow(g_App.m_hWnd));
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(s.cursorAtFirstFrame, s.cursorAtStart - 1);
    EXPECT_EQ(CursorCount(), s.cursorAtStart);
    EXPECT_EQ(s.inactivePumps, INACTIVE_PUMPS);
    EXPECT_FALSE(s.activeDuringPause);
    EXPECT_EQ(s.framesDuringPause, 0);
    EXPECT_EQ(s.frames, FRAMES_BEFORE_FOCUS_LOSS + FRAMES_AFTER_RESUME);
}

}  // namespace
