#include "game/GameScreen.h"

#include <cmath>

#include "game/Course.h"
#include "game/GameRules.h"
#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"

namespace {

// Texture slots: the two kinds of cell, then the runner.
const int SLOT_HOLE = 1;
const int SLOT_FLOOR = 2;
const int SLOT_RUNNER = 3;

const int CELL_SIZE = 96;
const int FIRST_LANE_X = 128;
const int RUNNER_Y = 432;
const int CENTRE_LANE = 2;
const int CENTRE_LANE_X = 320;
const int RUNNER_SIZE = 80;
const int RUNNER_SOURCE = 8;

// Rows strictly between g_Row - 1 and g_Row + 5 are on the screen. Only the
// rows around g_Row can pass that test, so only they are tried.
const int ROWS_BEFORE = 2;
const int ROWS_AFTER = 6;

// The centre line of each mode that has one, printed with the mode timer as
// its value; only the countdown's format shows it.
struct CentreLine {
    int mode;
    int x;
    int y;
    const char* format;
};
const CentreLine CENTRE_LINES[] = {
    {MODE_TITLE, 264, 236, "PRESS Z BUTTON"},
    {MODE_READY, 284, 236, "READY? %2d"},
    {MODE_GAMEOVER, 288, 236, "GAMEOVER"},
};

// The value lines at the top left, one under another.
const int VALUES_X = 0;
const int HI_Y = 32;
const int SCORE_Y = 48;
const int TIME_Y = 64;

int CellSlot(int cell) { return cell == CELL_HOLE ? SLOT_HOLE : SLOT_FLOOR; }

bool RowVisible(int row) {
    double i = row;
    return g_Row - 1 < i && i < g_Row + 5;
}

void DrawCourse() {
    int first = static_cast<int>(g_Row) - ROWS_BEFORE;
    int last = static_cast<int>(g_Row) + ROWS_AFTER;
    if (first < 0) first = 0;
    if (last > COURSE_ROWS - 1) last = COURSE_ROWS - 1;
    for (int lane = 0; lane < LANES; lane++) {
        for (int row = first; row <= last; row++) {
            if (!RowVisible(row)) continue;
            int y = RUNNER_Y - static_cast<int>(std::trunc((row - g_Row) * CELL_SIZE));
            g_Draw.DrawSprite(CellSlot(g_Course[row][lane]), FIRST_LANE_X + CELL_SIZE * lane, y, 0,
                              0, CELL_SIZE, CELL_SIZE, 0);
        }
    }
}

void DrawRunner() {
    int x = CENTRE_LANE_X + static_cast<int>(std::trunc((g_Lane - CENTRE_LANE) * CELL_SIZE));
    g_Draw.DrawSprite(SLOT_RUNNER, x, RUNNER_Y, RUNNER_SOURCE, RUNNER_SOURCE, RUNNER_SIZE,
                      RUNNER_SIZE, FLIP_HORIZONTAL);
}

void DrawCentreLine() {
    for (const CentreLine& line : CENTRE_LINES) {
        if (line.mode == g_Mode) g_Font.Print(line.x, line.y, line.format, g_ModeTimer);
    }
}

void DrawValues() {
    g_Font.Print(VALUES_X, HI_Y, "HI %d", g_HiScore);
    g_Font.Print(VALUES_X, SCORE_Y, "SCORE %d", g_Score);
    g_Font.Print(VALUES_X, TIME_Y, "TIME %d", g_TimeLeft / FRAMES_PER_SECOND);
}

}  // namespace

int LoadGameTextures() {
    g_Draw.CreateTexture(SLOT_HOLE, "bmp/map1.bmp", OPAQUE_WHITE);
    g_Draw.CreateTexture(SLOT_FLOOR, "bmp/map0.bmp", OPAQUE_WHITE);
    g_Draw.CreateTexture(SLOT_RUNNER, "bmp/player.bmp", 0);
    return 0;
}

int GameFrame() {
    UpdateGame();
    DrawGame();
    return 0;
}

void DrawGame() {
    DrawCourse();
    DrawRunner();
    DrawCentreLine();
    DrawValues();
}

int ExitGame() { return 0; }
