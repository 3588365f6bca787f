#include "tests/game/ProgramStart.h"

#include <cstring>

#include "game/GameRules.h"

namespace {

// The game's state has constant initialisers, so it is in place before this
// runs during the start of the program, ahead of main and of every test.
void Take(ProgramStart& s) {
    s.mode = g_Mode;
    s.modeTimer = g_ModeTimer;
    s.score = g_Score;
    s.hiScore = g_HiScore;
    s.timeLeft = g_TimeLeft;
    s.lane = g_Lane;
    s.row = g_Row;
    s.stepLane = g_StepLane;
    s.stepRow = g_StepRow;
    s.holdZ = g_HoldZ;
    s.holdS = g_HoldS;
    s.holdD = g_HoldD;
    s.holdC = g_HoldC;
    s.randomState = g_RandomState;
    std::memcpy(s.course, g_Course, sizeof s.course);
}

ProgramStart s_Start;
const bool s_Taken = (Take(s_Start), true);

}  // namespace

const ProgramStart& StartOfProgram() { return s_Start; }

void RestoreProgramStart() {
    g_Mode = s_Start.mode;
    g_ModeTimer = s_Start.modeTimer;
    g_Score = s_Start.score;
    g_HiScore = s_Start.hiScore;
    g_TimeLeft = s_Start.timeLeft;
    g_Lane = s_Start.lane;
    g_Row = s_Start.row;
    g_StepLane = s_Start.stepLane;
    g_StepRow = s_Start.stepRow;
    g_HoldZ = s_Start.holdZ;
    g_HoldS = s_Start.holdS;
    g_HoldD = s_Start.holdD;
    g_HoldC = s_Start.holdC;
    g_RandomState = s_Start.randomState;
    std::memcpy(g_Course, s_Start.course, sizeof g_Course);
}
