// Course generation and one game update in each mode.
#include <benchmark/benchmark.h>

#include "game/Course.h"
#include "game/GameRules.h"

namespace {

void BM_GenerateCourse(benchmark::State& state) {
    for (auto _ : state) {
        GenerateCourse();
        benchmark::DoNotOptimize(g_Course);
    }
}
BENCHMARK(BM_GenerateCourse);

// One UpdateGame in the given mode; the mode's state is put back before each
// frame so that every iteration measures the same frame.
void UpdateInMode(benchmark::State& state, int mode, int timer) {
    GenerateCourse();
    for (auto _ : state) {
        g_Mode = mode;
        g_ModeTimer = timer;
        g_TimeLeft = RUN_FRAMES;
        g_Lane = 2.0;
        g_Row = 0.0;
        g_StepLane = 0.1;
        g_StepRow = 0.2;
        UpdateGame();
        benchmark::DoNotOptimize(g_Mode);
    }
}

void BM_UpdateTitle(benchmark::State& state) { UpdateInMode(state, MODE_TITLE, 0); }
void BM_UpdateReady(benchmark::State& state) { UpdateInMode(state, MODE_READY, 30); }
void BM_UpdateRunStanding(benchmark::State& state) { UpdateInMode(state, MODE_RUN, 0); }
void BM_UpdateRunLanding(benchmark::State& state) { UpdateInMode(state, MODE_RUN, 1); }
void BM_UpdateGameOver(benchmark::State& state) { UpdateInMode(state, MODE_GAMEOVER, 45); }
BENCHMARK(BM_UpdateTitle);
BENCHMARK(BM_UpdateReady);
BENCHMARK(BM_UpdateRunStanding);
BENCHMARK(BM_UpdateRunLanding);
BENCHMARK(BM_UpdateGameOver);

}  // namespace

BENCHMARK_MAIN();
