// tovak-trace: replays a key script through the game's own keyboard object
// and rules, printing the game's state after every frame. The keys reach the
// keyboard as key events on a window of SDL's offscreen host, the road real
// keys take; a failed read is the keyboard's own state read failing.
#include <windows.h>

#include <PlatformSeam.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "game/GameRules.h"
#include "input/Dx8Key.h"
#include "testkit/KeyScript.h"

namespace {

const char USAGE[] =
    "usage: tovak-trace < script\n"
    "Replays a key script through the game's keyboard counters and rules.\n"
    "Input, one line per frame: the DirectInput key codes (decimal, 0..255,\n"
    "separated by spaces) that the keyboard read finds down in that frame; an\n"
    "empty line means no key down; a line holding only '!' makes that frame's\n"
    "keyboard read fail. Codes 238..255 are never looked at, and codes that no\n"
    "key produces are never found down.\n"
    "Each frame: one keyboard poll, one game update, then one output line:\n"
    "  frame mode modetimer score hiscore timeleft lane row\n"
    "(lane and row as %.17g). A line that cannot be read stops the replay with\n"
    "a message naming the line and exit status 2; end of input exits 0.\n"
    "Like the game, the keyboard object writes its set-up line to DEBUG.TXT in\n"
    "the working directory.\n";

// The key messages the pump posts are not needed; they are only let go.
void DropMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fputs(USAGE, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    seam::UseHost(seam::Host::OFFSCREEN);
    if (seam::OpenInputWindow() == nullptr) {
        std::fputs("tovak-trace: cannot open a window on the offscreen host\n", stderr);
        return 1;
    }
    std::string line;
    keyscript::Frame input;
    for (long frame = 0; std::getline(std::cin, line); ++frame) {
        std::string fault;
        if (!keyscript::ParseLine(line, input, fault)) {
            keyscript::ReportFault("tovak-trace", frame + 1, fault);
            return 2;
        }
        keyscript::Apply(input);
        g_Key.Poll();
        DropMessages();
        UpdateGame();
        keyscript::PrintState(stdout, frame);
    }
    return 0;
}
