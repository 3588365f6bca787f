// The DirectInput stand-in: the DirectInput object, the keyboard device and
// game controllers on SDL's virtual joysticks, on the offscreen host.
#include <gtest/gtest.h>

#include <windows.h>

#include <PlatformSeam.h>
#include <dinput.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "testkit/SeamReset.h"

namespace {

// Fixture in which each test gets its own input window and DirectInput object. Devices made by the
// helpers, or pushed by a test into m_Devices, are released in TearDown, so a test must not
// release them itself.
class DirectInputTest : public ::testing::Test {
protected:
    // The host is chosen once for the suite, before SetUp opens the first window on it.
    static void SetUpTestSuite() { seam::UseHost(seam::Host::OFFSCREEN); }

    void SetUp() override {
        m_hWnd = seam::OpenInputWindow();
        // A failed ASSERT here skips the test body, but TearDown still runs; that is why m_pInput
        // is checked for null there.
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_EQ(
            DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<void**>(&m_pInput), nullptr),
            DI_OK);
    }

    // Devices go first, then the object that created them, then the seam state and the window. The
    // closing count of live input objects turns a reference leaked by any test into a failure of
    // that test.
    void TearDown() override {
        for (LPDIRECTINPUTDEVICE8 device : m_Devices) device->Release();
        if (m_pInput != nullptr) m_pInput->Release();
        testsupport::ResetSeam();
        DestroyWindow(m_hWnd);
        EXPECT_EQ(seam::LiveInputObjects(), 0);
    }

    // Gives back a keyboard that has its format and level but is not yet acquired, so a test can
    // check Acquire itself. The default level ties it to the window's focus.
    LPDIRECTINPUTDEVICE8 Keyboard(DWORD flags = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) {
        LPDIRECTINPUTDEVICE8 device = nullptr;
        EXPECT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
        if (device == nullptr) return nullptr;
        // Recorded before the remaining steps, so the device is released even if setting the
        // format or level fails.
        m_Devices.push_back(device);
        EXPECT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(m_hWnd, flags), DI_OK);
        return device;
    }

    // The game controllers in enumeration order.
    std::vector<DIDEVICEINSTANCE> Controllers() {
        std::vector<DIDEVICEINSTANCE> found;
        EXPECT_EQ(m_pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &found, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        return found;
    }

    // DirectInput takes a plain function pointer, hence a static method with the target vector
    // passed as context. The record is copied because the pointer is only good during the
    // callback.
    static BOOL CALLBACK Collect(LPCDIDEVICEINSTANCE instance, LPVOID context) {
        static_cast<std::vector<DIDEVICEINSTANCE>*>(context)->push_back(*instance);
        return DIENUM_CONTINUE;
    }

    // A created, formatted controller at enumeration place `index`.
    LPDIRECTINPUTDEVICE8 Controller(int index) {
        // Enumerates afresh on each call, so `index` counts the controllers attached now, not
        // those attached at an earlier call.
        std::vector<DIDEVICEINSTANCE> found = Controllers();
        // A place past the end gives null without failing the test; callers assert on the result
        // before they use it.
        if (index >= static_cast<int>(found.size())) return nullptr;
        LPDIRECTINPUTDEVICE8 device = nullptr;
        EXPECT_EQ(m_pInput->CreateDevice(found[index].guidInstance, &device, nullptr), DI_OK);
        if (device == nullptr) return nullptr;
        m_Devices.push_back(device);
        EXPECT_EQ(device->SetDataFormat(&c_dfDIJoystick), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(m_hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        return device;
    }

    // Needs an acquired device: Poll is refused with DIERR_NOTACQUIRED otherwise. Poll comes first
    // because it brings a polled device's state up to date for GetDeviceState.
    static DIJOYSTATE Read(LPDIRECTINPUTDEVICE8 device) {
        DIJOYSTATE state = {};
        EXPECT_EQ(device->Poll(), DI_OK);
        EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), DI_OK);
        return state;
    }

    // `how` decides what `obj` means: an object id for DIPH_BYID, an offset into the data format
    // for DIPH_BYOFFSET, and 0 for DIPH_DEVICE. Pass `expected` to check a refusal.
    static void SetRange(LPDIRECTINPUTDEVICE8 device, DWORD how, DWORD obj, LONG min, LONG max,
                         HRESULT expected = DI_OK) {
        // The header holds the object before the addressing mode, the reverse of this method's
        // parameter order. Both are DWORDs, so swapping them would still compile.
        DIPROPRANGE range = {{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), obj, how}, min, max};
        EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), expected);
    }

    HWND m_hWnd = nullptr;
    LPDIRECTINPUT8 m_pInput = nullptr;
    // Holds one reference for each device, given up in TearDown.
    std::vector<LPDIRECTINPUTDEVICE8> m_Devices;
};

TEST_F(DirectInputTest, CreationChecksVersionInterfaceAndArguments) {
    // Starts as a non-null pointer, so the null check after the first refusal proves that the call
    // itself cleared it.
    LPVOID out = this;
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &out, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8A, &out, nullptr),
              DIERR_BETADIRECTINPUTVERSION);
    // A device id stands in for an interface id that the object does not offer.
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysKeyboard, &out, nullptr),
              DIERR_NOINTERFACE);
    EXPECT_EQ(
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, nullptr, nullptr),
        DIERR_INVALIDPARAM);
    // Counting starts when the failure is armed, so 1 means the very next creation, although SetUp
    // has already made one.
    seam::FailCall(seam::Fail::DIRECT_INPUT_CREATE, 1, DIERR_OUTOFMEMORY);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr),
              DIERR_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);

    LPDIRECTINPUTDEVICE8 device = nullptr;
    // The mouse has a well-known id, but only the keyboard and game controllers can be created
    // here, so it counts as not registered.
    EXPECT_EQ(m_pInput->CreateDevice(GUID_SysMouse, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    seam::FailCall(seam::Fail::CREATE_KEYBOARD, 1, DIERR_OUTOFMEMORY);
    EXPECT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &device, nullptr), DIERR_OUTOFMEMORY);
}

TEST_F(DirectInputTest, KeyboardAcquiresOnceThenReportsAlreadyAcquired) {
    LPDIRECTINPUTDEVICE8 keyboard = Keyboard();
    BYTE state[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), state), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // S_FALSE is a success code: acquiring twice passes a SUCCEEDED test and needs no special
    // handling by the caller.
    EXPECT_EQ(keyboard->Acquire(), S_FALSE);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), state), DI_OK);
    // The size must match the data format, 256 bytes for the keyboard; one byte less is refused
    // even though the device is acquired.
    EXPECT_EQ(keyboard->GetDeviceState(255, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
}

TEST_F(DirectInputTest, KeyboardChecksFormatAndCooperativeLevel) {
    LPDIRECTINPUTDEVICE8 keyboard = nullptr;
    // Created by hand because Keyboard() would already set the format and level whose absence is
    // tested here.
    ASSERT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    m_Devices.push_back(keyboard);
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIJoystick), DIERR_UNSUPPORTED);
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // A valid level names one of exclusive and nonexclusive and one of foreground and background.
    // The entries leave out one or both choices, or make one of them twice. The last takes the
    // valid pair 2 | 4 = 6 and adds an unknown bit.
    const DWORD badLevels[] = {0,
                               DISCL_FOREGROUND,
                               DISCL_NONEXCLUSIVE,
                               DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND,
                               DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND,
                               0x100 | 6};
    for (DWORD flags : badLevels) {
        EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWnd, flags), DIERR_INVALIDPARAM) << flags;
    }
    // This pair is well formed, so the answer is that it is unsupported, not that the parameter is
    // invalid.
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWnd, DISCL_EXCLUSIVE | DISCL_BACKGROUND),
              DIERR_UNSUPPORTED);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              E_HANDLE);
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // The format is fixed while the device is acquired; even setting the same one again is
    // refused.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
}

TEST_F(DirectInputTest, ForegroundKeyboardIsLostWithTheFocusAndItsKeysCleared) {
    LPDIRECTINPUTDEVICE8 keyboard = Keyboard();
    BYTE state[256];
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // InjectKey works on scancodes, so the DIK code has to be translated first.
    seam::InjectKey(seam::ScancodeForKeyCode(DIK_Z), true);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(state), state), DI_OK);
    EXPECT_EQ(state[DIK_Z], 0x80);

    seam::InjectFocus(false);
    // The loss is reported once as DIERR_INPUTLOST; that read also drops the acquisition, so the
    // next one says DIERR_NOTACQUIRED. Acquire stays refused until the focus returns.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), state), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), state), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

    seam::InjectFocus(true);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(state), state), DI_OK);
    EXPECT_EQ(state[DIK_Z], 0);  // released when the focus went
}

TEST_F(DirectInputTest, BackgroundKeyboardIgnoresTheFocus) {
    LPDIRECTINPUTDEVICE8 keyboard = Keyboard(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    // The focus goes before the first Acquire, the point at which a foreground device would get
    // DIERR_OTHERAPPHASPRIO.
    seam::InjectFocus(false);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    BYTE state[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), state), DI_OK);
}

TEST_F(DirectInputTest, EveryKeyPositionSetsExactlyItsCodeBelow238) {
    LPDIRECTINPUTDEVICE8 keyboard = Keyboard();
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    for (int code = 0; code < 256; ++code) {
        int scancode = seam::ScancodeForKeyCode(code);
        // A negative scancode marks a code that no key position yields.
        if (scancode < 0) continue;
        EXPECT_LT(code, 238);
        seam::InjectKey(scancode, true);
        BYTE state[256];
        ASSERT_EQ(keyboard->GetDeviceState(sizeof(state), state), DI_OK);
        // All 256 bytes are compared, so a key that sets a second byte as well, or the wrong one,
        // is caught.
        for (int other = 0; other < 256; ++other) {
            EXPECT_EQ(state[other], other == code ? 0x80 : 0)
                << "key " << code << " byte " << other;
        }
        // Without the release this key's byte would still be 0x80 in the next round and fail the
        // comparison there.
        seam::InjectKey(scancode, false);
    }
    // Documented key codes, the game's four among them.
    const std::pair<int, int> documented[] = {
        {DIK_Z, 44},         {DIK_S, 31},
        {DIK_D, 32},         {DIK_C, 46},
        {DIK_ESCAPE, 1},     {DIK_NUMPADENTER, 156},
        {DIK_RCONTROL, 157}, {DIK_DIVIDE, 181},
        {DIK_RMENU, 184},    {DIK_HOME, 199},
        {DIK_UP, 200},       {DIK_LEFT, 203},
        {DIK_RIGHT, 205},    {DIK_DOWN, 208},
        {DIK_DELETE, 211},   {DIK_LWIN, 219},
        {DIK_KANJI, 148},    {DIK_YEN, 125},
        {DIK_CONVERT, 121},  {DIK_MEDIASELECT, 237},
    };
    // Checks the header's constants against literal numbers, since the loop above would not notice
    // a constant with a wrong value. Extended keys are the base code plus 128: Enter is 28, so the
    // keypad's Enter is 28 + 128 = 156.
    for (auto [code, value] : documented) EXPECT_EQ(code, value);
}

TEST_F(DirectInputTest, HoldKeysHoldsExactlyTheGivenKeysAlsoAfterAFocusLoss) {
    LPDIRECTINPUTDEVICE8 keyboard = Keyboard();
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // Lists the pressed codes in ascending order, each followed by a space, so S (31) and Z (44)
    // give "31 44 ".
    auto held = [&] {
        BYTE state[256];
        EXPECT_EQ(keyboard->GetDeviceState(sizeof(state), state), DI_OK);
        std::string codes;
        for (int code = 0; code < 256; ++code) {
            if (state[code]) codes += std::to_string(code) + " ";
        }
        return codes;
    };
    unsigned char wanted[256] = {};
    wanted[DIK_Z] = wanted[DIK_S] = 0x80;
    wanted[0x54] = 0x80;  // no key position yields it
    // The result 1 matches the one wanted key that cannot be held, 0x54; the other two are pressed
    // all the same.
    EXPECT_EQ(seam::HoldKeys(wanted), 1);
    EXPECT_EQ(held(), "31 44 ");
    // Dropping Z from the set must release it: HoldKeys lets go of keys that are no longer wanted
    // as well as pressing new ones.
    wanted[DIK_Z] = 0;
    seam::HoldKeys(wanted);
    EXPECT_EQ(held(), "31 ");
    seam::InjectFocus(false);
    seam::InjectFocus(true);
    // Accepts S_FALSE as well as DI_OK, because no read came between losing the focus and
    // regaining it.
    EXPECT_GE(keyboard->Acquire(), DI_OK);  // the focus is back; the keys were let go
    // The set is the same as in the last call, yet S has to be pressed anew because the focus loss
    // released it. Comparing only with the previously wanted set would leave it up.
    seam::HoldKeys(wanted);
    EXPECT_EQ(held(), "31 ");
    seam::HoldKeys(std::array<unsigned char, 256>{}.data());
    EXPECT_EQ(held(), "");
}

TEST_F(DirectInputTest, ControllersEnumerateInAttachOrderUntilTheCallbackStops) {
    // Each controller gets a different button count, which later tells which one an enumeration
    // place refers to.
    const int buttons[] = {4, 5, 6};
    for (int count : buttons) ASSERT_GE(seam::AttachJoystick(2, count, 0), 0);
    std::vector<DIDEVICEINSTANCE> found = Controllers();
    ASSERT_EQ(found.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        LPDIRECTINPUTDEVICE8 device = nullptr;
        ASSERT_EQ(m_pInput->CreateDevice(found[i].guidInstance, &device, nullptr), DI_OK);
        m_Devices.push_back(device);
        DIDEVCAPS caps = {};
        // The size has to be filled in before the call; a record with size 0 is refused.
        caps.dwSize = sizeof(caps);
        ASSERT_EQ(device->GetCapabilities(&caps), DI_OK);
        EXPECT_EQ(caps.dwButtons, DWORD(buttons[i]));
        EXPECT_EQ(GET_DIDEVICE_TYPE(found[i].dwDevType), DI8DEVTYPE_GAMEPAD);
    }

    int calls = 0;
    // A lambda without captures converts to the callback pointer, so the counter has to travel
    // through the context argument.
    auto stopAtFirst = [](LPCDIDEVICEINSTANCE, LPVOID context) -> BOOL {
        ++*static_cast<int*>(context);
        return DIENUM_STOP;
    };
    EXPECT_EQ(m_pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, stopAtFirst, &calls, DIEDFL_ATTACHEDONLY),
              DI_OK);
    // Three controllers are attached, so a single call shows that DIENUM_STOP ended the
    // enumeration, which still returns DI_OK.
    EXPECT_EQ(calls, 1);

    std::vector<DIDEVICEINSTANCE> all;
    EXPECT_EQ(m_pInput->EnumDevices(DI8DEVCLASS_ALL, Collect, &all, 0), DI_OK);
    // One keyboard plus three controllers, with the keyboard in first place.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[0].guidInstance == GUID_SysKeyboard);
    std::vector<DIDEVICEINSTANCE> keyboards;
    EXPECT_EQ(m_pInput->EnumDevices(DI8DEVCLASS_KEYBOARD, Collect, &keyboards, 0), DI_OK);
    EXPECT_EQ(keyboards.size(), 1u);

    // The armed failure is used up by the next call, so the two refusals after it come from the
    // argument checks: a null callback and an unknown device class.
    seam::FailCall(seam::Fail::ENUM_DEVICES, 1, DIERR_GENERIC);
    EXPECT_EQ(m_pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &all, 0), DIERR_GENERIC);
    EXPECT_EQ(m_pInput->EnumDevices(DI8DEVCLASS_GAMECTRL, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_pInput->EnumDevices(9, Collect, &all, 0), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, NoControllerMeansNoCallback) { EXPECT_TRUE(Controllers().empty()); }

TEST_F(DirectInputTest, CapabilitiesNeedThe44ByteRecord) {
    ASSERT_GE(seam::AttachJoystick(6, 12, 1), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    DIDEVCAPS caps = {};
    EXPECT_EQ(pad->GetCapabilities(&caps), DIERR_INVALIDPARAM);
    // The record is eleven 4-byte fields, 44 bytes. The literal pins that size independently of
    // the header's own structure.
    caps.dwSize = 44;
    ASSERT_EQ(pad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwSize, 44u);
    EXPECT_EQ(caps.dwAxes, 6u);
    EXPECT_EQ(caps.dwButtons, 12u);
    EXPECT_EQ(caps.dwPOVs, 1u);
    EXPECT_TRUE(caps.dwFlags & DIDC_ATTACHED);
}

TEST_F(DirectInputTest, ObjectsCarryTheirTypeIdsAndFilterByKind) {
    ASSERT_GE(seam::AttachJoystick(6, 3, 2), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    std::vector<DIDEVICEOBJECTINSTANCE> objects;
    auto collect = [](LPCDIDEVICEOBJECTINSTANCE object, LPVOID context) -> BOOL {
        static_cast<std::vector<DIDEVICEOBJECTINSTANCE>*>(context)->push_back(*object);
        return DIENUM_CONTINUE;
    };
    ASSERT_EQ(pad->EnumObjects(collect, &objects, DIDFT_AXIS), DI_OK);
    const GUID* axes[] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                          &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
    ASSERT_EQ(objects.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // An object id carries its kind in the low byte and its instance number from bit 8 up, so
        // axis 1 is 0x002 | 0x100 = 0x102.
        EXPECT_EQ(objects[i].dwType, DWORD(DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i)));
        // Axes are consecutive 4-byte values from the start of DIJOYSTATE: the first lies at 0,
        // the sixth at 20.
        EXPECT_EQ(objects[i].dwOfs, DWORD(i * 4));
        EXPECT_TRUE(objects[i].guidType == *axes[i]);
    }
    // The callback appends, so the list has to be emptied before each enumeration or the counts
    // would add up.
    objects.clear();
    ASSERT_EQ(pad->EnumObjects(collect, &objects, DIDFT_BUTTON), DI_OK);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2].dwType, DWORD(DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(2)));
    EXPECT_EQ(objects[2].dwOfs, DWORD(DIJOFS_BUTTON(2)));
    objects.clear();
    ASSERT_EQ(pad->EnumObjects(collect, &objects, DIDFT_POV), DI_OK);
    EXPECT_EQ(objects.size(), 2u);
    objects.clear();
    ASSERT_EQ(pad->EnumObjects(collect, &objects, DIDFT_ALL), DI_OK);
    // 6 axes + 3 buttons + 2 hats = 11.
    EXPECT_EQ(objects.size(), 11u);
    seam::FailCall(seam::Fail::ENUM_OBJECTS, 1, DIERR_GENERIC);
    EXPECT_EQ(pad->EnumObjects(collect, &objects, DIDFT_AXIS), DIERR_GENERIC);
}

TEST_F(DirectInputTest, RangesAreSetPerAxisByIdByOffsetOrForTheDevice) {
    ASSERT_GE(seam::AttachJoystick(2, 1, 0), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    // Reads a range back by offset: axis 1 is at 1 * 4 = 4. Reading one way and setting in three
    // ways shows that all three address the same axes.
    auto rangeOf = [&](int axis) {
        DIPROPRANGE range = {
            {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DWORD(axis * 4), DIPH_BYOFFSET},
            0,
            0};
        EXPECT_EQ(pad->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
        return std::to_string(range.lMin) + ".." + std::to_string(range.lMax);
    };
    // The range an axis has before any is set.
    EXPECT_EQ(rangeOf(0), "0..65535");
    SetRange(pad, DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1), -1000, 1000);
    EXPECT_EQ(rangeOf(0), "0..65535");
    EXPECT_EQ(rangeOf(1), "-1000..1000");
    SetRange(pad, DIPH_BYOFFSET, DIJOFS_X, -5, 5);
    EXPECT_EQ(rangeOf(0), "-5..5");
    SetRange(pad, DIPH_DEVICE, 0, -100, 100);
    EXPECT_EQ(rangeOf(0), "-100..100");
    EXPECT_EQ(rangeOf(1), "-100..100");

    // The controller has axes 0 and 1 only, so instance 2 is not found. The button in the next
    // call does exist, but it has no range to set.
    SetRange(pad, DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(2), -1, 1, DIERR_OBJECTNOTFOUND);
    SetRange(pad, DIPH_BYID, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0), -1, 1, DIERR_OBJECTNOTFOUND);
    // An empty range is refused: the minimum must lie below the maximum.
    SetRange(pad, DIPH_DEVICE, 0, 5, 5, DIERR_INVALIDPARAM);
    // A DIPROPRANGE is a 16-byte header and two 4-byte limits, 24 bytes, so a stated size of 20 is
    // too short.
    DIPROPRANGE shortRecord = {{20, sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, -1, 1};
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &shortRecord.diph), DIERR_INVALIDPARAM);
    seam::FailCall(seam::Fail::SET_PROPERTY_RANGE, 1, DIERR_GENERIC);
    SetRange(pad, DIPH_DEVICE, 0, -1, 1, DIERR_GENERIC);
    // The last range that was accepted is still in force; none of the refused calls changed it.
    EXPECT_EQ(rangeOf(0), "-100..100");
}

TEST_F(DirectInputTest, ReadingsFollowTheRangeAndAreExactWhereTheSeamAimsThem) {
    ASSERT_GE(seam::AttachJoystick(2, 0, 0), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    SetRange(pad, DIPH_DEVICE, 0, -1000, 1000);
    EXPECT_EQ(pad->Poll(), DIERR_NOTACQUIRED);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    // The ends of the raw axis, -32768 and 32767, must land exactly on the ends of the range, and
    // raw 0 on its middle.
    seam::SetJoystickAxis(0, 0, -32768);
    seam::SetJoystickAxis(0, 1, 32767);
    DIJOYSTATE state = Read(pad);
    EXPECT_EQ(state.lX, -1000);
    EXPECT_EQ(state.lY, 1000);
    seam::SetJoystickAxis(0, 0, 0);
    EXPECT_EQ(Read(pad).lX, 0);
    // Goes through all 2001 whole readings. JoystickAxisFor has to pick a raw position that the
    // device scales back to the same number, so tests can aim at an exact reading.
    for (long reading = -1000; reading <= 1000; ++reading) {
        seam::SetJoystickAxis(0, 1, seam::JoystickAxisFor(reading, -1000, 1000));
        ASSERT_EQ(Read(pad).lY, reading);
    }
}

TEST_F(DirectInputTest, ButtonsReadAs0x80AndHatsAsAngles) {
    ASSERT_GE(seam::AttachJoystick(2, 4, 2), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    seam::SetJoystickButton(0, 1, true);
    DIJOYSTATE state = Read(pad);
    const BYTE expected[] = {0, 0x80, 0, 0};
    EXPECT_EQ(std::memcmp(state.rgbButtons, expected, 4), 0);
    // Angles are hundredths of a degree clockwise from up, so right is 90 * 100 = 9000. A centred
    // hat reads 0xFFFFFFFF, which keeps it apart from up, which is 0.
    const std::pair<int, DWORD> hats[] = {
        {seam::HAT_CENTRED, 0xFFFFFFFF},           {seam::HAT_UP, 0},
        {seam::HAT_UP | seam::HAT_RIGHT, 4500},    {seam::HAT_RIGHT, 9000},
        {seam::HAT_DOWN | seam::HAT_RIGHT, 13500}, {seam::HAT_DOWN, 18000},
        {seam::HAT_DOWN | seam::HAT_LEFT, 22500},  {seam::HAT_LEFT, 27000},
        {seam::HAT_UP | seam::HAT_LEFT, 31500},
    };
    for (auto [directions, angle] : hats) {
        seam::SetJoystickHat(0, 1, directions);
        state = Read(pad);
        EXPECT_EQ(state.rgdwPOV[1], angle) << directions;
        // Only hat 1 is moved, so hat 0 must stay centred throughout.
        EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
        EXPECT_EQ(state.rgdwPOV[2], 0xFFFFFFFFu);  // the controller has two hats
    }
}

TEST_F(DirectInputTest, RelativeAxisModeReportsMovement) {
    ASSERT_GE(seam::AttachJoystick(1, 0, 0), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    SetRange(pad, DIPH_DEVICE, 0, -1000, 1000);
    // The axis mode has to be set before Acquire; once the device is acquired the same call gives
    // DIERR_ACQUIRED.
    DIPROPDWORD mode = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE},
                        DIPROPAXISMODE_REL};
    ASSERT_EQ(pad->SetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->SetProperty(DIPROP_AXISMODE, &mode.diph), DIERR_ACQUIRED);
    seam::SetJoystickAxis(0, 0, seam::JoystickAxisFor(250, -1000, 1000));
    EXPECT_EQ(Read(pad).lX, 250);
    // Each read measures from the one before. The axis moves from 0 to 250, then rests, which
    // gives 0, and then goes to -100, which gives -100 - 250 = -350.
    EXPECT_EQ(Read(pad).lX, 0);
    seam::SetJoystickAxis(0, 0, seam::JoystickAxisFor(-100, -1000, 1000));
    EXPECT_EQ(Read(pad).lX, -350);
}

TEST_F(DirectInputTest, ForegroundControllerIsLostWithTheFocus) {
    ASSERT_GE(seam::AttachJoystick(), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->Acquire(), S_FALSE);
    EXPECT_EQ(pad->Poll(), DI_OK);
    seam::InjectFocus(false);
    // For a controller Poll already reports the loss, before any state is read.
    EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(pad->Acquire(), DIERR_OTHERAPPHASPRIO);
    seam::InjectFocus(true);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->Poll(), DI_OK);
}

TEST_F(DirectInputTest, UnpluggedControllerIsLostAndCannotBeAcquired) {
    ASSERT_GE(seam::AttachJoystick(), 0);
    LPDIRECTINPUTDEVICE8 pad = Controller(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    DIDEVICEINSTANCE instance = {};
    instance.dwSize = sizeof(instance);
    ASSERT_EQ(pad->GetDeviceInfo(&instance), DI_OK);
    EXPECT_EQ(instance.dwSize, sizeof(DIDEVICEINSTANCE));
    EXPECT_TRUE(instance.guidInstance == Controllers()[0].guidInstance);
    EXPECT_EQ(m_pInput->GetDeviceStatus(instance.guidInstance), DI_OK);
    ASSERT_EQ(seam::DetachJoystick(0), 0);
    EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
    // The code differs from the one for a lost focus, so a caller can tell a missing controller
    // from one to be acquired again later.
    EXPECT_EQ(pad->Acquire(), DIERR_UNPLUGGED);
    // DI_NOTATTACHED is a success code, so a SUCCEEDED test alone would not show that the
    // controller is gone.
    EXPECT_EQ(m_pInput->GetDeviceStatus(instance.guidInstance), DI_NOTATTACHED);
    LPDIRECTINPUTDEVICE8 again = nullptr;
    // The id saved before the unplugging still names the controller but can no longer create a
    // device.
    EXPECT_EQ(m_pInput->CreateDevice(instance.guidInstance, &again, nullptr), DIERR_DEVICENOTREG);
    EXPECT_TRUE(Controllers().empty());
}

}  // namespace
