// The keyboard object over the DirectInput stand-in, fed by injected key
// events (or, for bytes no key produces, by the seam's state hook).
#include <gtest/gtest.h>

#include <windows.h>

#include <PlatformSeam.h>
#include <dinput.h>

#include <memory>
#include <ostream>

#include "input/Dx8Key.h"
#include "tests/input/InputProcess.h"

namespace {

using input_test::ReadLog;
using input_test::RunInOwnProcess;

// Drives CDx8Key one Poll at a time and checks the state it reports for each key code, the log
// text and the number of live input objects. Each body goes through RunInOwnProcess, because log
// and object count are compared with exact values. A test first opens the input window if set-up
// is to succeed, then injects keys or plants a failure, and polls before it looks, since set-up
// and reading both happen inside Poll.
const char READY_LINE[] = "DirectInput8キーボード初期化完了。\n\n";

void Press(int code, bool down) { seam::InjectKey(seam::ScancodeForKeyCode(code), down); }

// True when no key code reports anything but up.
bool AllUp(const CDx8Key& key) {
    // Starts at -1 and ends at STATE_BYTES itself, so a code just outside the array on either side
    // must report up too.
    for (int code = -1; code <= CDx8Key::STATE_BYTES; ++code) {
        if (key.GetState(code) != BUTTON_UP) return false;
    }
    return true;
}

TEST(Dx8KeyTest, SetUpOnTheFirstPollWhichAlreadyReadsTheKeys) {
    RunInOwnProcess([] {
        ASSERT_NE(seam::OpenInputWindow(), nullptr);
        auto key = std::make_unique<CDx8Key>();
        EXPECT_EQ(seam::LiveInputObjects(), 0);
        EXPECT_EQ(ReadLog(), "");
        // Z goes down before the first poll: had that poll only set things up, Z would still be up
        // after it.
        Press(DIK_Z, true);
        key->Poll();
        EXPECT_EQ(seam::LiveInputObjects(), 2);  // DirectInput and the keyboard
        EXPECT_EQ(ReadLog(), READY_LINE);
        EXPECT_EQ(key->GetState(DIK_Z), BUTTON_PUSHED);
        key->Poll();
        EXPECT_EQ(key->GetState(DIK_Z), BUTTON_HELD);
        Press(DIK_Z, false);
        key->Poll();
        EXPECT_EQ(key->GetState(DIK_Z), BUTTON_RELEASED);
        key->Poll();
        EXPECT_EQ(key->GetState(DIK_Z), BUTTON_UP);
        // Four polls have run by now and the log still holds one line, so set-up ran once.
        EXPECT_EQ(ReadLog(), READY_LINE);
        key.reset();
        EXPECT_EQ(seam::LiveInputObjects(), 0);
    });
}

TEST(Dx8KeyTest, ConstructionAndDestructionWithoutAPollTouchNothing) {
    RunInOwnProcess([] {
        { CDx8Key key; }
        EXPECT_EQ(seam::LiveInputObjects(), 0);
        EXPECT_EQ(ReadLog(), "");
    });
}

TEST(Dx8KeyTest, GameKeysAndExtendedKeysReachTheirCodes) {
    // DIK_MEDIASELECT is 237, the highest code that counts at all, as the next test shows.
    const int codes[] = {DIK_Z,      DIK_S,     DIK_D,  DIK_C,      DIK_RCONTROL, DIK_NUMPADENTER,
                         DIK_DIVIDE, DIK_RMENU, DIK_UP, DIK_DELETE, DIK_RWIN,     DIK_MEDIASELECT};
    RunInOwnProcess([&] {
        ASSERT_NE(seam::OpenInputWindow(), nullptr);
        CDx8Key key;
        // Uses up the set-up poll with no key down, so each pass below starts with every code up.
        key.Poll();
        for (int code : codes) {
            Press(code, true);
            key.Poll();
            // Looks at every code, so a key that also shows up under a second code fails as well.
            for (int other = 0; other < CDx8Key::KEY_CODES; ++other) {
                EXPECT_EQ(key.GetState(other), other == code ? BUTTON_PUSHED : BUTTON_UP)
                    << "pressed " << code << ", looked at " << other;
            }
            Press(code, false);
            // The first poll turns the key to RELEASED and the second to UP.
            key.Poll();
            key.Poll();
        }
    });
}

TEST(Dx8KeyTest, OnlyBitSevenOfCodesBelow238CountsAsDown) {
    RunInOwnProcess([] {
        ASSERT_NE(seam::OpenInputWindow(), nullptr);
        unsigned char state[CDx8Key::STATE_BYTES] = {};
        state[DIK_Z] = 0x80;
        // All bits but the seventh are set, so a plain test for non-zero would wrongly take S as
        // down.
        state[DIK_S] = 0x7F;
        state[DIK_D] = 0xFF;
        state[237] = 0x80;
        // These bytes have bit 7 set and must still read as up; 237 is the last code that counts.
        for (int code = 238; code < CDx8Key::STATE_BYTES; ++code) state[code] = 0xFF;
        seam::ReplaceKeyboardState(state);
        CDx8Key key;
        key.Poll();
        // The counters were filled by the poll above, so the hook can go before they are checked.
        seam::ReplaceKeyboardState(nullptr);
        for (int code = -1; code <= CDx8Key::STATE_BYTES; ++code) {
            bool down = code == DIK_Z || code == DIK_D || code == 237;
            EXPECT_EQ(key.GetState(code), down ? BUTTON_PUSHED : BUTTON_UP) << "code " << code;
        }
    });
}

// One set-up step to fail and the whole log expected after it.
struct SetupFailure {
    seam::FailurePoint op;
    const char* log;
};

// Test names show the failing operation.
void PrintTo(const SetupFailure& c, std::ostream* os) { *os << c.op.Name(); }

class Dx8KeySetupFailureTest : public ::testing::TestWithParam<SetupFailure> {};

TEST_P(Dx8KeySetupFailureTest, LogsOneLineAndLeavesEveryKeyUpForGood) {
    const SetupFailure c = GetParam();
    RunInOwnProcess([&] {
        ASSERT_NE(seam::OpenInputWindow(), nullptr);
        auto key = std::make_unique<CDx8Key>();
        seam::FailCall(c.op, 1, DIERR_GENERIC);
        // Z stays down throughout; without a held key, AllUp would prove nothing about a keyboard
        // that is not read.
        Press(DIK_Z, true);
        // Only the first call of the step fails, so a second attempt at set-up in the later polls
        // would succeed, add to the log and report Z.
        for (int poll = 0; poll < 5; ++poll) {
            key->Poll();
            EXPECT_TRUE(AllUp(*key));
        }
        EXPECT_EQ(ReadLog(), c.log);
        // What set-up made is released already, and destruction releases
        // nothing more (a second release would fail under the sanitizer).
        EXPECT_EQ(seam::LiveInputObjects(), 0);
        key.reset();
        EXPECT_EQ(seam::LiveInputObjects(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Dx8KeySetupFailureTest,
    ::testing::Values(
        SetupFailure{seam::Fail::DIRECT_INPUT_CREATE, "DirectInputオブジェクト生成失敗。\n\n"},
        SetupFailure{seam::Fail::CREATE_KEYBOARD, "DirectInputキーボードデバイス作成失敗。\n\n"},
        SetupFailure{seam::Fail::SET_DATA_FORMAT_KEYBOARD,
                     "DirectInputキーボードデータ形式設定失敗。\n\n"},
        SetupFailure{seam::Fail::SET_COOPERATIVE_LEVEL_KEYBOARD,
                     "DirectInputキーボード動作設定失敗。\n\n"}));

// No failure is planted here: the missing window alone gives the same log text as the planted
// cooperative level failure, and the objects made before that step are released.
TEST(Dx8KeyTest, WithoutAnActiveWindowTheCooperativeLevelFails) {
    RunInOwnProcess([] {
        CDx8Key key;
        key.Poll();
        EXPECT_EQ(ReadLog(), "DirectInputキーボード動作設定失敗。\n\n");
        EXPECT_EQ(seam::LiveInputObjects(), 0);
    });
}

TEST(Dx8KeyTest, FocusLossSkipsPollsAndKeepsTheCountersUntilAPollSucceeds) {
    RunInOwnProcess([] {
        ASSERT_NE(seam::OpenInputWindow(), nullptr);
        CDx8Key key;
        Press(DIK_S, true);
        key.Poll();
        key.Poll();
        ASSERT_EQ(key.GetState(DIK_S), BUTTON_HELD);
        seam::InjectFocus(false);
        // S stays HELD, since a skipped poll is neither a release nor a reading with all keys up.
        for (int poll = 0; poll < 3; ++poll) {
            key.Poll();
            EXPECT_EQ(key.GetState(DIK_S), BUTTON_HELD);
        }
        // The keys were let go with the focus; the first poll with the window
        // active again takes the keyboard back and sees S up.
        seam::InjectFocus(true);
        key.Poll();
        EXPECT_EQ(key.GetState(DIK_S), BUTTON_RELEASED);
        key.Poll();
        EXPECT_EQ(key.GetState(DIK_S), BUTTON_UP);
        Press(DIK_S, true);
        key.Poll();
        EXPECT_EQ(key.GetState(DIK_S), BUTTON_PUSHED);
    });
}

struct ReadFailure {
    seam::FailurePoint op;
    // What the failing call returns; it may be a success code, as S_FALSE is.
    HRESULT result;
    bool counts;  // the poll is taken
};

TEST(Dx8KeyTest, AcquireAcceptsOnlyOkAndAlreadyAcquired) {
    // DI_POLLEDDEVICE is a success code too, yet its poll is not taken, so a SUCCEEDED check on
    // Acquire would not pass this table.
    const ReadFailure cases[] = {
        {seam::Fail::ACQUIRE_KEYBOARD, S_FALSE, true},
        {seam::Fail::ACQUIRE_KEYBOARD, DI_POLLEDDEVICE, false},
        {seam::Fail::ACQUIRE_KEYBOARD, DIERR_OTHERAPPHASPRIO, false},
        {seam::Fail::ACQUIRE_KEYBOARD, DIERR_INPUTLOST, false},
        {seam::Fail::GET_DEVICE_STATE_KEYBOARD, DIERR_INPUTLOST, false},
        {seam::Fail::GET_DEVICE_STATE_KEYBOARD, DIERR_NOTACQUIRED, false},
    };
    RunInOwnProcess([&] {
        ASSERT_NE(seam::OpenInputWindow(), nullptr);
        CDx8Key key;
        key.Poll();
        for (const ReadFailure& c : cases) {
            Press(DIK_C, true);
            key.Poll();
            ASSERT_EQ(key.GetState(DIK_C), BUTTON_PUSHED);
            Press(DIK_C, false);
            seam::FailCall(c.op, 1, c.result);
            key.Poll();
            // A taken poll sees C let go. A refused one leaves the counter at PUSHED, not even
            // moving it on to HELD.
            EXPECT_EQ(key.GetState(DIK_C), c.counts ? BUTTON_RELEASED : BUTTON_PUSHED)
                << c.op.Name() << " returning " << c.result;
            // After a taken poll C goes UP and stays there; after a refused one it goes RELEASED,
            // then UP. Both ways the next case starts from UP.
            key.Poll();
            key.Poll();
            EXPECT_EQ(key.GetState(DIK_C), BUTTON_UP);
        }
    });
}

}  // namespace
