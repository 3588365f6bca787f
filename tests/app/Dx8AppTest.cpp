/*
 * Tests the Direct3D application: its state after construction, its answers to window messages, a
 * start without a device, the entry point's handling of the log, and the release of its COM
 * objects. Some tests call WndProc directly with a null window. Others go through CreateApp, and a
 * replaced Run then injects host events and pumps them by hand.
 */
#include <windows.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "AppFixture.h"
#include "app/Dx8App.h"

namespace {

// The Direct3D application; Run is replaced only where a test drives the
// message road itself.
class CDx8Probe : public CDx8App {
public:
    int Run() override { return m_Run ? m_Run(*this) : CDx8App::Run(); }

    void DispatchAll() {
        MSG msg;
        // PeekMessageA does not wait, so the loop ends when the queue is empty. It also takes out
        // WM_QUIT like any other message, where a GetMessageA loop would stop.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    std::function<int(CDx8Probe&)> m_Run;
};

using Dx8AppTest = AppFixture;

TEST_F(Dx8AppTest, StartsWindowedActiveAndWithoutDevice) {
    CDx8Probe app;
    EXPECT_FALSE(app.m_Quit);
    EXPECT_FALSE(app.m_DeviceReady);
    EXPECT_FALSE(app.m_FullScreen);
    EXPECT_TRUE(app.m_Active);
    EXPECT_FALSE(app.m_Capture);
    EXPECT_STREQ(app.m_CaptureFile, "capture.bmp");
    EXPECT_EQ(app.m_pD3D, nullptr);
    EXPECT_EQ(app.m_pDevice, nullptr);
    EXPECT_EQ(app.GetDevice(), nullptr);
    EXPECT_EQ(app.m_hWnd, nullptr);
}

TEST_F(Dx8AppTest, ActivationFollowsTheLowWordOfWParam) {
    struct Case {
        WPARAM wParam;
        bool active;
    };
    const Case cases[] = {
        {WA_INACTIVE, false},
        {WA_ACTIVE, true},
        {WA_CLICKACTIVE, true},
        {MAKEWPARAM(WA_INACTIVE, 1), false},
        {MAKEWPARAM(WA_ACTIVE, 1), true},
    };
    CDx8Probe app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        // Starts from the opposite state, so a message that changed nothing would fail the check.
        app.m_Active = !c.active;
        EXPECT_EQ(app.WndProc(nullptr, WM_ACTIVATE, c.wParam, 0), 0);
        EXPECT_EQ(app.m_Active, c.active);
    }
}

TEST_F(Dx8AppTest, DestroySetsQuitAndPostsTheQuitMessage) {
    CDx8Probe app;
    EXPECT_EQ(app.WndProc(nullptr, WM_DESTROY, 0, 0), 0);
    EXPECT_TRUE(app.m_Quit);
    MSG msg;
    // Removing the message also keeps it from reaching a later test in this process.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    // Everything else is the default procedure's.
    EXPECT_EQ(app.WndProc(nullptr, WM_NCCREATE, 0, 0), TRUE);
}

TEST_F(Dx8AppTest, FocusLossAndGainToggleActiveAndTheCloseBoxQuits) {
    CDx8Probe app;
    app.m_Run = [](CDx8Probe& self) {
        ShowWindow(self.m_hWnd, SW_SHOWDEFAULT);
        self.DispatchAll();
        EXPECT_TRUE(self.m_Active);
        // The injected change reaches m_Active only when the queue is dispatched, so each
        // injection is followed by DispatchAll.
        seam::InjectFocus(false);
        self.DispatchAll();
        EXPECT_FALSE(self.m_Active);
        seam::InjectFocus(true);
        self.DispatchAll();
        EXPECT_TRUE(self.m_Active);
        seam::InjectClose();
        self.DispatchAll();
        EXPECT_TRUE(self.m_Quit);
        EXPECT_FALSE(IsWindow(self.m_hWnd));
        return 0;
    };
    EXPECT_EQ(CreateApp(&app), 0);
}

TEST_F(Dx8AppTest, NoDeviceEndsTheRunBeforeTheWindowShows) {
    static int s_Shown = 0;
    s_Shown = 0;
    seam::OnWindowFirstShown([](HWND) { ++s_Shown; });
    seam::FailCall(seam::Fail::DIRECT3D_CREATE, 1, 0);
    const int cursor = CursorCount();
    CDx8Probe app;
    int result = 0;
    app.m_Run = [&](CDx8Probe& self) {
        // The qualified call skips the probe's override, which would call this function again
        // without end. The result is kept aside because Create returns 0 whatever Run answers.
        result = self.CDx8App::Run();
        return result;
    };
    EXPECT_EQ(CreateApp(&app), 0);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(app.m_DeviceReady);
    EXPECT_EQ(s_Shown, 0);
    // A run that ends early must leave the cursor's display count as it found it.
    EXPECT_EQ(CursorCount(), cursor);
    DestroyWindow(app.m_hWnd);
}

TEST_F(Dx8AppTest, EntryClearsTheLogEvenWhenAnotherInstanceRuns) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // WinMain runs.
    std::ofstream("DEBUG.TXT") << "earlier run\n";
    HANDLE running = CreateMutexA(nullptr, FALSE, "Tovak");
    char cmdLine[] = "";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, cmdLine, SW_SHOWDEFAULT), -1);
    // An empty file would still open well, so this holds only if the file was removed.
    EXPECT_FALSE(std::ifstream("DEBUG.TXT").good());
    CloseHandle(running);
}

TEST_F(Dx8AppTest, DestructorReleasesTheDeviceAndTheDirect3DObjectOnce) {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    {
        CDx8Probe app;
        app.m_Run = [&](CDx8Probe& self) {
            EXPECT_NE(self.InitD3D(), -1);
            d3d = self.m_pD3D;
            device = self.GetDevice();
            DestroyWindow(self.m_hWnd);
            return 0;
        };
        EXPECT_EQ(CreateApp(&app), 0);
        ASSERT_NE(d3d, nullptr);
        ASSERT_NE(device, nullptr);
        // The extra references keep both objects alive past the destructor, so that their counts
        // can be read afterwards.
        d3d->AddRef();
        device->AddRef();
    }
    // Only the references taken here are left.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
