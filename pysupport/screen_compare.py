"""A screenshot against the model's screen: the boxes the text lines may
fill, where white text lightens a box, and the pixels outside the boxes
that differ."""

from pysupport import screen_model

TEXT_HEIGHT = 18
TEXT_LIGHTENS = 120
CHAR_WIDTH = 12
VALUE_LINES = [(0, 32, "HI 000"), (0, 48, "SCORE 000"), (0, 64, "TIME 00")]
CENTRE_LINES = {mode: (x, y, form % 0 if "%" in form else form)
                for mode, (x, y, form) in screen_model.CENTRE_LINES.items()}


def text_boxes(mode):
    lines = list(VALUE_LINES)
    if mode in CENTRE_LINES:
        lines.append(CENTRE_LINES[mode])
    return [(x, y - 1, x + CHAR_WIDTH * len(text) + 4, y + TEXT_HEIGHT) for x, y, text in lines]


# Every text line the game may show, left out of the comparisons.
ALL_TEXT = text_boxes(None) + [text_boxes(mode)[-1] for mode in CENTRE_LINES]


def inside(boxes, x, y):
    return any(left <= x < right and top <= y < bottom for left, top, right, bottom in boxes)


def text_columns(shot, expected, box):
    """Columns of the box where white text lightens the screen the model shows."""
    left, top, right, bottom = box
    return sorted({x for y in range(max(top, 0), bottom) for x in range(left, right)
                   if sum(shot[y][x]) >= sum(expected[y][x]) + TEXT_LIGHTENS})


def differing_pixels(shot, expected, boxes):
    """(x, y) of the pixels outside the text boxes where shot and model differ."""
    return [(x, y) for y in range(screen_model.HEIGHT) for x in range(screen_model.WIDTH)
            if shot[y][x] != expected[y][x] and not inside(boxes, x, y)]


def matches(shot, expected):
    """The shot is the model's screen, text aside."""
    return not differing_pixels(shot, expected, ALL_TEXT)
