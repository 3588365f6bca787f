#!/usr/bin/env python3
"""Plays Tovak in a real window under its own Xvfb, as a user would, from a
fresh working directory holding bmp/: the window and its client area, the
countdown after Z, a jump on S checked against the screen model, each
screen's text read, a second instance refused, the close box ending the
game with status 0, and the log.
Usage: real_window.py TOVAK TOVAK_XTOOL"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from pysupport import game_model, screen_model
from pysupport.faces import linux_face
from pysupport.game_log import LOG_AFTER_DISPLAY_MODE
from pysupport.paths import BITMAPS
from pysupport.screen_compare import matches, text_boxes, text_columns
from pysupport.scripted_game import game_after, running_game
from pysupport.window_session import SCREEN, Session
from pysupport.xvfb import Xvfb

Z, S = game_model.Z, game_model.S


def check_log(session):
    """Start-up's lines in order, the display mode first."""
    with open(os.path.join(session.work, "DEBUG.TXT"), "rb") as f:
        lines = f.read().decode("cp932").split("\n")
    expected = ([r"CDx8App::initD3D D3DDISPLAYMODE: Width=1280 Height=1024 RefreshRate=\d+ Format=\d+$"] +
                [re.escape(line) + "$" for line in LOG_AFTER_DISPLAY_MODE] + [r"$"])
    for index, pattern in enumerate(expected):
        got = lines[index] if index < len(lines) else "(end of log)"
        session.check(re.match(pattern, got), f"log line {index + 1}: {got!r} against /{pattern}/")
    session.check(len(lines) == len(expected), f"log: {len(lines)} lines, {len(expected)} expected")


def play(session):
    textures = screen_model.game_textures(BITMAPS)
    game = session.start_game()
    try:
        windows = session.find_window()
        if len(windows) != 1:
            session.faults.append(f"{len(windows)} windows titled 'Tovak'")
            return game.kill()
        window = windows[0]
        x, y, width, height = session.client_geometry(window)
        session.check((width, height) == (640, 480), f"client area {width} x {height}")
        session.check(abs(x + width // 2 - SCREEN[0] // 2) <= 8 and
                      abs(y + height // 2 - SCREEN[1] // 2) <= 16,
                      f"client area at ({x}, {y}) is not centred")

        session.run("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.5)
        check_log(session)
        # Last, since the second start deletes the first one's log.
        second = subprocess.run(session.command, cwd=session.work, env=session.env,
                                capture_output=True, timeout=20)
        session.check(second.returncode == 255, f"second instance: status {second.returncode}")
        session.check(len(session.find_window(timeout=1)) == 1, "second instance left a window")

        face = linux_face()
        course = game_after([(), (Z,)]).course
        all_holes = screen_model.render(game_after([()]).course, 2.0, 0.0, *textures)
        at_rest = screen_model.render(course, 2.0, 0.0, *textures)
        after_s = screen_model.render(course, 1.0, 2.0, *textures)
        title = session.capture(window, "title.bmp")
        session.check(matches(title, all_holes),
                      "title: the screen is not the model's all-hole course")
        session.check_text("title", title, game_after([()]), all_holes, face)
        box = text_boxes(game_model.READY)[-1]

        def counting(shot):
            return matches(shot, at_rest) and text_columns(shot, title, box) != []
        shot = session.press_until(window, "z", "countdown", counting)
        session.check_text("countdown", shot, game_after([(), (Z,)]), at_rest, face)

        def running(shot):
            return matches(shot, at_rest) and text_columns(shot, at_rest, box) == []
        run = running_game()
        shot = session.wait_for(window, "run", running)
        session.check_text("run", shot, run, at_rest, face)

        session.press_until(window, "s", "jump", lambda shot: not matches(shot, at_rest))
        shot = session.wait_for(window, "after S", lambda shot: matches(shot, after_s))
        for keys in [(S,)] + [()] * 10:
            run.frame(set(keys))
        session.check_text("after S", shot, run, after_s, face)

        session.run(session.xtool, "close", window)
        try:
            status = game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            session.faults.append("the close box did not end the game")
            return game.kill()
        session.check(status == 0, f"exit status {status} after the close box")
    finally:
        if game.poll() is None:
            game.kill()


def main():
    tovak, xtool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="tovak-window-")
    with Xvfb(*SCREEN) as xvfb:
        session = Session([tovak], xtool, work, xvfb.display)
        shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
        play(session)
    if not session.faults:
        shutil.rmtree(work)
    for fault in session.faults:
        print(fault)
    print("ok" if not session.faults else f"FAILED (files kept in {work})")
    return 1 if session.faults else 0


if __name__ == "__main__":
    sys.exit(main())
