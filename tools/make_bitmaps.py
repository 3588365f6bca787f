#!/usr/bin/env python3
"""Draws the game's three bitmaps and writes them as uncompressed 24-bit BMP files.

    PYTHONPATH=. python3 tools/make_bitmaps.py [output directory, default bmp/]

bmp/map0.bmp   floor cell, 96 x 96: a bevelled slate slab
bmp/map1.bmp   hole cell, 96 x 96: the broken rim of a fallen slab around a pit;
               the pit is pure white, which the game keys out so the black
               background shows through
bmp/player.bmp the runner, 96 x 96, seen from behind and above

The pictures are pysupport/artwork.py's, which says how they are laid out.
Needs only the Python 3 standard library; the output is the same on every run.
"""

import os
import struct
import sys

from pysupport.artwork import WHITE, clamp8, floor_cell, hole_cell, player


def bmp_bytes(image):
    """Encodes image as an uncompressed, bottom-up 24-bit BMP file."""
    row_size = image.width * 3
    pad = (4 - row_size % 4) % 4
    data = bytearray()
    for y in range(image.height - 1, -1, -1):
        for x in range(image.width):
            r, g, b = (clamp8(v) for v in image.get(x, y))
            data += bytes((b, g, r))
        data += bytes(pad)
    header_size = 14 + 40
    file_header = struct.pack('<2sIHHI', b'BM', header_size + len(data), 0, 0, header_size)
    info_header = struct.pack('<IiiHHIIiiII', 40, image.width, image.height, 1, 24, 0,
                              len(data), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(data)


def white_pixels(image):
    return sum(1 for row in image.rows for c in row if tuple(clamp8(v) for v in c) == WHITE)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'bmp')
    os.makedirs(out_dir, exist_ok=True)
    floor, hole = floor_cell(), hole_cell()
    # The cells are keyed on pure white: the floor must have none, the hole
    # only in its pit.
    pit = sum(1 for row in hole.rows for c in row if c == WHITE)
    if white_pixels(floor) or white_pixels(hole) != pit or not pit:
        sys.exit('make_bitmaps: pure white outside the pit')
    files = {'map0.bmp': floor, 'map1.bmp': hole, 'player.bmp': player(floor)}
    for name, image in files.items():
        path = os.path.normpath(os.path.join(out_dir, name))
        data = bmp_bytes(image)
        with open(path, 'wb') as f:
            f.write(data)
        print(path, '%d x %d,' % (image.width, image.height), len(data), 'bytes')


if __name__ == '__main__':
    main()
