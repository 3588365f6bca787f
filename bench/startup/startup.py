#!/usr/bin/env python3
"""Start-up time and memory of the game and of the SDL2 programs beside it,
each started afresh, in turns, under one Xvfb, in a scratch working
directory with a private XDG_RUNTIME_DIR. Every program is read at the same
point by the first-frame probe (preloaded): the return of its first
window-surface update or renderer present; its memory after
startup::FRAMES frames. The installed launcher is read the same way, from a
`cmake --install` of the build into a scratch prefix.
Usage: startup.py BUILD_DIR [RUNS]"""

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

median = statistics.median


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


def font_file():
    """The file of the face the game finds, for the SDL2_ttf peer."""
    return subprocess.run(["fc-match", "-f", "%{file}", "sans-serif"], capture_output=True,
                          text=True, check=True).stdout


def install(build, prefix):
    """The build installed into `prefix`: its launcher and its program."""
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(prefix, "games", "tovak"), os.path.join(prefix, "lib", "games", "tovak",
                                                                 "tovak")


def programs(build, scratch):
    """The programs read, by name: the game as built, the lean SDL2 window,
    the SDL2 peer, the installed program alone and its launcher."""
    bench = os.path.join(build, "bench")
    launcher, installed = install(build, os.path.join(scratch.path, "prefix"))
    return {
        "game": [os.path.join(build, "tovak")],
        "lean": [os.path.join(bench, "tovak-bench-sdl-reference")],
        "peer": [os.path.join(bench, "tovak-bench-peer"), font_file()],
        "program": [installed],
        "launcher": [launcher],
    }


def read_once(scratch, display, probe, command):
    """Start-up to the first presented frame (ms) and the memory (KiB) of one run."""
    home = os.path.join(scratch.path, "home")
    os.makedirs(home, exist_ok=True)
    start, fields = scratch.run(command, DISPLAY=display, LD_PRELOAD=probe, HOME=home,
                                XDG_STATE_HOME=os.path.join(home, "state"))
    return {"ms": (float(fields["first-frame"]) - start) * 1000,
            "peak": int(fields["peak-kib"]), "pss": int(fields["pss-kib"])}


def startup(build, scratch, display, runs):
    """Per program, the median of each figure over runs taken in turns, and
    the runs themselves, so that ratios can be taken pair by pair and a drift
    of the machine's load falls on all alike."""
    probe = os.path.join(build, "bench", "libtovak-bench-first-frame-probe.so")
    commands = programs(build, scratch)
    runs_of = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            runs_of[name].append(read_once(scratch, display, probe, command))
    return runs_of


def ratio(runs_of, a, b, figure):
    """The median of the ratios of a's i-th run to b's."""
    return median(x[figure] / y[figure] for x, y in zip(runs_of[a], runs_of[b]))


def of(runs_of, name, figure):
    return median(r[figure] for r in runs_of[name])


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with Xvfb() as xvfb, Scratch() as scratch:
        s = startup(build, scratch, xvfb.display, runs)
    print(f"median of {runs} runs  first frame   peak RSS    PSS     vs peer: time  RSS")
    for name in s:
        print(f"{name:<20} {of(s, name, 'ms'):7.1f} ms {of(s, name, 'peak') / 1024:6.1f} MiB"
              f" {of(s, name, 'pss') / 1024:6.1f} MiB {ratio(s, name, 'peer', 'ms'):8.2f}"
              f" {ratio(s, name, 'peer', 'peak'):5.2f}")


if __name__ == "__main__":
    main()
