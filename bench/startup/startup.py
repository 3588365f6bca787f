#!/usr/bin/env python3
"""Start-up time and peak memory of the game against a lean SDL2 program that
shows its frames the same way (the window surface, framebuffer acceleration
off, no renderer, no OpenGL), each started afresh, in turns, under one Xvfb,
in a scratch working directory with a private XDG_RUNTIME_DIR.
Usage: startup.py GAME_PROGRAM REFERENCE_PROGRAM [RUNS]"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from xvfb import Xvfb  # noqa: E402


class Scratch:
    """A working directory of its own, holding a link to the game's bmp/, and
    a private runtime directory for the program's session lock."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="tovak-bench-")
        os.symlink(os.path.join(ROOT, "bmp"), os.path.join(self.path, "bmp"))
        self.runtime = os.path.join(self.path, "runtime")
        os.mkdir(self.runtime, 0o700)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.path)

    def run(self, command, **env):
        """Runs the command there; the KEY VALUE lines it prints, as a dict,
        and the monotonic clock at its start."""
        start = time.monotonic()
        done = subprocess.run(list(command), cwd=self.path, capture_output=True, text=True,
                              env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime, **env),
                              timeout=300)
        if done.returncode != 0:
            raise SystemExit(f"{command}: status {done.returncode}\n{done.stdout}{done.stderr}")
        return start, dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)


def startup_once(scratch, display, program):
    """Start-up to the first frame (ms) and peak memory (KiB) of one run."""
    start, fields = scratch.run([program], DISPLAY=display)
    return (float(fields["first-frame"]) - start) * 1000, int(fields["peak-kib"])


def startup(scratch, display, game, reference, runs):
    """Median start-up and memory of each program, and the medians of the
    game-to-reference ratios of runs taken in turns, so that a drift of the
    machine's load falls on both alike."""
    pairs = [(startup_once(scratch, display, game), startup_once(scratch, display, reference))
             for _ in range(runs)]
    median = statistics.median
    return {
        "game_ms": median(g[0] for g, _ in pairs), "reference_ms": median(r[0] for _, r in pairs),
        "game_kib": median(g[1] for g, _ in pairs), "reference_kib": median(r[1] for _, r in pairs),
        "time_ratio": median(g[0] / r[0] for g, r in pairs),
        "memory_ratio": median(g[1] / r[1] for g, r in pairs),
    }


def main():
    game, reference = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    with Xvfb() as xvfb, Scratch() as scratch:
        s = startup(scratch, xvfb.display, game, reference, runs)
    print(f"median of {runs} runs     start-up to first frame   peak resident memory")
    print(f"tovak                    {s['game_ms']:8.1f} ms              {s['game_kib'] / 1024:8.1f} MiB")
    print(f"lean SDL2 program        {s['reference_ms']:8.1f} ms              {s['reference_kib'] / 1024:8.1f} MiB")
    print(f"ratio (median of pairs)  {s['time_ratio']:8.2f}                 {s['memory_ratio']:8.2f}")


if __name__ == "__main__":
    main()
