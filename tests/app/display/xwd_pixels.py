#!/usr/bin/env python3
"""Prints the colours of pixels of an X window dump (xwd, ZPixmap, 24 or 32
bits per pixel) as RRGGBB, one line per coordinate:
    xwd_pixels.py FILE X,Y [X,Y ...]"""
import struct
import sys


def read_dump(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
    byte_order, ncolors = fields[7], fields[19]
    masks = fields[14:17]
    pixels = header_size + 12 * ncolors
    return data, pixels, bits_per_pixel // 8, bytes_per_line, byte_order, masks


def colour(dump, x, y):
    data, start, size, stride, byte_order, masks = dump
    raw = data[start + y * stride + x * size:start + y * stride + (x + 1) * size]
    value = int.from_bytes(raw, "little" if byte_order == 0 else "big")
    parts = []
    for mask in masks:
        shift = (mask & -mask).bit_length() - 1
        parts.append((value & mask) >> shift)
    return "%02x%02x%02x" % tuple(parts)


def main():
    dump = read_dump(sys.argv[1])
    for point in sys.argv[2:]:
        x, y = (int(v) for v in point.split(","))
        print(colour(dump, x, y))


if __name__ == "__main__":
    main()
