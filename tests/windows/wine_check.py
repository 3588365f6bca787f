#!/usr/bin/env python3
"""Builds tovak.exe and runs it under Wine, in a fresh Wine prefix and on an
Xvfb of its own: first the D3DX subset's own checks; then the game, played
as a user would from a fresh working directory holding bmp/: the window and
its client area, the log byte for byte, the title screen, the countdown
after Z, jumps, game over, each with its text read, a second instance
refused, the close box ending the game with 0; last the display-mode switch
to full screen and back in Wine's virtual desktop. Between the two, eight
starts at once, round after round, each round leaving one game running. A
failure names its step; no Wine or X process is left behind either way, and a
failed check keeps only its logs and screenshots.
Usage: wine_check.py BUILD_DIR TOVAK_XTOOL [ROUNDS_OF_STARTS_AT_ONCE]"""

import copy
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from pysupport import game_log, game_model, screen_model, starts_at_once
from pysupport.faces import wine_face
from pysupport.paths import BITMAPS, ROOT
from pysupport.screen_compare import text_boxes, text_columns
from pysupport.scripted_game import Script, game_after, running_game
from pysupport.window_session import SCREEN, Session
from pysupport.wine import (WINE_TIMEOUT, StepFailed, WinePrefix, expect_exit_zero,
                            kill_if_running, raise_faults, wine_env)
from pysupport.wine_screen import Expected
from pysupport.xvfb import Xvfb

Z, S, D, C = game_model.Z, game_model.S, game_model.D, game_model.C
KEY_NAMES = {Z: "z", S: "s", D: "d", C: "c"}
SAFE_JUMPS = 3
AT_ONCE_ROUNDS = 5

# The log after start-up as Windows writes it: the C runtime's text mode
# ends every line with CR LF. Only the display mode's numbers are the
# machine's own.
DISPLAY_MODE_LINE = (rb"CDx8App::initD3D D3DDISPLAYMODE: Width=\d+ Height=\d+ "
                     rb"RefreshRate=\d+ Format=\d+\r\n")
LOG_AFTER_DISPLAY_MODE = "".join(line + "\r\n" for line in game_log.LOG_AFTER_DISPLAY_MODE
                                 ).encode("cp932")

# The probe's frame colour and the white square at its centre
# (tests/app/display/SwitchProbe.cpp).
PROBE_FRAME = (0x30, 0x60, 0xC0)
WHITE = (255, 255, 255)


class Check(WinePrefix):
    """The check's Wine prefix, the build folder of the program it plays, and
    the step it is at."""

    def __init__(self, build, work):
        super().__init__(work)
        self.build = build
        self.step = "start"

    def build_program(self):
        self.step = "build tovak.exe"
        self.run(os.path.join(ROOT, "scripts", "build-windows.sh"), self.build,
                 "-DTOVAK_WINDOWS_PROBES=ON", timeout=600)


def exe(check, name):
    return os.path.join(check.build, name)


def plan_jumps():
    """The model's run: the safe jumps and the one onto a hole, with the
    game after each."""
    script = Script()
    script.frame()
    script.frame([Z])
    while script.game.mode != game_model.RUN:
        script.frame()
    jumps = []
    while len(jumps) < SAFE_JUMPS:
        key = next(k for k in (S, D, Z, C) if script.lands_on_hole(k) == (False, True))
        script.jump(key)
        jumps.append((key, copy.deepcopy(script.game)))
    fatal = next(k for k in (S, D, Z, C) if script.lands_on_hole(k)[0])
    script.jump(fatal)
    return jumps, (fatal, copy.deepcopy(script.game))


def check_log(session):
    """The log once the first frame has set the input up: the keyboard's
    line ends it."""
    path = os.path.join(session.work, "DEBUG.TXT")
    deadline = time.monotonic() + 15
    data = b""
    while time.monotonic() < deadline and not data.endswith(LOG_AFTER_DISPLAY_MODE):
        time.sleep(0.1)
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
    first = re.match(DISPLAY_MODE_LINE, data)
    if not first or data[first.end():] != LOG_AFTER_DISPLAY_MODE:
        raise StepFailed(f"DEBUG.TXT is {data!r}")


def play_game(check, session):
    textures = screen_model.game_textures(BITMAPS)
    check.step = "plan the run on the game model"
    face = wine_face()
    jumps, (fatal_key, fatal_game) = plan_jumps()
    title = Expected(game_after([()]), textures)
    at_rest = Expected(game_after([(), (Z,)]), textures)
    running = Expected(running_game(), textures)
    after = [(key, Expected(game, textures)) for key, game in jumps]
    landed = Expected(fatal_game, textures)

    check.step = "start the game"
    game = session.start_game()
    try:
        check.step = "the window"
        windows = session.find_window(timeout=30)
        if len(windows) != 1:
            raise StepFailed(f"{len(windows)} windows titled 'Tovak'")
        window = windows[0]
        _, _, width, height = session.client_geometry(window)
        if (width, height) != (640, 480):
            raise StepFailed(f"client area {width} x {height}")

        check.step = "DEBUG.TXT"
        session.run("xdotool", "windowfocus", "--sync", window)
        check_log(session)

        check.step = "a second instance"
        second = subprocess.run(session.command, cwd=session.work,
                                env=session.env, capture_output=True, timeout=WINE_TIMEOUT,
                                stdin=subprocess.DEVNULL)
        if second.returncode != 255:
            raise StepFailed(f"status {second.returncode}")

        check.step = "the title screen"
        shot = session.wait_for(window, "title", title.shown_by)
        title.check_text(session, "title", shot, face)
        raise_faults(session)

        check.step = "the countdown after Z"
        ready_box = text_boxes(game_model.READY)[-1]
        first_title = session.capture(window, "title.bmp")
        shot = session.press_until(window, "z", "countdown", lambda shot: at_rest.shown_by(shot)
                                   and text_columns(shot, first_title, ready_box) != [])
        at_rest.check_text(session, "countdown", shot, face)
        shot = session.wait_for(window, "run", lambda shot: at_rest.shown_by(shot) and
                                at_rest.text_in(shot, ready_box) == [])
        running.check_text(session, "run", shot, face)
        raise_faults(session)

        before = at_rest
        for number, (key, landing) in enumerate(after, 1):
            check.step = f"jump {number} on {KEY_NAMES[key].upper()}"
            session.press_until(window, KEY_NAMES[key], f"jump-{number}",
                                lambda shot, b=before: not b.shown_by(shot))
            shot = session.wait_for(window, f"after-jump-{number}", landing.shown_by)
            landing.check_text(session, f"after jump {number}", shot, face)
            raise_faults(session)
            before = landing

        check.step = f"game over after {KEY_NAMES[fatal_key].upper()} onto a hole"
        over_box = text_boxes(game_model.GAMEOVER)[-1]
        session.press_until(window, KEY_NAMES[fatal_key], "fatal-jump",
                            lambda shot: not before.shown_by(shot))
        shot = session.wait_for(window, "gameover", lambda shot: landed.shown_by(shot) and
                                landed.text_in(shot, over_box) != [])
        landed.check_text(session, "game over", shot, face)
        raise_faults(session)

        check.step = "the close box"
        session.run(session.xtool, "close", window)
        expect_exit_zero(game)
    finally:
        kill_if_running(game)


def root_window(session):
    info = session.run("xwininfo", "-root")
    return re.search(r"Window id: (0x[0-9a-f]+)", info).group(1)


def frame_extent(shot):
    """(left, top, width, height) of the probe's frame colour on the screen."""
    rows = [y for y, row in enumerate(shot) if PROBE_FRAME in row]
    if not rows:
        return None
    columns = [x for x, pixel in enumerate(shot[rows[0]]) if pixel == PROBE_FRAME]
    return columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1


def read_line(process, timeout):
    """The process's next line on standard output, or a failure after
    `timeout` seconds."""
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    if not ready:
        raise StepFailed(f"nothing said in {timeout} s")
    return process.stdout.readline().strip()


def switch_display_mode(check, session):
    """The probe switches to full screen and back in a 1280 x 1024 virtual
    desktop: full screen, the desktop takes the 640 x 480 mode and the frame
    fills it; back, the desktop is 1280 x 1024 again with the client area at
    its centred place, the frame unscaled."""
    check.step = "the virtual desktop"
    # The desktop is chosen when Wine's session starts: the game's ends first,
    # and so does the one that writes the setting.
    check.end_wine()
    explorer = r"HKCU\Software\Wine\Explorer"
    check.run("wine", "reg", "add", explorer, "/v", "Desktop", "/d", "Default", "/f")
    check.run("wine", "reg", "add", explorer + r"\Desktops", "/v", "Default", "/d",
              f"{SCREEN[0]}x{SCREEN[1]}", "/f")
    check.end_wine()

    check.step = "start the switch probe"
    probe = subprocess.Popen(["wine", exe(check, "tovak-switch-probe.exe")], cwd=session.work,
                             env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, start_new_session=True)
    try:
        for state, extent in (("fullscreen", (0, 0, 640, 480)),
                              ("windowed", (320, 282, 640, 480))):
            check.step = f"the probe {state}"
            said = read_line(probe, WINE_TIMEOUT)
            if said != state:
                raise StepFailed(f"the probe said {said!r}")
            shot = session.capture(root_window(session), f"{state}.bmp")
            got = frame_extent(shot)
            left, top, width, height = extent
            centre = shot[top + height // 2][left + width // 2]
            if got != extent or centre != WHITE:
                raise StepFailed(f"frame at {got}, centre {centre}; {extent} with white expected")
            probe.stdin.write("next\n")
            probe.stdin.flush()
        check.step = "the probe's end"
        expect_exit_zero(probe)
    finally:
        kill_if_running(probe)


def check_d3dx(check, session):
    """The D3DX subset's own checks, in a scratch folder of their own."""
    check.step = "the D3DX subset"
    folder = os.path.join(check.work, "d3dx")
    os.mkdir(folder)
    done = subprocess.run(["wine", exe(check, "tovak-d3dx-probe.exe")], cwd=folder,
                          env=session.env, capture_output=True, text=True,
                          timeout=WINE_TIMEOUT, stdin=subprocess.DEVNULL)
    if done.returncode != 0:
        raise StepFailed(f"status {done.returncode}: {done.stdout[-1500:]}")


def start_at_once(check, session, count):
    """Rounds of tovak.exe started together, then of the game held back
    inside the program until all copies have started, where Wine's start-up
    no longer keeps them apart."""
    gated = copy.copy(session)
    gated.command = ["wine", exe(check, "tovak-gated-start.exe"),
                     str(starts_at_once.COPIES)]
    for name, started, waits_itself in (("tovak.exe", session, False),
                                        ("the gated game", gated, True)):
        check.step = f"eight starts at once of {name}"
        faults = starts_at_once.rounds(started, count, waits_itself=waits_itself)
        if faults:
            raise StepFailed(f"{len(faults)} faults in {count} rounds: " + "; ".join(faults[:5]))


def keep_logs_and_screenshots(check):
    """Drops what a failed check cannot be read from: the Wine prefix (some
    700 MB) and the copy of the game's bitmaps."""
    shutil.rmtree(check.prefix, ignore_errors=True)
    shutil.rmtree(os.path.join(check.work, "game", "bmp"), ignore_errors=True)


def main():
    build, xtool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    at_once_rounds = int(sys.argv[3]) if len(sys.argv) > 3 else AT_ONCE_ROUNDS
    work = tempfile.mkdtemp(prefix="tovak-wine-")
    check = Check(build, work)
    failure = None
    started = time.monotonic()
    try:
        check.build_program()
        check.step = "make the Wine prefix"
        check.make_prefix()
        check.step = "start Xvfb"
        with Xvfb(*SCREEN) as xvfb:
            game_dir = os.path.join(work, "game")
            shutil.copytree(BITMAPS, os.path.join(game_dir, "bmp"))
            session = Session(["wine", exe(check, "tovak.exe")], xtool, game_dir, xvfb.display,
                              env=wine_env(check.prefix))
            check_d3dx(check, session)
            play_game(check, session)
            start_at_once(check, session, at_once_rounds)
            switch_display_mode(check, session)
    except Exception as error:  # noqa: BLE001 - whatever it was, it names its step
        failure = f"step '{check.step}' failed: {type(error).__name__}: {error}"
    finally:
        left = check.end_wine_and_leftovers()
        if left and not failure:
            failure = f"processes {left} of the Wine prefix were still running"
    print(f"{time.monotonic() - started:.0f} s")
    if failure:
        keep_logs_and_screenshots(check)
        print(f"FAILED: {failure} (logs and screenshots kept in {work})")
        return 1
    shutil.rmtree(work)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
