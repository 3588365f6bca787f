#!/usr/bin/env python3
"""Runs tovak-headless on a scripted game — title, countdown, jumps, a landing
on a hole, game over, title again — and checks its trace lines against the
game model and its screenshots against the screen model: the course and the
runner pixel for pixel, and each text line read glyph by glyph and placed
where the face puts it.
Usage: headless_run.py TOVAK_HEADLESS"""

import copy
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))

import game_model  # noqa: E402
import screen_model  # noqa: E402
import screen_text  # noqa: E402

Z, S, D, C = 44, 31, 32, 46
TEXT_HEIGHT = 18
TEXT_LIGHTENS = 120
SPACE_GAP = 3
MIN_DIGIT_WIDTH = 3
CHAR_WIDTH = 12
VALUE_LINES = [(0, 32, "HI 000"), (0, 48, "SCORE 000"), (0, 64, "TIME 00")]
CENTRE_LINES = {mode: (x, y, form % 0 if "%" in form else form)
                for mode, (x, y, form) in screen_model.CENTRE_LINES.items()}


def linux_face():
    """The face the stand-in draws the game's "System" text with:
    fontconfig's sans-serif, at the raster face's 16-pixel cell measured by
    the face's horizontal header, as FreeType measures it."""
    return screen_text.Face.for_cell(screen_text.font_file("sans-serif"), 16, "hhea")


class Script:
    """Builds a key script while running the game model along with it."""

    def __init__(self):
        self.game, self.lines, self.marks = game_model.Game(), [], {}

    def frame(self, keys=(), mark=None):
        self.game.frame(set(keys))
        self.lines.append(" ".join(str(k) for k in keys))
        if mark:
            self.marks[mark] = len(self.lines) - 1

    def idle(self, frames):
        for _ in range(frames):
            self.frame()

    def lands_on_hole(self, key):
        trial = copy.deepcopy(self.game)
        trial.frame({key})
        for _ in range(12):
            trial.frame(set())
        return trial.mode == game_model.GAMEOVER, trial.row != self.game.row

    def jump(self, key, mark=None):
        self.frame([key])
        for step in range(1, 11):
            self.frame(mark=f"{mark}-mid" if mark and step == 4 else None)
        if mark:
            self.marks[mark] = len(self.lines) - 1


def build_script():
    script = Script()
    script.idle(3)
    script.frame(mark="title")
    script.frame([Z], mark="ready-60")
    while script.game.timer != 9:
        script.frame()
    script.marks["ready-9"] = len(script.lines) - 1
    while script.game.mode != game_model.RUN:
        script.frame()
    safe_jumps = 0
    while safe_jumps < 4:
        moved = [k for k in (S, D, Z, C) if script.lands_on_hole(k) == (False, True)]
        script.jump(moved[0], mark=f"jump-{safe_jumps}")
        safe_jumps += 1
    fatal = [k for k in (S, D, Z, C) if script.lands_on_hole(k)[0]]
    script.jump(fatal[0])
    while script.game.mode != game_model.GAMEOVER:
        script.frame()
    script.marks["gameover"] = len(script.lines) - 1
    while script.game.mode != game_model.TITLE:
        script.frame()
    script.frame(mark="title-again")
    return script


def model_trace(lines):
    game, out = game_model.Game(), []
    for frame, line in enumerate(lines):
        game.frame(game_model.parse(line + "\n"))
        out.append(game.line(frame))
    return out, game


def model_states(lines, frames):
    game, states = game_model.Game(), {}
    for frame, line in enumerate(lines):
        game.frame(game_model.parse(line + "\n"))
        if frame in frames:
            states[frame] = copy.deepcopy(game)
    return states


def text_boxes(mode):
    lines = list(VALUE_LINES)
    if mode in CENTRE_LINES:
        lines.append(CENTRE_LINES[mode])
    return [(x, y - 1, x + CHAR_WIDTH * len(text) + 4, y + TEXT_HEIGHT) for x, y, text in lines]


def inside(boxes, x, y):
    return any(left <= x < right and top <= y < bottom for left, top, right, bottom in boxes)


def text_columns(shot, expected, box):
    """Columns of the box where white text lightens the screen the model shows."""
    left, top, right, bottom = box
    return sorted({x for y in range(max(top, 0), bottom) for x in range(left, right)
                   if sum(shot[y][x]) >= sum(expected[y][x]) + TEXT_LIGHTENS})


def last_word_start(columns):
    """The first column of the text after its last gap of blank columns."""
    starts = [b for a, b in zip(columns, columns[1:]) if b - a > SPACE_GAP]
    return starts[-1] if starts else None


def tens_place_blank(sixty, nine):
    """"READY?  9" starts its number at least one digit later than "READY? 60"."""
    start60, start9 = last_word_start(sixty), last_word_start(nine)
    return start60 is not None and start9 is not None and start9 >= start60 + MIN_DIGIT_WIDTH


def differing_pixels(shot, expected, boxes):
    """(x, y) of the pixels outside the text boxes where shot and model differ."""
    return [(x, y) for y in range(screen_model.HEIGHT) for x in range(screen_model.WIDTH)
            if shot[y][x] != expected[y][x] and not inside(boxes, x, y)]


def check_capture(name, shot, state, bitmaps, face, faults):
    expected = screen_model.render(state.course, state.lane, state.row, *bitmaps)
    boxes = text_boxes(state.mode)
    wrong = differing_pixels(shot, expected, boxes)
    if wrong:
        faults.append(f"{name}: {len(wrong)} pixels differ from the screen model, "
                      f"first at {wrong[0]}")
    for box in boxes:
        if len(text_columns(shot, expected, box)) < 3:
            faults.append(f"{name}: no text in the box {box}")
    faults += [f"{name}: {fault}" for fault in
               screen_text.check_lines(shot, expected, screen_model.text_lines(state), face)]
    return expected


def runner_box_faults(name, shot, state, bitmaps):
    """A runner at rest on a floor cell shows no box: the edge of its 80 x 80
    sprite is the floor that lies under it."""
    cells, _ = bitmaps
    course = screen_model.render(state.course, state.lane, state.row, cells, None)
    left, top = screen_model.runner_left(state.lane), 392
    edge = [(x, y) for y in range(top, top + 80) for x in range(left, left + 80)
            if x in (left, left + 79) or y in (top, top + 79)]
    wrong = [(x, y) for x, y in edge if shot[y][x] != course[y][x]]
    return [f"{name}: the runner's box shows at {len(wrong)} of {len(edge)} edge pixels, "
            f"first at {wrong[0]}"] if wrong else []


def run_without_bitmaps(headless, script, faults):
    """With bmp/ missing, and with files there that are no bitmaps, the game
    starts, runs the same game and closes cleanly."""
    cases = {"missing": {}, "unreadable": {"map1.bmp": b"BM" + b"\xff" * 60, "map0.bmp": b"",
                                           "player.bmp": os.urandom(4096)}}
    expected, _ = model_trace(script.lines)
    for name, files in cases.items():
        work = tempfile.mkdtemp(prefix="tovak-headless-")
        try:
            if files:
                os.mkdir(os.path.join(work, "bmp"))
            for file, data in files.items():
                with open(os.path.join(work, "bmp", file), "wb") as f:
                    f.write(data)
            done = subprocess.run([headless], input="\n".join(script.lines) + "\n", cwd=work,
                                  env=dict(os.environ, XDG_RUNTIME_DIR=work),
                                  capture_output=True, text=True, timeout=300)
            if done.returncode != 0 or done.stdout.splitlines() != expected:
                faults.append(f"bitmaps {name}: status {done.returncode}, "
                              f"{len(done.stdout.splitlines())} of {len(expected)} trace lines "
                              f"as the model has them {done.stderr[-300:]}")
        finally:
            shutil.rmtree(work)


def main():
    headless = os.path.abspath(sys.argv[1])
    script = build_script()
    captures = sorted(script.marks.values())
    work = tempfile.mkdtemp(prefix="tovak-headless-")
    faults = []
    try:
        shutil.copytree(os.path.join(ROOT, "bmp"), os.path.join(work, "bmp"))
        args = [headless] + [a for f in captures for a in ("--capture", str(f))]
        # A user session of its own, for the single-instance mutex.
        env = dict(os.environ, XDG_RUNTIME_DIR=work)
        done = subprocess.run(args, input="\n".join(script.lines) + "\n", cwd=work, env=env,
                              capture_output=True, text=True, timeout=300)
        if done.returncode != 0:
            faults.append(f"exit status {done.returncode}: {done.stderr[-500:]}")
        expected_lines, _ = model_trace(script.lines)
        got = done.stdout.splitlines()
        if got != expected_lines:
            first = next((i for i, (a, b) in enumerate(zip(got, expected_lines)) if a != b),
                         min(len(got), len(expected_lines)))
            faults.append(f"trace differs from the model at frame {first}: "
                          f"{got[first] if first < len(got) else 'nothing'} against "
                          f"{expected_lines[first] if first < len(expected_lines) else 'nothing'}")
        bitmaps = screen_model.read_game_bitmaps(os.path.join(work, "bmp"))
        states = model_states(script.lines, set(captures))
        shots, models, face = {}, {}, linux_face()
        for mark, frame in sorted(script.marks.items(), key=lambda item: item[1]):
            path = os.path.join(work, f"capture-{frame}.bmp")
            if not os.path.exists(path):
                faults.append(f"{mark}: no capture-{frame}.bmp")
                continue
            shots[mark] = screen_model.read_bmp(path)
            models[mark] = check_capture(mark, shots[mark], states[frame], bitmaps, face,
                                          faults)
            if mark.startswith("jump-") and not mark.endswith("-mid"):
                faults += runner_box_faults(mark, shots[mark], states[frame], bitmaps)
        if "ready-60" in shots and "ready-9" in shots:
            box = text_boxes(game_model.READY)[-1]
            sixty = text_columns(shots["ready-60"], models["ready-60"], box)
            nine = text_columns(shots["ready-9"], models["ready-9"], box)
            if not tens_place_blank(sixty, nine):
                faults.append("'READY?  9' does not show a blank in place of the tens")
    finally:
        shutil.rmtree(work)
    run_without_bitmaps(headless, script, faults)
    for fault in faults:
        print(fault)
    print(f"{len(script.lines)} frames, {len(captures)} captures: "
          f"{'ok' if not faults else 'FAILED'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
