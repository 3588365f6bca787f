#!/usr/bin/env python3
"""Draws the game's menu icon and writes it as a PNG file.

    tools/make_icon.py [output file, default packaging/tovak.png]

The icon is the runner on a floor slab, 96 x 96, as the game shows it: the
picture that tools/make_bitmaps.py lays out as the player bitmap.

Needs only the Python 3 standard library; the output is the same on every run.
"""

import os
import struct
import sys
import zlib

import make_bitmaps as art


def png_chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))


def png_bytes(image):
    """Encodes image as an 8-bit RGB PNG file, every row unfiltered."""
    raw = bytearray()
    for y in range(image.height):
        raw.append(0)
        for x in range(image.width):
            raw += bytes(art.clamp8(v) for v in image.get(x, y))
    header = struct.pack('>IIBBBBB', image.width, image.height, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header)
            + png_chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + png_chunk(b'IEND', b''))


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'packaging', 'tovak.png')
    image = art.runner_on_floor(art.floor_cell())
    data = png_bytes(image)
    with open(path, 'wb') as f:
        f.write(data)
    print(os.path.normpath(path), '%d x %d,' % (image.width, image.height), len(data), 'bytes')


if __name__ == '__main__':
    main()
