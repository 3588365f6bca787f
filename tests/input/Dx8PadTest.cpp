// The game pads on SDL's virtual joysticks. Each case runs in a process of
// its own, since the pads' set-up happens once per process.
#include <gtest/gtest.h>

#include <windows.h>

#include <PlatformSeam.h>
#include <dinput.h>

#include <memory>
#include <ostream>
#include <string>

#include "input/Dx8Pad.h"
#include "tests/input/InputProcess.h"

namespace {

using input_test::ReadLog;
using input_test::RunInOwnProcess;

// Plugs in virtual controllers, runs frames of two CDx8Pad objects and checks which inputs each
// reports, what was logged and how many input objects live. The first frame does the set-up and
// reads nothing, so tests run one frame before they expect input. Buttons follow the four stick
// directions, so button k shows up as input 4 + k, and controller k holding button k tells which
// controller a pad reads. Failures are planted with seam::FailCall ahead of the frame that should
// meet them.
const char SETUP_DONE[] = "DirectInput8ゲームパッド初期化終了。\n\n";

// The window first, then the two pads, as the program has them.
struct PadRig {
    // Members are initialised in this order and destroyed in reverse, so pad1 goes before pad0.
    // The rig does not close the window, whose properties can therefore be checked after the rig
    // is gone.
    HWND window = seam::OpenInputWindow();
    CDx8Pad pad0;
    CDx8Pad pad1;

    // Pad 0 is polled first; after the first frame the window's properties point to it.
    void Frame() {
        pad0.Poll();
        pad1.Poll();
    }
};

// The inputs that a pad reports pushed or held, as "4 7".
std::string Down(const CDx8Pad& pad) {
    std::string down;
    for (int input = 0; input < CDx8Pad::PAD_INPUTS; ++input) {
        int state = pad.Counters().GetState(input);
        // A RELEASED input is left out, so it vanishes from the text in the very frame that sees
        // the release.
        if (state != BUTTON_PUSHED && state != BUTTON_HELD) continue;
        if (!down.empty()) down += ' ';
        down += std::to_string(input);
    }
    return down;
}

// Attaches `count` controllers; controller k holds button k.
void AttachHolding(int count) {
    for (int k = 0; k < count; ++k) {
        int pad = seam::AttachJoystick();
        // The index equals k only if nothing was attached before in this process. A failed ASSERT
        // leaves just this helper, not the test that called it.
        ASSERT_EQ(pad, k);
        ASSERT_EQ(seam::SetJoystickButton(pad, k, true), 0);
    }
}

// The log lines of slots that came up well, in slot order; with 0 slots the text is empty.
std::string OkLines(int slots) {
    std::string lines;
    for (int slot = 0; slot < slots; ++slot) {
        lines += "DirectInput8GamePad " + std::to_string(slot) + "\t: OK.\n";
    }
    return lines;
}

// The expected texts have the form Down gives: "4" is button 0 of controller 0, "5" is button 1 of
// controller 1.
struct ControllerCase {
    int controllers;
    const char* pad0Reads;
    const char* pad1Reads;
};

// Test names show the number of controllers.
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.controllers << " controllers"; }

class PadControllersTest : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(PadControllersTest, FirstTwoControllersGoToPadZeroAndOneFromTheSecondFrame) {
    const ControllerCase c = GetParam();
    RunInOwnProcess([&] {
        // The controllers are attached before the first frame, since set-up looks for devices
        // then.
        AttachHolding(c.controllers);
        PadRig rig;
        ASSERT_NE(rig.window, nullptr);
        rig.Frame();
        // Set-up only acquires the devices: nothing is read in the first frame.
        EXPECT_EQ(Down(rig.pad0), "");
        EXPECT_EQ(Down(rig.pad1), "");
        // A third controller gets no slot and no log line: three controllers log the same as two.
        // With none, just the closing text is logged.
        int ready = c.controllers < 2 ? c.controllers : 2;
        EXPECT_EQ(ReadLog(), OkLines(ready) + SETUP_DONE);
        rig.Frame();
        EXPECT_EQ(Down(rig.pad0), c.pad0Reads);
        EXPECT_EQ(Down(rig.pad1), c.pad1Reads);
        // Button 0 has been down since before set-up, yet its first reading counts as a new press.
        EXPECT_EQ(rig.pad0.Counters().GetState(4), c.controllers > 0 ? BUTTON_PUSHED : BUTTON_UP);
        rig.Frame();
        EXPECT_EQ(Down(rig.pad0), c.pad0Reads);
        EXPECT_EQ(rig.pad0.Counters().GetState(4), c.controllers > 0 ? BUTTON_HELD : BUTTON_UP);
        // The log says nothing more after set-up.
        EXPECT_EQ(ReadLog(), OkLines(ready) + SETUP_DONE);
    });
}

// Controller k holds button k, which is pad input 4 + k.
INSTANTIATE_TEST_SUITE_P(Controllers, PadControllersTest,
                         ::testing::Values(ControllerCase{0, "", ""}, ControllerCase{1, "4", ""},
                                           ControllerCase{2, "4", "5"},
                                           ControllerCase{3, "4", "5"}));

// One stick position and the inputs it should give; the reading is on the scale of -1000 to 1000.
struct StickCase {
    int axis;  // 0 = X, 1 = Y
    long reading;
    const char* down;
};

TEST(PadTest, StickThresholdsAreStrict) {
    // Both sides of each limit: at 300 nothing is down, at 301 the direction is. Negative Y gives
    // input 0 and positive Y input 1; X gives 2 and 3 in the same way.
    const StickCase cases[] = {
        {1, -300, ""}, {1, 300, ""}, {1, -301, "0"}, {1, 301, "1"}, {1, -1000, "0"},
        {0, -300, ""}, {0, 300, ""}, {0, -301, "2"}, {0, 301, "3"}, {0, 1000, "3"},
    };
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(), 0);
        PadRig rig;
        rig.Frame();
        for (const StickCase& c : cases) {
            // The wanted reading is turned into a raw axis value, so that 300 and 301 reach the
            // pad as distinct readings.
            seam::SetJoystickAxis(0, c.axis, seam::JoystickAxisFor(c.reading, -1000, 1000));
            rig.Frame();
            EXPECT_EQ(Down(rig.pad0), c.down) << "axis " << c.axis << " at " << c.reading;
            // Back to the centre, or the input of this case would still be down in the next one on
            // the other axis.
            seam::SetJoystickAxis(0, c.axis, 0);
            rig.Frame();
            EXPECT_EQ(Down(rig.pad0), "");
        }
    });
}

TEST(PadTest, AnyNonZeroButtonByteIsDownAndOnlyTwelveButtonsCount) {
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(6, 32, 1), 0);
        PadRig rig;
        rig.Frame();
        // Zeroed axes are a centred stick, so no direction mixes with the buttons.
        DIJOYSTATE state = {};
        // 0x01 and 0x7F lack bit 7 and count all the same, unlike the bytes of the keyboard.
        // Buttons 0, 5 and 11 give inputs 4, 9 and 15.
        state.rgbButtons[0] = 0x01;
        state.rgbButtons[5] = 0x7F;
        state.rgbButtons[11] = 0xFF;
        state.rgbButtons[12] = 0x80;  // button 12 is not a pad input
        state.rgdwPOV[0] = 9000;      // nor is the hat
        seam::ReplaceJoystickState(&state);
        rig.Frame();
        seam::ReplaceJoystickState(nullptr);
        EXPECT_EQ(Down(rig.pad0), "4 9 15");
    });
}

TEST(PadTest, HeldButtonGoesPushedHeldReleasedUp) {
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(), 0);
        PadRig rig;
        rig.Frame();
        // Button 3 is input 4 + 3 = 7.
        seam::SetJoystickButton(0, 3, true);
        const int expected[] = {BUTTON_PUSHED, BUTTON_HELD, BUTTON_HELD};
        for (int state : expected) {
            rig.Frame();
            EXPECT_EQ(rig.pad0.Counters().GetState(7), state);
        }
        seam::SetJoystickButton(0, 3, false);
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(7), BUTTON_RELEASED);
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(7), BUTTON_UP);
    });
}

// One set-up step whose first call fails, and what is left of the pads after it.
struct FailureCase {
    seam::FailurePoint op;
    const char* log;
    const char* pad0Reads;  // with controller k holding button k
    const char* pad1Reads;
    // 3 is DirectInput with both devices, 2 is DirectInput with one device, 0 means set-up let go
    // of everything.
    int liveAfterSetup;  // DirectInput objects and devices still held
};

// Test names show the failing operation.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.op.Name(); }

class PadSetupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PadSetupFailureTest, LogsItsTextAndLeavesThatSlotOrBothPadsUnread) {
    const FailureCase c = GetParam();
    RunInOwnProcess([&] {
        AttachHolding(2);
        // Held by pointer so that the pads can be destroyed in the middle of the test.
        auto rig = std::make_unique<PadRig>();
        HWND window = rig->window;
        // Only the first call fails. For a step done per controller that is controller 0, and
        // controller 1 gets through.
        seam::FailCall(c.op, 1, DIERR_GENERIC);
        rig->Frame();
        EXPECT_EQ(ReadLog(), c.log);
        EXPECT_EQ(seam::LiveInputObjects(), c.liveAfterSetup);
        // The properties are set before anything can fail.
        EXPECT_EQ(GetPropA(window, "joysticks"), &rig->pad0);
        EXPECT_EQ(GetPropA(window, "axes"), &rig->pad0);
        // Two more frames would show a second set-up, which would now succeed and change both the
        // log and the readings.
        rig->Frame();
        rig->Frame();
        EXPECT_EQ(Down(rig->pad0), c.pad0Reads);
        EXPECT_EQ(Down(rig->pad1), c.pad1Reads);
        EXPECT_EQ(ReadLog(), c.log);  // set-up is never tried again
        // Destroyed as at exit: pad 1 first, then pad 0.
        rig.reset();
        // The window is still there but no longer carries a pointer to the destroyed pad.
        EXPECT_EQ(GetPropA(window, "joysticks"), nullptr);
        EXPECT_EQ(GetPropA(window, "axes"), nullptr);
        EXPECT_EQ(seam::LiveInputObjects(), 0);
    });
}

// The first two failures end the whole set-up: no closing text, no pad read, nothing held. The
// next five cost slot 0 alone: pad 1 still reads controller 1, and the count of 3 shows that the
// failed slot keeps its device until destruction.
INSTANTIATE_TEST_SUITE_P(
    Steps, PadSetupFailureTest,
    ::testing::Values(
        FailureCase{seam::Fail::DIRECT_INPUT_CREATE, "DirectInput8オブジェクト生成失敗。\n", "", "",
                    0},
        FailureCase{seam::Fail::ENUM_DEVICES, "DirectInput8GamePad\t: EnumDevices failed.\n", "",
                    "", 0},
        FailureCase{seam::Fail::SET_DATA_FORMAT_JOYSTICK,
                    "DirectInput8GamePad 0\t: SetDataFormat failed.\n"
                    "DirectInput8GamePad 1\t: OK.\nDirectInput8ゲームパッド初期化終了。\n\n",
                    "", "5", 3},
        FailureCase{seam::Fail::SET_COOPERATIVE_LEVEL_JOYSTICK,
                    "DirectInput8GamePad 0\t: SetCooperativeLevel failed.\n"
                    "DirectInput8GamePad 1\t: OK.\nDirectInput8ゲームパッド初期化終了。\n\n",
                    "", "5", 3},
        FailureCase{seam::Fail::GET_CAPABILITIES,
                    "DirectInput8GamePad 0\t: 能力調査失敗\n"
                    "DirectInput8GamePad 1\t: OK.\nDirectInput8ゲームパッド初期化終了。\n\n",
                    "", "5", 3},
        FailureCase{seam::Fail::ENUM_OBJECTS,
                    "DirectInput8GamePad 0\t: EnumObjects failed.\n"
                    "DirectInput8GamePad 1\t: OK.\nDirectInput8ゲームパッド初期化終了。\n\n",
                    "", "5", 3},
        FailureCase{seam::Fail::SET_PROPERTY_AXIS_MODE,
                    "DirectInput8GamePad 0\t: SetProperty failed.\n"
                    "DirectInput8GamePad 1\t: OK.\nDirectInput8ゲームパッド初期化終了。\n\n",
                    "", "5", 3},
        // A controller that cannot be created leaves its place to the next.
        FailureCase{seam::Fail::CREATE_JOYSTICK,
                    "DirectInput8GamePad 0\t: OK.\nDirectInput8ゲームパッド初期化終了。\n\n", "5",
                    "", 2}));

TEST(PadTest, ThirdControllerIsReadWhenTheFirstCannotBeCreated) {
    RunInOwnProcess([&] {
        AttachHolding(3);
        PadRig rig;
        seam::FailCall(seam::Fail::CREATE_JOYSTICK, 1, DIERR_OUTOFMEMORY);
        rig.Frame();
        rig.Frame();
        // Controllers 1 and 2 move up to pads 0 and 1, giving inputs 5 and 6. The limit of two
        // therefore counts devices created, not controllers found.
        EXPECT_EQ(Down(rig.pad0), "5");
        EXPECT_EQ(Down(rig.pad1), "6");
    });
}

TEST(PadTest, FailedRangeLeavesTheAxisAtItsDefaultRangeSilently) {
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(), 0);
        PadRig rig;
        // The first axis (X) keeps 0..65535 and the enumeration of the axes
        // ends there, so Y keeps it too: a centred stick reads as down-right.
        seam::FailCall(seam::Fail::SET_PROPERTY_RANGE, 1, DIERR_GENERIC);
        rig.Frame();
        // The log is the same as after a full success.
        EXPECT_EQ(ReadLog(), OkLines(1) + SETUP_DONE);
        rig.Frame();
        // The centre of 0..65535 lies far above the limit of 300 on both axes, so Y gives input 1
        // and X input 3.
        EXPECT_EQ(Down(rig.pad0), "1 3");
    });
}

TEST(PadTest, FailedReadsKeepTheCountersAndAFailedPollReacquires) {
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(), 0);
        PadRig rig;
        // The acquisition is repeated for as long as the input is lost.
        seam::FailCall(seam::Fail::ACQUIRE_JOYSTICK, 1, DIERR_INPUTLOST, 3);
        rig.Frame();
        // Three failed calls and the fourth that succeeds, all within one frame.
        EXPECT_EQ(seam::CallCount(seam::Fail::ACQUIRE_JOYSTICK), 4);
        seam::SetJoystickButton(0, 0, true);
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(4), BUTTON_PUSHED);

        seam::FailCall(seam::Fail::GET_DEVICE_STATE_JOYSTICK, 1, DIERR_INPUTLOST);
        seam::SetJoystickButton(0, 0, false);
        rig.Frame();
        // The release went unread, so the counter stays at PUSHED and does not move on to HELD.
        EXPECT_EQ(rig.pad0.Counters().GetState(4), BUTTON_PUSHED);
        // After a failed state read the very next frame reads again, with no frame spent on
        // acquiring.
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(4), BUTTON_RELEASED);

        // A failed Poll costs one frame, which only acquires again.
        seam::FailCall(seam::Fail::POLL_JOYSTICK, 1, DIERR_NOTACQUIRED);
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(4), BUTTON_RELEASED);
        // The first frame that reads again moves the counter on from RELEASED to UP.
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(4), BUTTON_UP);
    });
}

TEST(PadTest, LostForegroundSkipsPollsUntilTheWindowIsBackAndReacquired) {
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(), 0);
        PadRig rig;
        rig.Frame();
        seam::SetJoystickButton(0, 2, true);
        rig.Frame();
        EXPECT_EQ(rig.pad0.Counters().GetState(6), BUTTON_PUSHED);
        seam::InjectFocus(false);
        rig.Frame();
        rig.Frame();
        // Button 2 is input 6. The skipped frames leave it at PUSHED.
        EXPECT_EQ(rig.pad0.Counters().GetState(6), BUTTON_PUSHED);
        seam::InjectFocus(true);
        rig.Frame();  // acquires again
        EXPECT_EQ(rig.pad0.Counters().GetState(6), BUTTON_PUSHED);
        rig.Frame();
        // The button was down all along, so the count goes on as HELD and no second press is
        // reported.
        EXPECT_EQ(rig.pad0.Counters().GetState(6), BUTTON_HELD);
    });
}

TEST(PadTest, UnpluggedControllerIsNoLongerRead) {
    RunInOwnProcess([&] {
        ASSERT_EQ(seam::AttachJoystick(), 0);
        PadRig rig;
        rig.Frame();
        seam::SetJoystickButton(0, 1, true);
        rig.Frame();
        EXPECT_EQ(Down(rig.pad0), "5");
        ASSERT_EQ(seam::DetachJoystick(0), 0);
        // The controller left with its button down, so no release is ever read and input 5 stays
        // down.
        for (int frame = 0; frame < 3; ++frame) rig.Frame();
        EXPECT_EQ(Down(rig.pad0), "5");  // held as last read
    });
}

TEST(PadTest, SuccessfulSetupIsReleasedAtDestructionWithTheProperties) {
    RunInOwnProcess([&] {
        AttachHolding(2);
        // Opened apart from the pads, so that the checks after construction and after destruction
        // have a window to look at.
        HWND window = seam::OpenInputWindow();
        {
            CDx8Pad pad0;
            CDx8Pad pad1;
            // Constructing makes no platform call.
            EXPECT_EQ(seam::LiveInputObjects(), 0);
            EXPECT_EQ(GetPropA(window, "joysticks"), nullptr);
            // This first frame sets both properties and creates the devices.
            pad0.Poll();
            pad1.Poll();
            EXPECT_EQ(seam::LiveInputObjects(), 3);  // DirectInput and two devices
        }
        EXPECT_EQ(seam::LiveInputObjects(), 0);
        EXPECT_EQ(GetPropA(window, "joysticks"), nullptr);
        EXPECT_EQ(GetPropA(window, "axes"), nullptr);
        // Destruction adds nothing to the log.
        EXPECT_EQ(ReadLog(), OkLines(2) + SETUP_DONE);
    });
}

TEST(PadTest, PadsWithoutAPollTouchNothing) {
    RunInOwnProcess([&] {
        { PadRig rig; }
        EXPECT_EQ(seam::LiveInputObjects(), 0);
        EXPECT_EQ(ReadLog(), "");
    });
}

// Unlike the keyboard, whose set-up fails without a window, the pads log the usual closing text,
// just without an OK line.
TEST(PadTest, WithoutAnActiveWindowSetUpFindsNoPadAndEndsCleanly) {
    RunInOwnProcess([&] {
        AttachHolding(1);
        {
            CDx8Pad pad0;
            CDx8Pad pad1;
            pad0.Poll();
            pad1.Poll();
            // A second poll, since the first never reads; a device in slot 0 would now show its
            // held button.
            pad0.Poll();
            EXPECT_EQ(Down(pad0), "");
            // The DirectInput object is kept although no device was found, and goes when the pads
            // are destroyed.
            EXPECT_EQ(seam::LiveInputObjects(), 1);  // DirectInput, no device
        }
        EXPECT_EQ(ReadLog(), SETUP_DONE);
        EXPECT_EQ(seam::LiveInputObjects(), 0);
    });
}

TEST(PadTest, AThirdPadObjectNeverReadsAndLeavesTheTwoSlotsAlone) {
    RunInOwnProcess([&] {
        AttachHolding(2);
        PadRig rig;
        CDx8Pad extra;
        rig.Frame();
        rig.Frame();
        // Polled twice, so that a set-up of its own in the first poll would show as input in the
        // second.
        extra.Poll();
        extra.Poll();
        EXPECT_EQ(Down(rig.pad0), "4");
        EXPECT_EQ(Down(rig.pad1), "5");
        // Both controllers hold a button, so an empty text means that the extra pad shares neither
        // slot.
        EXPECT_EQ(Down(extra), "");
    });
}

}  // namespace
