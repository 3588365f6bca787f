#include "game/Course.h"

std::int32_t g_Course[COURSE_ROWS][LANES];
std::uint32_t g_RandomState = 1;

namespace {

// The ten ways to place three floor cells in five lanes, in ascending order
// of the row read as a binary number with lane 0 as the top digit.
const std::int32_t ROW_PATTERNS[10][LANES] = {
    {0, 0, 1, 1, 1}, {0, 1, 0, 1, 1}, {0, 1, 1, 0, 1}, {0, 1, 1, 1, 0}, {1, 0, 0, 1, 1},
    {1, 0, 1, 0, 1}, {1, 0, 1, 1, 0}, {1, 1, 0, 0, 1}, {1, 1, 0, 1, 0}, {1, 1, 1, 0, 0},
};

// Difficulty zones: every row from `first` below `end`, in steps of `step`,
// is inverted so that it keeps only two floor cells.
struct DifficultyZone {
    int first;
    int end;
    int step;
};
const DifficultyZone DIFFICULTY_ZONES[] = {
    {50, 70, 5},
    {70, 100, 3},
    {100, COURSE_ROWS, 2},
};

void InvertRow(int row) {
    for (int lane = 0; lane < LANES; ++lane) {
        g_Course[row][lane] = 1 - g_Course[row][lane];
    }
}

}  // namespace

int NextRandom() {
    g_RandomState = g_RandomState * 214013u + 2531011u;
    return static_cast<int>((g_RandomState >> 16) & 0x7FFF);
}

void GenerateCourse() {
    for (int row = 0; row < 2; ++row) {
        for (int lane = 0; lane < LANES; ++lane) g_Course[row][lane] = CELL_FLOOR;
    }
    for (int row = 2; row < COURSE_ROWS; ++row) {
        const std::int32_t* pattern = ROW_PATTERNS[NextRandom() % 10];
        for (int lane = 0; lane < LANES; ++lane) g_Course[row][lane] = pattern[lane];
    }
    for (const DifficultyZone& zone : DIFFICULTY_ZONES) {
        for (int row = zone.first; row < zone.end; row += zone.step) InvertRow(row);
    }
}
