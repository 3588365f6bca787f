"""Writes PNG files with nothing but the standard library: RGB pictures,
each row unfiltered, and the chunks other formats built on PNG are made of."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    """A chunk of the given four-letter kind: length, kind, data, CRC."""
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(rows, zoom=1):
    """An RGB PNG file of rows of (r, g, b) pixels, each pixel drawn as a
    zoom x zoom square."""
    height, width = len(rows), len(rows[0])
    lines = (b"\0" + b"".join(bytes(pixel) * zoom for pixel in row) for row in rows)
    raw = b"".join(line * zoom for line in lines)
    header = struct.pack(">IIBBBBB", width * zoom, height * zoom, 8, 2, 0, 0, 0)
    return (SIGNATURE + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(path, rows, zoom=1):
    with open(path, "wb") as f:
        f.write(png_bytes(rows, zoom))
