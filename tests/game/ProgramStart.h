// The game's state as the program itself starts it, taken before any test
// runs, so tests can check that start and begin each case from it.
#pragma once

#include <cstdint>

#include "game/Course.h"

struct ProgramStart {
    int mode;
    int modeTimer;
    int score;
    int hiScore;
    int timeLeft;
    double lane;
    double row;
    double stepLane;
    double stepRow;
    int holdZ, holdS, holdD, holdC;
    std::uint32_t randomState;
    std::int32_t course[COURSE_ROWS][LANES];
};

const ProgramStart& StartOfProgram();

// Puts the course, the generator and the run state back as the program
// started them.
void RestoreProgramStart();
