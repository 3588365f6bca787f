// Key scripts, shared by the trace and headless tools: one line per frame,
// holding the DirectInput key codes (decimal, 0..255) that are down in that
// frame, or only "!" when that frame's keyboard read fails.
#pragma once

#include <cstdio>
#include <string>

namespace keyscript {

const int CODES = 256;

// A frame's keyboard as the keyboard's state read gives it: bit 7 of the
// byte of each key code that is down.
struct Frame {
    bool readFails = false;
    unsigned char state[CODES] = {};
};

// Parses one line; on a line it cannot read returns false with `fault` set.
bool ParseLine(const std::string& line, Frame& frame, std::string& fault);

// Hands the frame to the program's keyboard: its keys are held from the next
// event pump on, or its keyboard state read fails.
void Apply(const Frame& frame);

// Prints the game's state after frame `frame` as one output line:
// "frame mode modetimer score hiscore timeleft lane row".
void PrintState(std::FILE* out, long frame);

// The line that stops a run at an unreadable script line, on standard error.
void ReportFault(const char* tool, long lineNumber, const std::string& fault);

}  // namespace keyscript
