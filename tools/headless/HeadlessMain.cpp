// tovak-headless: runs the whole program — its entry point, run loop, frames
// and objects — on SDL's offscreen host with a virtual counter, fed by a key
// script, printing the game's state after every frame.
#include <windows.h>

#include <PlatformSeam.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Dx8App.h"
#include "testkit/KeyScript.h"
#include "testkit/ScratchSession.h"

namespace {

const char USAGE[] =
    "usage: tovak-headless [--capture FRAME]... < script\n"
    "Runs Tovak without a display and without waiting, on the bmp/ of the\n"
    "working directory. The program runs in a scratch directory that is also a\n"
    "user session of its own, so it neither touches the DEBUG.TXT there nor\n"
    "meets a running game. Input, one line per frame, as for tovak-trace: the\n"
    "DirectInput key codes (decimal, 0..255) down in that frame; an empty line\n"
    "means no key down; a line holding only '!' makes that frame's keyboard\n"
    "read fail. The keys of each line reach the program as key events before\n"
    "its frame. After each frame one line goes to standard output:\n"
    "  frame mode modetimer score hiscore timeleft lane row\n"
    "--capture FRAME (repeatable) has the program write its screenshot after\n"
    "that frame, kept as capture-FRAME.bmp in the working directory. At the end of the input the window\n"
    "is closed as by its close box, and the exit status is the program's. A\n"
    "line that cannot be read closes the window there and exits with status 2.\n";

const LONGLONG COUNTER_FREQUENCY = 10000000;
const LONGLONG COUNTER_STEP = COUNTER_FREQUENCY / 1000;

struct Run {
    CScratchSession session;
    std::vector<long> captures;
    long frame = 0;  // the frame whose input comes next
    long captureFrame = -1;
    bool badLine = false;
} g_Run;

bool Wanted(long frame) {
    for (long wanted : g_Run.captures) {
        if (wanted == frame) return true;
    }
    return false;
}

void KeepCapture() {
    if (g_Run.captureFrame < 0) return;
    std::string name = "capture-" + std::to_string(g_Run.captureFrame) + ".bmp";
    // Copied, not renamed: the scratch directory may lie on another file system.
    std::error_code failed;
    std::filesystem::copy_file(g_App.m_CaptureFile, g_Run.session.Kept(name),
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) std::fprintf(stderr, "tovak-headless: cannot keep %s\n", name.c_str());
    std::remove(g_App.m_CaptureFile);
    g_Run.captureFrame = -1;
}

// Feeds the next frame from the next script line, or closes the window at the
// end of the script or at a line that cannot be read.
void PrepareNextFrame() {
    std::string line;
    keyscript::Frame next;
    std::string fault;
    if (g_Run.badLine || !std::getline(std::cin, line)) {
        seam::InjectClose();
        return;
    }
    if (!keyscript::ParseLine(line, next, fault)) {
        keyscript::ReportFault("tovak-headless", g_Run.frame + 1, fault);
        g_Run.badLine = true;
        seam::InjectClose();
        return;
    }
    keyscript::Apply(next);
}

void OnShown(HWND) { PrepareNextFrame(); }

// Called at each frame's Present: the frame's game update is done, and its
// screenshot, when requested now, is written right after.
void OnPresent(const seam::PresentedFrame&) {
    KeepCapture();
    keyscript::PrintState(stdout, g_Run.frame);
    if (Wanted(g_Run.frame)) {
        g_App.m_Capture = true;
        g_Run.captureFrame = g_Run.frame;
    }
    g_Run.frame++;
    PrepareNextFrame();
}

bool ParseArguments(int argc, char** argv) {
    // Options come in pairs: "--capture FRAME".
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        char* end = nullptr;
        long frame = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
        if (std::strcmp(argv[i], "--capture") != 0 || frame < 0 || *end != '\0') return false;
        g_Run.captures.push_back(frame);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseArguments(argc, argv)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (!g_Run.session.Enter("tovak-headless")) return 1;
    seam::UseHost(seam::Host::OFFSCREEN);
    seam::UseVirtualCounter(COUNTER_FREQUENCY, COUNTER_STEP);
    seam::OnWindowFirstShown(OnShown);
    seam::ObservePresentedFrames(OnPresent);
    int status = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
    KeepCapture();
    std::fflush(stdout);
    return g_Run.badLine ? 2 : status;
}
