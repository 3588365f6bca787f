/*
 * Pins down the course generator: its random series, the exact layouts it yields from program
 * start, how many values it draws and how much floor each row gets. GenerateCourse fills the
 * global g_Course and moves g_RandomState on, so results depend on the calls made before. The
 * fixture therefore restores the program's starting state ahead of each test, and two helpers turn
 * a row of g_Course into a string or a sum for comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/Course.h"
#include "tests/game/ProgramStart.h"

namespace {

std::string RowBits(int row) {
    std::string bits;
    for (int lane = 0; lane < LANES; ++lane) bits += g_Course[row][lane] ? '1' : '0';
    return bits;
}

// Summing the cells counts the floor only while floor is stored as 1 and a hole as 0.
int FloorCells(int row) {
    int floor = 0;
    for (int lane = 0; lane < LANES; ++lane) floor += g_Course[row][lane];
    return floor;
}

class CourseTest : public ::testing::Test {
protected:
    void SetUp() override { RestoreProgramStart(); }
};

TEST_F(CourseTest, GeneratorStartsAtOneAndGivesTheKnownSeries) {
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(NextRandom(), value);
}

TEST_F(CourseTest, EveryCellIsAHoleBeforeTheFirstRun) {
    const ProgramStart& start = StartOfProgram();
    for (int row = 0; row < COURSE_ROWS; ++row)
        for (int lane = 0; lane < LANES; ++lane)
            ASSERT_EQ(start.course[row][lane], CELL_HOLE) << "row " << row << " lane " << lane;
}

TEST_F(CourseTest, FirstAndSecondCoursesAfterStart) {
    GenerateCourse();
    const char* first[] = {"11111", "11111", "01011", "11001", "10011", "00111", "11100"};
    for (int row = 0; row < 7; ++row) EXPECT_EQ(RowBits(row), first[row]) << row;
    EXPECT_EQ(RowBits(50), "10001");
    EXPECT_EQ(RowBits(100), "00011");

    // The generator is not reset here, so this course continues the series where the first one
    // stopped.
    GenerateCourse();
    const char* second[] = {"11111", "11111", "00111", "10110", "10011"};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(RowBits(row), second[row]) << row;
}

TEST_F(CourseTest, EachCourseDrawsExactly9998Values) {
    GenerateCourse();
    std::uint32_t afterOne = g_RandomState;
    // Replays the draws from the starting state 1; one draw more or fewer in GenerateCourse would
    // leave another state and change the courses after it.
    g_RandomState = 1;
    for (int i = 0; i < 9998; ++i) NextRandom();
    EXPECT_EQ(g_RandomState, afterOne);
}

TEST_F(CourseTest, ARestartedProgramPlaysTheSameFirstCourse) {
    GenerateCourse();
    static std::int32_t first[COURSE_ROWS][LANES];
    std::memcpy(first, g_Course, sizeof first);
    // Overwrites the course and advances the generator, so the match below depends on the restore.
    GenerateCourse();
    RestoreProgramStart();
    GenerateCourse();
    EXPECT_EQ(std::memcmp(first, g_Course, sizeof first), 0);
}

TEST_F(CourseTest, FloorCellsPerRowFollowTheZones) {
    for (int course = 0; course < 3; ++course) {
        GenerateCourse();
        for (int row = 0; row < COURSE_ROWS; ++row) {
            // Inverted rows have 2 floor cells instead of 3: rows 50, 55, 60 and 65, then every
            // third row from 70 to 97, then even rows from 100. Rows 0 and 1 are all floor.
            bool inverted = (row >= 50 && row < 70 && row % 5 == 0) ||
                            (row >= 70 && row < 100 && (row - 70) % 3 == 0) ||
                            (row >= 100 && row % 2 == 0);
            int expected = row < 2 ? 5 : inverted ? 2 : 3;
            ASSERT_EQ(FloorCells(row), expected) << "course " << course << " row " << row;
        }
    }
}

}  // namespace
