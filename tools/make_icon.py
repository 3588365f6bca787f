#!/usr/bin/env python3
"""Draws the game's icon and writes it, as the file names ask:

    PYTHONPATH=. python3 tools/make_icon.py [output file ...]

A name ending in .ico gets the Windows icon, the picture at 16, 32, 48 and
256 pixels (the largest as PNG, the others as bitmaps, as Windows keeps
them); any other name gets the 96 x 96 menu icon as a PNG file. Without
names it writes both, packaging/tovak.png and packaging/tovak.ico.

The icon is the runner on a floor slab as the game shows it: the picture of
pysupport/artwork.py that tools/make_bitmaps.py lays out as the player
bitmap. The smaller sizes average the pixels each one covers, the 256 px one
spreads each over the pixels it covers.

Needs only the Python 3 standard library; the output is the same on every run.
"""

import os
import struct
import sys

from pysupport import artwork as art
from pysupport.png import png_bytes

ICON_SIZES = (16, 32, 48, 256)
# Windows reads the large sizes as PNG; bitmaps keep the small ones readable
# by every version.
PNG_FROM = 256


def resampled(image, size):
    """The picture at size x size: each new pixel is the average of the old
    ones under it, weighted by how much of each it covers."""
    spans = [_spans(i, image.width, size) for i in range(size)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            total, area = [0.0, 0.0, 0.0], 0.0
            for sy, wy in spans[y]:
                for sx, wx in spans[x]:
                    weight = wx * wy
                    area += weight
                    for c, v in enumerate(image.get(sx, sy)):
                        total[c] += v * weight
            row.append(tuple(art.clamp8(v / area) for v in total))
        rows.append(row)
    return rows


def _spans(index, source, size):
    """The source pixels under new pixel `index`, each with the length of
    its overlap."""
    start, end = index * source / size, (index + 1) * source / size
    return [(s, min(end, s + 1) - max(start, s)) for s in range(int(start), min(source, int(end) + 1))
            if min(end, s + 1) > max(start, s)]


def bitmap_bytes(rows):
    """An icon image as Windows stores a bitmap one: a 32-bit BGRA picture of
    twice the height, bottom row first, then its all-opaque 1-bit mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, 255)) for row in reversed(rows) for r, g, b in row)
    mask_row = (size + 31) // 32 * 4
    return header + pixels + bytes(mask_row * size)


def ico_bytes(image):
    images = []
    for size in ICON_SIZES:
        rows = resampled(image, size)
        images.append((size, png_bytes(rows) if size >= PNG_FROM else bitmap_bytes(rows)))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + b"".join(data for _, data in images)


def main():
    packaging = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'packaging')
    paths = sys.argv[1:] or [os.path.join(packaging, 'tovak.png'), os.path.join(packaging, 'tovak.ico')]
    image = art.runner_on_floor(art.floor_cell())
    for path in paths:
        if path.endswith('.ico'):
            data = ico_bytes(image)
        else:
            data = png_bytes([[tuple(art.clamp8(v) for v in image.get(x, y)) for x in range(image.width)]
                              for y in range(image.height)])
        with open(path, 'wb') as f:
            f.write(data)
        print(os.path.normpath(path), os.path.getsize(path), 'bytes')


if __name__ == '__main__':
    main()
