#!/usr/bin/env python3
"""Reads the text lines of a screenshot and says where they differ from what
the model expects: the glyphs' outlines, drawn here from the face's own font
file, are compared with the white ink the screenshot shows over the model's
text-free screen, glyph by glyph.

    faults = check_lines(shot, background, lines, face)

`shot` and `background` are rows of (r, g, b), top row first (`background`
may be a list of screens, each a way the screen may show without text);
`lines` holds (x, y, text) with (x, y) the text's top-left corner as the
program passes it; `face` is a Face. The result is a list of messages, empty
when every line reads as expected and starts where it should.

Where a line starts: the left edge of its ink is the origin plus its first
glyph's left bearing, and the top of its ink is the baseline (the origin
plus the face's ascent) less the tallest glyph's height, both counted in the
face at the size drawn. The top is exact, since a face's hinting puts the
baseline and the tops of capitals and figures on whole pixels; the left
edge may be off by one pixel, since hinting rounds a bearing either way."""

import struct

# Ink covers at least this much of a pixel to count in an edge.
EDGE_COVERAGE = 0.5
# Below this a pixel is taken for no ink at all: blending noise.
NO_INK = 0.15
# Every glyph of a line must be this like its expected outline (0 to 1).
MIN_LIKENESS = 0.7
# How far a glyph may sit from where the previous one's advance puts it.
SLACK = 2
# Each line is read within its own cell and this many rows above and below.
BAND_MARGIN = 2
SUPERSAMPLE = 4
UNREADABLE = "#"


class FontFile:
    """The outlines and horizontal metrics of a TrueType font file."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        count = struct.unpack_from(">H", data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = offset
        head, hhea = self.tables["head"], self.tables["hhea"]
        self.units_per_em = struct.unpack_from(">H", data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", data, head + 50)[0] == 1
        self.ascender, self.descender = struct.unpack_from(">hh", data, hhea + 4)
        self.metric_count = struct.unpack_from(">H", data, hhea + 34)[0]
        os2 = self.tables["OS/2"]
        self.win_ascent, self.win_descent = struct.unpack_from(">HH", data, os2 + 74)
        self.cmap = self.read_cmap()

    def read_cmap(self):
        """Code point -> glyph index, from the Unicode subtable of format 4."""
        data, base = self.data, self.tables["cmap"]
        for i in range(struct.unpack_from(">H", data, base + 2)[0]):
            platform, encoding, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
            sub = base + offset
            unicode = (platform, encoding) in ((3, 1), (0, 3))
            if unicode and struct.unpack_from(">H", data, sub)[0] == 4:
                return self.read_format4(sub)
        raise ValueError("no Unicode character map of format 4")

    def read_format4(self, sub):
        data = self.data
        segments = struct.unpack_from(">H", data, sub + 6)[0] // 2
        ends = struct.unpack_from(f">{segments}H", data, sub + 14)
        starts = struct.unpack_from(f">{segments}H", data, sub + 16 + 2 * segments)
        deltas = struct.unpack_from(f">{segments}h", data, sub + 16 + 4 * segments)
        ranges_at = sub + 16 + 6 * segments
        mapping = {}
        for s, (start, end, delta) in enumerate(zip(starts, ends, deltas)):
            range_offset = struct.unpack_from(">H", data, ranges_at + 2 * s)[0]
            for code in range(start, min(end, 0x7F) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + range_offset + 2 * (code - start)
                    glyph = struct.unpack_from(">H", data, at)[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                mapping[code] = glyph
        return mapping

    def advance(self, glyph):
        hmtx = self.tables["hmtx"]
        return struct.unpack_from(">H", self.data, hmtx + 4 * min(glyph, self.metric_count - 1))[0]

    def glyph_offset(self, glyph):
        loca = self.tables["loca"]
        if self.long_loca:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        return self.tables["glyf"] + start, end - start

    def contours(self, glyph):
        """The glyph's closed contours, each a list of (x, y, on_curve)."""
        at, length = self.glyph_offset(glyph)
        if length == 0:
            return []
        count = struct.unpack_from(">h", self.data, at)[0]
        if count < 0:
            return self.composite_contours(at + 10)
        return self.simple_contours(at + 10, count)

    def simple_contours(self, at, count):
        data = self.data
        ends = struct.unpack_from(f">{count}H", data, at)
        points = ends[-1] + 1 if count else 0
        at += 2 * count
        at += 2 + struct.unpack_from(">H", data, at)[0]
        flags = []
        while len(flags) < points:
            flag = data[at]
            at += 1
            repeat = 1
            if flag & 8:
                repeat += data[at]
                at += 1
            flags += [flag] * repeat
        xs, at = self.coordinates(flags, at, 2, 16)
        ys, _ = self.coordinates(flags, at, 4, 32)
        contours, first = [], 0
        for end in ends:
            contours.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, end + 1)])
            first = end + 1
        return contours

    def coordinates(self, flags, at, short_bit, same_bit):
        values, value = [], 0
        for flag in flags:
            if flag & short_bit:
                step = self.data[at]
                at += 1
                value += step if flag & same_bit else -step
            elif not flag & same_bit:
                value += struct.unpack_from(">h", self.data, at)[0]
                at += 2
            values.append(value)
        return values, at

    def composite_contours(self, at):
        """Parts placed by offsets; scaled parts do not occur in the faces
        the game's text is drawn with."""
        contours = []
        while True:
            flags, glyph = struct.unpack_from(">HH", self.data, at)
            at += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", self.data, at)
                at += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, at)
                at += 2
            at += {0x8: 2, 0x40: 4, 0x80: 8}.get(flags & 0xC8, 0)
            for contour in self.contours(glyph):
                contours.append([(x + dx, y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return contours


def flatten(contour, steps=6):
    """The contour's quadratic curves as straight segments' end points."""
    points = []
    count = len(contour)
    start = next((i for i, p in enumerate(contour) if p[2]), None)
    if start is None:
        a, b = contour[0], contour[1 % count]
        contour = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + contour[1:] + [contour[0]]
        count, start = len(contour), 0
    ordered = contour[start:] + contour[:start]
    current = ordered[0]
    points.append(current[:2])
    i = 1
    while i <= count:
        p = ordered[i % count]
        if p[2]:
            points.append(p[:2])
            current = p
            i += 1
            continue
        after = ordered[(i + 1) % count]
        end = after if after[2] else ((p[0] + after[0]) / 2, (p[1] + after[1]) / 2, True)
        for s in range(1, steps + 1):
            t = s / steps
            points.append(((1 - t) ** 2 * current[0] + 2 * (1 - t) * t * p[0] + t * t * end[0],
                           (1 - t) ** 2 * current[1] + 2 * (1 - t) * t * p[1] + t * t * end[1]))
        current = end
        i += 1 if not after[2] else 2
    return points


class Glyph:
    """A glyph drawn at a size: coverage rows from 0 to 1, with the pixel
    offset of its top-left corner from the pen on the baseline."""

    def __init__(self, left, top, rows, advance):
        self.left, self.top, self.rows, self.advance = left, top, rows, advance
        self.softened = None

    def width(self):
        return len(self.rows[0]) if self.rows else 0

    def soft(self):
        if self.softened is None:
            self.softened = soften(self.rows)
        return self.softened

    def ink_box(self):
        """(left, top) of the pixels the glyph covers at least half, from
        the pen on the baseline; None for a blank glyph."""
        cells = [(x, y) for y, row in enumerate(self.rows) for x, v in enumerate(row)
                 if v >= EDGE_COVERAGE]
        if not cells:
            return None
        return self.left + min(x for x, _ in cells), self.top + min(y for _, y in cells)


class Face:
    """A font file drawn at the size the program draws it: `em` pixels to
    the em, with the baseline `ascent` whole pixels below the text's top."""

    def __init__(self, path, em, ascent, cell, mono=False):
        self.font, self.em, self.ascent, self.cell = FontFile(path), em, ascent, cell
        self.mono = mono
        self.glyphs = {}

    @classmethod
    def for_cell(cls, path, cell, metrics="win", mono=False):
        """The face at a cell height of `cell` pixels, as a GDI height asks
        for it: "win" takes the ascent and descent of the face's OS/2 table,
        as Windows does; "hhea" those of its horizontal header, as FreeType
        does."""
        font = FontFile(path)
        ascent, descent = ((font.win_ascent, font.win_descent) if metrics == "win"
                           else (font.ascender, -font.descender))
        em = cell * font.units_per_em / (ascent + descent)
        return cls(path, em, int(ascent * em / font.units_per_em + 0.5), cell, mono)

    def glyph(self, character):
        if character not in self.glyphs:
            self.glyphs[character] = self.draw(character)
        return self.glyphs[character]

    def draw(self, character):
        font = self.font
        index = font.cmap.get(ord(character), 0)
        scale = self.em / font.units_per_em
        advance = int(font.advance(index) * scale + 0.5)
        edges = []
        for contour in font.contours(index):
            points = [(x * scale, -y * scale) for x, y in flatten(contour)]
            edges += [(a, b) for a, b in zip(points, points[1:] + points[:1]) if a[1] != b[1]]
        if not edges:
            return Glyph(0, 0, [], advance)
        left = int(min(min(a[0], b[0]) for a, b in edges) // 1)
        top = int(min(min(a[1], b[1]) for a, b in edges) // 1)
        right = int(-(-max(max(a[0], b[0]) for a, b in edges) // 1))
        bottom = int(-(-max(max(a[1], b[1]) for a, b in edges) // 1))
        rows = [[coverage(edges, left + x, top + y) for x in range(right - left)]
                for y in range(bottom - top)]
        if self.mono:
            rows = [[1.0 if v >= EDGE_COVERAGE else 0.0 for v in row] for row in rows]
        return Glyph(left, top, rows, advance)


def coverage(edges, px, py):
    """The share of pixel (px, py) inside the outline, by the non-zero rule
    at SUPERSAMPLE x SUPERSAMPLE points."""
    inside = 0
    for sy in range(SUPERSAMPLE):
        y = py + (sy + 0.5) / SUPERSAMPLE
        crossings = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
        crossings.sort()
        for sx in range(SUPERSAMPLE):
            x = px + (sx + 0.5) / SUPERSAMPLE
            winding = sum(d for cx, d in crossings if cx < x)
            inside += winding != 0
    return inside / SUPERSAMPLE ** 2


class InkBand:
    """How much white text covers each pixel of a band of rows of a shot,
    against the screen the model shows there without text (the least over
    its variants); nothing outside the shot."""

    def __init__(self, shot, backgrounds, top, bottom):
        self.top, self.bottom, self.width = top, bottom, len(shot[0])
        self.rows = [[self.share(shot, backgrounds, x, y) for x in range(self.width)]
                     if 0 <= y < len(shot) else [0.0] * self.width for y in range(top, bottom)]
        self.softened = soften(self.rows)

    @staticmethod
    def share(shot, backgrounds, x, y):
        lit = sum(shot[y][x])
        least = 1.0
        for screen in backgrounds:
            under = sum(screen[y][x])
            least = min(least, (lit - under) / (765 - under) if under < 765 else 0.0)
        return least if least >= NO_INK else 0.0

    def __call__(self, x, y):
        y -= self.top
        if 0 <= y < len(self.rows) and 0 <= x < self.width:
            return self.rows[y][x]
        return 0.0

    def soft(self, x, y):
        """The softened ink at (x, y), a pixel beyond the band included."""
        y -= self.top - 1
        if 0 <= y < len(self.softened) and -1 <= x <= self.width:
            return self.softened[y][x + 1]
        return 0.0

    def edges(self, left=0, right=None):
        """(left, top) of the pixels between the columns that ink covers at
        least half, or None."""
        columns = range(max(left, 0), min(self.width if right is None else right, self.width))
        cells = [(x, y) for y, row in enumerate(self.rows) for x in columns
                 if row[x] >= EDGE_COVERAGE]
        if not cells:
            return None
        return min(x for x, _ in cells), self.top + min(y for _, y in cells)


def soften(rows):
    """The rows blurred by [1 2 1] / 4 both ways, one pixel larger on every
    side, so that a stem hinted onto one column and the same stem drawn
    across two still compare as alike."""
    height, width = len(rows), len(rows[0]) if rows else 0

    def at(x, y):
        return rows[y][x] if 0 <= y < height and 0 <= x < width else 0.0
    across = [[(at(x - 1, y) + 2 * at(x, y) + at(x + 1, y)) / 4 for x in range(-1, width + 1)]
              for y in range(-1, height + 1)]
    return [[((across[y - 1][x] if y > 0 else 0.0) + 2 * across[y][x] +
              (across[y + 1][x] if y + 1 < height + 2 else 0.0)) / 4 for x in range(width + 2)]
            for y in range(height + 2)]


class Window:
    """Columns of a band in which a glyph is read: every candidate is
    compared with all the ink there, so that a narrow glyph cannot pass for
    part of a wide one."""

    def __init__(self, ink, left, right):
        self.ink, self.left, self.right = ink, left, right
        self.total = sum(ink.soft(x, y) for y in range(ink.top - 1, ink.bottom + 1)
                         for x in range(left, right))

    def likeness(self, glyph, left, top):
        """1 for the window's ink exactly the glyph at (left, top), 0 for
        nothing alike."""
        soft, ink = glyph.soft(), self.ink
        difference, total, covered = 0.0, self.total, 0.0
        for y, row in enumerate(soft):
            for x, want in enumerate(row):
                sx, sy = left - 1 + x, top - 1 + y
                if not self.left <= sx < self.right:
                    continue
                got = ink.soft(sx, sy)
                difference += abs(got - want)
                covered += got
                total += want
        difference += self.total - covered
        return 1 - difference / total if total else 1.0


NEAR = [(dx, dy) for dx in range(-SLACK, SLACK + 1) for dy in (-1, 0, 1)]


def read_glyph(ink, face, alphabet, expected, pen, baseline):
    """What the ink at the pen reads as: a blank, the character of the
    alphabet that it is most like, or UNREADABLE when even the expected
    one is not like it; with the shift at which the expected one fits best."""
    glyph = face.glyph(expected)
    # A neighbour's edge may reach a pixel into a blank.
    if ink.edges(pen + 1, pen + glyph.advance - 1) is None:
        return " ", 0
    if expected == " ":
        return UNREADABLE, 0

    def cell(dx):
        return Window(ink, pen + dx + min(glyph.left, 0),
                      pen + dx + max(glyph.advance, glyph.left + glyph.width()))
    cells = {dx: cell(dx) for dx in range(-SLACK, SLACK + 1)}
    fit, shift, rise = max((cells[dx].likeness(glyph, pen + dx + glyph.left,
                                               baseline + dy + glyph.top), dx, dy)
                           for dx, dy in NEAR)

    # Rivals are tried where the expected glyph fits best and a pixel to
    # either side, since each outline has a place of its own.
    def rival_fit(character):
        other = face.glyph(character)
        return max(cells[shift].likeness(other, pen + shift + dx + other.left,
                                         baseline + rise + other.top) for dx in (-1, 0, 1))
    best, rival = max((rival_fit(c), c) for c in alphabet - {" ", expected})
    if best > fit:
        return rival, shift
    return (expected if fit >= MIN_LIKENESS else UNREADABLE), shift


def expected_edges(face, x, y, text):
    first = face.glyph(text[0]).ink_box()
    tops = [face.glyph(c).ink_box()[1] for c in text if face.glyph(c).ink_box()]
    return x + first[0], y + face.ascent + min(tops)


def check_text(ink, face, alphabet, x, y, text):
    """(faults, what the line reads) for one expected text."""
    found = ink.edges()
    if found is None:
        return [f"'{text}' at ({x}, {y}): no text there"], ""
    faults = []
    want = expected_edges(face, x, y, text)
    if abs(found[0] - want[0]) > 1 or found[1] != want[1]:
        faults.append(f"'{text}' at ({x}, {y}): its ink starts at {found}, "
                      f"the face puts it at {want} (x within 1 px)")
    # Read from where the ink is, so that a misplaced line still reads.
    baseline = found[1] - want[1] + y + face.ascent
    pen, read = found[0] - want[0] + x, ""
    for character in text:
        got, shift = read_glyph(ink, face, alphabet, character, pen, baseline)
        read += got
        pen += shift + face.glyph(character).advance
    if read != text:
        faults.append(f"'{text}' at ({x}, {y}) reads '{read}'")
    beyond = ink.edges(pen + SLACK)
    if beyond is not None:
        faults.append(f"'{text}' at ({x}, {y}): more ink after its end, at {beyond}")
    return faults, read


def check_line(shot, backgrounds, face, alphabet, x, y, texts):
    """Faults of the line against the first of its texts, or none when it
    reads as one of them and starts where that one should. Each length of
    text is read once; what it reads as is then checked in full."""
    texts = (texts,) if isinstance(texts, str) else tuple(texts)
    ink = InkBand(shot, backgrounds, y - BAND_MARGIN, y + face.cell + BAND_MARGIN)
    letters = alphabet.union(*texts)
    first_faults, by_length = None, {}
    for text in texts:
        by_length.setdefault(len(text), text)
    for text in by_length.values():
        faults, read = check_text(ink, face, letters, x, y, text)
        if faults and read != text and read in texts:
            faults, _ = check_text(ink, face, letters, x, y, read)
        if not faults:
            return []
        first_faults = first_faults or faults
    return first_faults


def check_lines(shot, background, lines, face, alphabet="ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?"):
    """Messages for the lines that do not read as expected or do not start
    where the face puts them. A line is (x, y, text), or (x, y, texts) for
    a line that may show any of several; its text must be the only ink in
    its band across the screen. Glyphs are read as the best of `alphabet`."""
    backgrounds = background if isinstance(background[0][0], list) else [background]
    faults = []
    for x, y, texts in lines:
        faults += check_line(shot, backgrounds, face, set(alphabet), x, y, texts)
    return faults
