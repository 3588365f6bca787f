#!/usr/bin/env python3
"""Plays the browser build's page in Debian's Chromium, headless, served on
127.0.0.1, as a player would: the title screen against the screen model,
its text read; Z, the count, jumps, the game over and a second run; frames
a second over 10 s; what loading it costs; the log's bytes against the
native game's; no error in the console; and nothing left behind.
Usage: browser_play.py SITE NODE_MODULES TOVAK"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from pysupport import game_model, screen_model, screen_text
from pysupport.game_log import LOG_AFTER_DISPLAY_MODE
from pysupport.paths import BITMAPS, ROOT
from pysupport.screen_compare import ALL_TEXT, differing_pixels
from pysupport.scripted_game import game_after
from pysupport.xvfb import Xvfb

HERE = os.path.dirname(os.path.abspath(__file__))

MIN_FPS = 59
# What the page may cost to load, compressed as sent.
MAX_TRANSFER = 1.5e6
# The face the page ships, drawn in the 16-pixel cell as natively.
PAGE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DISPLAY_MODE = re.compile(rb"^CDx8App::initD3D D3DDISPLAYMODE: [^\r\n]*", re.M)


def read_rgba(path):
    """Rows of (r, g, b), top row first, of the driver's 640 x 480 RGBA dump."""
    with open(path, "rb") as f:
        data = f.read()
    width = screen_model.WIDTH
    return [[tuple(data[4 * (y * width + x):4 * (y * width + x) + 3]) for x in range(width)]
            for y in range(screen_model.HEIGHT)]


class Server:
    """The page's static server on a free port of 127.0.0.1."""

    def __init__(self, site):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "web", "serve.py"), site, "0"],
            stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().split()[-1]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=10)


def native_log(tovak, work):
    """The native game's log once its start-up is written, from a real window
    under an Xvfb of its own."""
    shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
    log = os.path.join(work, "DEBUG.TXT")
    # Start-up's last line, then its empty one.
    end = LOG_AFTER_DISPLAY_MODE[-2].encode("cp932") + b"\n\n"
    with Xvfb() as xvfb:
        game = subprocess.Popen([tovak], cwd=work, env=dict(
            os.environ, DISPLAY=xvfb.display, XDG_RUNTIME_DIR=work, SDL_AUDIODRIVER="dummy"))
        try:
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline:
                if os.path.exists(log) and open(log, "rb").read().endswith(end):
                    break
                time.sleep(0.1)
        finally:
            game.terminate()
            game.wait(timeout=10)
    with open(log, "rb") as f:
        return f.read()


def check_title(out, textures, faults):
    shot = read_rgba(os.path.join(out, "title.rgba"))
    game = game_after([()])
    all_holes = screen_model.render(game.course, game.lane, game.row, *textures)
    wrong = differing_pixels(shot, all_holes, ALL_TEXT)
    if wrong:
        faults.append(f"title: {len(wrong)} pixels differ from the model's all-hole course, "
                      f"first at {wrong[0]}")
    face = screen_text.Face.for_cell(PAGE_FONT, 16, "hhea")
    faults += [f"title: {fault}" for fault in screen_text.check_lines(
        shot, all_holes, screen_model.text_lines(game, live=True), face)]


def check_count(out, textures, faults):
    """The first run's count over the course Z lays, the runner at rest."""
    game = game_after([(), (game_model.Z,)])
    at_rest = screen_model.render(game.course, game.lane, game.row, *textures)
    wrong = differing_pixels(read_rgba(os.path.join(out, "ready-1.rgba")), at_rest, ALL_TEXT)
    if wrong:
        faults.append(f"count: {len(wrong)} pixels differ from the model, first at {wrong[0]}")


def check_result(result, faults):
    faults += result["faults"]
    faults += [f"console: {error}" for error in result["consoleErrors"]]
    if result.get("fps", 0) < MIN_FPS:
        faults.append(f"{result.get('fps', 0):.1f} frames a second, under {MIN_FPS}")
    if result["transferBytes"] > MAX_TRANSFER:
        faults.append(f"{result['transferBytes']} bytes transferred, over {MAX_TRANSFER:.0f}")
    if min(result["jumps"]) < 1:
        faults.append(f"jumps shown in each run: {result['jumps']}")
    width, height, rendering = result.get("canvasCss", ("", "", ""))
    if (width, height) != ("1280px", "960px") or rendering != "pixelated":
        faults.append(f"canvas shown {width} x {height}, {rendering}, not doubled and crisp")


def without_display_mode(log):
    """The log with the display mode's numbers, the screen's own, left out."""
    return DISPLAY_MODE.sub(lambda line: re.sub(rb"\d+", b"#", line.group(0)), log)


def check_log(out, tovak, work, faults):
    path = os.path.join(out, "DEBUG.TXT")
    if not os.path.exists(path):
        return faults.append("no DEBUG.TXT from the page")
    with open(path, "rb") as f:
        page = f.read()
    native = native_log(tovak, work)
    if without_display_mode(page) != without_display_mode(native):
        faults.append(f"DEBUG.TXT differs from the native game's: {page!r} against {native!r}")


def main():
    site, node_modules, tovak = (os.path.abspath(a) for a in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix="tovak-browser-")
    out = os.path.join(work, "out")
    faults = []
    scratch = os.path.join(work, "tmp")
    os.mkdir(scratch)
    with Server(site) as server:
        subprocess.run(["node", os.path.join(HERE, "drive_page.cjs"), server.url, out],
                       env=dict(os.environ, NODE_PATH=node_modules, TMPDIR=scratch),
                       timeout=600, check=True)
    with open(os.path.join(out, "result.json")) as f:
        result = json.load(f)
    check_result(result, faults)
    textures = screen_model.game_textures(BITMAPS)
    if os.path.exists(os.path.join(out, "title.rgba")):
        check_title(out, textures, faults)
    if os.path.exists(os.path.join(out, "ready-1.rgba")):
        check_count(out, textures, faults)
    os.mkdir(os.path.join(work, "native"))
    check_log(out, tovak, os.path.join(work, "native"), faults)
    for fault in faults:
        print(fault)
    print(f"{result.get('fps', 0):.1f} fps, {result.get('cpuPercent', 0):.0f} % CPU, "
          f"first frame {result.get('firstFrameMs', 0):.0f} ms after load, "
          f"{result['transferBytes'] / 1e6:.2f} MB transferred, jumps {result['jumps']}")
    if faults:
        print(f"FAILED (files kept in {work})")
        return 1
    shutil.rmtree(work)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
