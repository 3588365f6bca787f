"""The game's pictures, drawn: the floor cell, a bevelled slate slab; the
hole cell, the broken rim of a fallen slab around a pit of pure white, which
the game keys out so the black background shows through; and the runner,
seen from behind and above, on the floor slab. Every picture is 96 x 96, of
float RGB triples; only the pit is pure white, every other colour keeps
clear of it.

The runner is drawn unkeyed from the 80 x 80 pixels at (8, 8), mirrored left to
right, centred on the cell it stands on: screen column i of it shows bitmap
column 88 - i, and the floor cell under it shows its own column 8 + i there.
Its background is therefore exactly that part of the floor slab, stored so
mirrored, and a runner standing on a floor cell shows no box around it.

The same on every run: the noise comes from fixed seeds."""

import math
import random

SIZE = 96          # side of every bitmap
SS = 4             # supersampling factor for the runner's smooth edges
WHITE = (255, 255, 255)

# One palette for all three pictures: cool slate for the ground, warm orange
# and teal for the runner so that it stands out from the course.
GROUT = (20, 23, 34)
SLATE = (86, 98, 122)
SLATE_LIGHT = (140, 154, 178)
SLATE_DARK = (50, 58, 78)
PIT_WALL = (58, 64, 84)
PIT_DEEP = (8, 9, 14)
OUTLINE = (16, 18, 32)
SKIN = (240, 188, 146)
HAIR = (74, 46, 34)
SHIRT = (238, 104, 44)
SHORTS = (38, 46, 92)
TEAL = (44, 192, 180)
SOLE = (232, 228, 214)
BIB = (242, 238, 226)

LIGHT = (-0.45, -0.65, 0.62)   # from the top left, towards the viewer


class Image:
    """A width x height picture of float RGB triples, row 0 at the top."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [[tuple(colour) for _ in range(width)] for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def set(self, x, y, colour):
        self.rows[y][x] = colour

    def copy(self):
        out = Image(self.width, self.height)
        out.rows = [list(row) for row in self.rows]
        return out


def clamp8(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scale(c, k):
    return tuple(v * k for v in c)


def tile_noise(rng, size, period):
    """Smooth value noise in -1 .. 1 that wraps around at size."""
    n = size // period
    grid = [[rng.uniform(-1.0, 1.0) for _ in range(n)] for _ in range(n)]

    def smooth(t):
        return t * t * (3 - 2 * t)

    out = [[0.0] * size for _ in range(size)]
    for y in range(size):
        gy, fy = divmod(y / period, 1.0)
        y0, y1, ty = int(gy) % n, (int(gy) + 1) % n, smooth(fy)
        for x in range(size):
            gx, fx = divmod(x / period, 1.0)
            x0, x1, tx = int(gx) % n, (int(gx) + 1) % n, smooth(fx)
            top = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
            bottom = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
            out[y][x] = top + (bottom - top) * ty
    return out


def line_noise(rng, length, period):
    """Smooth 1-D value noise in -1 .. 1 over 0 .. length."""
    points = [rng.uniform(-1.0, 1.0) for _ in range(length // period + 2)]
    out = []
    for s in range(length):
        i, f = divmod(s / period, 1.0)
        i = int(i)
        f = f * f * (3 - 2 * f)
        out.append(points[i] + (points[i + 1] - points[i]) * f)
    return out


# ---------------------------------------------------------------- ground

def slab_face(seed):
    """The slab's top face: mottled slate with grain and a few pits."""
    rng = random.Random(seed)
    broad = tile_noise(rng, SIZE, 24)
    fine = tile_noise(rng, SIZE, 6)
    img = Image(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            v = 1.0 + 0.06 * broad[y][x] + 0.035 * fine[y][x] + rng.uniform(-0.025, 0.025)
            img.set(x, y, scale(SLATE, v))
    for _ in range(40):
        x, y = rng.randrange(6, SIZE - 6), rng.randrange(6, SIZE - 6)
        img.set(x, y, scale(img.get(x, y), rng.choice((0.8, 0.84, 1.12))))
    return img


def engrave(img, points, depth=0.8):
    """Scratches a hairline crack: dark line with a lit lower lip."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0)) * 2
        for k in range(steps + 1):
            t = k / steps
            x, y = int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t))
            img.set(x, y, scale(img.get(x, y), depth))
            if y + 1 < SIZE:
                img.set(x, y + 1, scale(img.get(x, y + 1), 1.0 + (1.0 - depth) * 0.35))


def bevel(img, inside):
    """Grout around the edge and a lit bevel just inside it, on every pixel for
    which inside(x, y) holds (the whole slab, or the rim left of a broken one)."""
    width = 4
    for y in range(SIZE):
        for x in range(SIZE):
            if not inside(x, y):
                continue
            if x == 0 or y == 0 or x == SIZE - 1 or y == SIZE - 1:
                img.set(x, y, GROUT)
                continue
            top, left = y - 1, x - 1
            bottom, right = SIZE - 2 - y, SIZE - 2 - x
            near = min(top, left, bottom, right)
            if near >= width:
                continue
            lit = min(top, left) < min(bottom, right) or (
                min(top, left) == min(bottom, right) and top + left < bottom + right)
            t = 1.0 - near / width
            edge = SLATE_LIGHT if lit else SLATE_DARK
            img.set(x, y, mix(img.get(x, y), edge, 0.85 * t ** 0.8))


def floor_cell():
    img = slab_face(11)
    engrave(img, [(74, 9), (70, 15), (71, 20), (66, 26)])
    engrave(img, [(12, 70), (18, 74), (21, 82), (27, 86)])
    engrave(img, [(86, 60), (82, 64)])
    bevel(img, lambda x, y: True)
    return img


def hole_cell():
    """A slab that has fallen away: a jagged rim, the far wall of the pit seen
    from behind and above, and the open pit in pure white."""
    rng = random.Random(23)
    img = slab_face(11)

    def rim():
        """How far the rim reaches into the cell at each point along one side."""
        chips, wobble = line_noise(rng, SIZE, 2), line_noise(rng, SIZE, 9)
        chunks = [(rng.uniform(14, 82), rng.uniform(-3.5, 6.0)) for _ in range(3)]
        edge = []
        for s in range(SIZE):
            corner = max(0.0, 1.0 - min(s, SIZE - 1 - s) / 18.0)
            t = 7.0 + 1.3 * chips[s] + 2.2 * wobble[s] + 9.0 * corner ** 2
            t += sum(h * math.exp(-((s - c) / 3.5) ** 2) for c, h in chunks)
            edge.append(max(3.0, t))
        return edge

    top, bottom, left, right = rim(), rim(), rim(), rim()

    def on_rim(x, y):
        return (y < top[x] or SIZE - 1 - y < bottom[x]
                or x < left[y] or SIZE - 1 - x < right[y])

    # Cracks run out from the break; the pit below overwrites what lies in it.
    engrave(img, [(30, 9), (27, 5), (28, 2)])
    engrave(img, [(88, 48), (92, 46)])
    engrave(img, [(8, 62), (4, 66), (2, 65)])
    wall_rng = random.Random(31)
    rock = tile_noise(wall_rng, SIZE, 4)
    seams = line_noise(wall_rng, SIZE, 3)
    for y in range(SIZE):
        for x in range(SIZE):
            if on_rim(x, y):
                continue
            below_top = y - top[x]
            from_side = min(x - left[y], SIZE - 1 - x - right[y])
            far = max(0.0, 1.0 - below_top / (17.0 + 3.0 * seams[x]))
            side = 0.5 * max(0.0, 1.0 - from_side / 5.0) * max(0.0, 1.0 - below_top / 70.0)
            wall = max(far, side)
            if wall <= 0.03:
                img.set(x, y, WHITE)
                continue
            shade = wall ** 1.5 * (1.0 + 0.22 * rock[y][x])
            if far > side and int(below_top) in (5, 11):
                shade *= 0.7    # layers of the rock in the far wall
            img.set(x, y, mix(PIT_DEEP, PIT_WALL, max(0.0, min(1.0, shade))))
    # The rim is worn darker than a whole slab; its broken edge is lit where it
    # faces up or left, towards the light, and shadowed where it faces away.
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            if not on_rim(x, y):
                continue
            c = scale(img.get(x, y), 0.9)
            if not on_rim(x, y - 1) or not on_rim(x - 1, y):
                c = mix(c, SLATE_LIGHT, 0.65)
            elif not on_rim(x, y + 1) or not on_rim(x + 1, y):
                c = scale(c, 0.62)
            img.set(x, y, c)
    bevel(img, on_rim)
    return img


# ---------------------------------------------------------------- runner

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def capsule(ax, ay, bx, by, ra, rb=None):
    """A limb from a to b whose radius runs from ra to rb."""
    rb = ra if rb is None else rb
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - (ra + (rb - ra) * t)
    return sdf


def box(cx, cy, hw, hh, r):
    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def clip(shape, by):
    return lambda x, y: max(shape(x, y), by(x, y))


FIGURE_SCALE = 1.08            # the figure is laid out small, then grown
FIGURE_CENTRE = (48.0, 47.0)   # about this point


def grown(shape):
    k, (cx, cy) = FIGURE_SCALE, FIGURE_CENTRE
    return lambda x, y: shape(cx + (x - cx) / k, cy + (y - cy) / k) * k


class Part:
    """One painted piece of the runner: a shape, its colour, its outline width
    and the shape whose rounding lights it (itself, or the body it lies on)."""

    def __init__(self, shape, colour, outline=0.9, lit_by=None, gloss=0.0, radius=5.0):
        self.shape = grown(shape)
        self.colour = colour
        self.outline = outline
        self.lit_by = grown(lit_by or shape)
        self.gloss = gloss
        self.radius = radius


def lighting(shape, x, y, radius, gloss):
    """Brightness and highlight of a rounded body at (x, y): the surface leans
    outwards near the shape's edge, flattening within radius of it, and is lit
    from the top left."""
    d = shape(x, y)
    e = 0.25
    gx = shape(x + e, y) - shape(x - e, y)
    gy = shape(x, y + e) - shape(x, y - e)
    g = math.hypot(gx, gy) or 1.0
    depth = max(0.0, min(radius, -d)) / radius
    sin_t = (1.0 - depth) ** 0.7
    cos_t = math.sqrt(max(0.0, 1.0 - sin_t * sin_t))
    nx, ny, nz = gx / g * sin_t, gy / g * sin_t, cos_t
    lx, ly, lz = LIGHT
    ll = math.sqrt(lx * lx + ly * ly + lz * lz)
    diffuse = max(0.0, (nx * lx + ny * ly + nz * lz) / ll)
    hx, hy, hz = lx / ll, ly / ll, lz / ll + 1.0
    hl = math.sqrt(hx * hx + hy * hy + hz * hz)
    shine = max(0.0, (nx * hx + ny * hy + nz * hz) / hl) ** 24
    return 0.5 + 0.62 * diffuse, gloss * shine


def runner_parts():
    head = circle(48.0, 21.0, 7.6)
    torso = union(capsule(39.5, 32.5, 56.5, 32.5, 5.4),
                  capsule(48.0, 33.0, 48.0, 44.0, 9.8, 7.0))
    band = clip(box(48.0, 19.0, 9.0, 1.6, 0.5), circle(48.0, 21.0, 7.0))
    bib = clip(box(48.0, 39.0, 6.0, 4.6, 1.2), torso)
    one = union(box(48.6, 39.0, 0.9, 3.1, 0.3), capsule(47.9, 36.5, 46.6, 37.4, 0.55),
                box(48.6, 41.8, 2.3, 0.5, 0.2))
    sole = ellipse(56.6, 79.0, 2.9, 3.9)
    return [
        # forward (left) leg, its foot planted ahead and mostly hidden
        Part(union(capsule(43.0, 50.0, 41.8, 59.0, 4.0, 3.1),
                   capsule(41.8, 59.0, 41.2, 63.5, 3.1, 2.5)), SKIN, radius=2.8),
        Part(ellipse(41.0, 66.0, 3.2, 2.8), TEAL, radius=2.5, gloss=0.35),
        # back (right) leg, kicked up, showing the sole of its shoe
        Part(union(capsule(53.0, 50.0, 55.3, 62.0, 4.0, 3.3),
                   capsule(55.3, 62.0, 56.3, 73.5, 3.6, 2.5)), SKIN, radius=2.8),
        Part(ellipse(56.6, 77.6, 3.9, 5.2), TEAL, radius=2.5, gloss=0.35),
        Part(sole, SOLE, outline=0.5, radius=2.0),
        Part(clip(box(56.6, 78.6, 4.0, 0.45, 0.2), sole), OUTLINE, outline=0.0, radius=1.0),
        Part(box(48.0, 49.5, 9.4, 4.8, 3.0), SHORTS, radius=3.5),
        # left arm swings back
        Part(union(capsule(38.5, 34.0, 34.2, 41.5, 3.0, 2.6),
                   capsule(34.2, 41.5, 36.5, 48.0, 2.6, 2.3),
                   circle(36.9, 49.0, 2.7)), SKIN, radius=2.5),
        Part(circle(48.0, 29.5, 3.4), SKIN, radius=3.0),
        Part(torso, SHIRT, radius=7.0),
        Part(capsule(39.0, 32.5, 36.8, 37.0, 4.3), SHIRT, radius=3.5, outline=0.6),
        Part(bib, BIB, outline=0.0, lit_by=torso, radius=7.0),
        Part(one, SHORTS, outline=0.0, lit_by=torso, radius=7.0),
        # right arm swings forward, its hand up beside the head
        Part(union(capsule(57.5, 33.5, 61.8, 38.2, 3.0, 2.6),
                   capsule(61.8, 38.2, 60.2, 30.0, 2.6, 2.3),
                   circle(59.8, 28.8, 2.7)), SKIN, radius=2.5),
        Part(capsule(57.0, 32.5, 59.0, 36.5, 4.3), SHIRT, radius=3.5, outline=0.6),
        # head from behind: ears, hair, sweat band with its ties
        Part(circle(40.4, 22.8, 1.9), SKIN, radius=1.5),
        Part(circle(55.6, 22.8, 1.9), SKIN, radius=1.5),
        Part(capsule(54.0, 20.0, 57.5, 25.5, 1.2, 0.8), TEAL, outline=0.6, radius=1.0),
        Part(capsule(54.0, 20.0, 59.5, 23.0, 1.1, 0.7), TEAL, outline=0.6, radius=1.0),
        Part(head, HAIR, radius=7.0, gloss=0.45),
        Part(band, TEAL, outline=0.4, lit_by=head, radius=7.0, gloss=0.3),
    ]


def bounds(shape):
    """Pixel box holding every point within 3 pixels of shape (coarse scan)."""
    xs, ys = [], []
    for y in range(SIZE):
        for x in range(SIZE):
            if shape(x + 0.5, y + 0.5) < 3.0:
                xs.append(x)
                ys.append(y)
    if not xs:
        return 0, 0, 0, 0
    return max(0, min(xs) - 1), max(0, min(ys) - 1), min(SIZE, max(xs) + 2), min(SIZE, max(ys) + 2)


def paint_runner(background):
    """Paints the runner over background, supersampled, and returns the result."""
    n = SIZE * SS
    colour = [[0.0, 0.0, 0.0] for _ in range(n * n)]
    alpha = [0.0] * (n * n)

    def put(i, c, a):
        if a <= 0.0:
            return
        px = colour[i]
        for k in range(3):
            px[k] = px[k] * (1.0 - a) + c[k] * a
        alpha[i] = alpha[i] * (1.0 - a) + a

    step = 1.0 / SS
    for part in runner_parts():
        x0, y0, x1, y1 = bounds(part.shape)
        for sy in range(y0 * SS, y1 * SS):
            y = (sy + 0.5) * step
            for sx in range(x0 * SS, x1 * SS):
                x = (sx + 0.5) * step
                d = part.shape(x, y)
                edge = d - part.outline
                if edge > step:
                    continue
                i = sy * n + sx
                if part.outline > 0.0:
                    put(i, OUTLINE, min(1.0, max(0.0, 0.5 - edge / step)))
                fill = min(1.0, max(0.0, 0.5 - d / step))
                if fill > 0.0:
                    light, shine = lighting(part.lit_by, x, y, part.radius, part.gloss)
                    c = tuple(min(255.0, v * light + 255.0 * shine) for v in part.colour)
                    put(i, c, fill)

    out = background.copy()
    area = SS * SS
    for y in range(SIZE):
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            a = 0.0
            for sy in range(y * SS, y * SS + SS):
                for sx in range(x * SS, x * SS + SS):
                    i = sy * n + sx
                    for k in range(3):
                        acc[k] += colour[i][k] * alpha[i]
                    a += alpha[i]
            if a <= 0.0:
                continue
            bg = out.get(x, y)
            out.set(x, y, tuple(bg[k] * (1.0 - a / area) + acc[k] / area for k in range(3)))
    return out


def drop_shadow(img):
    """A soft shadow under the runner, cast down and to the right."""
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot((x + 0.5 - 51.0) / 17.0, (y + 0.5 - 57.0) / 24.0)
            if d < 1.0:
                k = 1.0 - 0.42 * min(1.0, (1.0 - d) / 0.35)
                img.set(x, y, scale(img.get(x, y), k))


def stored_mirrored(scene):
    """The runner's bitmap whose drawn 80 x 80 sprite shows scene's pixels
    (8, 8) to (87, 87) where they lie in the cell: bitmap column x holds scene
    column 96 - x, as the mirrored sprite shows bitmap column 88 - i at the
    cell's column 8 + i."""
    out = Image(SIZE, SIZE)
    out.rows = [[row[(SIZE - x) % SIZE] for x in range(SIZE)] for row in scene.rows]
    return out


def runner_on_floor(floor):
    """The runner as it appears on screen, standing on the floor with its shadow."""
    scene = floor.copy()
    drop_shadow(scene)
    return paint_runner(scene)


def player(floor):
    """The runner on the floor, laid out for the mirrored drawing."""
    return stored_mirrored(runner_on_floor(floor))
