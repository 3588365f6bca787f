#!/usr/bin/env python3
"""Every performance target of the game, each as a ratio to its reference
measured in the same run: the game's real frame in a real window against
the same scene written on SDL2's software renderer and SDL2_ttf (the peer),
in turns under one Xvfb, with the X server's CPU beside each; start-up to
the first presented frame and memory against the peer, and the installed
launcher against the program alone; offscreen, the whole frame against its
memory bound, the raster scene against its bound and against SDL2's
software renderer, 10,000 small sprites against SDL2's, the game's text
against the raster scene, one frame's input polls. Every program runs in a
scratch working directory with a private XDG_RUNTIME_DIR.
Usage, from the repository root:

    PYTHONPATH=. python3 bench/targets.py BUILD_DIR [REPETITIONS]
"""

import json
import os
import statistics
import sys

from pysupport.faces import font_file
from pysupport.scratch import Scratch
from pysupport.startup_runs import of, ratio, startup
from pysupport.xvfb import Xvfb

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


UNITS = {"cpu": (1, "us"), "server": (1, "us"), "ms": (1, "ms"), "peak": (1024, "MiB"),
         "pss": (1024, "MiB")}


def paired_row(figure, runs, a, b, key, limit=None):
    """A row of `a` against `b` from runs taken in turns; a target when
    `limit` is given."""
    scale, unit = UNITS[key]
    r = ratio(runs, a, b, key)
    row(figure, f"{of(runs, a, key) / scale:.1f} {unit}",
        f"{b} {of(runs, b, key) / scale:.1f} {unit}", f"{r:.2f}",
        f"<= {limit:.2f}" if limit else "", met(r <= limit) if limit else "")


def benchmark_row(figure, ours, reference, name, limit):
    """A target row of two benchmarks' repetitions, in µs."""
    r = ratio_of_repetitions(ours, reference)
    row(figure, f"{median(ours):.1f} us", f"{name} {median(reference):.1f} us", f"{r:.3f}",
        f"<= {limit:.3f}", met(r <= limit))


def met(ok):
    return "met" if ok else "NOT MET"


def window_frames(scratch, xvfb, build, runs):
    """CPU per frame of the game's real frame and of the peer's, and the X
    server's beside each, runs taken in turns."""
    bench = os.path.join(build, "bench")
    pid = str(xvfb.process.pid)
    commands = {
        "game": [os.path.join(bench, "tovak-bench-window-frame"), pid],
        "peer": [os.path.join(bench, "tovak-bench-peer"), font_file("sans-serif"), pid],
    }
    runs_of = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            _, fields = scratch.run(command, DISPLAY=xvfb.display)
            runs_of[name].append({"cpu": float(fields["cpu-per-frame-us"]),
                                  "server": float(fields["x-server-per-frame-us"])})
    return runs_of


USAGE = """usage: bench/targets.py BUILD_DIR [REPETITIONS, default 15]
Measures every performance target of the build in BUILD_DIR against its reference."""


def arguments(args):
    """The build folder and the repetitions that `args` give; with none, -h,
    or what is not a build folder and a count, the usage and status 2."""
    if (not 1 <= len(args) <= 2 or args[0] in ("-h", "--help") or
            not all(count.isdigit() and int(count) > 0 for count in args[1:])):
        print(USAGE, file=sys.stderr)
        sys.exit(2)
    return os.path.abspath(args[0]), int(args[1]) if len(args) > 1 else 15


def main():
    build, repetitions = arguments(sys.argv[1:])
    bench = os.path.join(build, "bench")
    with Scratch() as scratch:
        raster, raster_counters = google_benchmark(
            scratch, os.path.join(bench, "tovak-bench-raster"), repetitions)
        inputs, input_counters = google_benchmark(
            scratch, os.path.join(bench, "tovak-bench-input"), repetitions)
        _, frame = scratch.run([os.path.join(bench, "tovak-bench-frame")])
        with Xvfb() as xvfb:
            window = window_frames(scratch, xvfb, build, repetitions)
            start = startup(build, scratch, xvfb.display, repetitions)

    ours, sdl = raster["BM_OurDevice"], raster["BM_Sdl2RenderCopyEx"]
    bound, text = raster["BM_ClearCopyBound"], raster["BM_GameTextLines"]
    many, sdl_many = raster["BM_OurDevice10000Sprites"], raster["BM_Sdl2Renderer10000Sprites"]
    polls = inputs["BM_InputPollsPerFrame"]
    pumps = input_counters["BM_InputPollsPerFrame"]["pumps_per_frame"]
    text_allocations = raster_counters["BM_GameTextLines"]["allocations_per_frame"]

    print(f"medians; ratios are medians of ratios within one run ({repetitions} repetitions)")
    row("figure", "measured", "reference", "ratio", "target", "")
    paired_row("CPU per frame, real window, vs the peer", window, "game", "peer", "cpu", 0.5)
    paired_row("  X server's CPU per frame beside each", window, "game", "peer", "server")
    paired_row("start-up to first presented frame vs peer", start, "game", "peer", "ms", 1.0)
    paired_row("  the lean SDL2 window beside it", start, "lean", "peer", "ms")
    paired_row("start-up, installed launcher vs program", start, "launcher", "program", "ms", 1.1)
    paired_row("peak resident memory vs peer", start, "game", "peer", "peak", 1.0)
    paired_row("  proportional (PSS) vs peer", start, "game", "peer", "pss")
    paired_row("  the lean SDL2 window's PSS vs peer", start, "lean", "peer", "pss")
    benchmark_row("raster scene vs peer's renderer (offscreen)", ours, sdl, "SDL2", 0.2)
    benchmark_row("10,000 sprites of 32 x 32 vs SDL2 renderer", many, sdl_many, "SDL2", 0.25)
    frame_ratio = float(frame["frame-to-bound"])
    row("busiest frame, offscreen, vs clear+copy", f"{float(frame['frame-median-us']):.1f} us",
        f"bound {float(frame['bound-median-us']):.1f} us", f"{frame_ratio:.2f}", "<= 2.00",
        met(frame_ratio <= 2.0))
    benchmark_row("raster scene vs its clear+copy bound", ours, bound, "bound", 1.4)
    benchmark_row("game's text (4 lines) vs raster scene", text, ours, "scene", 0.08)
    row("text: heap allocations per frame", f"{text_allocations:.2f}", "", "", "0",
        met(text_allocations == 0))
    row("keyboard + two pads, one frame's polls", f"{median(polls):.2f} us",
        f"{pumps:.2f} pumps/frame", "", "<=4 us, 1 pump",
        met(median(polls) <= 4 and pumps <= 1))


if __name__ == "__main__":
    main()
