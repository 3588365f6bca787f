/*
 * Tests CApp's start through CreateApp: the instance mutex, the window class, the window's place
 * and messages, and the reports of failed steps. A probe application stands in for the real one,
 * and its Run calls a function the test supplies, so most checks happen while the window exists.
 * Create answers -1 when the start is refused and 0 once Run has ended. A test whose Run leaves
 * the window open has to destroy it itself.
 */
#include <windows.h>

#include <functional>
#include <vector>

#include "AppFixture.h"
#include "app/App.h"

namespace {

// A window application whose Run is the test's, recording the messages its
// WndProc receives.
class CProbeApp : public CApp {
public:
    LRESULT WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base handles it, so messages sent from within that handling are
        // listed after the one that caused them.
        m_Seen.push_back(msg);
        return CApp::WndProc(hWnd, msg, wParam, lParam);
    }
    int Run() override {
        if (!m_Run) return CApp::Run();
        m_Run(*this);
        // Any value but 0 would do: the tests expect 0 from Create, which shows that Run's result
        // is not passed on.
        return 7;
    }

    HWND Window() const { return m_hWnd; }
    RECT Placement() const {
        return RECT{m_WindowLeft, m_WindowTop, m_WindowLeft + m_WindowWidth,
                    m_WindowTop + m_WindowHeight};
    }

    std::function<void(CProbeApp&)> m_Run;
    std::vector<UINT> m_Seen;
};

using AppTest = AppFixture;

TEST_F(AppTest, RefusedRegistrationShowsTheMessageAndMakesNoWindow) {
    // Makes RegisterClassExA return 0 ahead of its own checks.
    seam::FailCall(seam::Fail::REGISTER_CLASS, 1, 0);
    CProbeApp app;
    bool ran = false;
    app.m_Run = [&](CProbeApp&) { ran = true; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateApp(&app), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tovak : message: RegisterClassEx Failed.\n");
    EXPECT_EQ(app.Window(), nullptr);
    EXPECT_FALSE(ran);
}

TEST_F(AppTest, RunningInstanceStopsTheStartBeforeAnything) {
    // A mutex held by the test itself plays the other instance, since the name is what counts.
    HANDLE running = CreateMutexA(nullptr, FALSE, "Tovak");
    ASSERT_NE(running, nullptr);
    CProbeApp app;
    bool ran = false;
    app.m_Run = [&](CProbeApp&) { ran = true; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateApp(&app), -1);
    // Unlike a failed registration, this refusal is silent.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(app.Window(), nullptr);
    EXPECT_FALSE(ran);

    // The end of the other instance frees the name.
    CloseHandle(running);
    // The same object can be started again, because the refused attempt left no window or class
    // behind.
    EXPECT_EQ(CreateApp(&app), 0);
    EXPECT_TRUE(ran);
    DestroyWindow(app.Window());
}

TEST_F(AppTest, CreateHoldsTheInstanceMutexAndRegistersTheClass) {
    CProbeApp app;
    // The checks run inside Run, after Create has finished its set-up and while the window still
    // exists.
    app.m_Run = [](CProbeApp& self) {
        HANDLE found = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Tovak");
        EXPECT_NE(found, nullptr);
        CloseHandle(found);
        const WNDCLASSEX& wc = self.m_WndClass;
        EXPECT_EQ(wc.cbSize, sizeof(WNDCLASSEX));
        EXPECT_EQ(wc.style, UINT(CS_CLASSDC));
        EXPECT_EQ(wc.lpfnWndProc, &CApp::StaticWndProc);
        EXPECT_EQ(wc.hInstance, GetModuleHandleA(nullptr));
        EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
        EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(std::intptr_t{5}));
        EXPECT_STREQ(wc.lpszClassName, "TovakClass");
        // The property ties the window handle to its application object.
        EXPECT_EQ(GetPropA(self.Window(), "TovakProp"), &self);
        DestroyWindow(self.Window());
    };
    EXPECT_EQ(CreateApp(&app), 0);
}

TEST_F(AppTest, WindowIsCentredWithA640By480ClientArea) {
    struct Screen {
        int width, height, left, top;
    };
    // Outer size 646 x 505 from our metrics; odd halves truncate.
    const Screen screens[] = {
        {1280, 1024, 317, 260},
        {1279, 1023, 316, 259},
        {1024, 768, 189, 132},
        {641, 481, -3, -12},
    };
    for (const Screen& screen : screens) {
        // Width and height read as one number in a failure message: 1280 x 1024 shows as 12801024.
        SCOPED_TRACE(screen.width * 10000 + screen.height);
        seam::SetScreenSize(screen.width, screen.height);
        NewSession();
        CProbeApp app;
        app.m_Run = [&](CProbeApp& self) {
            RECT expected{screen.left, screen.top, screen.left + 646, screen.top + 505};
            RECT outer, client;
            GetWindowRect(self.Window(), &outer);
            GetClientRect(self.Window(), &client);
            EXPECT_EQ(self.Placement().left, expected.left);
            EXPECT_EQ(self.Placement().top, expected.top);
            EXPECT_EQ(self.Placement().right, expected.right);
            EXPECT_EQ(self.Placement().bottom, expected.bottom);
            EXPECT_EQ(outer.left, expected.left);
            EXPECT_EQ(outer.top, expected.top);
            EXPECT_EQ(outer.right, expected.right);
            EXPECT_EQ(outer.bottom, expected.bottom);
            // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
            EXPECT_EQ(client.right, 640);
            EXPECT_EQ(client.bottom, 480);
            // Create leaves the window unshown, so nothing is active yet.
            EXPECT_EQ(GetActiveWindow(), nullptr);
            // The class cannot be unregistered while a window uses it, and the next round
            // registers the same name again.
            DestroyWindow(self.Window());
        };
        EXPECT_EQ(CreateApp(&app), 0);
    }
}

TEST_F(AppTest, CreationMessagesGetDefaultHandlingAndLaterOnesReachTheObject) {
    CProbeApp app;
    app.m_Run = [](CProbeApp& self) {
        EXPECT_TRUE(self.m_Seen.empty());
        // SendMessageA returns only after the window procedure has run, so the message is already
        // recorded on the next line.
        SendMessageA(self.Window(), WM_USER, 0, 0);
        EXPECT_EQ(self.m_Seen, std::vector<UINT>{WM_USER});
        DestroyWindow(self.Window());
    };
    EXPECT_EQ(CreateApp(&app), 0);
}

TEST_F(AppTest, DefaultRunShowsTheWindowAndEndsWithIt) {
    static HWND s_Shown = nullptr;
    // The initialiser above runs once per process, so a repeated run of the test needs this reset.
    s_Shown = nullptr;
    seam::OnWindowFirstShown([](HWND hWnd) {
        s_Shown = hWnd;
        seam::InjectClose();
    });
    CProbeApp app;
    EXPECT_EQ(CreateApp(&app), 0);
    ASSERT_NE(s_Shown, nullptr);
    // The object keeps the old handle value after the window is gone, which is why IsWindow is
    // asked next.
    EXPECT_EQ(s_Shown, app.Window());
    EXPECT_FALSE(IsWindow(app.Window()));
    // Showing the window activates it. The default answer to WM_CLOSE destroys it, which brings
    // the last two messages.
    EXPECT_EQ(app.m_Seen, (std::vector<UINT>{WM_ACTIVATE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(AppTest, FailedWindowCreationIsLoggedAndEndsTheStart) {
    seam::FailCall(seam::Fail::CREATE_WINDOW, 1, 0);
    CProbeApp app;
    bool ran = false;
    app.m_Run = [&](CProbeApp&) { ran = true; };
    EXPECT_EQ(CreateApp(&app), -1);
    EXPECT_FALSE(ran);
    // The log lies in the working directory, which the fixture makes afresh, so it holds this
    // run's lines only.
    std::FILE* log = std::fopen("DEBUG.TXT", "rb");
    ASSERT_NE(log, nullptr);
    char line[64];
    // The buffer is longer than the expected line, so extra text in the log would fail the
    // comparison.
    const std::size_t length = std::fread(line, 1, sizeof line, log);
    std::fclose(log);
    EXPECT_EQ(std::string(line, length), "CApp::Create CreateWindowEx Failed.\n");
}

}  // namespace
