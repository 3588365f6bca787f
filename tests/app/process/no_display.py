#!/usr/bin/env python3
"""The game started where no display can be reached, as over ssh without X
forwarding: with DISPLAY unset, and with DISPLAY naming a server that does
not answer; and where a display answers but SDL_VIDEODRIVER forces a video
driver that cannot show it. Each start must end at once with status 255,
one line on standard error saying a display is needed and naming what
failed (the forced driver, or else the display), and the window-creation
failure in the log; it must not hold the single-instance mutex, so a real
start afterwards, in the same user session under an Xvfb, shows its window
and ends cleanly by its close box.
Usage: no_display.py TOVAK TOVAK_XTOOL"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from pysupport.paths import BITMAPS
from pysupport.xvfb import Xvfb

X_BASE_PORT = 6000
# A start that does not end by itself is the fault; this only stops the test.
HANG_GUARD_SECONDS = 20


def dead_display():
    """A TCP display nobody listens on, held bound so nobody else can take it:
    a connection to it is refused, as to a server that has gone away."""
    holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    while True:
        holder.bind(("127.0.0.1", 0))
        port = holder.getsockname()[1]
        if port > X_BASE_PORT:
            return holder, f"127.0.0.1:{port - X_BASE_PORT}"
        holder.close()
        holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)


# Drivers SDL has but that show nothing on an X display: one needing a
# Wayland compositor, one drawing into memory, and a name SDL does not know.
UNUSABLE_DRIVERS = ["wayland", "offscreen", "no-such-driver"]


def start_without_display(tovak, work, env, label, names):
    faults = []
    try:
        done = subprocess.run([tovak], cwd=work, env=env, capture_output=True, text=True,
                              timeout=HANG_GUARD_SECONDS)
    except subprocess.TimeoutExpired:
        return [f"{label}: still running after {HANG_GUARD_SECONDS} s"]
    if done.returncode != 255:
        faults.append(f"{label}: exit status {done.returncode}, not 255")
    lines = done.stderr.splitlines()
    if len(lines) != 1 or "needs a display" not in lines[0] or names not in lines[0]:
        faults.append(f"{label}: standard error {done.stderr!r}, not one line saying a "
                      f"display is needed and naming {names!r}")
    with open(os.path.join(work, "DEBUG.TXT"), encoding="latin-1") as log:
        text = log.read()
    if text != "CApp::Create CreateWindowEx Failed.\n":
        faults.append(f"{label}: log {text!r}")
    return faults


def forced_drivers(tovak, work, env):
    faults = []
    for driver in UNUSABLE_DRIVERS:
        faults += start_without_display(
            tovak, work, dict(env, SDL_VIDEODRIVER=driver), f"SDL_VIDEODRIVER={driver}",
            f"video driver forced by SDL_VIDEODRIVER ({driver})")
    return faults


def real_start(tovak, xtool, work, env):
    with Xvfb() as xvfb:
        env = dict(env, DISPLAY=xvfb.display)
        faults = forced_drivers(tovak, work, env)
        game = subprocess.Popen([tovak], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        try:
            window = find_window(env)
            if not window:
                return faults + [
                    f"no window on the real start; it "
                    f"{'ran' if game.poll() is None else 'ended with ' + str(game.poll())}"]
            subprocess.run([xtool, "close", window], env=env, check=True, timeout=10)
            status = game.wait(timeout=10)
            if status != 0:
                faults.append(f"real start: exit status {status} after closing")
            return faults
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()


def find_window(env):
    for _ in range(200):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tovak$"],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def main():
    tovak, xtool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="tovak-no-display-")
    runtime = tempfile.mkdtemp(prefix="tovak-no-display-runtime-")
    holder = None
    try:
        shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["XDG_RUNTIME_DIR"] = runtime
        # Under the leak checker its list of suppressions is no output of the program's.
        env["LSAN_OPTIONS"] = env.get("LSAN_OPTIONS", "") + ":print_suppressions=0"
        holder, display = dead_display()
        faults = start_without_display(tovak, work, env, "DISPLAY unset",
                                       "none could be reached (DISPLAY is unset)")
        faults += start_without_display(tovak, work, dict(env, DISPLAY=display),
                                        f"DISPLAY={display} (nothing answers)",
                                        f"none could be reached (DISPLAY is {display})")
        faults += real_start(tovak, xtool, work, env)
    finally:
        if holder is not None:
            holder.close()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    if faults:
        return 1
    print("no-display check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
