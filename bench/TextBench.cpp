// The font's set-up: creating it (fontconfig lookup, faces) and its first
// frame of the game's text, which rasterises every glyph it draws. (The text
// of later frames is measured next to the raster scene, in RasterBench.)
#include <benchmark/benchmark.h>

#include "bench/GameText.h"
#include "testkit/D3dTestDevice.h"

namespace {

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
