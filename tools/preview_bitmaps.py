#!/usr/bin/env python3
"""Composes mock 640 x 480 game screens from the bitmaps in bmp/ and writes them
as PNG files, to judge how the cells and the runner look together.

    PYTHONPATH=. python3 tools/preview_bitmaps.py [output directory, default /tmp]

The screen model (pysupport/screen_model.py) draws them as the game does:
each bitmap becomes a power-of-two square texture holding the image at its
top-left corner, transparent black elsewhere; the cells are keyed on opaque
white and drawn from their top-left 96 x 96 pixels, the runner unkeyed from the
80 x 80 pixels at (8, 8), mirrored. Writes
preview-run.png (a run at rest), preview-jump.png (half way through a jump),
preview-title.png (the all-hole course before the first run) and
preview-zoom.png (the run screen's lower middle, enlarged four times).
"""

import os
import sys

from pysupport import screen_model
from pysupport.paths import BITMAPS
from pysupport.png import write_png

W, H = screen_model.WIDTH, screen_model.HEIGHT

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
    return [[int(cell) for cell in patterns[i % len(patterns)]] for i in range(count)]


def scene(textures, course, row, lane, texts):
    screen = screen_model.render(course, lane, row, *textures)
    for x, y, text in texts:
        print_text(screen, x, y, text)
    return screen


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else '/tmp'
    textures = screen_model.game_textures(BITMAPS)
    hud = [(0, 32, 'HI 124'), (0, 48, 'SCORE 17'), (0, 64, 'TIME 42')]
    course = course_rows(20)
    run = scene(textures, course, 6, 2, hud)
    write_png(os.path.join(out_dir, 'preview-run.png'), run)
    write_png(os.path.join(out_dir, 'preview-jump.png'),
              scene(textures, course, 6.5, 2.5, hud + [(288, 236, 'GAMEOVER')]))
    holes = [[0] * 5] * 20
    write_png(os.path.join(out_dir, 'preview-title.png'),
              scene(textures, holes, 0, 2, [(264, 236, 'PRESS Z BUTTON'), (0, 32, 'HI 100'),
                                           (0, 48, 'SCORE 0'), (0, 64, 'TIME 60')]))
    write_png(os.path.join(out_dir, 'preview-zoom.png'),
              [row[176:464] for row in run[288:480]], zoom=4)
    for name in ('run', 'jump', 'title', 'zoom'):
        print(os.path.join(out_dir, 'preview-%s.png' % name))


if __name__ == '__main__':
    main()
