#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include "app/FrameTimer.h"
#include "testkit/SeamReset.h"

namespace {

// Every counter reading moves the virtual counter on by `step` counts, so a
// Wait spins through readings without real time passing. Readings count
// from the one the timer takes at construction.
class FrameTimerTest : public ::testing::Test {
protected:
    void TearDown() override { testsupport::ResetSeam(); }

    void UseCounter(LONGLONG frequency, LONGLONG step) {
        seam::UseVirtualCounter(frequency, step);
        m_Base = seam::VirtualCounter();
    }

    // The reading at which the last Wait ended (the counter has moved one
    // step past it).
    LONGLONG LastReading(LONGLONG step) const { return seam::VirtualCounter() - step - m_Base; }

    LONGLONG m_Base = 0;
};

TEST_F(FrameTimerTest, WaitEndsAtTheFirstReadingPastOnePeriod) {
    struct Case {
        LONGLONG frequency;
        LONGLONG ticksPerFrame;
    };
    const Case cases[] = {{3579545, 59659}, {10000000, 166666}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        UseCounter(c.frequency, 1);
        CFrameTimer timer(60);
        double rate = timer.Wait();
        EXPECT_EQ(LastReading(1), c.ticksPerFrame + 1);
        EXPECT_DOUBLE_EQ(rate, double(c.frequency) / double(c.ticksPerFrame + 1));
    }
    UseCounter(3579545, 1);
    CFrameTimer timer(60);
    EXPECT_NEAR(timer.Wait(), 59.9991, 0.0001);
}

TEST_F(FrameTimerTest, CoarseCounterEndsAtTheFirstStepBeyondThePeriod) {
    // With readings 7000 apart the period of 59659 counts ends at 63000.
    UseCounter(3579545, 7000);
    CFrameTimer timer(60);
    EXPECT_DOUBLE_EQ(timer.Wait(), 3579545.0 / 63000.0);
    EXPECT_EQ(LastReading(7000), 63000);
}

TEST_F(FrameTimerTest, LateWaitTakesOneReadingAndReportsTheLowRate) {
    UseCounter(3579545, 1);
    CFrameTimer timer(60);
    seam::AdvanceCounter(100000 - (seam::VirtualCounter() - m_Base));
    double rate = timer.Wait();
    EXPECT_EQ(LastReading(1), 100000);
    EXPECT_DOUBLE_EQ(rate, 35.79545);
    // The lost time is not made up: the next period starts from that reading.
    timer.Wait();
    EXPECT_EQ(LastReading(1), 100000 + 59660);
}

TEST_F(FrameTimerTest, TwoWaitsInARowAreAFullPeriodApart) {
    UseCounter(10000000, 1);
    CFrameTimer timer(60);
    timer.Wait();
    const LONGLONG first = LastReading(1);
    timer.Wait();
    EXPECT_EQ(LastReading(1) - first, 166667);
}

TEST_F(FrameTimerTest, ZeroOrNegativeFpsOnlyWaitsForTheCounterToMove) {
    for (int fps : {0, -30}) {
        SCOPED_TRACE(fps);
        UseCounter(3579545, 1);
        CFrameTimer timer(60);
        timer.SetFps(fps);
        EXPECT_DOUBLE_EQ(timer.Wait(), 3579545.0);
        EXPECT_EQ(LastReading(1), 1);
    }
    UseCounter(3579545, 1);
    CFrameTimer timer(0);
    EXPECT_DOUBLE_EQ(timer.Wait(), 3579545.0);
}

TEST_F(FrameTimerTest, SetFpsChangesThePeriod) {
    UseCounter(3000000, 1);
    CFrameTimer timer(60);
    timer.SetFps(30);
    timer.Wait();
    EXPECT_EQ(LastReading(1), 100001);
}

}  // namespace
