#!/usr/bin/env python3
"""Prints the start-up time and memory of the game and of the SDL2 programs
beside it, each started afresh, in turns, under one Xvfb, in a scratch
working directory with a private XDG_RUNTIME_DIR, and read as
pysupport/startup_runs.py says. Usage, from the repository root:

    PYTHONPATH=. python3 bench/startup/startup.py BUILD_DIR [RUNS]
"""

import os
import sys

from pysupport.scratch import Scratch
from pysupport.startup_runs import of, ratio, startup
from pysupport.xvfb import Xvfb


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
