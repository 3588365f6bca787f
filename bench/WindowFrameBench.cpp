// The game's real frame as a player's machine runs it: WinMain in a real
// window on the display (an Xvfb of the caller's), presented through the
// window surface, unpaced by the virtual counter, which makes the frame
// timer's spin end at once without changing what a frame does. The key
// script keeps it jumping onto floor. Prints the median CPU of this process
// per frame of a jump, from one present to the next, and the X server's CPU
// per frame beside it (bench/FrameCpu.h).
// Usage: tovak-bench-window-frame [X_SERVER_PID]
#include <windows.h>

#include <PlatformSeam.h>

#include "bench/FrameCpu.h"
#include "bench/JumpScript.h"

namespace {

framecpu::CFrameCpu* g_pCpu = nullptr;
int g_Presented = 0;
bool g_Done = false;

void OnFrame(const seam::PresentedFrame&) {
    if (g_Done) return;
    if (g_pCpu->FrameEnded(jumpscript::Jumping())) {
        g_pCpu->Report();
        g_Done = true;
        seam::InjectClose();
    }
    jumpscript::PressNextKeys(++g_Presented);
}

}  // namespace

int main(int argc, char** argv) {
    framecpu::CFrameCpu cpu(framecpu::ServerPidFrom(argc, argv, 1));
    g_pCpu = &cpu;
    seam::UseHost(seam::Host::WINDOW);
    jumpscript::RunUnpaced();
    seam::ObservePresentedFrames(OnFrame);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
