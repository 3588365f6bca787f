#!/usr/bin/env python3
"""Start-up time, peak memory and frame work of the game against a minimal
SDL2 renderer program, each started afresh, in turns, under one Xvfb.
Usage: startup.py GAME_PROGRAM REFERENCE_PROGRAM [RUNS]. Each run starts in a
scratch working directory that holds the repository's bmp/ and is its own
user session, so no run touches a real game's log or lock."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from xvfb import Xvfb  # noqa: E402


def run_once(display, *command, driver=None):
    with tempfile.TemporaryDirectory(prefix="tovak-bench-") as work:
        os.symlink(os.path.join(ROOT, "bmp"), os.path.join(work, "bmp"))
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=work)
        if driver:
            env["SDL_VIDEODRIVER"] = driver
        start = time.monotonic()
        done = subprocess.run(list(command), cwd=work, env=env, capture_output=True, text=True,
                              timeout=120)
    fields = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
    if done.returncode != 0:
        raise SystemExit(f"{command}: status {done.returncode}\n{done.stdout}{done.stderr}")
    return start, fields


def startup_once(display, program):
    """Start-up to the first frame (ms), peak memory (MiB) and, where the
    program reports it, frame rate, of one run."""
    start, fields = run_once(display, program)
    return ((float(fields["first-frame"]) - start) * 1000, int(fields["peak-kib"]) / 1024,
            float(fields.get("frames-per-second", "nan")))


def startup(display, game, reference, runs):
    """Medians for each program, their runs taken in turns so that a drift of
    the machine's load falls on both alike."""
    results = {game: [], reference: []}
    for _ in range(runs):
        for program in (game, reference):
            results[program].append(startup_once(display, program))
    return [tuple(statistics.median(r[i] for r in results[p]) for i in range(3))
            for p in (game, reference)]


def main():
    game, reference = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    with Xvfb() as xvfb:
        (game_ms, game_mib, game_fps), (ref_ms, ref_mib, _) = startup(
            xvfb.display, game, reference, runs)
        _, game_work = run_once(xvfb.display, game, "--frame-work")
        _, ref_work = run_once(xvfb.display, reference, driver="offscreen")
    print(f"median of {runs} runs     start-up to first frame   peak resident memory")
    print(f"tovak                    {game_ms:8.1f} ms              {game_mib:8.1f} MiB")
    print(f"SDL renderer program     {ref_ms:8.1f} ms              {ref_mib:8.1f} MiB")
    print(f"ratio                    {game_ms / ref_ms:8.2f}                 {game_mib / ref_mib:8.2f}")
    print(f"tovak's frame rate in its window: {game_fps:.2f} frames per second")
    print(f"frame's own work, median: tovak {float(game_work['frame-work-median-us']):.1f} us "
          f"(busiest frames, p99 {float(game_work['frame-work-p99-us']):.1f} us); "
          f"SDL renderer program {float(ref_work['frame-work-median-us']):.1f} us (clear and present); "
          "both on SDL's offscreen driver")


if __name__ == "__main__":
    main()
