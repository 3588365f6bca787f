// The game itself, watched from its own presented frames: with no argument,
// the monotonic clock at the first frame, then the frame rate and the peak
// resident memory after FRAMES frames; with --frame-work, the time of the frame's own work over the
// busiest frames, those of a jump, in a run that keeps jumping onto floor. The
// frame timer then runs on a virtual counter, so no frame waits, and frames go
// to SDL's offscreen host, so the X server's own time is not counted.
#include <windows.h>

#include <dinput.h>
#include <PlatformSeam.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/startup/StartupReport.h"
#include "game/Course.h"
#include "game/GameRules.h"

namespace {

const int MEASURED_FRAMES = 600;
const int JUMP_KEYS[] = {DIK_S, DIK_D, DIK_Z, DIK_C};
const double JUMP_LANES[] = {-1, 1, -2, 2};
const double JUMP_ROWS[] = {2, 2, 1, 1};

int g_Presented = 0;
double g_LastPresent = 0;
std::vector<double> g_FrameMicros;
bool g_Reported = false;

void Hold(int code) {
    unsigned char state[256] = {};
    if (code >= 0) state[code] = 0x80;
    seam::HoldKeys(state);
}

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

void OnWorkFrame(const seam::PresentedFrame&) {
    if (g_Reported) return;
    double now = startup::NowMicros();
    bool jumping = g_Mode == MODE_RUN && g_ModeTimer > 0;
    if (jumping && g_Presented > 0) {
        g_FrameMicros.push_back(now - g_LastPresent);
    }
    g_Presented++;
    if (g_Mode == MODE_TITLE) Hold(g_Presented % 2 ? DIK_Z : -1);
    if (g_Mode == MODE_RUN && g_ModeTimer == 0) Hold(g_Presented % 2 ? SafeJump() : -1);
    if (static_cast<int>(g_FrameMicros.size()) >= MEASURED_FRAMES) {
        std::sort(g_FrameMicros.begin(), g_FrameMicros.end());
        std::printf("frame-work-median-us %.1f\n", g_FrameMicros[g_FrameMicros.size() / 2]);
        std::printf("frame-work-p99-us %.1f\n", g_FrameMicros[g_FrameMicros.size() * 99 / 100]);
        g_Reported = true;
        seam::InjectClose();
    }
    g_LastPresent = startup::NowMicros();
}

}  // namespace

int main(int argc, char** argv) {
    bool frameWork = argc > 1 && std::strcmp(argv[1], "--frame-work") == 0;
    if (frameWork) {
        seam::UseHost(seam::Host::OFFSCREEN);
        seam::UseVirtualCounter(10000000, 10000);
        seam::ObservePresentedFrames(OnWorkFrame);
    } else {
        seam::ObservePresentedFrames(OnStartupFrame);
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
