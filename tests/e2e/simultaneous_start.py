#!/usr/bin/env python3
"""Several starts of the game at the same moment, as a double click on the
menu entry makes them, round after round: each time exactly one copy keeps
running with its window, every other one ends with status 255 and shows
none, and the one left ends with 0 by its close box.
Usage: simultaneous_start.py TOVAK TOVAK_XTOOL [ROUNDS]"""

import os
import shutil
import sys
import tempfile

from pysupport.paths import BITMAPS
from pysupport.starts_at_once import rounds
from pysupport.window_session import SCREEN, Session
from pysupport.xvfb import Xvfb

ROUNDS = 20


def main():
    tovak, xtool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else ROUNDS
    work = tempfile.mkdtemp(prefix="tovak-at-once-")
    try:
        shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
        with Xvfb(*SCREEN) as xvfb:
            faults = rounds(Session([tovak], xtool, work, xvfb.display), count)
    finally:
        shutil.rmtree(work)
    for fault in faults:
        print("FAIL:", fault)
    print(f"{count - len({f.split(':')[0] for f in faults})} of {count} rounds passed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
