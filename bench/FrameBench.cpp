// The whole frame of the game against its memory bound, in one process. The
// game runs through WinMain on SDL's offscreen host with the frame timer on
// a virtual counter, so no frame waits and the X server's time is not
// counted; a key script keeps it jumping onto floor. Each frame's time runs
// from one presented frame to the next and so holds the whole frame step:
// the run loop, pacing, input, clear, the 30 course cells, the runner, the
// text and the copy into the window surface. Every BLOCK frames the bound is
// measured, outside the frames' time: a memset of a 640 x 480 x 4 back
// buffer and a memcpy of it into a second block, as a window surface would
// take it, pass after pass, so that its blocks are as warm as the frame's
// own. The frame after it, whose buffers it has pushed out of the cache, is
// not counted. Prints the medians over the busiest frames, those of a jump,
// and of the bound, and their ratio.
#include <windows.h>

#include <PlatformSeam.h>

#include <cstring>
#include <vector>

#include "bench/JumpScript.h"
#include "bench/Median.h"
#include "bench/startup/StartupReport.h"

namespace {

const int MEASURED_FRAMES = 600;
const std::size_t FRAME_BYTES = 640 * 480 * 4;

const int BLOCK = 30;
const int BOUND_PASSES = 10;

std::vector<double> g_Frames, g_Bounds;
bool g_SkipNext = false;
int g_Presented = 0;
double g_LastPresent = 0;
bool g_Reported = false;

// The bound's passes, the first (its blocks cold) not counted.
void MeasureBound() {
    static std::vector<unsigned char> back(FRAME_BYTES), surface(FRAME_BYTES);
    for (int pass = 0; pass <= BOUND_PASSES; ++pass) {
        const double start = startup::NowMicros();
        std::memset(back.data(), pass, back.size());
        asm volatile("" ::"r"(back.data()) : "memory");
        std::memcpy(surface.data(), back.data(), back.size());
        asm volatile("" ::"r"(surface.data()) : "memory");
        if (pass > 0) g_Bounds.push_back(startup::NowMicros() - start);
    }
}

void Report() {
    const double frame = bench::Median(g_Frames), bound = bench::Median(g_Bounds);
    std::printf("frame-median-us %.1f\n", frame);
    std::printf("bound-median-us %.1f\n", bound);
    std::printf("frame-to-bound %.3f\n", frame / bound);
    std::fflush(stdout);
}

void OnFrame(const seam::PresentedFrame&) {
    if (g_Reported) return;
    const double now = startup::NowMicros();
    const bool jumping = jumpscript::Jumping();
    if (jumping && g_Presented > 0 && !g_SkipNext) g_Frames.push_back(now - g_LastPresent);
    g_SkipNext = g_Presented % BLOCK == 0;
    if (g_SkipNext) MeasureBound();
    g_Presented++;
    jumpscript::PressNextKeys(g_Presented);
    if (static_cast<int>(g_Frames.size()) >= MEASURED_FRAMES) {
        Report();
        g_Reported = true;
        seam::InjectClose();
    }
    g_LastPresent = startup::NowMicros();
}

}  // namespace

int main() {
    seam::UseHost(seam::Host::OFFSCREEN);
    jumpscript::RunUnpaced();
    seam::ObservePresentedFrames(OnFrame);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
