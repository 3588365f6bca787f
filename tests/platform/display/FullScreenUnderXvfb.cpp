// The device on a real X server (Xvfb, 1280 x 1024, on a display of its own
// from full_screen_check.sh): a full-screen Reset fills the screen with the
// frame scaled to keep its shape, black bars above and below; a windowed
// Reset gives the 640 x 480 window back.
#include <gtest/gtest.h>

#include <windows.h>
#include <PlatformSeam.h>
#include <d3d8.h>

#include "testkit/D3dTestDevice.h"
#include "win32/WindowTable.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Colour of a pixel of the whole screen, 0xRRGGBB.
unsigned long ScreenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xdeadbeef;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

void PumpAndPresent(IDirect3DDevice8* device) {
    for (int i = 0; i < 20; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        // Red left half, blue right half.
        D3DRECT left = {0, 0, 320, 480}, right = {320, 0, 640, 480};
        device->Clear(1, &left, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
        device->Clear(1, &right, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        SDL_Delay(25);
    }
}

TEST(FullScreenUnderXvfb, ResetToFullScreenAndBack) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    seam::UseHost(seam::Host::WINDOW);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FullScreenCheck";
    ASSERT_NE(0, RegisterClassExA(&wc));
    HWND hWnd = CreateWindowExA(0, "FullScreenCheck", "Tovak", WS_CAPTION | WS_SYSMENU, 317, 260,
                                646, 505, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    ShowWindow(hWnd, SW_SHOWDEFAULT);

    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(D3D_OK, d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode));
    EXPECT_EQ(1280u, mode.Width);
    EXPECT_EQ(1024u, mode.Height);
    EXPECT_EQ(D3DFMT_X8R8G8B8, mode.Format);
    D3DPRESENT_PARAMETERS windowed = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
    D3DPRESENT_PARAMETERS full = d3dtest::WindowedParams(D3DFMT_A8R8G8B8);
    full.Windowed = FALSE;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &windowed, &device));
    PumpAndPresent(device);

    ASSERT_EQ(D3D_OK, device->Reset(&full));
    PumpAndPresent(device);
    // 640 x 480 on 1280 x 1024: 1280 x 960 from y 32, bars of 32 rows.
    EXPECT_EQ(0x000000u, ScreenPixel(display, 640, 10));
    EXPECT_EQ(0x000000u, ScreenPixel(display, 640, 1013));
    EXPECT_EQ(0xff0000u, ScreenPixel(display, 5, 40));
    EXPECT_EQ(0xff0000u, ScreenPixel(display, 635, 985));
    EXPECT_EQ(0x0000ffu, ScreenPixel(display, 645, 40));
    EXPECT_EQ(0x0000ffu, ScreenPixel(display, 1275, 985));

    ASSERT_EQ(D3D_OK, device->Reset(&windowed));
    PumpAndPresent(device);
    SDL_Window* window = win32::SdlWindow(hWnd);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(640, w);
    EXPECT_EQ(480, h);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(0xff0000u, ScreenPixel(display, 640 - 100, 512));  // the window again
    EXPECT_EQ(0x000000u, ScreenPixel(display, 5, 40));           // and the screen around it

    device->Release();
    d3d->Release();
    DestroyWindow(hWnd);
    XCloseDisplay(display);
}

}  // namespace
