"""The program in a real window on an X display, driven as a user drives it:
found by its title, measured with xwininfo, captured and closed with
tovak-xtool, its keys pressed with xdotool."""

import os
import re
import subprocess
import time

from pysupport import screen_model, screen_text
from pysupport.bmp import read_bmp

# The screen of the Xvfb the windows are played on.
SCREEN = (1280, 1024)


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
        return read_bmp(path)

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
