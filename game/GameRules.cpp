#include "game/GameRules.h"

#include <windows.h>

#include <dinput.h>

#include <climits>

#include "game/Course.h"
#include "input/Dx8Key.h"

int g_Mode = MODE_TITLE;
int g_ModeTimer = 0;
int g_Score = 0;
int g_HiScore = START_HISCORE;
int g_TimeLeft = RUN_FRAMES;
double g_Lane = 2.0;
double g_Row = 0.0;
double g_StepLane = 0.0;
double g_StepRow = 0.0;
int g_HoldZ = 0;
int g_HoldS = 0;
int g_HoldD = 0;
int g_HoldC = 0;

const Jump JUMPS[4] = {
    {&g_HoldZ, DIK_Z, -2, +1},
    {&g_HoldS, DIK_S, -1, +2},
    {&g_HoldD, DIK_D, +1, +2},
    {&g_HoldC, DIK_C, +2, +1},
};

namespace {

// A key counts as held in every frame the keyboard does not report it up,
// the frame of its release included. The count stops short of overflowing.
void UpdateHold(int& hold, int code) {
    if (g_Key.GetState(code) == BUTTON_UP) {
        hold = 0;
    } else if (hold < INT_MAX) {
        ++hold;
    }
}

// The runner stands on a whole lane whenever it may jump; the course is half
// a lane wider than its outer lanes on either side.
bool LandsOnCourse(const Jump& jump) {
    const double lane = g_Lane + jump.lanes;
    return lane >= -0.5 && lane <= LANES - 0.5;
}

void EndRun() {
    g_Mode = MODE_GAMEOVER;
    g_ModeTimer = GAMEOVER_FRAMES;
}

void Land() {
    // The 0.2 absorbs the rounding error of the ten steps.
    g_Lane = static_cast<double>(static_cast<int>(g_Lane + 0.2));
    g_Row = static_cast<double>(static_cast<int>(g_Row + 0.2));
    if (g_Course[static_cast<int>(g_Row)][static_cast<int>(g_Lane)] == CELL_HOLE) EndRun();
}

void MoveInFlight() {
    g_Lane += g_StepLane;
    --g_ModeTimer;
    g_Row += g_StepRow;
    if (g_ModeTimer == 0) Land();
}

void TryJump() {
    for (const Jump& jump : JUMPS) {
        if (*jump.hold != 1 || !LandsOnCourse(jump)) continue;
        g_StepLane = static_cast<double>(jump.lanes) / JUMP_FRAMES;
        g_StepRow = static_cast<double>(jump.rows) / JUMP_FRAMES;
        g_Score += jump.rows;
        g_ModeTimer = JUMP_FRAMES;
        return;
    }
}

void UpdateTitle() {
    if (g_HoldZ == 1) NewGame();
}

void UpdateReady() {
    if (g_ModeTimer > 0) {
        --g_ModeTimer;
    } else {
        g_Mode = MODE_RUN;
    }
}

void UpdateRun() {
    if (g_ModeTimer > 0) {
        MoveInFlight();
    } else {
        TryJump();
    }
    --g_TimeLeft;
    if (g_TimeLeft == 0) EndRun();
    if (g_Score > g_HiScore) g_HiScore = g_Score;
}

void UpdateGameOver() {
    if (g_ModeTimer > 0) {
        --g_ModeTimer;
    } else {
        g_Mode = MODE_TITLE;
    }
}

}  // namespace

void UpdateKeyHolds() {
    for (const Jump& jump : JUMPS) UpdateHold(*jump.hold, jump.key);
}

void NewGame() {
    g_Score = 0;
    g_Lane = 2.0;
    g_Row = 0.0;
    g_Mode = MODE_READY;
    g_ModeTimer = READY_FRAMES;
    g_TimeLeft = RUN_FRAMES;
    GenerateCourse();
}

void UpdateGame() {
    UpdateKeyHolds();
    switch (g_Mode) {
        case MODE_TITLE: UpdateTitle(); break;
        case MODE_READY: UpdateReady(); break;
        case MODE_RUN: UpdateRun(); break;
        case MODE_GAMEOVER: UpdateGameOver(); break;
    }
}
