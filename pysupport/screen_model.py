"""A model of the game screen, written apart from the program's code: what
the back buffer holds after a frame, text aside, and the text lines drawn
over it.

Each bitmap is loaded as the game loads it, into a texture; every sprite is
drawn from its texture point-sampled. Cells are 96 x 96 from the top-left of
their bitmap, keyed on pure white (the cleared black shows through); the
runner is the 80 x 80 pixels at (8, 8) of its bitmap, unkeyed and mirrored,
so screen column i of it shows bitmap column 88 - i."""

import os

from pysupport import game_model
from pysupport.bmp import read_bmp

WIDTH, HEIGHT = 640, 480
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
CELL, RUNNER = 96, 80
RUNNER_TOP = 392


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


class Texture:
    """A bitmap as a texture: a power-of-two square holding the image at its
    top-left corner, transparent black elsewhere, with the pixels equal to
    `key` (an opaque colour, or None for none) made transparent too. A texel
    is its colour, or None where it is transparent."""

    def __init__(self, rows, key=None):
        side = 2
        while side < max(len(rows), len(rows[0])):
            side *= 2
        self.texels = [[None] * side for _ in range(side)]
        for y, row in enumerate(rows):
            for x, colour in enumerate(row):
                self.texels[y][x] = None if colour == key else colour


def draw_sprite(screen, texture, left, top, source, size, mirror=False, earlier=(0, 0)):
    """Draws the `size` (width, height) texels at `source` (x, y) of the
    texture with their top-left corner at (left, top) of the screen,
    mirrored left to right if asked; transparent texels leave the screen as
    it was.

    Every sprite pixel's centre falls on a texel boundary, a tie that point
    sampling may break either way. The model takes the texel after the
    boundary, so a mirrored column i shows texel x + width - i; `earlier` =
    (columns, rows) takes the one that many texels before it instead, in
    texture coordinates: a texel before the texture's first column or row
    is its transparent border."""
    (sx, sy), (width, height), (du, dv) = source, size, earlier
    for dy in range(height):
        y, v = top + dy, sy + dy - dv
        if not 0 <= y < HEIGHT or v < 0:
            continue
        texels, line = texture.texels[v], screen[y]
        for dx in range(width):
            x, u = left + dx, sx + (width - dx if mirror else dx) - du
            if 0 <= x < WIDTH and u >= 0 and texels[u] is not None:
                line[x] = texels[u]


def game_textures(folder):
    """The (cells, runner) arguments of render from the game's bmp/ folder:
    the textures of each cell value and of the runner."""
    def texture(name, key=None):
        return Texture(read_bmp(os.path.join(folder, name)), key)
    return {0: texture("map1.bmp", WHITE), 1: texture("map0.bmp", WHITE)}, texture("player.bmp")


def trunc(value):
    return int(value)


def runner_left(lane):
    """The screen column of the runner's left edge; its top is at row 392."""
    return 320 + trunc((lane - 2) * CELL) - RUNNER // 2


def render(course, lane, row, cells, runner, earlier=(0, 0)):
    """The screen for runner position (lane, row) over `course`; `cells` maps
    a cell value to its texture, `runner` is the runner's texture, or None
    for the course alone; `earlier` breaks the sampling's ties as
    draw_sprite says."""
    screen = [[BLACK] * WIDTH for _ in range(HEIGHT)]
    for l in range(5):
        for i in range(len(course)):
            if not (row - 1 < i < row + 5):
                continue
            left = 128 + CELL * l - CELL // 2
            top = 432 - trunc((i - row) * CELL) - CELL // 2
            draw_sprite(screen, cells[course[i][l]], left, top, (0, 0), (CELL, CELL),
                        earlier=earlier)
    if runner is not None:
        draw_sprite(screen, runner, runner_left(lane), RUNNER_TOP, (8, 8), (RUNNER, RUNNER),
                    mirror=True, earlier=earlier)
    return screen
