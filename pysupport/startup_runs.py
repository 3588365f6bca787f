"""Start-up time and memory of the game and of the SDL2 programs beside it,
each started afresh, in turns, in a scratch working directory with a private
XDG_RUNTIME_DIR. Every program is read at the same point by the first-frame
probe (preloaded): the return of its first window-surface update or
renderer present; its memory after startup::FRAMES frames. The installed
launcher is read the same way, from a `cmake --install` of the build into a
scratch prefix."""

import os
import statistics
import subprocess

from pysupport.faces import font_file

median = statistics.median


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
        "peer": [os.path.join(bench, "tovak-bench-peer"), font_file("sans-serif")],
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
