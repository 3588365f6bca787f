#!/usr/bin/env python3
"""Every performance target of the game, each as a ratio to its reference
measured in the same run: the whole frame against its memory bound, the
raster scene against its bound and against SDL2's software renderer, the
game's text against the raster scene, one frame's input polls, and start-up
and peak memory against a lean SDL2 program. Every program runs in a scratch
working directory with a private XDG_RUNTIME_DIR.
Usage: targets.py BUILD_DIR [REPETITIONS]"""

import json
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "startup"))

from startup import Scratch, Xvfb, startup  # noqa: E402

median = statistics.median


def google_benchmark(scratch, program, repetitions):
    """Per benchmark, the real time of each repetition (µs) and the counters
    of the first; the repetitions of all benchmarks interleaved at random."""
    out = os.path.join(scratch.path, "bench.json")
    scratch.run([program, f"--benchmark_repetitions={repetitions}",
                 "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1",
                 f"--benchmark_out={out}", "--benchmark_out_format=json"],
                SDL_VIDEODRIVER="offscreen")
    with open(out) as f:
        runs = json.load(f)["benchmarks"]
    times, counters = {}, {}
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
    for run in runs:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"]
        times.setdefault(name, []).append(run["real_time"] * scale[run["time_unit"]])
        counters.setdefault(name, run)
    return times, counters


def ratio_of_repetitions(a, b):
    """The median of the ratios of the i-th repetitions of a and of b."""
    return median(x / y for x, y in zip(a, b))


def row(figure, measured, reference, ratio, target, verdict):
    print(f"{figure:<44} {measured:>14} {reference:>22} {ratio:>7} {target:>14}  {verdict}")


def met(ok):
    return "met" if ok else "NOT MET"


def main():
    build = os.path.abspath(sys.argv[1])
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    bench = os.path.join(build, "bench")
    with Scratch() as scratch:
        raster, raster_counters = google_benchmark(
            scratch, os.path.join(bench, "tovak-bench-raster"), repetitions)
        inputs, input_counters = google_benchmark(
            scratch, os.path.join(bench, "tovak-bench-input"), repetitions)
        _, frame = scratch.run([os.path.join(bench, "tovak-bench-frame")])
        with Xvfb() as xvfb:
            start = startup(scratch, xvfb.display, os.path.join(bench, "tovak-bench-startup"),
                            os.path.join(bench, "tovak-bench-sdl-reference"), repetitions)

    ours, sdl = raster["BM_OurDevice"], raster["BM_Sdl2RenderCopyEx"]
    bound, text = raster["BM_MemsetMemcpyBound"], raster["BM_GameTextLines"]
    polls = inputs["BM_InputPollsPerFrame"]
    pumps = input_counters["BM_InputPollsPerFrame"]["pumps_per_frame"]
    text_allocations = raster_counters["BM_GameTextLines"]["allocations_per_frame"]

    print(f"medians; ratios are medians of ratios within one run ({repetitions} repetitions)")
    row("figure", "measured", "reference", "ratio", "target", "")
    frame_ratio = float(frame["frame-to-bound"])
    row("busiest frame, whole, vs memset+memcpy bound", f"{float(frame['frame-median-us']):.1f} us",
        f"bound {float(frame['bound-median-us']):.1f} us", f"{frame_ratio:.2f}", "<= 2.00",
        met(frame_ratio <= 2.0))
    r = ratio_of_repetitions(ours, bound)
    row("raster scene vs its memset+memcpy bound", f"{median(ours):.1f} us",
        f"bound {median(bound):.1f} us", f"{r:.2f}", "<= 1.40", met(r <= 1.4))
    r = ratio_of_repetitions(ours, sdl)
    row("raster scene vs SDL_RenderCopyEx", f"{median(ours):.1f} us",
        f"SDL2 {median(sdl):.1f} us", f"{r:.3f}", "<= 0.250", met(r <= 0.25))
    r = ratio_of_repetitions(text, ours)
    row("game's text (4 lines) vs raster scene", f"{median(text):.1f} us",
        f"scene {median(ours):.1f} us", f"{r:.3f}", "<= 0.080", met(r <= 0.08))
    row("text: heap allocations per frame", f"{text_allocations:.2f}", "", "", "0",
        met(text_allocations == 0))
    row("keyboard + two pads, one frame's polls", f"{median(polls):.2f} us",
        f"{pumps:.2f} pumps/frame", "", "<=4 us, 1 pump",
        met(median(polls) <= 4 and pumps <= 1))
    row("start-up to first frame vs lean SDL2", f"{start['game_ms']:.1f} ms",
        f"lean {start['reference_ms']:.1f} ms", f"{start['time_ratio']:.2f}", "<= 1.05",
        met(start["time_ratio"] <= 1.05))
    row("peak resident memory vs lean SDL2", f"{start['game_kib'] / 1024:.1f} MiB",
        f"lean {start['reference_kib'] / 1024:.1f} MiB", f"{start['memory_ratio']:.2f}",
        "<= 1.25", met(start["memory_ratio"] <= 1.25))


if __name__ == "__main__":
    main()
