// The font's cost per frame on the real Direct3D 8, under Wine: 1, 8, 9
// and 32 lines of the game's font, each line fixed or moving a pixel a
// frame, or fixed but for a first line whose text changes every frame.
// Prints, per pattern, the median and 90th-percentile time of a frame's
// DrawText calls and the heap allocations they make.
// Run by bench/windows/text_bench.py.
#include <windows.h>
#include <d3d8.h>
#include <d3dx8.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/AllocationCount.h"

namespace {

const int WIDTH = 640, HEIGHT = 480;
const int WARM_UP_FRAMES = 30;
const int MEASURED_FRAMES = 300;
const int LINE_PITCH = 12;
const int MOVE_SPAN = 100;  // pixels a moving line travels before it starts again
// Frames are shown now and then only: a frame that waits for the one before
// it to be shown would measure the presentation, not the text.
const int PRESENT_EVERY = 50;

IDirect3DDevice8* MakeDevice(IDirect3D8* d3d, HWND window) {
    D3DDISPLAYMODE mode = {};
    d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS params = {};
    params.BackBufferWidth = WIDTH;
    params.BackBufferHeight = HEIGHT;
    params.BackBufferFormat = mode.Format;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
    return device;
}

// The game's font: face "System", Shift-JIS, 10 pixels high.
ID3DXFont* MakeFont(IDirect3DDevice8* device) {
    HFONT gdi = CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, "System");
    ID3DXFont* font = nullptr;
    D3DXCreateFont(device, gdi, &font);
    DeleteObject(gdi);
    return font;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[size_t(fraction * double(values.size() - 1))];
}

enum EPattern { STILL, MOVING, CHANGING };
const char* const PATTERN_NAMES[] = {"fixed", "moving", "one changing"};

void Measure(IDirect3DDevice8* device, ID3DXFont* font, int lines, EPattern pattern) {
    char texts[32][32];
    for (int i = 0; i < lines; ++i)
        std::snprintf(texts[i], sizeof texts[i], "LINE %02d SCORE 1234", i);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> micros;
    std::vector<long> allocations;
    for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
        const LONG shift = pattern == MOVING ? frame % MOVE_SPAN : 0;
        if (pattern == CHANGING) std::snprintf(texts[0], sizeof texts[0], "SCORE %d", frame);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->BeginScene();
        LARGE_INTEGER start, end;
        const long allocatedBefore = g_Allocations;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < lines; ++i) {
            RECT rect = {10 + shift, 4 + i * LINE_PITCH, WIDTH, HEIGHT};
            font->DrawTextA(texts[i], -1, &rect, DT_EXPANDTABS | DT_LEFT | DT_TOP, 0xFFFFFFFF);
        }
        QueryPerformanceCounter(&end);
        const long allocated = g_Allocations - allocatedBefore;
        device->EndScene();
        if (frame % PRESENT_EVERY == 0) device->Present(nullptr, nullptr, nullptr, nullptr);
        if (frame < WARM_UP_FRAMES) continue;
        micros.push_back(double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart));
        allocations.push_back(allocated);
    }
    std::sort(allocations.begin(), allocations.end());
    std::printf("%2d lines %-12s  median %8.1f us  p90 %8.1f us  allocations %ld\n", lines,
                PATTERN_NAMES[pattern], Percentile(micros, 0.5), Percentile(micros, 0.9),
                allocations[allocations.size() / 2]);
}

}  // namespace

int main() {
    HWND window =
        CreateWindowExA(0, "STATIC", "Text bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, WIDTH,
                        HEIGHT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = d3d ? MakeDevice(d3d, window) : nullptr;
    ID3DXFont* font = device ? MakeFont(device) : nullptr;
    if (!font) {
        std::printf("no device or font\n");
        return 1;
    }
    for (int lines : {1, 8, 9, 32})
        for (EPattern pattern : {STILL, MOVING, CHANGING}) Measure(device, font, lines, pattern);
    font->Release();
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    return 0;
}
