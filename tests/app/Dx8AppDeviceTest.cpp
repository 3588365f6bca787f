/*
 * Runs InitD3D on an offscreen host with chosen calls made to fail, and checks what it leaves
 * behind: the return value, the Direct3D and device pointers, the presentation blocks and the
 * exact text of DEBUG.TXT. The fixture sets the desktop mode and the render target flag first, and
 * failures are armed before InitD3D runs. The log is compared as a whole, so the line constants
 * also fix the order of steps: display mode, device creation, render target check. g_Draw is a
 * global that outlives each application, so its flag is put back on both sides of a test.
 */
#include "app/Dx8App.h"

#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/Dx8Draw.h"
#include "testkit/SeamReset.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Agrees with the desktop mode set in SetUp; 22 is the numeric value of D3DFMT_X8R8G8B8. A test
// that sets another mode has to spell out its own line.
const char* const MODE_LINE =
    "CDx8App::initD3D D3DDISPLAYMODE: Width=1280 Height=1024 RefreshRate=60 Format=22\n";
const char* const HAL_HW =
    "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_HAL/D3DCREATE_HARDWARE_VERTEXPROCESSING\n";
const char* const HAL_SW =
    "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_HAL/D3DCREATE_SOFTWARE_VERTEXPROCESSING\n";
const char* const REF_SW =
    "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_REF/D3DCREATE_SOFTWARE_VERTEXPROCESSING\n";
const char* const CAN_RENDER =
    "CDx8App::InitD3D CheckDeviceFormat Succeeded. Can Use RenderTarget.\n";
const char* const CANNOT_RENDER =
    "CDx8App::InitD3D CheckDeviceFormat Failed. Can't Use RenderTarget.\n";

// The application with its device fields in reach of the tests.
class CDeviceApp : public CDx8App {
public:
    using CDx8App::m_DisplayMode;
    using CDx8App::m_FullScreenParams;
    using CDx8App::m_hWnd;
    using CDx8App::m_pD3D;
    using CDx8App::m_pDevice;
    using CDx8App::m_PresentParams;
    using CDx8App::m_WindowedParams;
};

class Dx8AppDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        seam::UseHost(seam::Host::OFFSCREEN);
        testsupport::ResetSeam();
        seam::SetDesktopMode(1280, 1024, 60, D3DFMT_X8R8G8B8);
        // Starting from false, a true flag after InitD3D can only have been set by it. Tests that
        // expect a refusal, or no answer, set it to true first for the same reason.
        g_Draw.SetRenderTargetUsable(false);
    }
    void TearDown() override {
        testsupport::ResetSeam();
        g_Draw.SetRenderTargetUsable(false);
    }
    static std::string Log() { return testfiles::ReadText("DEBUG.TXT"); }
    // As a fixture member it exists from before SetUp until after TearDown, so the relative names
    // DEBUG.TXT and tile.bmp are used only while it is in place.
    testsupport::CScratchWorkingFolder m_Folder;
};

// Holds the values common to all the blocks and takes the two that differ, format and windowed, as
// arguments.
void ExpectBlock(const D3DPRESENT_PARAMETERS& p, D3DFORMAT format, BOOL windowed) {
    EXPECT_EQ(640u, p.BackBufferWidth);
    EXPECT_EQ(480u, p.BackBufferHeight);
    EXPECT_EQ(format, p.BackBufferFormat);
    EXPECT_EQ(2u, p.BackBufferCount);
    EXPECT_EQ(D3DMULTISAMPLE_NONE, p.MultiSampleType);
    EXPECT_EQ(D3DSWAPEFFECT_DISCARD, p.SwapEffect);
    EXPECT_EQ(nullptr, p.hDeviceWindow);
    EXPECT_EQ(windowed, p.Windowed);
    EXPECT_EQ(TRUE, p.EnableAutoDepthStencil);
    EXPECT_EQ(D3DFMT_D16, p.AutoDepthStencilFormat);
    // Direct3D 8 lets a back buffer be locked only if it was created with this flag.
    EXPECT_EQ((DWORD)D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, p.Flags);
    // Zero stands for the default rate and interval. Direct3D 8 accepts nothing else for a
    // windowed device, so the same pair serves both kinds of block.
    EXPECT_EQ(0u, p.FullScreen_RefreshRateInHz);
    EXPECT_EQ(0u, p.FullScreen_PresentationInterval);
}

TEST_F(Dx8AppDeviceTest, FirstTryMakesAWindowedDeviceThatCanRenderToTextures) {
    CDeviceApp app;
    ASSERT_EQ(0, app.InitD3D());
    EXPECT_NE(nullptr, app.m_pD3D);
    EXPECT_NE(nullptr, app.m_pDevice);
    EXPECT_EQ(std::string(MODE_LINE) + HAL_HW + CAN_RENDER, Log());
    EXPECT_TRUE(g_Draw.m_CanRenderTarget);
    // The full-screen block is filled in although the device starts windowed. The block in use
    // must match the windowed one, whose format comes from the desktop.
    ExpectBlock(app.m_FullScreenParams, D3DFMT_A8R8G8B8, FALSE);
    ExpectBlock(app.m_WindowedParams, D3DFMT_X8R8G8B8, TRUE);
    ExpectBlock(app.m_PresentParams, D3DFMT_X8R8G8B8, TRUE);
}

// Only the windowed block and the one in use follow the desktop, here to format 23, D3DFMT_R5G6B5.
// The full-screen block keeps A8R8G8B8 whatever the desktop has.
TEST_F(Dx8AppDeviceTest, SixteenBitDesktopIsTheWindowedFormat) {
    seam::SetDesktopMode(1024, 768, 75, D3DFMT_R5G6B5);
    CDeviceApp app;
    ASSERT_EQ(0, app.InitD3D());
    EXPECT_EQ(std::string("CDx8App::initD3D D3DDISPLAYMODE: Width=1024 Height=768 "
                          "RefreshRate=75 Format=23\n") +
                  HAL_HW + CAN_RENDER,
              Log());
    EXPECT_EQ(D3DFMT_R5G6B5, app.m_WindowedParams.BackBufferFormat);
    EXPECT_EQ(D3DFMT_A8R8G8B8, app.m_FullScreenParams.BackBufferFormat);
    EXPECT_EQ(D3DFMT_R5G6B5, app.m_PresentParams.BackBufferFormat);
}

// The tries go from HAL with hardware vertex processing to HAL with software, then to REF with
// software. A refused try leaves no trace in the log, so the success line follows the mode line
// directly.
TEST_F(Dx8AppDeviceTest, FailedTriesLogNothingAndTheNextOneIsTaken) {
    struct Case {
        std::vector<seam::FailurePoint> failing;
        const char* success;
    };
    const Case cases[] = {
        {{seam::Fail::CREATE_DEVICE_HAL_HW}, HAL_SW},
        {{seam::Fail::CREATE_DEVICE_HAL_HW, seam::Fail::CREATE_DEVICE_HAL_SW}, REF_SW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.success);
        // Each case compares the whole log, so the lines of the case before must be gone.
        std::remove("DEBUG.TXT");
        for (seam::FailurePoint op : c.failing) seam::FailCall(op, 1, D3DERR_NOTAVAILABLE);
        CDeviceApp app;
        ASSERT_EQ(0, app.InitD3D());
        EXPECT_NE(nullptr, app.m_pDevice);
        EXPECT_EQ(std::string(MODE_LINE) + c.success + CAN_RENDER, Log());
        seam::ClearFailures();
    }
}

// Each half refuses the format check for the device type that was not made. Asking about the wrong
// type would therefore end the log with the "Can't Use" line.
TEST_F(Dx8AppDeviceTest, RenderTargetCheckAsksTheDeviceTypeThatWasMade) {
    seam::FailCall(seam::Fail::CREATE_DEVICE_HAL_HW, 1, D3DERR_NOTAVAILABLE);
    seam::FailCall(seam::Fail::CREATE_DEVICE_HAL_SW, 1, D3DERR_NOTAVAILABLE);
    seam::FailCall(seam::Fail::CHECK_DEVICE_FORMAT_HAL, 1, D3DERR_NOTAVAILABLE);
    CDeviceApp reference;
    ASSERT_EQ(0, reference.InitD3D());
    EXPECT_EQ(std::string(MODE_LINE) + REF_SW + CAN_RENDER, Log());
    // The refused HAL check has not been used up when the first half passes. Left armed, it would
    // hit the second half, which makes a HAL device and does ask about HAL.
    seam::ClearFailures();

    std::remove("DEBUG.TXT");
    seam::FailCall(seam::Fail::CHECK_DEVICE_FORMAT_REF, 1, D3DERR_NOTAVAILABLE);
    CDeviceApp hardware;
    ASSERT_EQ(0, hardware.InitD3D());
    EXPECT_EQ(std::string(MODE_LINE) + HAL_HW + CAN_RENDER, Log());
}

// A refused format check is no failure of InitD3D: it still returns 0 and keeps the device, and
// only the flag in g_Draw turns false.
TEST_F(Dx8AppDeviceTest, RefusedRenderTargetsStillGiveADevice) {
    g_Draw.SetRenderTargetUsable(true);
    seam::FailCall(seam::Fail::CHECK_DEVICE_FORMAT, 1, D3DERR_NOTAVAILABLE);
    CDeviceApp app;
    ASSERT_EQ(0, app.InitD3D());
    EXPECT_NE(nullptr, app.m_pDevice);
    EXPECT_FALSE(g_Draw.m_CanRenderTarget);
    EXPECT_EQ(std::string(MODE_LINE) + HAL_HW + CANNOT_RENDER, Log());
}

TEST_F(Dx8AppDeviceTest, TexturesFollowTheRenderTargetAnswer) {
    testfiles::WriteBytes("tile.bmp", testfiles::MakeBmp24(4, 4, [](int, int) { return 0u; }));
    // The refused round comes first and uses up its armed failure, so the second round gets the
    // normal answer without clearing anything.
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        if (refused) seam::FailCall(seam::Fail::CHECK_DEVICE_FORMAT, 1, D3DERR_NOTAVAILABLE);
        CDeviceApp app;
        ASSERT_EQ(0, app.InitD3D());
        g_Draw.Init(app.m_pDevice, &app.m_DisplayMode, &app.m_PresentParams);
        ASSERT_EQ(0, g_Draw.CreateTexture(0, "tile.bmp", 0));
        D3DSURFACE_DESC desc = {};
        g_Draw.m_pTexture[0]->GetLevelDesc(0, &desc);
        // The usage of the finished texture shows whether CreateTexture obeyed the flag that
        // InitD3D passed on.
        EXPECT_EQ(refused ? 0u : (DWORD)D3DUSAGE_RENDERTARGET, desc.Usage);
        // g_Draw outlives the application, which is destroyed at the end of each round, so it
        // gives up its textures while that application still exists.
        g_Draw.ReleaseAll();
    }
}

// With all three tries refused, InitD3D returns -1 before the render target check. The flag keeps
// the true set here, and the blocks are already filled because that happens before the first try.
TEST_F(Dx8AppDeviceTest, NoDeviceAtAllKeepsTheObjectAndTheBlocks) {
    seam::FailCall(seam::Fail::CREATE_DEVICE_HAL_HW, 1, D3DERR_NOTAVAILABLE);
    seam::FailCall(seam::Fail::CREATE_DEVICE_HAL_SW, 1, D3DERR_NOTAVAILABLE);
    seam::FailCall(seam::Fail::CREATE_DEVICE_REF_SW, 1, D3DERR_NOTAVAILABLE);
    g_Draw.SetRenderTargetUsable(true);
    CDeviceApp app;
    EXPECT_EQ(-1, app.InitD3D());
    EXPECT_EQ(std::string(MODE_LINE) + "CDx8App::InitD3D CreateDevice Failed.\n", Log());
    EXPECT_NE(nullptr, app.m_pD3D);
    EXPECT_EQ(nullptr, app.m_pDevice);
    EXPECT_TRUE(g_Draw.m_CanRenderTarget);  // not told anything
    ExpectBlock(app.m_WindowedParams, D3DFMT_X8R8G8B8, TRUE);
    ExpectBlock(app.m_PresentParams, D3DFMT_X8R8G8B8, TRUE);
}

TEST_F(Dx8AppDeviceTest, NoDirect3DOrNoDisplayModeEndsAtOnce) {
    // Direct3DCreate8 reports failure by a null pointer, not by an HRESULT, so there is no error
    // code to give.
    seam::FailCall(seam::Fail::DIRECT3D_CREATE, 1, 0);
    CDeviceApp none;
    EXPECT_EQ(-1, none.InitD3D());
    EXPECT_EQ(nullptr, none.m_pD3D);
    EXPECT_EQ("CDx8App::InitD3D Direct3DCreate8 Failed.\n", Log());

    std::remove("DEBUG.TXT");
    // Unlike the case above, the Direct3D object has been made by now and stays in m_pD3D; only
    // the device is missing.
    seam::FailCall(seam::Fail::GET_ADAPTER_DISPLAY_MODE, 1, D3DERR_NOTAVAILABLE);
    CDeviceApp noMode;
    EXPECT_EQ(-1, noMode.InitD3D());
    EXPECT_NE(nullptr, noMode.m_pD3D);
    EXPECT_EQ(nullptr, noMode.m_pDevice);
    EXPECT_EQ("CDx8App::InitD3D GetAdapterDisplayMode Failed.\n", Log());
}

// At namespace scope, so that the hook's lambda can set it without capturing anything.
bool g_WindowShown = false;

TEST_F(Dx8AppDeviceTest, FailedDeviceNeverShowsTheWindowNorHidesTheCursor) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DeviceTestClass";
    ASSERT_NE(0, RegisterClassExA(&windowClass));
    // Created without WS_VISIBLE, so it stays hidden until something shows it.
    HWND window = CreateWindowExA(0, "DeviceTestClass", "device test", WS_CAPTION | WS_SYSMENU, 0,
                                  0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    g_WindowShown = false;
    seam::OnWindowFirstShown([](HWND) { g_WindowShown = true; });
    // ShowCursor returns the new display count, so the count is read by raising it and lowering it
    // again. From a count of 0 this stores 1, and the same call after Run must give 1 again.
    int cursorBefore = ShowCursor(TRUE);
    ShowCursor(FALSE);

    for (seam::FailurePoint op :
         {seam::Fail::CREATE_DEVICE_HAL_HW, seam::Fail::CREATE_DEVICE_HAL_SW,
          seam::Fail::CREATE_DEVICE_REF_SW})
        seam::FailCall(op, 1, D3DERR_NOTAVAILABLE);
    {
        CDeviceApp app;
        app.m_hWnd = window;
        EXPECT_EQ(-1, app.Run());
        // The window belongs to the test, which still shows and destroys it below, so the
        // application lets go of the handle before its destructor runs.
        app.m_hWnd = nullptr;
    }
    EXPECT_FALSE(g_WindowShown);
    EXPECT_EQ(cursorBefore, ShowCursor(TRUE));
    ShowCursor(FALSE);

    ShowWindow(window, SW_SHOWDEFAULT);  // the hook does see a showing
    EXPECT_TRUE(g_WindowShown);
    seam::OnWindowFirstShown(nullptr);
    DestroyWindow(window);
    UnregisterClassA("DeviceTestClass", windowClass.hInstance);
}

}  // namespace
