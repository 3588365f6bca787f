#!/usr/bin/env python3
"""Draws the game's menu icon and writes it as a PNG file.

    tools/make_icon.py [output file, default packaging/tovak.png]

The icon is the runner on a floor slab, 96 x 96, as the game shows it: the
picture that tools/make_bitmaps.py lays out as the player bitmap.

Needs only the Python 3 standard library; the output is the same on every run.
"""

import os
import sys

import make_bitmaps as art
from bmp_to_png import write_png


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'packaging', 'tovak.png')
    image = art.runner_on_floor(art.floor_cell())
    write_png(path, [[tuple(art.clamp8(v) for v in image.get(x, y)) for x in range(image.width)]
                     for y in range(image.height)])
    print(os.path.normpath(path), '%d x %d,' % (image.width, image.height), os.path.getsize(path),
          'bytes')


if __name__ == '__main__':
    main()
