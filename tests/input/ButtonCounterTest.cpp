/*
 * Checks how CButtonCounters turns successive readings of its inputs into up, pushed, held and
 * released. Poll runs a read function that marks the inputs found down, then moves the counters
 * on: 1 on a press, one more for each further poll down, -1 on release, then 0. A read that
 * returns non-zero leaves the counters as they were. ScriptedDevice supplies that read function
 * from a list of inputs, so each test is a sequence of polls followed by a look at the counters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/ButtonCounter.h"

namespace {

// A device of four inputs whose read is scripted: the inputs down, or a
// failed read.
struct ScriptedDevice {
    CButtonCounters<4> buttons;

    void Poll(std::vector<int> down, bool fails = false) {
        buttons.Poll([&] {
            // Fails before marking anything, so the list in `down` has no effect on a failed poll.
            if (fails) return -1;
            for (int index : down) buttons.Mark(index);
            return 0;
        });
    }
};

TEST(ButtonCounter, EveryInputIsUpBeforeTheFirstPoll) {
    ScriptedDevice device;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(device.buttons.GetState(i), BUTTON_UP);
    EXPECT_EQ(device.buttons.m_AnyDown, 0);
}

TEST(ButtonCounter, TransitionsOverSuccessivePolls) {
    struct Step {
        bool down;
        ButtonCounter counter;
        int state;
    };
    // One-poll press; then a release of exactly one poll between two presses,
    // where the counter goes from -1 straight to 1.
    const Step steps[] = {
        {true, 1, BUTTON_PUSHED},     {false, -1, BUTTON_RELEASED}, {false, 0, BUTTON_UP},
        {true, 1, BUTTON_PUSHED},     {true, 2, BUTTON_HELD},       {true, 3, BUTTON_HELD},
        {false, -1, BUTTON_RELEASED}, {true, 1, BUTTON_PUSHED},     {true, 2, BUTTON_HELD},
    };
    ScriptedDevice device;
    int poll = 0;
    for (const Step& step : steps) {
        // Only input 2 is driven; the number of the poll in the messages points to the step that
        // went wrong.
        device.Poll(step.down ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(device.buttons.m_Counter[2], step.counter) << "poll " << poll;
        EXPECT_EQ(device.buttons.GetState(2), step.state) << "poll " << poll;
        ++poll;
    }
}

TEST(ButtonCounter, HoldOf300PollsSaturatesAt255) {
    ScriptedDevice device;
    for (int poll = 1; poll <= 300; ++poll) {
        device.Poll({0});
        // Poll 254 gives 254, and poll 255 and later ones give 255. As the counter also takes -1,
        // its type has to be wider than eight bits.
        EXPECT_EQ(device.buttons.m_Counter[0], poll < 255 ? poll : 255);
        EXPECT_EQ(device.buttons.GetState(0), poll == 1 ? BUTTON_PUSHED : BUTTON_HELD);
    }
    device.Poll({});
    EXPECT_EQ(device.buttons.GetState(0), BUTTON_RELEASED);
    device.Poll({});
    EXPECT_EQ(device.buttons.GetState(0), BUTTON_UP);
}

TEST(ButtonCounter, FailedReadKeepsEveryCounter) {
    ScriptedDevice device;
    device.Poll({0, 1});
    device.Poll({0});  // 0 held at 2, 1 released
    device.Poll({3});  // 0 released, 1 up, 3 pushed
    device.Poll({2});  // 2 pushed, 3 released
    // Traced over the four polls: input 0 goes 1, 2, -1, 0; input 1 goes 1, -1, 0, 0; input 2 goes
    // 0, 0, 0, 1; input 3 goes 0, 0, 1, -1.
    const ButtonCounter before[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(device.buttons.m_Counter[i], before[i]);
    device.Poll({0, 1, 2, 3}, true);
    device.Poll({}, true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(device.buttons.m_Counter[i], before[i]);
    EXPECT_EQ(device.buttons.m_AnyDown, 0);
    // The next successful read compares against the last successful one.
    device.Poll({2});
    // Input 2 goes from 1 to 2 and input 3 from -1 to 0, as if the two failed polls had not taken
    // place.
    EXPECT_EQ(device.buttons.GetState(2), BUTTON_HELD);
    EXPECT_EQ(device.buttons.GetState(3), BUTTON_UP);
}

TEST(ButtonCounter, AnyDownFollowsTheMarksOfThisPoll) {
    ScriptedDevice device;
    device.Poll({});
    EXPECT_EQ(device.buttons.m_AnyDown, 0);
    device.Poll({1});
    EXPECT_EQ(device.buttons.m_AnyDown, 1);
    device.Poll({}, true);
    // A failed read clears the flag although input 1 keeps its counter of 1, so m_AnyDown and
    // GetState can disagree after a failure.
    EXPECT_EQ(device.buttons.m_AnyDown, 0);
    EXPECT_EQ(device.buttons.GetState(1), BUTTON_PUSHED);
}

TEST(ButtonCounter, IndicesOutsideTheRangeReportUp) {
    CButtonCounters<238> keys;
    keys.Poll([&] {
        keys.Mark(237);
        keys.Mark(0);
        return 0;
    });
    // The indices lie just outside both ends and far beyond them; 237 and 0 are down, so a clamped
    // index would report pushed.
    for (int index : {-1, 238, 1000, -100000}) EXPECT_EQ(keys.GetState(index), BUTTON_UP);
    EXPECT_EQ(keys.GetState(237), BUTTON_PUSHED);
    EXPECT_EQ(keys.GetState(0), BUTTON_PUSHED);
}

}  // namespace
