/*
 * Drives the window calls through a class whose procedure logs each message, then compares the log
 * with what Windows would send. Keyboard, focus and close events are injected through the seam and
 * reach the window when DispatchAll empties the queue, while creation, showing and destruction
 * call the procedure directly. The log and the WM_CREATE answer are globals, so SetUp resets them,
 * and tests clear the log again to drop messages from their own preparation. Windows must be
 * destroyed before their class can be unregistered, which fixes the order in TearDown.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <PlatformSeam.h>

#include <vector>

#include "host/KeyState.h"
#include "testkit/SeamReset.h"
#include "win32/WindowTable.h"

namespace {

struct Received {
    HWND hWnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// In order of arrival, so an index into it also states when a message came.
std::vector<Received> g_Received;
// What WM_CREATE returns: 0 lets creation go on, -1 makes CreateWindowExA destroy the window and
// return null.
LRESULT g_CreateResult = 0;

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so messages that DefWindowProcA sends in turn come after their
    // cause: WM_CLOSE stands before the WM_DESTROY it leads to.
    g_Received.push_back({hWnd, msg, wParam, lParam});
    if (msg == WM_CREATE) return g_CreateResult;
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

std::vector<UINT> Messages() {
    std::vector<UINT> messages;
    messages.reserve(g_Received.size());
    for (const Received& received : g_Received) messages.push_back(received.msg);
    return messages;
}

WNDCLASSEXA ClassNamed(const char* name) {
    WNDCLASSEXA wndClass{};
    wndClass.cbSize = sizeof wndClass;
    wndClass.lpfnWndProc = RecordingProc;
    wndClass.hInstance = GetModuleHandleA(nullptr);
    // Keeps the caller's pointer, so the name must live until the record has been used; the tests
    // pass literals.
    wndClass.lpszClassName = name;
    return wndClass;
}

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        seam::UseHost(seam::Host::OFFSCREEN);
        testsupport::ResetSeam();
        g_Received.clear();
        g_CreateResult = 0;
        WNDCLASSEXA wndClass = ClassNamed("TestClass");
        ASSERT_NE(RegisterClassExA(&wndClass), 0);
    }
    void TearDown() override {
        // May meet handles that a test has destroyed already; DestroyWindow just returns FALSE for
        // those.
        for (HWND hWnd : m_Windows) DestroyWindow(hWnd);
        UnregisterClassA("TestClass", GetModuleHandleA(nullptr));
        testsupport::ResetSeam();
    }

    HWND Make(DWORD style = WS_CAPTION | WS_SYSMENU, int x = 10, int y = 20, int w = 646,
              int h = 505) {
        HWND hWnd = CreateWindowExA(0, "TestClass", "Title", style, x, y, w, h, GetDesktopWindow(),
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        // A failed creation is not remembered, so tests can expect null from Make without leaving
        // anything for TearDown.
        if (hWnd != nullptr) m_Windows.push_back(hWnd);
        return hWnd;
    }

    // Handles every waiting message the way a run loop does.
    void DispatchAll() {
        MSG msg;
        // The null window takes messages for all windows of the thread, and those posted while
        // handling others are picked up in the same loop.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    std::vector<HWND> m_Windows;
};

TEST_F(Win32WindowTest, ClassesRefuseDuplicatesAndBadRecords) {
    // Class names are compared without regard to case, so this clashes with the "TestClass" that
    // SetUp registered.
    WNDCLASSEXA same = ClassNamed("testCLASS");
    EXPECT_EQ(RegisterClassExA(&same), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSEXA shortRecord = ClassNamed("Other");
    // cbSize tells which layout the record has; any size but the full one is refused.
    shortRecord.cbSize = sizeof shortRecord - 4;
    EXPECT_EQ(RegisterClassExA(&shortRecord), 0);

    HWND hWnd = Make();
    ASSERT_NE(hWnd, nullptr);
    // Refused while a window of the class exists. Once that is destroyed the class can go, once,
    // and creating a window from it then fails.
    EXPECT_FALSE(UnregisterClassA("TestClass", GetModuleHandleA(nullptr)));
    DestroyWindow(hWnd);
    EXPECT_TRUE(UnregisterClassA("TestClass", GetModuleHandleA(nullptr)));
    EXPECT_FALSE(UnregisterClassA("TestClass", GetModuleHandleA(nullptr)));
    EXPECT_EQ(Make(), nullptr);
}

TEST_F(Win32WindowTest, RegistrationAndCreationFailOnRequest) {
    seam::FailCall(seam::Fail::REGISTER_CLASS, 1, 0);
    WNDCLASSEXA other = ClassNamed("Other");
    EXPECT_EQ(RegisterClassExA(&other), 0);
    seam::FailCall(seam::Fail::CREATE_WINDOW, 1, 0);
    EXPECT_EQ(Make(), nullptr);
    // The requested failure comes before the procedure is called, and it is used up by one call:
    // the next Make succeeds.
    EXPECT_TRUE(g_Received.empty());
    EXPECT_NE(Make(), nullptr);
}

TEST_F(Win32WindowTest, CreationSendsItsMessagesToTheClassProcedure) {
    HWND hWnd = Make();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_EQ(g_Received[0].hWnd, hWnd);
    // The style lacks WS_VISIBLE, so creation alone activates nothing.
    EXPECT_EQ(GetActiveWindow(), nullptr);

    g_Received.clear();
    g_CreateResult = -1;
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    // Make returned null, so the log is where the handle of the short-lived window can still be
    // found.
    EXPECT_FALSE(IsWindow(g_Received[0].hWnd));
}

TEST_F(Win32WindowTest, FrameMetricsGiveTheBackBufferAsClientArea) {
    // Each frame metric is counted once, not once per side: the outer size is the client size plus
    // one of each, and the height adds the caption.
    const int width = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXDLGFRAME) +
                      GetSystemMetrics(SM_CXBORDER) + 640;
    const int height = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYDLGFRAME) +
                       GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + 480;
    HWND hWnd = Make(WS_CAPTION | WS_SYSMENU, 100, 50, width, height);
    RECT outer, client;
    ASSERT_TRUE(GetWindowRect(hWnd, &outer));
    ASSERT_TRUE(GetClientRect(hWnd, &client));
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, width);
    EXPECT_EQ(outer.bottom - outer.top, height);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    int sdlWidth = 0, sdlHeight = 0;
    // The SDL window is as large as the client area; the frame is not part of its size.
    SDL_GetWindowSize(win32::SdlWindow(hWnd), &sdlWidth, &sdlHeight);
    EXPECT_EQ(sdlWidth, 640);
    EXPECT_EQ(sdlHeight, 480);
}

TEST_F(Win32WindowTest, TitlesInTheProgramsCodePageReachSdlAsUtf8) {
    HWND hWnd = CreateWindowExA(0, "TestClass", "走る", WS_CAPTION, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    // Not made through Make, so it has to be handed to TearDown here.
    m_Windows.push_back(hWnd);
    // The expected title is spelled as UTF-8 bytes, three for each of the two characters, so it
    // does not depend on how the compiler encodes literals.
    EXPECT_STREQ(SDL_GetWindowTitle(win32::SdlWindow(hWnd)), "\xe8\xb5\xb0\xe3\x82\x8b");
}

TEST_F(Win32WindowTest, ScreenSizeComesFromTheDisplayOrTheSeam) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    seam::SetScreenSize(1279, 1023);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1279);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1023);
}

TEST_F(Win32WindowTest, ShowingActivatesAndRunsTheHookOnce) {
    // Static because the hook's lambda captures nothing; set to 0 separately so that a repeated
    // run in the same process starts afresh.
    static int s_Shown = 0;
    s_Shown = 0;
    seam::OnWindowFirstShown([](HWND) { ++s_Shown; });
    HWND first = Make();
    HWND second = Make();
    g_Received.clear();

    // ShowWindow returns whether the window was visible before, not whether the call worked.
    EXPECT_FALSE(ShowWindow(first, SW_SHOWDEFAULT));
    EXPECT_EQ(GetActiveWindow(), first);
    ShowWindow(second, SW_SHOWDEFAULT);
    EXPECT_EQ(GetActiveWindow(), second);
    // Showing the second window sends two messages: the first window is told it is inactive before
    // the second is told it is active.
    ASSERT_EQ(g_Received.size(), 3u);
    EXPECT_EQ(g_Received[0].hWnd, first);
    EXPECT_EQ(g_Received[0].wParam, WPARAM(WA_ACTIVE));
    EXPECT_EQ(g_Received[1].hWnd, first);
    EXPECT_EQ(g_Received[1].wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(g_Received[2].hWnd, second);
    EXPECT_EQ(g_Received[2].wParam, WPARAM(WA_ACTIVE));

    ShowWindow(second, SW_HIDE);
    // Hiding the active window does not pass activation to the other one, though that is still
    // visible.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_TRUE(ShowWindow(first, SW_SHOWDEFAULT) == TRUE);
    // One for each window: showing the first again does not run the hook a second time.
    EXPECT_EQ(s_Shown, 2);
    EXPECT_TRUE(UpdateWindow(first));
}

TEST_F(Win32WindowTest, SetWindowPosMovesResizesAndShows) {
    HWND hWnd = Make();
    ASSERT_TRUE(SetWindowPos(hWnd, HWND_TOP, 30, 40, 646, 505, SWP_SHOWWINDOW));
    RECT outer;
    GetWindowRect(hWnd, &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(GetActiveWindow(), hWnd);
    // SWP_NOMOVE makes the 0, 0 ignored, so the corner stays at 30, 40 and the edges become 30 +
    // 200 = 230 and 40 + 100 = 140.
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 200, 100, SWP_NOMOVE);
    GetWindowRect(hWnd, &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.right, 230);
    EXPECT_EQ(outer.bottom, 140);
    EXPECT_FALSE(SetWindowPos(reinterpret_cast<HWND>(std::uintptr_t{8}), HWND_TOP, 0, 0, 1, 1, 0));
}

TEST_F(Win32WindowTest, CloseDestroysTheWindowWithItsMessages) {
    HWND hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    PostMessageA(hWnd, WM_USER, 0, 0);
    g_Received.clear();
    // Sent, not posted, so it overtakes the waiting WM_USER, which is then dropped with the window
    // and must not turn up in the queue below.
    SendMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(DestroyWindow(hWnd));
}

TEST_F(Win32WindowTest, PropertiesBelongToTheirWindow) {
    HWND hWnd = Make();
    int value = 0;
    EXPECT_EQ(GetPropA(hWnd, "TovakProp"), nullptr);
    EXPECT_TRUE(SetPropA(hWnd, "TovakProp", &value));
    EXPECT_EQ(GetPropA(hWnd, "TovakProp"), &value);
    EXPECT_EQ(GetPropA(hWnd, "axes"), nullptr);
    // Removing hands back the stored pointer, and null once nothing is stored. The window does not
    // own what it points to.
    EXPECT_EQ(RemovePropA(hWnd, "TovakProp"), &value);
    EXPECT_EQ(RemovePropA(hWnd, "TovakProp"), nullptr);
    SetPropA(hWnd, "TovakProp", &value);
    DestroyWindow(hWnd);
    EXPECT_EQ(GetPropA(hWnd, "TovakProp"), nullptr);
    EXPECT_FALSE(SetPropA(hWnd, "TovakProp", &value));
    EXPECT_EQ(RemovePropA(nullptr, "TovakProp"), nullptr);
}

TEST_F(Win32WindowTest, CursorKeepsADisplayCount) {
    // ShowCursor returns the count after the change, so one is taken off to get the count before.
    // From 0 the calls give 1, 0, -1, 0, leaving it as it was.
    int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(ShowCursor(FALSE), start);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
}

TEST_F(Win32WindowTest, FocusEventsBecomeActivationAndClearTheKeys) {
    HWND hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    seam::InjectKey(SDL_SCANCODE_Z, true);
    DispatchAll();
    // Makes sure that the key is down, or finding it up after the focus is lost would prove
    // nothing.
    EXPECT_NE(host::KeyScancodes()[SDL_SCANCODE_Z], 0);
    g_Received.clear();

    seam::InjectFocus(false);
    DispatchAll();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(host::KeyScancodes()[SDL_SCANCODE_Z], 0);
    // A single message: the held key is forgotten without a WM_KEYUP for it.
    ASSERT_EQ(g_Received.size(), 1u);
    EXPECT_EQ(g_Received[0].msg, UINT(WM_ACTIVATE));
    EXPECT_EQ(g_Received[0].wParam, WPARAM(WA_INACTIVE));

    seam::InjectFocus(true);
    DispatchAll();
    EXPECT_EQ(GetActiveWindow(), hWnd);
    // The log was not cleared in between, so the new activation is the second entry.
    ASSERT_EQ(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[1].wParam, WPARAM(WA_ACTIVE));
}

TEST_F(Win32WindowTest, KeysBecomeKeyMessagesForTheActiveWindow) {
    HWND hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    g_Received.clear();
    seam::InjectKey(SDL_SCANCODE_D, true);
    seam::InjectKey(SDL_SCANCODE_D, false);
    DispatchAll();
    // Exactly two, so TranslateMessage in DispatchAll adds no WM_CHAR to what the procedure gets.
    ASSERT_EQ(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[0].msg, UINT(WM_KEYDOWN));
    EXPECT_EQ(g_Received[0].wParam, WPARAM('D'));
    EXPECT_EQ(g_Received[1].msg, UINT(WM_KEYUP));
    EXPECT_EQ(host::KeyScancodes()[SDL_SCANCODE_D], 0);
}

// A key pressed, repeated by the keyboard and released, for a key of each
// kind: the virtual key, and every field of lParam as Windows fills it: a
// repeat count of 1, the set-1 scan code, the extended bit, the key's
// previous state (down for the repeat and the release) and the transition
// (set on release).
TEST_F(Win32WindowTest, KeyMessagesCarryTheKeysCodesAndStates) {
    // The 1 is cast before the shift: as an int, bit 31 would be the sign and spread into the
    // upper half of a 64-bit LPARAM.
    const LPARAM EXTENDED = LPARAM(1) << 24, WAS_DOWN = LPARAM(1) << 30, RELEASED = LPARAM(1) << 31;
    // The extended bit tells apart keys that share codes: Return and keypad Enter both have 0x0D
    // and 0x1C. Keypad digits are expected as number keys, 0x60 and up, not as the arrows or Home.
    struct Case {
        SDL_Scancode key;
        WPARAM virtualKey;
        LPARAM scanCode;
        bool extended;
    } cases[] = {
        {SDL_SCANCODE_0, '0', 0x0B, false},          {SDL_SCANCODE_5, '5', 0x06, false},
        {SDL_SCANCODE_A, 'A', 0x1E, false},          {SDL_SCANCODE_Z, 'Z', 0x2C, false},
        {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},       {SDL_SCANCODE_UP, 0x26, 0x48, true},
        {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},      {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
        {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
        {SDL_SCANCODE_SPACE, 0x20, 0x39, false},     {SDL_SCANCODE_F1, 0x70, 0x3B, false},
        {SDL_SCANCODE_F10, 0x79, 0x44, false},       {SDL_SCANCODE_F12, 0x7B, 0x58, false},
        {SDL_SCANCODE_F13, 0x7C, 0x64, false},       {SDL_SCANCODE_F15, 0x7E, 0x66, false},
        {SDL_SCANCODE_KP_0, 0x60, 0x52, false},      {SDL_SCANCODE_KP_7, 0x67, 0x47, false},
        {SDL_SCANCODE_KP_9, 0x69, 0x49, false},      {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
        {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},   {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false},
        {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53, false}, {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
        {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
    };
    HWND hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        g_Received.clear();
        seam::InjectKey(c.key, true);
        seam::InjectKey(c.key, true);  // held: the keyboard repeats it
        seam::InjectKey(c.key, false);
        DispatchAll();
        // For the left arrow this is 0x014B0001; the repeat adds bit 30, giving 0x414B0001, and
        // the release bit 31 too, giving 0xC14B0001.
        const LPARAM data = 1 | c.scanCode << 16 | (c.extended ? EXTENDED : 0);
        const Received want[] = {{hWnd, WM_KEYDOWN, c.virtualKey, data},
                                 {hWnd, WM_KEYDOWN, c.virtualKey, data | WAS_DOWN},
                                 {hWnd, WM_KEYUP, c.virtualKey, data | WAS_DOWN | RELEASED}};
        // Ends the test on a wrong count, as the loop below reads three entries.
        ASSERT_EQ(3u, g_Received.size());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(want[i].msg, g_Received[i].msg) << i;
            EXPECT_EQ(want[i].wParam, g_Received[i].wParam) << i;
            EXPECT_EQ(want[i].lParam, g_Received[i].lParam) << std::hex << i;
        }
    }
}

// A release whose press the window never saw (the keys were forgotten when
// it lost the focus) still says that the key was down, as every WM_KEYUP does.
TEST_F(Win32WindowTest, EveryReleaseSaysTheKeyWasDown) {
    HWND hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    seam::InjectKey(SDL_SCANCODE_S, true);
    seam::InjectFocus(false);
    // The focus must return, since key messages go to the active window and the release would
    // otherwise have none to reach.
    seam::InjectFocus(true);
    DispatchAll();
    g_Received.clear();
    seam::InjectKey(SDL_SCANCODE_S, false);
    DispatchAll();
    ASSERT_EQ(1u, g_Received.size());
    EXPECT_EQ(UINT(WM_KEYUP), g_Received[0].msg);
    EXPECT_EQ(LPARAM(1) << 30, g_Received[0].lParam & (LPARAM(1) << 30));
}

TEST_F(Win32WindowTest, CloseBoxAndAltF4EndInDestroy) {
    HWND hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    g_Received.clear();
    seam::InjectClose();
    DispatchAll();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hWnd));

    hWnd = Make();
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    g_Received.clear();
    seam::InjectKey(SDL_SCANCODE_LALT, true);
    seam::InjectKey(SDL_SCANCODE_F4, true);
    DispatchAll();
    // One WM_SYSKEYDOWN for Alt itself and one for F4; DefWindowProcA answers the second with
    // WM_CLOSE, which then runs as the close box does.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE, WM_DESTROY,
                                             WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hWnd));
}

}  // namespace
