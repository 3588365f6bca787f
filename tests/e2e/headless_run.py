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

from pysupport import game_model, screen_model, screen_text
from pysupport.bmp import read_bmp
from pysupport.faces import linux_face
from pysupport.paths import BITMAPS
from pysupport.screen_compare import differing_pixels, text_boxes, text_columns
from pysupport.scripted_game import build_script

SPACE_GAP = 3
MIN_DIGIT_WIDTH = 3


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


def last_word_start(columns):
    """The first column of the text after its last gap of blank columns."""
    starts = [b for a, b in zip(columns, columns[1:]) if b - a > SPACE_GAP]
    return starts[-1] if starts else None


def tens_place_blank(sixty, nine):
    """"READY?  9" starts its number at least one digit later than "READY? 60"."""
    start60, start9 = last_word_start(sixty), last_word_start(nine)
    return start60 is not None and start9 is not None and start9 >= start60 + MIN_DIGIT_WIDTH


def check_capture(name, shot, state, textures, face, faults):
    expected = screen_model.render(state.course, state.lane, state.row, *textures)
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


def runner_box_faults(name, shot, state, textures):
    """A runner at rest on a floor cell shows no box: the edge of its 80 x 80
    sprite is the floor that lies under it."""
    cells, _ = textures
    course = screen_model.render(state.course, state.lane, state.row, cells, None)
    left, top = screen_model.runner_left(state.lane), screen_model.RUNNER_TOP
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
        shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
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
        textures = screen_model.game_textures(os.path.join(work, "bmp"))
        states = model_states(script.lines, set(captures))
        shots, models, face = {}, {}, linux_face()
        for mark, frame in sorted(script.marks.items(), key=lambda item: item[1]):
            path = os.path.join(work, f"capture-{frame}.bmp")
            if not os.path.exists(path):
                faults.append(f"{mark}: no capture-{frame}.bmp")
                continue
            shots[mark] = read_bmp(path)
            models[mark] = check_capture(mark, shots[mark], states[frame], textures, face,
                                          faults)
            if mark.startswith("jump-") and not mark.endswith("-mid"):
                faults += runner_box_faults(mark, shots[mark], states[frame], textures)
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
