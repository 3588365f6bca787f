// The whole frame of the game against its memory bound, in one process. The
// game runs through WinMain on SDL's offscreen host with the frame timer on
// a virtual counter, so no frame waits and the X server's time is not
// counted; a key script keeps it jumping onto floor. Each frame's time runs
// from one presented frame to the next and so holds the whole frame step:
// the run loop, pacing, input, clear, the 30 course cells, the runner, the
// text and the copy into the window surface. After each frame, outside its
// time, the bound is measured: a memset of a 640 x 480 x 4 back buffer and a
// memcpy of it into a second block, as a window surface would take it, timed
// on its third pass so that its blocks are as warm as the frame's own.
// Prints the medians over the busiest frames, those of a jump, and the median
// of each frame's ratio to the bound measured next to it.
#include <windows.h>

#include <PlatformSeam.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/startup/StartupReport.h"
#include "game/Course.h"
#include "game/GameRules.h"

namespace {

const int MEASURED_FRAMES = 600;
const std::size_t FRAME_BYTES = 640 * 480 * 4;
const int JUMP_KEYS[] = {KEY_S, KEY_D, KEY_Z, KEY_C};
const double JUMP_LANES[] = {-1, 1, -2, 2};
const double JUMP_ROWS[] = {2, 2, 1, 1};

struct Samples {
    std::vector<double> frame, bound, ratio;
};
Samples g_Samples;
int g_Presented = 0;
double g_LastPresent = 0;
bool g_Reported = false;

void Hold(int code) {
    unsigned char state[256] = {};
    if (code >= 0) state[code] = 0x80;
    seam::HoldKeys(state);
}

// A jump from the runner's cell that stays on the course and lands on floor.
int SafeJump() {
    for (int i = 0; i < 4; i++) {
        int lane = static_cast<int>(g_Lane + JUMP_LANES[i]);
        int row = static_cast<int>(g_Row + JUMP_ROWS[i]);
        if (g_Lane + JUMP_LANES[i] < 0 || lane >= LANES || row >= COURSE_ROWS) continue;
        if (g_Course[row][lane] == CELL_FLOOR) return JUMP_KEYS[i];
    }
    return JUMP_KEYS[0];
}

const int BOUND_PASSES = 3;

double BoundMicros() {
    static std::vector<unsigned char> back(FRAME_BYTES), surface(FRAME_BYTES);
    double micros = 0;
    for (int pass = 0; pass < BOUND_PASSES; ++pass) {
        const double start = startup::NowMicros();
        std::memset(back.data(), pass, back.size());
        asm volatile("" ::"r"(back.data()) : "memory");
        std::memcpy(surface.data(), back.data(), back.size());
        asm volatile("" ::"r"(surface.data()) : "memory");
        micros = startup::NowMicros() - start;
    }
    return micros;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report() {
    std::printf("frame-median-us %.1f\n", Median(g_Samples.frame));
    std::printf("bound-median-us %.1f\n", Median(g_Samples.bound));
    std::printf("frame-to-bound %.3f\n", Median(g_Samples.ratio));
    std::fflush(stdout);
}

void OnFrame(const seam::PresentedFrame&) {
    if (g_Reported) return;
    const double now = startup::NowMicros();
    const bool jumping = g_Mode == MODE_RUN && g_ModeTimer > 0;
    if (jumping && g_Presented > 0) {
        const double frame = now - g_LastPresent, bound = BoundMicros();
        g_Samples.frame.push_back(frame);
        g_Samples.bound.push_back(bound);
        g_Samples.ratio.push_back(frame / bound);
    }
    g_Presented++;
    if (g_Mode == MODE_TITLE) Hold(g_Presented % 2 ? KEY_Z : -1);
    if (g_Mode == MODE_RUN && g_ModeTimer == 0) Hold(g_Presented % 2 ? SafeJump() : -1);
    if (static_cast<int>(g_Samples.frame.size()) >= MEASURED_FRAMES) {
        Report();
        g_Reported = true;
        seam::InjectClose();
    }
    g_LastPresent = startup::NowMicros();
}

}  // namespace

int main() {
    seam::UseHost(seam::Host::OFFSCREEN);
    seam::UseVirtualCounter(10000000, 10000);
    seam::ObservePresentedFrames(OnFrame);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
