// The frame step on the whole program: the run of g_App on SDL's offscreen
// host, watched from its presented frames.
#include <windows.h>

#include <sys/stat.h>

#include "AppFixture.h"
#include "app/Dx8App.h"
#include "gfx/Dx8Draw.h"

namespace {

bool Exists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

using FrameStepTest = AppFixture;

TEST_F(FrameStepTest, FrameBeforeContentSetupNeitherWaitsNorReadsInput) {
    seam::UseVirtualCounter(1000, 1);
    ASSERT_FALSE(g_Draw.m_Ready);
    LONGLONG before = seam::VirtualCounter();
    EXPECT_EQ(g_App.Frame(), 0);
    EXPECT_EQ(seam::VirtualCounter(), before);
    EXPECT_EQ(seam::CallCount(seam::Fail::DIRECT_INPUT_CREATE), 0);
}

// A request set during frame 2 is written at the end of frame 2, once: the
// frames after it write nothing.
struct CaptureWatch {
    int frames = 0;
    bool writtenAtItsFrame = false;
    bool clearedAfterwards = false;
};
CaptureWatch g_Watch;

void WatchCapture(const seam::PresentedFrame&) {
    ++g_Watch.frames;
    if (g_Watch.frames == 2) g_App.m_Capture = true;
    if (g_Watch.frames == 3) {
        g_Watch.writtenAtItsFrame = Exists("capture.bmp");
        g_Watch.clearedAfterwards = !g_App.m_Capture;
        std::remove("capture.bmp");
    }
    if (g_Watch.frames == 6) seam::InjectClose();
}

TEST_F(FrameStepTest, ScreenshotIsWrittenAtTheEndOfTheRequestingFrameOnly) {
    seam::UseVirtualCounter(10000000, 10000);
    seam::ObservePresentedFrames(WatchCapture);
    EXPECT_EQ(CreateApp(&g_App), 0);
    EXPECT_EQ(g_Watch.frames, 6);
    EXPECT_TRUE(g_Watch.writtenAtItsFrame);
    EXPECT_TRUE(g_Watch.clearedAfterwards);
    EXPECT_FALSE(Exists("capture.bmp"));
}

}  // namespace
