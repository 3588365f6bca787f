#!/usr/bin/env python3
"""Plays the end-to-end test's scripted game in tovak-headless and writes a
short animated PNG of its run, from the countdown's last second to the game
over, built from the program's own screenshots at half their size:

    PYTHONPATH=. python3 tools/make_run_animation.py build/tools/tovak-headless run.png [STEP]

Every STEP-th frame is kept (default 2, so 30 frames a second). Each frame
of the file holds only the rectangle that changed since the last one, and
frames that change nothing lengthen the one before, which keeps the file
small while the course stands still. The game runs in a scratch working
directory with a runtime directory of its own. Needs only the Python 3
standard library.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from pysupport.bmp import read_bmp
from pysupport.paths import BITMAPS
from pysupport.png import SIGNATURE, chunk
from pysupport.scripted_game import build_script

FRAMES_PER_SECOND = 60
GAMEOVER_SHOWN = 45   # frames of the game-over screen at the end


def halved(rows):
    """The screen at half its width and height, each pixel the mean of four."""
    out = []
    for top, bottom in zip(rows[0::2], rows[1::2]):
        out.append([tuple((a[k] + b[k] + c[k] + d[k] + 2) // 4 for k in range(3))
                    for a, b, c, d in zip(top[0::2], top[1::2], bottom[0::2], bottom[1::2])])
    return out


def changed_box(before, after):
    """(left, top, right, bottom) of the pixels that differ, or None."""
    rows = [y for y in range(len(after)) if before[y] != after[y]]
    if not rows:
        return None
    columns = [x for y in rows for x in range(len(after[y])) if before[y][x] != after[y][x]]
    return min(columns), rows[0], max(columns) + 1, rows[-1] + 1


def image_data(rows, box):
    left, top, right, bottom = box
    raw = b"".join(b"\0" + bytes(c for pixel in row[left:right] for c in pixel)
                   for row in rows[top:bottom])
    return zlib.compress(raw, 9)


def write_apng(path, frames, step):
    """frames: screens (rows of (r, g, b)), each shown for `step` game frames."""
    height, width = len(frames[0]), len(frames[0][0])
    parts = []   # [box, compressed data, game frames shown]
    previous = None
    for rows in frames:
        box = (0, 0, width, height) if previous is None else changed_box(previous, rows)
        if box is None:
            parts[-1][2] += step
        else:
            parts.append([box, image_data(rows, box), step])
        previous = rows
    out = [SIGNATURE,
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)),
           chunk(b"acTL", struct.pack(">II", len(parts), 0))]
    sequence = 0
    for index, (box, data, shown) in enumerate(parts):
        left, top, right, bottom = box
        # Each frame stays and is drawn over by the next one's rectangle.
        out.append(chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, right - left,
                                              bottom - top, left, top, shown,
                                              FRAMES_PER_SECOND, 0, 0)))
        sequence += 1
        if index == 0:
            out.append(chunk(b"IDAT", data))
        else:
            out.append(chunk(b"fdAT", struct.pack(">I", sequence) + data))
            sequence += 1
    out.append(chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(b"".join(out))
    return len(parts)


def capture(headless, lines, frames):
    """The program's screenshots of `frames`, in order."""
    work = tempfile.mkdtemp(prefix="tovak-animation-")
    try:
        shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
        args = [headless] + [a for f in frames for a in ("--capture", str(f))]
        subprocess.run(args, input="\n".join(lines) + "\n", cwd=work, check=True, text=True,
                       env=dict(os.environ, XDG_RUNTIME_DIR=work), stdout=subprocess.DEVNULL)
        return [halved(read_bmp(os.path.join(work, f"capture-{f}.bmp"))) for f in frames]
    finally:
        shutil.rmtree(work)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    headless, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    step = int(sys.argv[3]) if len(sys.argv) == 4 else 2
    script = build_script()
    first = script.marks["ready-9"]
    last = script.marks["gameover"] + GAMEOVER_SHOWN
    frames = list(range(first, last + 1, step))
    parts = write_apng(out, capture(headless, script.lines, frames), step)
    print(f"{out}: frames {first} to {last}, {len(frames)} screenshots in {parts} parts, "
          f"{os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
