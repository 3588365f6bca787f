#!/usr/bin/env python3
"""A model of the game screen, written apart from the program's code: what
the back buffer holds after a frame, text aside, and the text lines drawn
over it.

Cells are 96 x 96 from the top-left of their bitmap, keyed on pure white (the
cleared black shows through); the runner is the 80 x 80 pixels at (8, 8) of
its bitmap, mirrored, so screen column i of it shows bitmap column 88 - i."""

import os
import struct

import game_model

WIDTH, HEIGHT = 640, 480
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


# The line each mode shows in the middle of the screen: x, y, format.
CENTRE_LINES = {game_model.TITLE: (264, 236, "PRESS Z BUTTON"),
                game_model.READY: (284, 236, "READY? %2d"),
                game_model.GAMEOVER: (288, 236, "GAMEOVER")}


def text_lines(game, live=False):
    """(x, y, text) of each line the screen shows for the model's game: its
    top-left corner, as the game passes it to the font. `live` is for a
    game played in real time, whose countdown and clock the model cannot
    know: those lines are then (x, y, texts), any of the texts they may
    show."""
    def shown(form, value, values):
        return tuple(form % v for v in values) if live else form % value
    lines = []
    if game.mode in CENTRE_LINES:
        x, y, form = CENTRE_LINES[game.mode]
        lines.append((x, y, shown(form, game.timer, range(60, -1, -1)) if "%" in form else form))
    return lines + [(0, 32, f"HI {game.hiscore}"), (0, 48, f"SCORE {game.score}"),
                    (0, 64, shown("TIME %d", int(game.timeleft / 60), range(60, -1, -1)))]


def read_bmp(path):
    """Rows of (r, g, b), top row first, of an uncompressed 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise ValueError(f"{path}: {bits} bits per pixel")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = height - 1 - y if height > 0 else y
        base = offset + source * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                     for x in range(width)])
    return rows


def read_game_bitmaps(folder):
    """The (cells, runner) arguments of render from the game's bmp/ folder."""
    def bitmap(name):
        return read_bmp(os.path.join(folder, name))
    return {0: bitmap("map1.bmp"), 1: bitmap("map0.bmp")}, bitmap("player.bmp")


def trunc(value):
    return int(value)


def runner_left(lane):
    """The screen column of the runner's left edge; its top is at row 392."""
    return 320 + trunc((lane - 2) * 96) - 40


def render(course, lane, row, cells, runner, earlier=(0, 0)):
    """The screen for runner position (lane, row) over `course`; `cells` maps
    a cell value to its bitmap rows, `runner` is the runner's bitmap rows, or
    None for the course alone.

    Every sprite pixel's centre falls on a texel boundary, a tie that point
    sampling may break either way. The model takes the texel after the
    boundary; `earlier` = (columns, rows) takes the one that many texels
    before it instead, in texture coordinates: a cell texel before the
    bitmap's first column or row is the texture's transparent border."""
    du, dv = earlier
    screen = [[BLACK] * WIDTH for _ in range(HEIGHT)]

    def put(x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            screen[y][x] = colour

    for l in range(5):
        for i in range(len(course)):
            if not (row - 1 < i < row + 5):
                continue
            left = 128 + 96 * l - 48
            top = 432 - trunc((i - row) * 96) - 48
            bitmap = cells[course[i][l]]
            for y in range(96):
                for x in range(96):
                    if y < dv or x < du:
                        continue
                    texel = bitmap[y - dv][x - du]
                    if texel != WHITE:
                        put(left + x, top + y, texel)
    if runner is None:
        return screen
    left = runner_left(lane)
    for y in range(80):
        for x in range(80):
            put(left + x, 392 + y, runner[8 + y - dv][88 - x - du])
    return screen
