#!/usr/bin/env python3
"""Writes the seed corpora of the image fuzz targets:

    PYTHONPATH=. python3 tests/fuzz/make_seeds.py OUTPUT_DIRECTORY

OUTPUT_DIRECTORY/Bmp        bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel,
                            bottom-up and top-down, RLE4 and RLE8, bit-field
                            masks, core, V4 and V5 headers, palettes of every
                            size, odd size fields, and a file cut short at
                            every header field
OUTPUT_DIRECTORY/PngSize    PNG files of every colour type and depth, odd
                            header sizes, other first chunks, and a file cut
                            short at every byte of the part the probe reads
OUTPUT_DIRECTORY/D3dxLoader both of the above (the texture loader reads either)

Needs only the Python 3 standard library; the output is the same on every run.
"""

import os
import struct
import sys
import zlib

from pysupport.png import SIGNATURE, chunk

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3
FILE_HEADER = 14
INFO_SIZES = {"core": 12, "info": 40, "v4": 108, "v5": 124}


def pixel_rows(width, height, bits):
    """Rows of stored pixel bytes, padded to 4 bytes, with a varied pattern."""
    stride = (width * bits + 31) // 32 * 4
    used = (width * bits + 7) // 8
    return [bytes((x * 37 + y * 11 + 5) & 0xFF if x < used else 0 for x in range(stride))
            for y in range(height)]


def palette(count):
    return b"".join(bytes((i * 7 & 0xFF, i * 13 & 0xFF, i * 29 & 0xFF, 0)) for i in range(count))


def info_header(kind, width, height, bits, compression, image_size, colours_used, masks):
    if kind == "core":
        return struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, 1, bits)
    header = struct.pack("<IiiHHIIiiII", INFO_SIZES[kind], width, height, 1, bits, compression,
                         image_size, 2835, 2835, colours_used, 0)
    if kind == "info":
        return header
    red, green, blue, alpha = masks or (0, 0, 0, 0)
    header += struct.pack("<IIII", red, green, blue, alpha)
    header += b"BGRs" + bytes(36) + struct.pack("<III", 0, 0, 0)  # colour space, end points, gamma
    if kind == "v5":
        header += struct.pack("<IIII", 4, 0, 0, 0)  # intent, profile data, size, reserved
    return header


def bmp(width, height, bits, compression=BI_RGB, palette_count=None, kind="info", data=None,
        masks=None, colours_used=None, file_size=None, data_offset=None):
    """A bitmap file; the palette defaults to the full one for 8 bits or fewer."""
    if palette_count is None:
        palette_count = 1 << bits if bits <= 8 else 0
    if data is None:
        data = b"".join(pixel_rows(width, abs(height), bits))
    entry = 3 if kind == "core" else 4
    colours = palette(palette_count)
    if entry == 3:
        colours = b"".join(colours[i:i + 3] for i in range(0, len(colours), 4))
    fields = b""
    if masks is not None and kind == "info":
        fields = struct.pack("<III", *masks[:3])
    if colours_used is None:
        colours_used = palette_count if 0 < palette_count < (1 << bits if bits <= 8 else 0) else 0
    header = info_header(kind, width, height, bits, compression, len(data), colours_used, masks)
    offset = FILE_HEADER + len(header) + len(fields) + len(colours)
    size = offset + len(data)
    file_header = struct.pack("<2sIHHI", b"BM", size if file_size is None else file_size, 0, 0,
                              offset if data_offset is None else data_offset)
    return file_header + header + fields + colours + data


def rle8(width, height):
    """Runs, an absolute stretch, a delta and the end codes."""
    out = bytearray()
    for y in range(height):
        if y == 1:
            out += bytes((0, 2, 1, 1))                      # delta: right 1, down 1
            continue
        out += bytes((2, y + 1))                              # a run of two
        stretch = [(y * 3 + k) & 0xFF for k in range(3)]
        out += bytes((0, 3)) + bytes(stretch) + b"\0"         # absolute, padded to a word
        out += bytes((max(0, width - 5), 7))
        out += bytes((0, 0))                                  # end of line
    return bytes(out + bytes((0, 1)))                         # end of bitmap


def rle4(width, height):
    out = bytearray()
    for y in range(height):
        out += bytes((3, 0x12 + y))                           # three pixels, two colours
        out += bytes((0, 4, 0x34, 0x56))                      # absolute, four nibbles
        out += bytes((max(0, width - 7), 0x7F))
        out += bytes((0, 0))
    return bytes(out + bytes((0, 1)))


def bitmap_seeds():
    seeds = {}
    for bits in (1, 4, 8, 16, 24, 32):
        for width, height in ((1, 1), (5, 3), (8, 2), (13, 4)):
            seeds[f"rgb{bits}_{width}x{height}.bmp"] = bmp(width, height, bits)
            seeds[f"rgb{bits}_{width}x{height}_top_down.bmp"] = bmp(width, -height, bits)
    for bits, masks in ((16, (0xF800, 0x07E0, 0x001F, 0)), (16, (0x7C00, 0x03E0, 0x001F, 0)),
                        (32, (0xFF0000, 0xFF00, 0xFF, 0)), (32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000))):
        name = f"fields{bits}_{masks[0]:x}_{masks[3]:x}"
        seeds[name + ".bmp"] = bmp(6, 3, bits, BI_BITFIELDS, masks=masks)
        for kind in ("v4", "v5"):
            seeds[f"{name}_{kind}.bmp"] = bmp(6, 3, bits, BI_BITFIELDS, kind=kind, masks=masks)
    for kind in ("core", "v4", "v5"):
        for bits in (1, 4, 8, 24, 32):
            seeds[f"{kind}{bits}_5x3.bmp"] = bmp(5, 3, bits, kind=kind)
            seeds[f"{kind}{bits}_5x3_top_down.bmp"] = bmp(5, -3, bits, kind=kind)
    seeds["rle8_12x4.bmp"] = bmp(12, 4, 8, BI_RLE8, data=rle8(12, 4))
    seeds["rle8_12x4_top_down.bmp"] = bmp(12, -4, 8, BI_RLE8, data=rle8(12, 4))
    seeds["rle8_12x4_cut.bmp"] = bmp(12, 4, 8, BI_RLE8, data=rle8(12, 4)[:9])
    seeds["rle4_12x4.bmp"] = bmp(12, 4, 4, BI_RLE4, data=rle4(12, 4))
    seeds["rle4_12x4_v5.bmp"] = bmp(12, 4, 4, BI_RLE4, kind="v5", data=rle4(12, 4))
    seeds["rle4_12x4_cut.bmp"] = bmp(12, 4, 4, BI_RLE4, data=rle4(12, 4)[:7])
    for bits in (1, 4, 8):
        for count in range((1 << bits) + 1):
            seeds[f"palette{bits}_{count:03d}.bmp"] = bmp(5, 2, bits, palette_count=count)
    for name, fields in (("size_zero", dict(file_size=0)), ("size_short", dict(file_size=20)),
                         ("size_huge", dict(file_size=0xFFFFFFFF)),
                         ("offset_zero", dict(data_offset=0)),
                         ("offset_huge", dict(data_offset=0x7FFFFFFF)),
                         ("colours_used_huge", dict(colours_used=0x40000000))):
        seeds[f"{name}8.bmp"] = bmp(5, 3, 8, **fields)
        seeds[f"{name}24.bmp"] = bmp(5, 3, 24, **fields)
    for width, height in ((0, 3), (5, 0), (-5, 3), (0x7FFFFFFF, 1), (1, -0x80000000),
                          (0x10000, 0x10000)):
        seeds[f"dims24_{width & 0xFFFFFFFF:x}_{height & 0xFFFFFFFF:x}.bmp"] = bmp(
            width, height, 24, data=bytes(48))
    seeds.update(truncations())
    return seeds


# Offsets where each header field starts, file header and the longest info
# header, so a file cut there ends just before that field.
FIELD_OFFSETS = [0, 2, 6, 8, 10,
                 14, 18, 22, 26, 28, 30, 34, 38, 42, 46, 50,
                 54, 58, 62, 66, 70, 74, 110, 114, 118, 122, 126, 130, 134, 138]


def truncations():
    seeds = {}
    whole = {"info8": bmp(5, 3, 8), "info24": bmp(5, 3, 24), "v5_32": bmp(5, 3, 32, kind="v5"),
             "v4_fields16": bmp(5, 3, 16, BI_BITFIELDS, kind="v4",
                                masks=(0xF800, 0x07E0, 0x001F, 0))}
    for name, data in whole.items():
        offset = struct.unpack_from("<I", data, 10)[0]
        cuts = [c for c in FIELD_OFFSETS if c < offset]
        cuts += [c + 1 for c in cuts if c + 1 < offset]       # inside a field
        cuts += [offset, offset + 1, (offset + len(data)) // 2, len(data) - 1]
        for cut in sorted(set(cuts)):
            seeds[f"cut_{name}_{cut:04d}.bmp"] = data[:cut]
    return seeds


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
DEPTHS = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}


def png(width, height, colour_type, depth, extra=b"", ihdr=None):
    row = (width * CHANNELS[colour_type] * depth + 7) // 8
    raw = b"".join(b"\0" + bytes((x * 53 + y * 19) & 0xFF for x in range(row))
                   for y in range(height))
    header = ihdr or struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    body = chunk(b"IHDR", header)
    if colour_type == 3:
        body += chunk(b"PLTE", bytes(range(3 * min(1 << depth, 16))))
    return SIGNATURE + body + extra + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_seeds():
    seeds = {}
    for colour_type, depths in DEPTHS.items():
        for depth in depths:
            seeds[f"type{colour_type}_depth{depth:02d}_3x2.png"] = png(3, 2, colour_type, depth)
    seeds["palette_trns_4x2.png"] = png(4, 2, 3, 8, extra=chunk(b"tRNS", bytes((0, 128, 255))))
    seeds["grey_trns_4x2.png"] = png(4, 2, 0, 8, extra=chunk(b"tRNS", b"\0\x20"))
    seeds["rgb_trns_4x2.png"] = png(4, 2, 2, 8, extra=chunk(b"tRNS", bytes(6)))
    seeds["wide_300x1.png"] = png(300, 1, 2, 8)
    for width, height in ((0, 1), (1, 0), (0x7FFFFFFF, 1), (0x80000000, 1), (1, 0xFFFFFFFF)):
        seeds[f"size_{width:x}_{height:x}.png"] = png(1, 1, 0, 8, ihdr=struct.pack(
            ">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    seeds["first_chunk_not_ihdr.png"] = SIGNATURE + chunk(b"tEXt", b"a\0b") + png(1, 1, 0, 8)[8:]
    seeds["bad_signature.png"] = b"\x89PNG\r\n\x1a\x0b" + png(1, 1, 0, 8)[8:]
    seeds["interlaced_header.png"] = SIGNATURE + chunk(b"IHDR", struct.pack(
        ">IIBBBBB", 5, 5, 8, 2, 0, 0, 1))
    whole = png(2, 2, 6, 8)
    for cut in range(34):                                     # through the whole IHDR chunk
        seeds[f"cut_{cut:02d}.png"] = whole[:cut]
    return seeds


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    bitmaps, pngs = bitmap_seeds(), png_seeds()
    write(os.path.join(out, "Bmp"), bitmaps)
    write(os.path.join(out, "PngSize"), pngs)
    write(os.path.join(out, "D3dxLoader"), {**bitmaps, **pngs})


if __name__ == "__main__":
    main()
