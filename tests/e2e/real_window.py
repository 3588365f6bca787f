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

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))
sys.path.insert(0, HERE)

import game_model  # noqa: E402
import screen_model  # noqa: E402
import screen_text  # noqa: E402
from headless_run import (CENTRE_LINES, differing_pixels, linux_face, text_boxes,  # noqa: E402
                          text_columns)
from xvfb import Xvfb  # noqa: E402

SCREEN = (1280, 1024)
Z, S = game_model.Z, game_model.S


class Session:
    """`command` starts the program; `env` adds to the environment."""

    def __init__(self, command, xtool, work, display, env=()):
        self.command, self.xtool, self.work = command, xtool, work
        # A user session of its own, so that no other test's instance of the
        # program holds the single-instance mutex.
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=work, **dict(env))
        self.faults = []

    def run(self, *args, check=True):
        done = subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                              timeout=30)
        if check and done.returncode != 0:
            raise RuntimeError(f"{args}: {done.stderr}")
        return done.stdout

    def start_game(self):
        return subprocess.Popen(self.command, cwd=self.work, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)

    def find_window(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.run("xdotool", "search", "--onlyvisible", "--name", "^Tovak$",
                             check=False).split()
            if found:
                return found
            time.sleep(0.1)
        return []

    def client_geometry(self, window):
        info = self.run("xwininfo", "-id", window)
        value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))  # noqa: E731
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"),
                value("Width"), value("Height"))

    def capture(self, window, name):
        path = os.path.join(self.work, name)
        self.run(self.xtool, "capture", window, path)
        return screen_model.read_bmp(path)

    def wait_for(self, window, name, ready, timeout=15):
        """Screenshots of the window until `ready(shot)` holds; the last shot,
        or None (and a fault) when it never did."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shot = self.capture(window, name + ".bmp")
            if ready(shot):
                return shot
            time.sleep(0.05)
        self.faults.append(f"{name}: the screen never showed it")
        return None

    def press_until(self, window, key, name, ready):
        """Holds the key until the screen shows its effect, so that a loaded
        machine cannot lose a press between two frames."""
        self.run("xdotool", "windowfocus", "--sync", window)
        self.run("xdotool", "keydown", key)
        try:
            return self.wait_for(window, name, ready)
        finally:
            self.run("xdotool", "keyup", key)

    def check(self, condition, fault):
        if not condition:
            self.faults.append(fault)

    def check_text(self, name, shot, game, background, face):
        """The shot's text lines read as the model's game shows them, its
        countdown and clock at whatever second the shot caught."""
        if shot is not None:
            lines = screen_model.text_lines(game, live=True)
            self.faults += [f"{name}: {fault}" for fault in
                            screen_text.check_lines(shot, background, lines, face)]


def game_after(keys_by_frame):
    """The model's game after frames with the given keys down."""
    game = game_model.Game()
    for keys in keys_by_frame:
        game.frame(set(keys))
    return game


def running_game():
    """The model's game once the countdown after Z is over."""
    game = game_after([(), (Z,)])
    while game.mode != game_model.RUN:
        game.frame(set())
    return game


# Every text line the game may show, left out of the comparisons.
ALL_TEXT = text_boxes(None) + [text_boxes(mode)[-1] for mode in CENTRE_LINES]


def matches(shot, expected):
    """The shot is the model's screen, text aside."""
    return not differing_pixels(shot, expected, ALL_TEXT)


# Start-up's lines after the display mode's: device, font with its empty
# line, textures, then the pads and the keyboard, which the first frame sets
# up in that order.
LOG_AFTER_DISPLAY_MODE = [
    "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_HAL/"
    "D3DCREATE_HARDWARE_VERTEXPROCESSING",
    "CDx8App::InitD3D CheckDeviceFormat Succeeded. Can Use RenderTarget.",
    "CreateFont正常成功。", "",
    "CDx8Draw::CreateTexture Succeeded. / texfile bmp/map1.bmp",
    "CDx8Draw::CreateTexture Succeeded. / texfile bmp/map0.bmp",
    "CDx8Draw::CreateTexture Succeeded. / texfile bmp/player.bmp",
    "DirectInput8ゲームパッド初期化終了。", "",
    "DirectInput8キーボード初期化完了。", ""]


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
    bitmaps = screen_model.read_game_bitmaps(os.path.join(ROOT, "bmp"))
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
        all_holes = screen_model.render(game_after([()]).course, 2.0, 0.0, *bitmaps)
        at_rest = screen_model.render(course, 2.0, 0.0, *bitmaps)
        after_s = screen_model.render(course, 1.0, 2.0, *bitmaps)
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
        shutil.copytree(os.path.join(ROOT, "bmp"), os.path.join(work, "bmp"))
        play(session)
    if not session.faults:
        shutil.rmtree(work)
    for fault in session.faults:
        print(fault)
    print("ok" if not session.faults else f"FAILED (files kept in {work})")
    return 1 if session.faults else 0


if __name__ == "__main__":
    sys.exit(main())
