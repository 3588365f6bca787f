/*
 * Checks scripted failures keyed by a name string: FailCall picks the call that fails, ShouldFail
 * counts each query and hands out the scripted result, and CallCount reads the tally. All of it is
 * global state, hence ClearFailures at the start of each test.
 */
#include <gtest/gtest.h>

#include "PlatformSeam.h"
#include "host/Failures.h"

namespace {

TEST(Failures, FailsOnTheNthCallOnlyForTheNamedOperation) {
    seam::ClearFailures();
    seam::FailCall("Op", 2, -5);
    long result = 0;
    EXPECT_FALSE(seam::ShouldFail("Other", &result));
    EXPECT_FALSE(seam::ShouldFail("Op", &result));
    EXPECT_TRUE(seam::ShouldFail("Op", &result));
    EXPECT_EQ(result, -5);
    EXPECT_FALSE(seam::ShouldFail("Op", &result));
}

TEST(Failures, CountRepeatsAndClearForgets) {
    seam::ClearFailures();
    seam::FailCall("Op", 1, 7, 2);
    long result = 0;
    EXPECT_TRUE(seam::ShouldFail("Op", &result));
    EXPECT_TRUE(seam::ShouldFail("Op", &result));
    EXPECT_FALSE(seam::ShouldFail("Op", &result));
    seam::FailCall("Op", 1, 7);
    // Drops a failure that is armed but has not struck yet.
    seam::ClearFailures();
    EXPECT_FALSE(seam::ShouldFail("Op", &result));
}

TEST(Failures, CallsAreCountedPerOperationUntilCleared) {
    seam::ClearFailures();
    seam::FailCall("Op", 1, 7);
    long result = 0;
    seam::ShouldFail("Op", &result);
    seam::ShouldFail("Op", &result);
    seam::ShouldFail("Other", &result);
    // Queries count whether they fail or not: the first "Op" call failed, the second passed.
    EXPECT_EQ(2, seam::CallCount("Op"));
    EXPECT_EQ(1, seam::CallCount("Other"));
    EXPECT_EQ(0, seam::CallCount("Never"));
    seam::ClearFailures();
    EXPECT_EQ(0, seam::CallCount("Op"));
}

}  // namespace
