#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// Runs the scenario and writes what it saw on one line of standard error.
void RunScenario() {
    g_Scenario = Scenario{};
    g_Scenario.cursorAtStart = CursorCount();
    seam::UseVirtualCounter(seam::REAL_COUNTER_FREQUENCY, seam::REAL_COUNTER_FREQUENCY / 60 + 1);
    seam::OnWindowFirstShown([](HWND) { ++g_Scenario.shown; });
    seam::ObservePresentedFrames(OnFrame);
    seam::OnPump(OnPump);

    char cmdLine[] = "";
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, cmdLine, SW_SHOWDEFAULT);

    const Scenario& s = g_Scenario;
    std::fprintf(stderr,
                 "exit %d device %d quit %d window %d shown %d cursor at first frame %+d, "
                 "at end %+d; inactive pumps %d, active during pause %d, frames during "
                 "pause %d; frames %d\n",
                 exitCode, g_App.m_DeviceReady, g_App.m_Quit, IsWindow(g_App.m_hWnd), s.shown,
                 s.cursorAtFirstFrame - s.cursorAtStart, CursorCount() - s.cursorAtStart,
                 s.inactivePumps, s.activeDuringPause, s.framesDuringPause, s.frames);
}

using Dx8AppRunTest = AppFixture;

// g_App runs once per process, and other tests of this program run it too,
// so the scenario runs in a child: the "threadsafe" style starts this program
// afresh for it, running only this test, and its line is matched here (a
// leak report after it would change its exit status).
TEST_F(Dx8AppRunTest, RunsFramesWhileActiveAndEndsWithTheWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string expected =
        "exit 0 device 1 quit 1 window 0 shown 1 cursor at first frame -1, at end \\+0; "
        "inactive pumps " +
        std::to_string(INACTIVE_PUMPS) + ", active during pause 0, frames during pause 0; frames " +
        std::to_string(FRAMES_BEFORE_FOCUS_LOSS + FRAMES_AFTER_RESUME) + "\n";
    EXPECT_EXIT(
        {
            RunScenario();
            // The child ends here, where no tear-down would remove its
            // scratch folders.
            TearDown();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^" + expected);
}

}  // namespace
