// The game itself, watched from its own presented frames: the monotonic clock
// at the first frame, then the frame rate and the peak resident memory after
// FRAMES frames. It runs in a scratch session on the working directory's
// bmp/, so a game the user is playing keeps its log and lock.
#include <windows.h>

#include <PlatformSeam.h>

#include <cstdio>

#include "bench/startup/StartupReport.h"
#include "testkit/ScratchSession.h"

namespace {

int g_Presented = 0;

void OnStartupFrame(const seam::PresentedFrame&) {
    static double s_FirstFrame = 0;
    if (++g_Presented == 1) {
        startup::ReportFirstFrame();
        s_FirstFrame = startup::NowMicros();
    }
    if (g_Presented == startup::FRAMES) {
        double seconds = (startup::NowMicros() - s_FirstFrame) / 1e6;
        std::printf("frames-per-second %.2f\n", (startup::FRAMES - 1) / seconds);
        startup::ReportPeakMemory();
        seam::InjectClose();
    }
}

}  // namespace

int main() {
    CScratchSession session;
    if (!session.Enter("tovak-bench-startup")) return 1;
    seam::ObservePresentedFrames(OnStartupFrame);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
