// Frame pacing on the real performance counter: 600 waits of a 60 frames per
// second timer, with and without frame work between them. Reports the median
// and the 99th percentile of |period - 1/60 s| in microseconds, the period
// measured by a clock of its own between the returns of two Waits.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/FrameTimer.h"

namespace {

const int WAITS = 600;
const double FRAME_US = 1e6 / 60.0;

// <chrono> cannot be built with the program's CP932 literals; the
// monotonic clock is read directly.
double NowUs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

void BusyFor(double workUs) {
    const double end = NowUs() + workUs;
    while (NowUs() < end) {
    }
}

void PacePeriods(benchmark::State& state) {
    const double workUs = double(state.range(0));
    std::vector<double> errors;
    errors.reserve(WAITS);
    for (auto _ : state) {
        errors.clear();
        CFrameTimer timer(60);
        timer.Wait();
        double last = NowUs();
        for (int i = 0; i < WAITS; ++i) {
            BusyFor(workUs);
            timer.Wait();
            const double now = NowUs();
            errors.push_back(std::fabs(now - last - FRAME_US));
            last = now;
        }
    }
    std::sort(errors.begin(), errors.end());
    state.counters["median_err_us"] = errors[errors.size() / 2];
    state.counters["p99_err_us"] = errors[errors.size() * 99 / 100];
    state.counters["max_err_us"] = errors.back();
}
BENCHMARK(PacePeriods)->Arg(0)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
