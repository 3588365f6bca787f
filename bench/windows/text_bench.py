#!/usr/bin/env python3
"""Builds the Windows text benchmark and runs it under Wine, in a fresh Wine
prefix and on an Xvfb of its own, printing its figures: per pattern of
lines, the median and 90th-percentile cost of a frame's text and the heap
allocations it makes. Run it twice side by side to compare two builds.
Usage, from the repository root:

    PYTHONPATH=. python3 bench/windows/text_bench.py BUILD_DIR [ROUNDS, default 3]
"""

import os
import shutil
import subprocess
import sys
import tempfile

from pysupport.paths import ROOT
from pysupport.wine import WINE_TIMEOUT, WinePrefix
from pysupport.xvfb import Xvfb


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    work = tempfile.mkdtemp(prefix="tovak-text-bench-")
    wine = WinePrefix(work)
    try:
        wine.run(os.path.join(ROOT, "scripts", "build-windows.sh"), build,
                  "-DTOVAK_WINDOWS_BENCH=ON", timeout=600)
        wine.make_prefix()
        with Xvfb(640, 480) as xvfb:
            env = dict(wine.env, DISPLAY=xvfb.display)
            for number in range(1, rounds + 1):
                print(f"round {number}", flush=True)
                done = subprocess.run(["wine", os.path.join(build, "tovak-bench-text.exe")],
                                      cwd=work, env=env, capture_output=True, text=True,
                                      timeout=WINE_TIMEOUT * 5, stdin=subprocess.DEVNULL)
                print(done.stdout, end="", flush=True)
                if done.returncode != 0:
                    print(f"status {done.returncode}")
                    return 1
    finally:
        wine.end_wine()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
