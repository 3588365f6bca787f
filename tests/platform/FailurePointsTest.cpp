/*
 * Arms failures at named operations and asks at each simulated call whether it must fail now.
 * FailCall takes the operation, which call fails first, the result to hand out and optionally how
 * many calls fail in a row. FailsNow counts the call and writes the armed result when it is due.
 * This state is shared between tests, so each begins with ClearFailures.
 */
#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include "host/FailureGuard.h"

namespace {

using seam::Fail;

TEST(FailurePoints, FailsOnTheNthCallOnlyForTheNamedOperation) {
    seam::ClearFailures();
    seam::FailCall(Fail::READ_FILE, 2, -5);
    long result = 0;
    EXPECT_FALSE(seam::FailsNow(Fail::CREATE_FONT, &result));
    EXPECT_FALSE(seam::FailsNow(Fail::READ_FILE, &result));
    EXPECT_TRUE(seam::FailsNow(Fail::READ_FILE, &result));
    EXPECT_EQ(result, -5);
    EXPECT_FALSE(seam::FailsNow(Fail::READ_FILE, &result));
}

TEST(FailurePoints, CountRepeatsAndClearForgets) {
    seam::ClearFailures();
    // Starting at call 1 with a count of 2, calls one and two fail and the third passes.
    seam::FailCall(Fail::READ_FILE, 1, 7, 2);
    long result = 0;
    EXPECT_TRUE(seam::FailsNow(Fail::READ_FILE, &result));
    EXPECT_TRUE(seam::FailsNow(Fail::READ_FILE, &result));
    EXPECT_FALSE(seam::FailsNow(Fail::READ_FILE, &result));
    seam::FailCall(Fail::READ_FILE, 1, 7);
    // Clearing also drops a failure that has not struck yet.
    seam::ClearFailures();
    EXPECT_FALSE(seam::FailsNow(Fail::READ_FILE, &result));
}

TEST(FailurePoints, CallsAreCountedPerOperationUntilCleared) {
    seam::ClearFailures();
    seam::FailCall(Fail::READ_FILE, 1, 7);
    long result = 0;
    seam::FailsNow(Fail::READ_FILE, &result);
    seam::FailsNow(Fail::READ_FILE, &result);
    seam::FailsNow(Fail::CREATE_FONT, &result);
    // Both calls count, the one that failed and the one that passed.
    EXPECT_EQ(2, seam::CallCount(Fail::READ_FILE));
    EXPECT_EQ(1, seam::CallCount(Fail::CREATE_FONT));
    EXPECT_EQ(0, seam::CallCount(Fail::OPEN_MUTEX));
    seam::ClearFailures();
    EXPECT_EQ(0, seam::CallCount(Fail::READ_FILE));
}

// A point asked per value fails and counts per value; the point alone stands
// for all of its values.
TEST(FailurePoints, PointsAskedPerValueFailAndCountPerValue) {
    seam::ClearFailures();
    seam::FailCall(Fail::RESET.For(21), 1, -3);
    HRESULT hr = 0;
    EXPECT_FALSE(seam::FailsNow(Fail::RESET.For(22), &hr));
    EXPECT_TRUE(seam::FailsNow(Fail::RESET.For(21), &hr));
    EXPECT_EQ(hr, -3);
    // Counting starts at arming: 23 is the first call and 21 the second, whatever their values.
    seam::FailCall(Fail::RESET, 2, -4);
    EXPECT_FALSE(seam::FailsNow(Fail::RESET.For(23), &hr));
    EXPECT_TRUE(seam::FailsNow(Fail::RESET.For(21), &hr));
    EXPECT_EQ(hr, -4);
    EXPECT_EQ(2, seam::CallCount(Fail::RESET.For(21)));
    EXPECT_EQ(1, seam::CallCount(Fail::RESET.For(22)));
    EXPECT_EQ(0, seam::CallCount(Fail::RESET.For(20)));
    // The calls for 22, 21, 23 and 21 add up to 4.
    EXPECT_EQ(4, seam::CallCount(Fail::RESET));
    EXPECT_EQ(0, seam::CallCount(Fail::CREATE_TEXTURE));
}

}  // namespace
