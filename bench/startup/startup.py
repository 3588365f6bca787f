#!/usr/bin/env python3
"""Start-up time, peak memory and frame work of the game against a minimal
SDL2 renderer program, each started afresh under one Xvfb several times.
Usage: startup.py GAME_PROGRAM REFERENCE_PROGRAM [RUNS]; GAME_PROGRAM runs in
the repository root, where it finds bmp/."""

import os
import statistics
import subprocess
import sys
import time

DISPLAY = ":91"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_once(*command):
    env = dict(os.environ, DISPLAY=DISPLAY)
    start = time.monotonic()
    done = subprocess.run(list(command), cwd=ROOT, env=env, capture_output=True, text=True,
                          timeout=120)
    fields = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
    if done.returncode != 0:
        raise SystemExit(f"{command}: status {done.returncode}\n{done.stdout}{done.stderr}")
    return start, fields


def startup_once(program):
    start, fields = run_once(program)
    return float(fields["first-frame"]) - start, int(fields["peak-kib"])


def measure(program, runs):
    results = [startup_once(program) for _ in range(runs)]
    return (statistics.median(r[0] for r in results) * 1000,
            statistics.median(r[1] for r in results) / 1024)


def main():
    game, reference = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        game_ms, game_mib = measure(game, runs)
        ref_ms, ref_mib = measure(reference, runs)
        _, game_work = run_once(game, "--frame-work")
        _, ref_work = run_once(reference)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"median of {runs} runs     start-up to first frame   peak resident memory")
    print(f"tovak                    {game_ms:8.1f} ms              {game_mib:8.1f} MiB")
    print(f"SDL renderer program     {ref_ms:8.1f} ms              {ref_mib:8.1f} MiB")
    print(f"ratio                    {game_ms / ref_ms:8.2f}                 {game_mib / ref_mib:8.2f}")
    print(f"frame's own work, median: tovak {float(game_work['frame-work-median-us']):.1f} us "
          f"(busiest frames, p99 {float(game_work['frame-work-p99-us']):.1f} us); "
          f"SDL renderer program {float(ref_work['frame-work-median-us']):.1f} us (clear and present)")


if __name__ == "__main__":
    main()
