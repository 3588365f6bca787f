"""Reads the text lines of a screenshot and says where they differ from what
the model expects: the glyphs of the face in use, drawn here by FreeType from
the face's own font file, are compared with the white ink the screenshot
shows over the model's text-free screen, glyph by glyph.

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

import ctypes
import ctypes.util
import struct

# Ink covers at least this much of a pixel to count in an edge.
EDGE_COVERAGE = 0.5
# Below this a pixel is taken for no ink at all: blending noise.
NO_INK = 0.15
# Every glyph of a line must be this like its expected outline (0 to 1).
MIN_LIKENESS = 0.7
# No rival can be more like the ink than the expected glyph drawn exactly.
EXACT = 1 - 1e-9
# How far a glyph may sit from where the previous one's advance puts it.
SLACK = 1
# Each line is read within its own cell and this many rows above and below.
BAND_MARGIN = 2
UNREADABLE = "#"
SOFT_PAD = 16


class FontMetrics:
    """The vertical metrics of a TrueType font file, from its header,
    horizontal header and OS/2 table."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        tables = {}
        for i in range(struct.unpack_from(">H", data, 4)[0]):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            tables[tag] = offset
        self.units_per_em = struct.unpack_from(">H", data, tables[b"head"] + 18)[0]
        self.ascender, self.descender = struct.unpack_from(">hh", data, tables[b"hhea"] + 4)
        self.win_ascent, self.win_descent = struct.unpack_from(">HH", data, tables[b"OS/2"] + 74)


class Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte),
                ("palette", ctypes.c_void_p)]


class GlyphSlot(ctypes.Structure):
    """The head of FreeType's FT_GlyphSlotRec, as far as the bitmap's place."""
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p),
                ("next", ctypes.c_void_p), ("glyph_index", ctypes.c_uint),
                ("generic", ctypes.c_void_p * 2), ("metrics", ctypes.c_long * 8),
                ("linear_advances", ctypes.c_long * 2), ("advance", ctypes.c_long * 2),
                ("format", ctypes.c_uint), ("bitmap", Bitmap), ("bitmap_left", ctypes.c_int),
                ("bitmap_top", ctypes.c_int)]


class FaceRecord(ctypes.Structure):
    """The head of FreeType's FT_FaceRec, as far as its glyph slot."""
    _fields_ = [("counts", ctypes.c_long * 5), ("names", ctypes.c_char_p * 2),
                ("num_fixed_sizes", ctypes.c_int), ("available_sizes", ctypes.c_void_p),
                ("num_charmaps", ctypes.c_int), ("charmaps", ctypes.c_void_p),
                ("generic", ctypes.c_void_p * 2), ("bbox", ctypes.c_long * 4),
                ("units_per_em", ctypes.c_ushort), ("metrics", ctypes.c_short * 7),
                ("glyph", ctypes.POINTER(GlyphSlot))]


LOAD_RENDER, LOAD_TARGET_LIGHT, LOAD_TARGET_MONO = 1 << 2, 1 << 16, 2 << 16
PIXEL_MODE_MONO = 1


class FreeType:
    """FreeType through its C interface: the library the face's hinting
    is made for, with the classic interpreter, which hints both ways as
    Windows does."""

    def __init__(self):
        self.lib = ctypes.CDLL(ctypes.util.find_library("freetype") or "libfreetype.so.6")
        self.library = ctypes.c_void_p()
        if self.lib.FT_Init_FreeType(ctypes.byref(self.library)) != 0:
            raise RuntimeError("FreeType did not start")
        version = ctypes.c_uint(35)
        self.lib.FT_Property_Set(self.library, b"truetype", b"interpreter-version",
                                 ctypes.byref(version))

    def open(self, path, em):
        face = ctypes.POINTER(FaceRecord)()
        if self.lib.FT_New_Face(self.library, path.encode(), 0, ctypes.byref(face)) != 0:
            raise RuntimeError(f"FreeType cannot open {path}")
        size = ctypes.c_long(int(em * 64 + 0.5))
        if self.lib.FT_Set_Char_Size(face, size, size, 72, 72) != 0:
            raise RuntimeError(f"{path} has no size {em}")
        return face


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
    """A font file drawn by FreeType at `em` pixels to the em, with the
    baseline `ascent` whole pixels below the text's top and lines `cell`
    pixels high. `mono` draws without grey levels, as GDI does for a face
    whose table asks for none; `light` hints heights only, and `gamma`
    brightens the grey levels, coverage to the power 1 / gamma, as GDI
    under Wine draws a face in grey."""

    freetype = None

    def __init__(self, path, em, ascent, cell, mono=False, light=False, gamma=1.0):
        if Face.freetype is None:
            Face.freetype = FreeType()
        self.record = Face.freetype.open(path, em)
        self.em, self.ascent, self.cell, self.mono = em, ascent, cell, mono
        self.light, self.gamma = light, gamma
        self.glyphs = {}

    @classmethod
    def for_cell(cls, path, cell, metrics="win", whole_em=False, **drawing):
        """The face at a cell height of `cell` pixels, as a GDI height asks
        for it: "win" takes the ascent and descent of the face's OS/2 table,
        as Windows does; "hhea" those of its horizontal header, as FreeType
        does. `whole_em` rounds the size to whole pixels to the em; the
        rest says how the face is drawn."""
        font = FontMetrics(path)
        ascent, descent = ((font.win_ascent, font.win_descent) if metrics == "win"
                           else (font.ascender, -font.descender))
        em = cell * font.units_per_em / (ascent + descent)
        if whole_em:
            em = int(em + 0.5)
        return cls(path, em, int(ascent * em / font.units_per_em + 0.5), cell, **drawing)

    def glyph(self, character):
        if character not in self.glyphs:
            self.glyphs[character] = self.draw(character)
        return self.glyphs[character]

    def draw(self, character):
        lib = Face.freetype.lib
        flags = LOAD_RENDER | (LOAD_TARGET_MONO if self.mono else 0) | (
            LOAD_TARGET_LIGHT if self.light else 0)
        if lib.FT_Load_Char(self.record, ord(character), flags) != 0:
            raise RuntimeError(f"FreeType cannot draw {character!r}")
        slot = self.record.contents.glyph.contents
        bitmap = slot.bitmap
        rows = []
        for y in range(bitmap.rows):
            line = bitmap.buffer[y * bitmap.pitch:y * bitmap.pitch + abs(bitmap.pitch)]
            if bitmap.pixel_mode == PIXEL_MODE_MONO:
                rows.append([float(line[x >> 3] >> (7 - (x & 7)) & 1) for x in range(bitmap.width)])
            else:
                rows.append([(v / 255) ** (1 / self.gamma) for v in line[:bitmap.width]])
        return Glyph(slot.bitmap_left, -slot.bitmap_top, rows, (slot.advance[0] + 32) >> 6)


class InkBand:
    """How much white text covers each pixel of a band of rows of a shot,
    against the screen the model shows there without text (the least over
    its variants); nothing outside the shot."""

    def __init__(self, shot, backgrounds, top, bottom):
        self.top, self.bottom, self.width = top, bottom, len(shot[0])
        self.rows = [[self.share(shot, backgrounds, x, y) for x in range(self.width)]
                     if 0 <= y < len(shot) else [0.0] * self.width for y in range(top, bottom)]
        # Room on both sides for windows that reach past the screen's edges.
        self.softened = [[0.0] * SOFT_PAD + row + [0.0] * SOFT_PAD for row in soften(self.rows)]

    @staticmethod
    def share(shot, backgrounds, x, y):
        lit = sum(shot[y][x])
        least = 1.0
        for screen in backgrounds:
            under = sum(screen[y][x])
            least = min(least, (lit - under) / (765 - under) if under < 765 else 0.0)
        return least if least >= NO_INK else 0.0

    def soft_rows(self):
        """The rows the softened ink reaches: the band and one beyond."""
        return range(self.top - 1, self.bottom + 1)

    def soft_row(self, y, left, right):
        """The softened ink of row y from column `left` up to `right`."""
        y -= self.top - 1
        if not 0 <= y < len(self.softened):
            return [0.0] * (right - left)
        return self.softened[y][left + 1 + SOFT_PAD:right + 1 + SOFT_PAD]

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
        self.total = sum(sum(ink.soft_row(y, left, right)) for y in ink.soft_rows())

    def likeness(self, glyph, left, top):
        """1 for the window's ink exactly the glyph at (left, top), 0 for
        nothing alike."""
        start = max(self.left, left - 1)
        difference, total, covered = 0.0, self.total, 0.0
        for y, row in enumerate(glyph.soft()):
            end = min(self.right, left - 1 + len(row))
            if end <= start:
                break
            wants = row[start - left + 1:end - left + 1]
            gots = self.ink.soft_row(top - 1 + y, start, end)
            total += sum(wants)
            covered += sum(gots)
            difference += sum(abs(got - want) for got, want in zip(gots, wants))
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

    def fit_of(character):
        """(likeness, shift) of the character at its best place near the pen."""
        other = face.glyph(character)
        return max((cells[dx].likeness(other, pen + dx + other.left, baseline + dy + other.top), dx)
                   for dx, dy in NEAR)
    fit, shift = fit_of(expected)
    if fit >= EXACT:
        return expected, shift
    # Each rival is judged as the expected one is, in its own best place. A
    # figure is read among the figures and a letter among the letters: at
    # a few pixels high an S and a 5 may be a grey level apart.
    rivals = {c for c in alphabet - {" ", expected} if c.isdigit() == expected.isdigit()}
    best, rival = max((fit_of(c)[0], c) for c in rivals)
    if best > fit:
        return rival, shift
    return (expected if fit >= MIN_LIKENESS else UNREADABLE), shift


def expected_edges(face, x, y, text):
    """(left, top) of the ink of the text drawn from (x, y): its first
    inked glyph's edge past the blanks before it, and the tallest top."""
    pen, lefts, tops = x, [], []
    for character in text:
        box = face.glyph(character).ink_box()
        if box:
            lefts.append(pen + box[0])
            tops.append(box[1])
        pen += face.glyph(character).advance
    return lefts[0], y + face.ascent + min(tops)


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
    reads as one of them and starts where that one should. Texts with their
    blanks in the same places are read once, as the first of them; what
    that reads as is then checked in full."""
    texts = (texts,) if isinstance(texts, str) else tuple(texts)
    ink = InkBand(shot, backgrounds, y - BAND_MARGIN, y + face.cell + BAND_MARGIN)
    letters = alphabet.union(*texts)
    first_faults, by_blanks = None, {}
    for text in texts:
        by_blanks.setdefault(tuple(c == " " for c in text), text)
    for text in by_blanks.values():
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
