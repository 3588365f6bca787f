// One frame's input: both pads and the keyboard polled, as the frame step
// does, on the offscreen host with two virtual controllers attached and a
// key held; with the count of heap allocations (operator new) and of passes
// of the event pump per frame.
#include <benchmark/benchmark.h>

#include <PlatformSeam.h>
#include <dinput.h>

#include "bench/AllocationCount.h"
#include "input/Dx8Key.h"
#include "input/Dx8Pad.h"

namespace {

long g_Pumps = 0;
void CountPump() { ++g_Pumps; }

// Made once: the pads' set-up happens once per process, and Google
// Benchmark calls the benchmark function more than once.
struct InputRig {
    bool ready = false;
    CDx8Key key;
    CDx8Pad pad0;
    CDx8Pad pad1;

    InputRig() {
        seam::UseHost(seam::Host::OFFSCREEN);
        seam::OnPump(CountPump);
        ready = seam::OpenInputWindow() != nullptr && seam::AttachJoystick() >= 0 &&
                seam::AttachJoystick() >= 0;
        seam::SetJoystickButton(0, 0, true);
        seam::InjectKey(seam::ScancodeForKeyCode(DIK_Z), true);
        Frame();  // set-up
        Frame();  // the pads' first reads
    }

    void Frame() {
        pad0.Poll();
        pad1.Poll();
        key.Poll();
    }
};

void BM_InputPollsPerFrame(benchmark::State& state) {
    static InputRig rig;
    if (!rig.ready) {
        state.SkipWithError("no window or no virtual controllers");
        return;
    }
    long frames = 0;
    const long before = g_Allocations, pumpsBefore = g_Pumps;
    for (auto _ : state) {
        rig.Frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(double(g_Allocations - before) / double(frames));
    state.counters["pumps_per_frame"] =
        benchmark::Counter(double(g_Pumps - pumpsBefore) / double(frames));
    if (rig.key.GetState(DIK_Z) != BUTTON_HELD || rig.pad0.Counters().GetState(4) != BUTTON_HELD) {
        state.SkipWithError("the held key or button was not read");
    }
}
BENCHMARK(BM_InputPollsPerFrame);

}  // namespace

BENCHMARK_MAIN();
