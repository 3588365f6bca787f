#!/usr/bin/env python3
"""The text reader against screens drawn here from the faces the checks
read: a table of what a screen shows, what the model expects there, and the
fault the reader must find, in the Linux face and in the Wine face, over
black and over a grey that the model's screen holds under the text.
Usage: check_screen_text.py"""

import sys

from pysupport import screen_text
from pysupport.faces import font_file, linux_face, wine_face

WIDTH, HEIGHT = 640, 480
BOX = "\u25a1"
COUNTDOWN = tuple("READY? %2d" % v for v in range(60, -1, -1))

# Drawn (x, y, text), expected (x, y, text or texts), the fault's words or
# None for a screen that reads as expected.
CASES = [
    ((0, 48, "SCORE 12"), (0, 48, "SCORE 12"), None),
    ((264, 236, "PRESS Z BUTTON"), (264, 236, "PRESS Z BUTTON"), None),
    ((1, 48, "SCORE 12"), (0, 48, "SCORE 12"), None),
    ((2, 48, "SCORE 12"), (0, 48, "SCORE 12"), "its ink starts at"),
    ((24, 48, "SCORE 12"), (0, 48, "SCORE 12"), "its ink starts at"),
    ((0, 49, "SCORE 12"), (0, 48, "SCORE 12"), "its ink starts at"),
    ((0, 47, "SCORE 12"), (0, 48, "SCORE 12"), "its ink starts at"),
    ((0, 48, "SCORE 18"), (0, 48, "SCORE 12"), "reads 'SCORE 18'"),
    ((0, 32, "HI 180"), (0, 32, "HI 100"), "reads 'HI 180'"),
    ((0, 48, "TIME 12"), (0, 48, "SCORE 12"), "reads"),
    ((0, 48, "SCORE 123"), (0, 48, "SCORE 12"), "more ink after its end"),
    ((0, 48, "SCORE 1"), (0, 48, "SCORE 12"), "reads 'SCORE 1 '"),
    ((0, 48, BOX * 8), (0, 48, "SCORE 12"), "reads"),
    ((0, 200, "SCORE 12"), (0, 48, "SCORE 12"), "no text there"),
    ((284, 236, "READY?  9"), (284, 236, COUNTDOWN), None),
    ((284, 236, "READY? 54"), (284, 236, COUNTDOWN), None),
    ((284, 236, "READY? 5 4"), (284, 236, COUNTDOWN), "reads"),
]


def faces():
    """The Linux face and the Wine face, as the end-to-end checks take them,
    and a face drawn without grey levels."""
    return {"linux": linux_face(), "wine": wine_face(),
            "mono": screen_text.Face.for_cell(font_file("IPAGothic"), 10, "win", whole_em=True,
                                              mono=True)}


def screen_with(face, background, x, y, text):
    """The background with the text blended over it in white, as the face
    draws it; a box stands for a glyph the face has not got."""
    screen = [list(row) for row in background]
    pen = x
    for character in text:
        glyph = face.glyph(character) if character != BOX else box_glyph(face)
        for row, line in enumerate(glyph.rows):
            for column, cover in enumerate(line):
                px, py = pen + glyph.left + column, y + face.ascent + glyph.top + row
                if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                    screen[py][px] = tuple(round(c + cover * (255 - c)) for c in screen[py][px])
        pen += glyph.advance
    return screen


def box_glyph(face):
    wide = face.glyph("H")
    width, height = wide.width(), len(wide.rows)
    rows = [[1.0 if x in (0, width - 1) or y in (0, height - 1) else 0.0 for x in range(width)]
            for y in range(height)]
    return screen_text.Glyph(wide.left, wide.top, rows, wide.advance)


def main():
    failures = []
    grey = [[(90, 100, 120)] * WIDTH for _ in range(HEIGHT)]
    black = [[(0, 0, 0)] * WIDTH for _ in range(HEIGHT)]
    for name, face in faces().items():
        for under_name, under in (("black", black), ("grey", grey)):
            for drawn, expected, fault in CASES:
                shot = screen_with(face, under, *drawn)
                found = screen_text.check_lines(shot, under, [expected], face)
                if fault is None and found or fault and not any(fault in f for f in found):
                    failures.append(f"{name} face over {under_name}: {drawn[2]!r} at "
                                    f"{drawn[:2]} against {expected[:2]}: {found or 'no fault'}"
                                    f"{'' if fault is None else f', expected {fault!r}'}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES)} cases in 6 settings: {'ok' if not failures else 'FAILED'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
