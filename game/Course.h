// The course: 10000 rows of five lanes, each cell floor or hole, laid out by
// a generator that is never seeded from outside, so every launch plays the
// same series of courses.
#pragma once

#include <cstdint>

const int COURSE_ROWS = 10000;
const int LANES = 5;

const int CELL_HOLE = 0;
const int CELL_FLOOR = 1;

// Row-major, row 0 where the runner starts. All holes until the first run.
extern std::int32_t g_Course[COURSE_ROWS][LANES];
extern std::uint32_t g_RandomState;

// Next value 0..32767 of the linear congruential generator.
int NextRandom();

// Lays out every row, drawing one value per row from row 2 on.
void GenerateCourse();
