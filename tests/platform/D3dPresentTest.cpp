// Present into a window on SDL's offscreen host: the frame in the window
// surface, scaled to a client area of another size, and full screen with its
// aspect kept behind a Reset.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "d3d8/Presenter.h"
#include "testkit/D3dTestDevice.h"
#include "testkit/SeamReset.h"
#include "win32/WindowTable.h"

namespace {

LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// A window of a class of its own whose client area is 640 x 480; null when
// the class or the window cannot be made.
HWND MakeWindow(const char* className) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    if (RegisterClassExA(&wc) == 0) return nullptr;
    return CreateWindowExA(0, className, "Present", WS_CAPTION | WS_SYSMENU, 0, 0, 646, 505,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

class D3dPresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        seam::UseHost(seam::Host::OFFSCREEN);
        testsupport::ResetSeam();
        m_hWnd = MakeWindow("PresentTest");
        ASSERT_NE(nullptr, m_hWnd);
        seam::SetDesktopMode(1280, 1024, 60, D3DFMT_X8R8G8B8);
        m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
        ASSERT_EQ(D3D_OK,
                  m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_hWnd,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice));
        PaintHalves();
    }
    // Left half red, right half blue: scaling shows where the edge goes.
    void PaintHalves() {
        D3DRECT left = {0, 0, 320, 480}, right = {320, 0, 640, 480};
        m_pDevice->Clear(1, &left, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
        m_pDevice->Clear(1, &right, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0);
    }
    void TearDown() override {
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
        DestroyWindow(m_hWnd);
        UnregisterClassA("PresentTest", GetModuleHandleA(nullptr));
        testsupport::ResetSeam();
    }

    SDL_Surface* Screen() { return SDL_GetWindowSurface(win32::SdlWindow(m_hWnd)); }

    Uint32 ScreenPixel(int x, int y) {
        SDL_Surface* s = Screen();
        Uint32 raw = 0;
        std::memcpy(&raw,
                    static_cast<BYTE*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(raw, s->format, &r, &g, &b);
        return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
    }

    HWND m_hWnd = nullptr;
    IDirect3D8* m_pD3D = nullptr;
    IDirect3DDevice8* m_pDevice = nullptr;
};

TEST_F(D3dPresentTest, FrameReachesTheWindowSurface) {
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(640, Screen()->w);
    ASSERT_EQ(480, Screen()->h);
    EXPECT_EQ(0xff0000u, ScreenPixel(0, 0));
    EXPECT_EQ(0xff0000u, ScreenPixel(319, 479));
    EXPECT_EQ(0x0000ffu, ScreenPixel(320, 0));
    EXPECT_EQ(0x0000ffu, ScreenPixel(639, 479));
}

// Whether a format goes to the window as a plain copy or through a
// converting blit, each pixel shows the colour its back buffer holds; a
// mixed colour shows the rounding of 16-bit formats and the fill bits of
// formats without alpha.
TEST_F(D3dPresentTest, EveryBackBufferFormatShowsItsOwnColours) {
    const struct {
        D3DFORMAT format;
        Uint32 sdl;  // the same layout, for SDL to read the back buffer's bytes
    } formats[] = {
        {D3DFMT_X8R8G8B8, SDL_PIXELFORMAT_RGB888},   {D3DFMT_A8R8G8B8, SDL_PIXELFORMAT_ARGB8888},
        {D3DFMT_R5G6B5, SDL_PIXELFORMAT_RGB565},     {D3DFMT_X1R5G5B5, SDL_PIXELFORMAT_RGB555},
        {D3DFMT_A1R5G5B5, SDL_PIXELFORMAT_ARGB1555}, {D3DFMT_A4R4G4B4, SDL_PIXELFORMAT_ARGB4444}};
    for (const auto [format, sdl] : formats) {
        SCOPED_TRACE(format);
        D3DPRESENT_PARAMETERS p = d3dtest::WindowedParams(format);
        ASSERT_EQ(D3D_OK, m_pDevice->Reset(&p));
        const D3DRECT left = {0, 0, 320, 480}, right = {320, 0, 640, 480};
        m_pDevice->Clear(1, &left, D3DCLEAR_TARGET, 0x80c08040, 1.0f, 0);
        m_pDevice->Clear(1, &right, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0);
        SDL_PixelFormat* layout = SDL_AllocFormat(sdl);
        Uint8 r, g, b;
        SDL_GetRGB(d3dtest::TestDevice::PixelOf(m_pDevice, 10, 10), layout, &r, &g, &b);
        SDL_FreeFormat(layout);
        const Uint32 shownLeft = (Uint32(r) << 16) | (Uint32(g) << 8) | b;
        ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(shownLeft, ScreenPixel(0, 0));
        EXPECT_EQ(shownLeft, ScreenPixel(319, 479));
        EXPECT_EQ(0x0000ffu, ScreenPixel(320, 0));
        EXPECT_EQ(0x0000ffu, ScreenPixel(639, 479));
    }
}

// A window surface that SDL made anew (here after a resize and back) takes
// the next frame.
TEST_F(D3dPresentTest, ARemadeWindowSurfaceTakesTheNextFrame) {
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    SDL_SetWindowSize(win32::SdlWindow(m_hWnd), 320, 240);
    SDL_SetWindowSize(win32::SdlWindow(m_hWnd), 640, 480);
    const D3DRECT all = {0, 0, 640, 480};
    m_pDevice->Clear(1, &all, D3DCLEAR_TARGET, 0xff00ff00, 1.0f, 0);
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(640, Screen()->w);
    EXPECT_EQ(0x00ff00u, ScreenPixel(0, 0));
    EXPECT_EQ(0x00ff00u, ScreenPixel(639, 479));
}

// The back buffer may live in the window's surface; a surface that SDL
// frees and makes anew (each SDL_GetWindowSurface after a size change does)
// takes none of the frame with it, and the next Present shows it whole.
TEST_F(D3dPresentTest, AFrameDrawnBeforeTheSurfaceIsRemadeOutlivesIt) {
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    const D3DRECT middle = {300, 200, 340, 280};
    m_pDevice->Clear(1, &middle, D3DCLEAR_TARGET, 0xff00ff00, 1.0f, 0);
    for (const SDL_Point size : {SDL_Point{320, 240}, SDL_Point{640, 480}}) {
        SDL_SetWindowSize(win32::SdlWindow(m_hWnd), size.x, size.y);
        ASSERT_EQ(size.x, Screen()->w);
        std::memset(Screen()->pixels, 0x55, std::size_t(Screen()->pitch) * Screen()->h);
    }
    EXPECT_EQ(0xffff0000u, d3dtest::TestDevice::PixelOf(m_pDevice, 0, 0));
    EXPECT_EQ(0xff00ff00u, d3dtest::TestDevice::PixelOf(m_pDevice, 320, 240));
    EXPECT_EQ(0xff0000ffu, d3dtest::TestDevice::PixelOf(m_pDevice, 639, 479));
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0xff0000u, ScreenPixel(0, 0));
    EXPECT_EQ(0x00ff00u, ScreenPixel(320, 240));
    EXPECT_EQ(0x0000ffu, ScreenPixel(639, 479));
}

// What the screenshot reads: after each Present the render target holds the
// frame just presented, and the window shows the same, frame after frame.
TEST_F(D3dPresentTest, TheRenderTargetHoldsEachPresentedFrame) {
    for (const D3DCOLOR colour : {0xff00ff00u, 0xff102030u, 0xffffffffu}) {
        SCOPED_TRACE(colour);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        const D3DRECT corner = {0, 0, 8, 8};
        m_pDevice->Clear(1, &corner, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
        ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(0xffff0000u, d3dtest::TestDevice::PixelOf(m_pDevice, 7, 7));
        EXPECT_EQ(colour, d3dtest::TestDevice::PixelOf(m_pDevice, 8, 8));
        EXPECT_EQ(colour & 0xffffffu, ScreenPixel(639, 479));
        EXPECT_EQ(0xff0000u, ScreenPixel(0, 0));
    }
}

// The window goes (and SDL frees its surface) while the device lives on:
// the back buffer keeps its frame and takes new ones, shown nowhere.
TEST_F(D3dPresentTest, TheBackBufferOutlivesItsWindow) {
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(DestroyWindow(m_hWnd));
    EXPECT_EQ(0xffff0000u, d3dtest::TestDevice::PixelOf(m_pDevice, 0, 0));
    EXPECT_EQ(0xff0000ffu, d3dtest::TestDevice::PixelOf(m_pDevice, 639, 479));
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff00ff00, 1.0f, 0);
    EXPECT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0xff00ff00u, d3dtest::TestDevice::PixelOf(m_pDevice, 639, 479));
}

// A Reset to the very size and format it had, then a frame drawn as the game
// draws one: the window, and the observer of presented frames, show that
// frame and nothing of the one before. Twice, with the same drawing: the new
// back buffer may sit where the old one was, and must still be shown.
TEST_F(D3dPresentTest, ResetToTheSameModeShowsTheNextFrame) {
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    DWORD observed[2] = {};
    seam::ObservePresentedFrames([&](const seam::PresentedFrame& f) {
        const auto* row = reinterpret_cast<const BYTE*>(f.pixels) + 100 * f.pitch;
        std::memcpy(&observed[0], f.pixels, 4);
        std::memcpy(&observed[1], row + 4 * 100, 4);
    });
    const DWORD backgrounds[] = {0xff00ff00, 0xff808000};
    for (DWORD background : backgrounds) {
        SCOPED_TRACE(testing::Message() << std::hex << background);
        D3DPRESENT_PARAMETERS p = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
        ASSERT_EQ(D3D_OK, m_pDevice->Reset(&p));
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pDevice->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_pDevice->BeginScene();
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
        d3dtest::SpriteVertex quad[4];
        d3dtest::TestDevice::Sprite(quad, 110, 105, 0, 0, 20, 10, 0, 1, 1, 0xffffffff);
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]);
        m_pDevice->EndScene();
        ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(background, observed[0]);
        EXPECT_EQ(0xffffffffu, observed[1]);
        const Uint32 shown = background & 0xffffff;
        for (auto [x, y] : {std::pair{0, 0}, {319, 479}, {320, 0}, {639, 479}, {99, 100}})
            EXPECT_EQ(shown, ScreenPixel(x, y)) << x << "," << y;
        EXPECT_EQ(0xffffffu, ScreenPixel(100, 100));
        EXPECT_EQ(0xffffffu, ScreenPixel(119, 109));
    }
    seam::ObservePresentedFrames(nullptr);
}

TEST_F(D3dPresentTest, ScaledToAClientAreaOfAnotherSize) {
    SDL_SetWindowSize(win32::SdlWindow(m_hWnd), 1280, 480);
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(1280, Screen()->w);
    EXPECT_EQ(0xff0000u, ScreenPixel(0, 240));
    EXPECT_EQ(0xff0000u, ScreenPixel(630, 240));
    EXPECT_EQ(0x0000ffu, ScreenPixel(650, 240));
    EXPECT_EQ(0x0000ffu, ScreenPixel(1279, 240));
}

TEST(Presenter, FullScreenFrameKeepsItsAspectBetweenBars) {
    struct Case {
        int w, h;
        SDL_Rect want;
    } cases[] = {
        {1280, 1024, {0, 32, 1280, 960}},    // 5:4: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},  // 16:9: bars at the sides
        {640, 480, {0, 0, 640, 480}},
        {1366, 768, {171, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = d3d8::FitRect(640, 480, c.w, c.h);
        EXPECT_EQ(c.want.x, r.x) << c.w << "x" << c.h;
        EXPECT_EQ(c.want.y, r.y) << c.w << "x" << c.h;
        EXPECT_EQ(c.want.w, r.w) << c.w << "x" << c.h;
        EXPECT_EQ(c.want.h, r.h) << c.w << "x" << c.h;
    }
}

TEST_F(D3dPresentTest, FullScreenResetTakesTheWindowToFullScreenAndBack) {
    D3DPRESENT_PARAMETERS full = d3dtest::WindowedParams(D3DFMT_A8R8G8B8);
    full.Windowed = FALSE;
    ASSERT_EQ(D3D_OK, m_pDevice->Reset(&full));
    SDL_Window* window = win32::SdlWindow(m_hWnd);
    // A window over the whole display (the offscreen host has no borders to
    // take away; the Xvfb check sees those).
    SDL_Rect bounds;
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(bounds.w, w);
    EXPECT_EQ(bounds.h, h);
    // The new back buffer starts black.
    EXPECT_EQ(0xff000000u, d3dtest::TestDevice::PixelOf(m_pDevice, 0, 0));
    PaintHalves();
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
    const SDL_Rect frame = d3d8::FitRect(640, 480, w, h);
    EXPECT_EQ(0xff0000u, ScreenPixel(frame.x, frame.y));
    EXPECT_EQ(0x0000ffu, ScreenPixel(frame.x + frame.w - 1, frame.y + frame.h - 1));
    D3DPRESENT_PARAMETERS windowed = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
    ASSERT_EQ(D3D_OK, m_pDevice->Reset(&windowed));
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(640, w);
    EXPECT_EQ(480, h);
}

// A device still held when the program exits, released by a static object's
// destructor (as the game's objects are when the X server goes and Xlib ends
// the program), unbinds its window after the other statics are gone. Run in
// a program started afresh, where that object is made before any binding.
TEST(D3dPresentAtExit, ADeviceReleasedAtExitUnbindsItsWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static struct Held {
                IDirect3DDevice8* device = nullptr;
                ~Held() {
                    if (device) device->Release();
                }
            } s_Held;
            seam::UseHost(seam::Host::OFFSCREEN);
            HWND hWnd = MakeWindow("PresentAtExit");
            IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
            D3DPRESENT_PARAMETERS p = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
            d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd,
                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &s_Held.device);
            d3d->Release();
            const bool presented =
                s_Held.device &&
                s_Held.device->Present(nullptr, nullptr, nullptr, nullptr) == D3D_OK;
            std::exit(presented ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
