// The game's text per frame: its centre line and the three value lines,
// printed through CDx8Font into the software device's 640 x 480 back
// buffer, with the count of heap allocations each frame makes (0 once the
// glyphs have been seen).
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "gfx/Dx8Font.h"
#include "tests/platform/D3dTestDevice.h"

namespace {

void PrintGameText(CDx8Font& font, int frame) {
    font.Print(264, 236, "PRESS Z BUTTON");
    font.Print(0, 32, "HI %d", 100 + frame % 1000);
    font.Print(0, 48, "SCORE %d", frame % 1000);
    font.Print(0, 64, "TIME %d", 60 - frame % 3600 / 60);
}

void BM_GameTextLines(benchmark::State& state) {
    d3dtest::TestDevice device;
    CDx8Font font;
    if (device.device == nullptr || font.Create(device.device, 10, 0) != 0) {
        state.SkipWithError("no font");
        return;
    }
    font.Print(0, 0, "0123456789");  // every glyph the loop draws has been seen
    PrintGameText(font, 0);
    int frame = 0;
    const long before = g_Allocations;
    for (auto _ : state) {
        PrintGameText(font, frame++);
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(double(g_Allocations - before) / double(frame));
}
BENCHMARK(BM_GameTextLines);

// Font creation (fontconfig lookup, faces) and the first frame, which
// rasterises every glyph it draws.
void BM_CreateFontAndFirstFrame(benchmark::State& state) {
    d3dtest::TestDevice device;
    for (auto _ : state) {
        CDx8Font font;
        font.Create(device.device, 10, 0);
        PrintGameText(font, 0);
    }
}
BENCHMARK(BM_CreateFontAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
