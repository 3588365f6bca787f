// The game's rules: title, ready countdown, run and game over; four knight
// jumps on Z, S, D and C; landing, the 60-second limit, score and high score.
// Time is counted in frames, at the program's frame rate.
#pragma once

#include "base/Constants.h"

const int MODE_TITLE = 0;
const int MODE_READY = 1;
const int MODE_RUN = 2;
const int MODE_GAMEOVER = 3;

const int READY_FRAMES = FRAMES_PER_SECOND;
const int RUN_SECONDS = 60;
const int RUN_FRAMES = RUN_SECONDS * FRAMES_PER_SECOND;
const int JUMP_FRAMES = 10;
const int GAMEOVER_FRAMES = 90;
const int START_HISCORE = 100;

extern int g_Mode;
extern int g_ModeTimer;
extern int g_Score;
extern int g_HiScore;
extern int g_TimeLeft;
extern double g_Lane;
extern double g_Row;
extern double g_StepLane;
extern double g_StepRow;
extern int g_HoldZ;
extern int g_HoldS;
extern int g_HoldD;
extern int g_HoldC;

// A jump on `key` moves by whole lanes (towards lane 0 is negative) and rows,
// in JUMP_FRAMES equal steps, and scores the rows it gains.
struct Jump {
    int* hold;
    int key;
    int lanes;
    int rows;
};

// Tried in this order; the first just-pressed key whose jump lands on the
// course jumps.
extern const Jump JUMPS[4];

// One frame of the game: the key holds, then the current mode.
void UpdateGame();
void UpdateKeyHolds();
// Starts a run from the title.
void NewGame();
