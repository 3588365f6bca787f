/*
 * Checks ChangeWindow, which moves an application between windowed and full screen by resetting
 * its Direct3D device. The fixture builds a windowed state with two textures and a font, then
 * removes the log and any armed failures, so a test sees only its own switches. Results are read
 * from the application's flags and blocks, the count of resets per format, the back buffer the
 * device reports, and DEBUG.TXT. A reset is refused while textures or the font are held, so each
 * switch has to release them, reset, and make them again in a fixed order.
 */
#include "app/Dx8App.h"

#include <gtest/gtest.h>

#include <PlatformSeam.h>

#include <cstdio>
#include <string>

#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"
#include "testkit/SeamReset.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace testfiles;

namespace {

const char* const WINDOW_CLASS = "DisplayModeTestClass";
// The comparison is by bytes, so this literal must stay in the encoding in which the text reaches
// the log. The blank line at its end is part of the expected text.
const char* const FONT_LINE = "CreateFont正常成功。\n\n";

class CSwitchApp : public CDx8App {
public:
    using CDx8App::m_DisplayMode;
    using CDx8App::m_FullScreen;
    using CDx8App::m_FullScreenParams;
    using CDx8App::m_hWnd;
    using CDx8App::m_PresentParams;
    using CDx8App::m_WindowHeight;
    using CDx8App::m_WindowLeft;
    using CDx8App::m_WindowTop;
    using CDx8App::m_WindowWidth;
    using CDx8App::s_FullScreenFormatChosen;
};

// The application after content setup on a 16-bit desktop: a windowed
// device, the draw object with two loaded slots, the font; the window away
// from its centred rectangle (100, 50, 300 x 200).
class Dx8AppDisplayModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        seam::UseHost(seam::Host::OFFSCREEN);
        testsupport::ResetSeam();
        seam::SetDesktopMode(1280, 1024, 60, D3DFMT_R5G6B5);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = WINDOW_CLASS;
        ASSERT_NE(0, RegisterClassExA(&windowClass));
        m_App.m_hWnd =
            CreateWindowExA(0, WINDOW_CLASS, "switch test", WS_CAPTION | WS_SYSMENU, 10, 20, 200,
                            100, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, m_App.m_hWnd);
        m_App.m_WindowLeft = 100;
        m_App.m_WindowTop = 50;
        m_App.m_WindowWidth = 300;
        m_App.m_WindowHeight = 200;
        // This is static and outlives the application of one test. Left true by an earlier switch,
        // it would make the next test's first switch skip the search for a format.
        CSwitchApp::s_FullScreenFormatChosen = false;

        ASSERT_EQ(0, m_App.InitD3D());
        g_Draw.Init(m_App.GetDevice(), &m_App.m_DisplayMode, &m_App.m_PresentParams);
        // Slot 5 is filled before slot 2 on purpose: after a switch the log must name the hole
        // first, which tells slot order from loading order.
        m_Floor = LoadBitmap(5, "floor.bmp");
        m_Hole = LoadBitmap(2, "hole.bmp");
        ASSERT_EQ(0, g_Font.Create(m_App.GetDevice(), 10, 0));
        std::remove("DEBUG.TXT");
        seam::ClearFailures();
    }
    void TearDown() override {
        // The font and textures go first, while the device is still there: m_App is a member and
        // is destroyed only after TearDown.
        g_Font.Release();
        g_Draw.ReleaseAll();
        // Back to a draw object without a device, as the other tests here find it.
        g_Draw.m_Init = g_Draw.m_Ready = false;
        testsupport::ResetSeam();
        DestroyWindow(m_App.m_hWnd);
        UnregisterClassA(WINDOW_CLASS, GetModuleHandleA(nullptr));
    }
    // Returns the name for use in RestoreLines. The check is an EXPECT because a fatal ASSERT
    // works only in functions that return void.
    std::string LoadBitmap(unsigned int slot, const char* name) {
        WriteBytes(name, MakeBmp24(8, 8, [](int x, int y) { return (std::uint32_t)(x * y); }));
        EXPECT_EQ(0, g_Draw.CreateTexture(slot, name, 0));
        return name;
    }
    // What a switch logs after its format line: the loaded slots in slot
    // order, then the font.
    std::string RestoreLines() {
        return "CDx8Draw::CreateTexture Succeeded. / texfile " + m_Hole + "\n" +
               "CDx8Draw::CreateTexture Succeeded. / texfile " + m_Floor + "\n" + FONT_LINE;
    }
    // The format of the back buffer the device now really has.
    D3DFORMAT BackBufferFormat() {
        // GetRenderTarget adds a reference, and a back buffer still referenced makes a later Reset
        // fail, so it is released at once. If no target is returned, the zeroed description gives
        // a format that matches no expected one.
        IDirect3DSurface8* target = nullptr;
        D3DSURFACE_DESC desc = {};
        m_App.GetDevice()->GetRenderTarget(&target);
        if (target) {
            target->GetDesc(&desc);
            target->Release();
        }
        return desc.Format;
    }
    // Counts attempts, not successes: a refused reset is included. The format is given by its
    // D3DFORMAT number, such as 21 for A8R8G8B8.
    static int Resets(int format) { return seam::CallCount(seam::Fail::RESET.For(format)); }

    testsupport::CScratchWorkingFolder m_Folder;
    CSwitchApp m_App;
    std::string m_Floor;
    std::string m_Hole;
};

// Format 21 is refused, so 22 is accepted and stored in the full-screen block. The log names only
// the accepted format.
TEST_F(Dx8AppDisplayModeTest, FirstSwitchTakesTheFirstAcceptedFormatAndLaterOnesSearchNoMore) {
    seam::FailCall(seam::Fail::RESET.For(21), 1, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(0, m_App.ChangeWindow());
    EXPECT_TRUE(m_App.m_FullScreen);
    EXPECT_EQ(1, Resets(21));
    EXPECT_EQ(1, Resets(22));
    EXPECT_EQ(D3DFMT_X8R8G8B8, m_App.m_FullScreenParams.BackBufferFormat);
    EXPECT_EQ(D3DFMT_X8R8G8B8, m_App.m_PresentParams.BackBufferFormat);
    EXPECT_FALSE(m_App.m_PresentParams.Windowed);
    EXPECT_EQ(D3DFMT_X8R8G8B8, BackBufferFormat());
    EXPECT_EQ("CDx8App::ChangeWindow BackBufferFormat 22\n" + RestoreLines(),
              ReadText("DEBUG.TXT"));

    std::remove("DEBUG.TXT");
    EXPECT_EQ(0, m_App.ChangeWindow());
    EXPECT_FALSE(m_App.m_FullScreen);
    EXPECT_EQ(1, Resets(23));
    EXPECT_EQ(D3DFMT_R5G6B5, BackBufferFormat());
    EXPECT_TRUE(m_App.m_PresentParams.Windowed);
    EXPECT_EQ("CDx8App::ChangeWindow BackBufferFormat 23\n" + RestoreLines(),
              ReadText("DEBUG.TXT"));

    // The third switch goes straight to the stored format: the count for 21 stays at 1, while the
    // one for 22 rises from 1 to 2.
    EXPECT_EQ(0, m_App.ChangeWindow());
    EXPECT_TRUE(m_App.m_FullScreen);
    EXPECT_EQ(1, Resets(21));
    EXPECT_EQ(2, Resets(22));
    EXPECT_EQ(D3DFMT_X8R8G8B8, BackBufferFormat());
}

// Each of the five candidates is tried once, then the desktop's own format 23, which is stored as
// the full-screen format. The device is still full screen, so Windowed must be false although the
// format equals the windowed one.
TEST_F(Dx8AppDisplayModeTest, WithAllFiveRefusedTheDesktopFormatIsTaken) {
    for (int format : {21, 22, 26, 29, 25})
        seam::FailCall(seam::Fail::RESET.For(format), 1, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(0, m_App.ChangeWindow());
    for (int format : {21, 22, 26, 29, 25, 23}) EXPECT_EQ(1, Resets(format)) << format;
    EXPECT_EQ(D3DFMT_R5G6B5, m_App.m_FullScreenParams.BackBufferFormat);
    EXPECT_FALSE(m_App.m_PresentParams.Windowed);
    EXPECT_EQ("CDx8App::ChangeWindow BackBufferFormat 23\n" + RestoreLines(),
              ReadText("DEBUG.TXT"));
}

TEST_F(Dx8AppDisplayModeTest, ReturnToWindowedPutsTheWindowBackAtItsRectangle) {
    RECT before = {};
    GetWindowRect(m_App.m_hWnd, &before);
    m_App.ChangeWindow();
    m_App.ChangeWindow();
    RECT after = {};
    GetWindowRect(m_App.m_hWnd, &after);
    // The right and bottom edges follow from the fixture's rectangle: 100 + 300 = 400 and 50 + 200
    // = 250. The window was created at (10, 20), so the last check proves that it was moved.
    EXPECT_EQ(100, after.left);
    EXPECT_EQ(50, after.top);
    EXPECT_EQ(400, after.right);
    EXPECT_EQ(250, after.bottom);
    EXPECT_NE(before.left, after.left);
}

TEST_F(Dx8AppDisplayModeTest, TexturesAndFontAreMadeAgainForTheNewDevice) {
    m_App.ChangeWindow();
    EXPECT_NE(nullptr, g_Draw.m_pTexture[2]);
    EXPECT_NE(nullptr, g_Draw.m_pTexture[5]);
    // A reset replaces the back buffers, so this pointer has to be fetched again just as the
    // textures have to be loaded again.
    EXPECT_NE(nullptr, g_Draw.m_pBackBuffer);
    EXPECT_EQ(0, g_Font.Print(0, 0, "ready"));
}

// A frame leaves its last sprite's texture bound to stage 0, and the device
// holds it there: the switch must unbind it, or every reset is refused and
// the textures cannot be made again.
TEST_F(Dx8AppDisplayModeTest, SwitchAfterASpriteResetsTheDevice) {
    // Reset renews the resources but keeps the device object, so this pointer stays good across
    // both switches.
    IDirect3DDevice8* device = m_App.GetDevice();
    device->BeginScene();
    ASSERT_EQ(0, g_Draw.DrawSprite(5, 100, 100, 0, 0, 8, 8, 0));
    device->EndScene();
    EXPECT_EQ(0, m_App.ChangeWindow());
    EXPECT_EQ(D3DFMT_A8R8G8B8, BackBufferFormat());
    EXPECT_EQ("CDx8App::ChangeWindow BackBufferFormat 21\n" + RestoreLines(),
              ReadText("DEBUG.TXT"));

    // The second round goes back to windowed with slot 2 bound, a texture that the first switch
    // made. This covers unbinding for recreated textures and for the other direction.
    device->BeginScene();
    ASSERT_EQ(0, g_Draw.DrawSprite(2, 100, 100, 0, 0, 8, 8, 0));
    device->EndScene();
    std::remove("DEBUG.TXT");
    EXPECT_EQ(0, m_App.ChangeWindow());
    EXPECT_EQ(D3DFMT_R5G6B5, BackBufferFormat());
    EXPECT_EQ("CDx8App::ChangeWindow BackBufferFormat 23\n" + RestoreLines(),
              ReadText("DEBUG.TXT"));
}

TEST_F(Dx8AppDisplayModeTest, StandInRefusesAResetWhileATextureOrTheFontIsHeld) {
    IDirect3DDevice8* device = m_App.GetDevice();
    // Reset takes a pointer it may write through, so it gets a copy and the application's own
    // block stays as it was.
    D3DPRESENT_PARAMETERS params = m_App.m_PresentParams;
    IDirect3DTexture8* kept = g_Draw.m_pTexture[5];
    // The extra reference keeps the texture alive through ReleaseTextures, which gives up only the
    // draw object's own.
    kept->AddRef();
    g_Draw.ReleaseTextures();
    EXPECT_NE(D3D_OK, device->Reset(&params));  // the font and a texture
    // The holders are dropped one at a time, so the second refusal can only come from the texture.
    // Once that is released too, the same call succeeds.
    g_Font.Release();
    EXPECT_NE(D3D_OK, device->Reset(&params));  // a texture
    kept->Release();
    EXPECT_EQ(D3D_OK, device->Reset(&params));
}

}  // namespace
