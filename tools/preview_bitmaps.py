#!/usr/bin/env python3
"""Composes mock 640 x 480 game screens from the bitmaps in bmp/ and writes them
as PNG files, to judge how the cells and the runner look together.

    tools/preview_bitmaps.py [output directory, default /tmp]

Each bitmap becomes a power-of-two square texture holding the image at its
top-left corner, transparent black elsewhere; the cells are keyed on opaque
white and drawn from their top-left 96 x 96 pixels, the runner unkeyed from the
80 x 80 pixels at (8, 8), mirrored, as the game does. Writes
preview-run.png (a run at rest), preview-jump.png (half way through a jump),
preview-title.png (the all-hole course before the first run) and
preview-zoom.png (the run screen's lower middle, enlarged four times).
"""

import os
import struct
import sys
import zlib

W, H = 640, 480
HERE = os.path.dirname(os.path.abspath(__file__))

# A 5 x 7 pixel font for the screen's text lines, so that their contrast
# against the course can be judged too.
GLYPHS = {
    'A': '01110 10001 10001 11111 10001 10001 10001',
    'B': '11110 10001 10001 11110 10001 10001 11110',
    'C': '01110 10001 10000 10000 10000 10001 01110',
    'D': '11110 10001 10001 10001 10001 10001 11110',
    'E': '11111 10000 10000 11110 10000 10000 11111',
    'G': '01110 10001 10000 10111 10001 10001 01111',
    'H': '10001 10001 10001 11111 10001 10001 10001',
    'I': '01110 00100 00100 00100 00100 00100 01110',
    'M': '10001 11011 10101 10101 10001 10001 10001',
    'N': '10001 11001 10101 10011 10001 10001 10001',
    'O': '01110 10001 10001 10001 10001 10001 01110',
    'P': '11110 10001 10001 11110 10000 10000 10000',
    'R': '11110 10001 10001 11110 10100 10010 10001',
    'S': '01111 10000 10000 01110 00001 00001 11110',
    'T': '11111 00100 00100 00100 00100 00100 00100',
    'U': '10001 10001 10001 10001 10001 10001 01110',
    'V': '10001 10001 10001 10001 10001 01010 00100',
    'Y': '10001 10001 01010 00100 00100 00100 00100',
    'Z': '11111 00001 00010 00100 01000 10000 11111',
    '?': '01110 10001 00001 00010 00100 00000 00100',
    '0': '01110 10001 10011 10101 11001 10001 01110',
    '1': '00100 01100 00100 00100 00100 00100 01110',
    '2': '01110 10001 00001 00010 00100 01000 11111',
    '3': '11111 00010 00100 00010 00001 10001 01110',
    '4': '00010 00110 01010 10010 11111 00010 00010',
    '5': '11111 10000 11110 00001 00001 10001 01110',
    '6': '00110 01000 10000 11110 10001 10001 01110',
    '7': '11111 00001 00010 00100 01000 01000 01000',
    '8': '01110 10001 10001 01110 10001 10001 01110',
    '9': '01110 10001 10001 01111 00001 00010 01100',
    ' ': '00000 00000 00000 00000 00000 00000 00000',
}


def load_bmp(path):
    """Reads a bottom-up 24-bit BMP into rows of (r, g, b), row 0 at the top."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:2] != b'BM':
        raise ValueError(path + ': not a bitmap')
    width, height = struct.unpack_from('<ii', data, 18)
    bits = struct.unpack_from('<H', data, 28)[0]
    if bits != 24:
        raise ValueError(path + ': not 24 bits per pixel')
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        base = 54 + (height - 1 - y) * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                     for x in range(width)])
    return rows


def texture(rows, key):
    """The loaded texture: ARGB tuples in a power-of-two square, transparent
    black outside the image, pixels equal to key (an opaque colour) made
    transparent black."""
    side = 2
    while side < max(len(rows), len(rows[0])):
        side *= 2
    tex = [[(0, 0, 0, 0)] * side for _ in range(side)]
    for y, row in enumerate(rows):
        for x, (r, g, b) in enumerate(row):
            tex[y][x] = (0, 0, 0, 0) if (r, g, b) == key else (255, r, g, b)
    return tex


def draw_sprite(screen, tex, cx, cy, sx, sy, w, h, mirror):
    left, top = cx - w // 2, cy - h // 2
    for dy in range(h):
        y = top + dy
        if not 0 <= y < H:
            continue
        for dx in range(w):
            x = left + dx
            if not 0 <= x < W:
                continue
            # Pixel centres fall on texel edges; the sampler takes the texel
            # right of the edge, so a mirrored column i shows texel sx + w - i.
            tx = sx + (w - dx if mirror else dx)
            a, r, g, b = tex[sy + dy][tx]
            if a:
                screen[y][x] = (r, g, b)


def print_text(screen, x, y, text):
    for ch in text:
        rows = GLYPHS[ch].split()
        for gy, line in enumerate(rows):
            for gx, bit in enumerate(line):
                if bit == '1' and 0 <= x + gx < W and 0 <= y + 1 + gy < H:
                    screen[y + 1 + gy][x + gx] = (255, 255, 255)
        x += 6


def course_rows(count):
    """A plausible course: two rows of floor, then three floors per row."""
    patterns = ['11111', '11111', '01011', '11001', '10011', '00111', '11100', '01101', '10110']
    return [patterns[i % len(patterns)] for i in range(count)]


def scene(textures, course, row, lane, texts):
    screen = [[(0, 0, 0)] * W for _ in range(H)]
    for l in range(5):
        for i, cells in enumerate(course):
            if row - 1 < i < row + 5:
                slot = 2 if cells[l] == '1' else 1
                draw_sprite(screen, textures[slot], 128 + 96 * l,
                            432 - int((i - row) * 96), 0, 0, 96, 96, False)
    draw_sprite(screen, textures[3], 320 + int((lane - 2) * 96), 432, 8, 8, 80, 80, True)
    for x, y, text in texts:
        print_text(screen, x, y, text)
    return screen


def write_png(path, screen, zoom=1):
    raw = bytearray()
    for row in screen:
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((r, g, b)) * zoom
        for _ in range(zoom):
            raw += b'\x00' + line

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body
                + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack('>IIBBBBB', len(screen[0]) * zoom, len(screen) * zoom, 8, 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else '/tmp'
    bmp = os.path.join(HERE, '..', 'bmp')
    textures = {
        1: texture(load_bmp(os.path.join(bmp, 'map1.bmp')), (255, 255, 255)),
        2: texture(load_bmp(os.path.join(bmp, 'map0.bmp')), (255, 255, 255)),
        3: texture(load_bmp(os.path.join(bmp, 'player.bmp')), None),
    }
    hud = [(0, 32, 'HI 124'), (0, 48, 'SCORE 17'), (0, 64, 'TIME 42')]
    course = course_rows(20)
    run = scene(textures, course, 6, 2, hud)
    write_png(os.path.join(out_dir, 'preview-run.png'), run)
    write_png(os.path.join(out_dir, 'preview-jump.png'),
              scene(textures, course, 6.5, 2.5, hud + [(288, 236, 'GAMEOVER')]))
    holes = ['00000'] * 20
    write_png(os.path.join(out_dir, 'preview-title.png'),
              scene(textures, holes, 0, 2, [(264, 236, 'PRESS Z BUTTON'), (0, 32, 'HI 100'),
                                           (0, 48, 'SCORE 0'), (0, 64, 'TIME 60')]))
    write_png(os.path.join(out_dir, 'preview-zoom.png'),
              [row[176:464] for row in run[288:480]], zoom=4)
    for name in ('run', 'jump', 'title', 'zoom'):
        print(os.path.join(out_dir, 'preview-%s.png' % name))


if __name__ == '__main__':
    main()
