#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

#include <PlatformSeam.h>
#include <dinput.h>

#include "game/Course.h"
#include "game/GameRules.h"
#include "input/Dx8Key.h"
#include "tests/game/GameKeys.h"
#include "tests/game/ProgramStart.h"

namespace {

class GameRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(GameInputWindow(), nullptr); }

    void SetUp() override {
        Frame({});
        Frame({});  // every key counter back to up
        RestoreProgramStart();
    }

    // One frame: the keyboard poll, then the game's update.
    void Frame(std::initializer_list<int> down) {
        PollKeys(down);
        UpdateGame();
    }

    void FailedFrame() {
        seam::FailCall(seam::Fail::GET_DEVICE_STATE_KEYBOARD, 1, DIERR_INPUTLOST);
        g_Key.Poll();
        UpdateGame();
    }

    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Frame({});
    }

    // From the title to the frame that turns the mode to run (F61).
    void StartRun() {
        Frame({DIK_Z});
        Idle(61);
        ASSERT_EQ(g_Mode, MODE_RUN);
        ASSERT_EQ(g_TimeLeft, RUN_FRAMES);
    }

    // Makes every cell floor, so that no landing ends the run.
    void FloorEverywhere() {
        for (auto& row : g_Course)
            for (auto& cell : row) cell = CELL_FLOOR;
    }

    // Presses `key` for one frame and lets the jump run to its landing.
    void Jump(int key) {
        Frame({key});
        Idle(JUMP_FRAMES);
    }
};

TEST_F(GameRulesTest, ProgramStartsOnTheTitle) {
    const ProgramStart& start = StartOfProgram();
    EXPECT_EQ(start.mode, MODE_TITLE);
    EXPECT_EQ(start.modeTimer, 0);
    EXPECT_EQ(start.hiScore, 100);
    EXPECT_EQ(start.score, 0);
    EXPECT_EQ(start.timeLeft, 3600);
    EXPECT_EQ(start.lane, 2.0);
    EXPECT_EQ(start.row, 0.0);
    EXPECT_EQ(start.stepLane, 0.0);
    EXPECT_EQ(start.stepRow, 0.0);
    EXPECT_EQ(start.holdZ + start.holdS + start.holdD + start.holdC, 0);
    Idle(200);
    EXPECT_EQ(g_Mode, MODE_TITLE);
}

TEST_F(GameRulesTest, ReadyCountdownThenFirstRunFrame) {
    Frame({DIK_Z});  // F0
    EXPECT_EQ(g_Mode, MODE_READY);
    EXPECT_EQ(g_ModeTimer, 60);
    EXPECT_EQ(g_Course[0][0], CELL_FLOOR);  // NewGame laid out a course
    for (int shown = 59; shown >= 0; --shown) {
        Frame({DIK_Z});  // held keys change nothing in the countdown
        ASSERT_EQ(g_Mode, MODE_READY);
        ASSERT_EQ(g_ModeTimer, shown);
    }
    Frame({});  // F61
    EXPECT_EQ(g_Mode, MODE_RUN);
    EXPECT_EQ(g_ModeTimer, 0);
    EXPECT_EQ(g_TimeLeft, 3600);
    Frame({});  // F62: the time starts
    EXPECT_EQ(g_TimeLeft, 3599);
}

TEST_F(GameRulesTest, AJumpTakesElevenFramesAndScoresAtItsStart) {
    StartRun();
    FloorEverywhere();
    Frame({DIK_S});
    EXPECT_EQ(g_Score, 2);
    EXPECT_EQ(g_ModeTimer, 10);
    EXPECT_EQ(g_Lane, 2.0);  // the start frame does not move
    EXPECT_EQ(g_Row, 0.0);
    for (int step = 1; step < JUMP_FRAMES; ++step) {
        Frame({DIK_S});
        EXPECT_NEAR(g_Lane, 2.0 - 0.1 * step, 1e-9);
        EXPECT_NEAR(g_Row, 0.2 * step, 1e-9);
    }
    Frame({});  // landing frame snaps to whole numbers
    EXPECT_EQ(g_Lane, 1.0);
    EXPECT_EQ(g_Row, 2.0);
    EXPECT_EQ(g_ModeTimer, 0);
    Frame({DIK_D});  // the frame after the landing may jump again
    EXPECT_EQ(g_ModeTimer, 10);
    EXPECT_EQ(g_Score, 4);
}

TEST_F(GameRulesTest, JumpTableChoosesTheFirstKeyWhoseLaneAllowsIt) {
    struct Case {
        double lane;
        std::initializer_list<int> keys;
        double lane_after;
        double row_after;
        int points;
    };
    const Case cases[] = {
        {2, {DIK_Z, DIK_S}, 0, 1, 1},  // Z wins
        {1, {DIK_Z, DIK_S}, 0, 2, 2},  // Z refused, S taken
        {0, {DIK_Z}, 0, 0, 0},        {1, {DIK_Z}, 1, 0, 0}, {0, {DIK_S}, 0, 0, 0},
        {4, {DIK_D}, 4, 0, 0},        {3, {DIK_C}, 3, 0, 0}, {4, {DIK_C}, 4, 0, 0},
        {4, {DIK_Z}, 2, 1, 1},        {3, {DIK_D}, 4, 2, 2}, {2, {DIK_C}, 4, 1, 1},
        {0, {DIK_C, DIK_D}, 1, 2, 2},  // D before C
    };
    for (const Case& c : cases) {
        SetUp();
        StartRun();
        FloorEverywhere();
        g_Lane = c.lane;
        Frame(c.keys);
        Idle(JUMP_FRAMES);
        EXPECT_EQ(g_Lane, c.lane_after) << "from lane " << c.lane;
        EXPECT_EQ(g_Row, c.row_after) << "from lane " << c.lane;
        EXPECT_EQ(g_Score, c.points) << "from lane " << c.lane;
        EXPECT_EQ(g_Mode, MODE_RUN);
    }
}

TEST_F(GameRulesTest, KeysFirstPressedInFlightAreLost) {
    StartRun();
    FloorEverywhere();
    Frame({DIK_D});
    Idle(3);
    Frame({DIK_S});  // pressed mid-jump and held through the landing
    for (int i = 0; i < 10; ++i) Frame({DIK_S});
    EXPECT_EQ(g_Lane, 3.0);
    EXPECT_EQ(g_Score, 2);
    EXPECT_EQ(g_ModeTimer, 0);
}

TEST_F(GameRulesTest, OneFrameReleaseDoesNotMakeANewPress) {
    StartRun();
    FloorEverywhere();
    for (int i = 0; i <= JUMP_FRAMES; ++i) Frame({DIK_D});  // held through the jump
    ASSERT_EQ(g_ModeTimer, 0);
    Frame({});  // reported released: still counts as held
    EXPECT_EQ(g_HoldD, 12);
    Frame({DIK_D});  // pressed again at once: the count goes on, no jump
    EXPECT_EQ(g_HoldD, 13);
    EXPECT_EQ(g_ModeTimer, 0);
    EXPECT_EQ(g_Score, 2);
    Frame({});
    Frame({});  // reported up: the count resets
    EXPECT_EQ(g_HoldD, 0);
    Frame({DIK_D});
    EXPECT_EQ(g_Score, 4);
}

TEST_F(GameRulesTest, ZHeldAcrossTheTitleDoesNotStartARun) {
    g_Mode = MODE_GAMEOVER;
    g_ModeTimer = 2;
    for (int i = 0; i < 10; ++i) Frame({DIK_Z});
    EXPECT_EQ(g_Mode, MODE_TITLE);
    Frame({});  // reported released: still held
    Frame({DIK_Z});
    EXPECT_EQ(g_Mode, MODE_TITLE);
    Frame({});
    Frame({});  // up
    Frame({DIK_Z});
    EXPECT_EQ(g_Mode, MODE_READY);
}

TEST_F(GameRulesTest, LandingInAHoleEndsTheRunInTheLandingFrame) {
    StartRun();
    g_Course[2][3] = CELL_HOLE;
    g_HiScore = 1;
    Frame({DIK_D});
    EXPECT_EQ(g_Score, 2);
    EXPECT_EQ(g_HiScore, 2);  // taken before the landing
    Idle(JUMP_FRAMES - 1);
    EXPECT_EQ(g_Mode, MODE_RUN);
    int timeBefore = g_TimeLeft;
    Frame({});
    EXPECT_EQ(g_Mode, MODE_GAMEOVER);
    EXPECT_EQ(g_ModeTimer, 90);
    EXPECT_EQ(g_TimeLeft, timeBefore - 1);  // the time still counted down
}

TEST_F(GameRulesTest, GameOverHoldsNinetyFramesThenTitleThenANewRun) {
    StartRun();
    g_Course[2][3] = CELL_HOLE;
    Jump(DIK_D);  // frame E
    ASSERT_EQ(g_Mode, MODE_GAMEOVER);
    for (int left = 89; left >= 0; --left) {
        Frame({DIK_Z});  // Z pressed during the hold is not a start
        ASSERT_EQ(g_Mode, MODE_GAMEOVER);
        ASSERT_EQ(g_ModeTimer, left);
    }
    Frame({});  // E+91
    EXPECT_EQ(g_Mode, MODE_TITLE);
    EXPECT_EQ(g_Lane, 3.0);  // the runner stays where the run left it
    EXPECT_EQ(g_Row, 2.0);
    EXPECT_EQ(g_Score, 2);
    Frame({});
    Frame({DIK_Z});  // E+93: a new press starts the next course
    EXPECT_EQ(g_Mode, MODE_READY);
    EXPECT_EQ(g_Score, 0);
    EXPECT_EQ(g_Lane, 2.0);
    EXPECT_EQ(g_Row, 0.0);
}

TEST_F(GameRulesTest, TheTimeLimitEndsTheRunInItsLastFrameEvenInMidJump) {
    StartRun();
    FloorEverywhere();
    Idle(3600 - 5);
    EXPECT_EQ(g_TimeLeft, 5);
    Frame({DIK_D});  // a jump that the limit cuts short still scores
    EXPECT_EQ(g_Score, 2);
    Idle(3);
    EXPECT_EQ(g_Mode, MODE_RUN);
    Frame({});
    EXPECT_EQ(g_TimeLeft, 0);
    EXPECT_EQ(g_Mode, MODE_GAMEOVER);
    EXPECT_EQ(g_ModeTimer, 90);
    EXPECT_NEAR(g_Lane, 2.4, 1e-9);  // left between lanes
    EXPECT_NEAR(g_Row, 0.8, 1e-9);
    Idle(100);
    EXPECT_EQ(g_Mode, MODE_TITLE);
    EXPECT_NEAR(g_Lane, 2.4, 1e-9);
}

TEST_F(GameRulesTest, HoleAndTimeLimitInTheSameFrameMakeOneGameOver) {
    StartRun();
    FloorEverywhere();
    g_Course[2][3] = CELL_HOLE;
    Idle(3600 - 11);
    Frame({DIK_D});
    Idle(JUMP_FRAMES);
    EXPECT_EQ(g_TimeLeft, 0);
    EXPECT_EQ(g_Mode, MODE_GAMEOVER);
    EXPECT_EQ(g_ModeTimer, 90);
    Frame({});
    EXPECT_EQ(g_ModeTimer, 89);
}

TEST_F(GameRulesTest, HighScoreRisesOnlyAboveItself) {
    StartRun();
    FloorEverywhere();
    g_HiScore = 4;
    Jump(DIK_D);
    Jump(DIK_S);
    EXPECT_EQ(g_Score, 4);
    EXPECT_EQ(g_HiScore, 4);
    Frame({DIK_Z});
    EXPECT_EQ(g_Score, 5);
    EXPECT_EQ(g_HiScore, 5);  // while the run goes on
}

TEST_F(GameRulesTest, FailedReadsFreezeTheKeysNotTheGame) {
    StartRun();
    FloorEverywhere();
    Frame({DIK_D});
    FailedFrame();  // D stays pushed: the hold count grows, no new jump
    EXPECT_EQ(g_HoldD, 2);
    EXPECT_NEAR(g_Lane, 2.1, 1e-9);
    EXPECT_EQ(g_TimeLeft, 3598);
}

TEST_F(GameRulesTest, HoldCountsSaturate) {
    g_HoldZ = INT_MAX - 1;
    Frame({DIK_Z});
    Frame({DIK_Z});
    EXPECT_EQ(g_HoldZ, INT_MAX);
    EXPECT_EQ(g_Mode, MODE_TITLE);
}

}  // namespace
