#!/usr/bin/env python3
"""The tools that start the whole program run it in a scratch session of
their own. Started as a user would, in a working directory holding bmp/ and
the user's DEBUG.TXT, while the user's game holds the single-instance lock,
each runs to its end, leaves the user's log as it was and the directory as
it found it, but for the captures it was asked for; the game keeps its lock.
Usage: tool_sessions.py TOVAK_HEADLESS TOVAK_BENCH_STARTUP TOVAK_APP_PROBE"""

import os
import shutil
import subprocess
import sys
import tempfile

from pysupport.game_model import Z
from pysupport.paths import BITMAPS
from pysupport.xvfb import Xvfb

USER_LOG = "the user's own log\n"


class UserSession:
    """The user's working directory and runtime directory, with the user's
    game (the probe holding the instance mutex) running in it."""

    def __init__(self, probe):
        self.probe = probe
        self.work = tempfile.mkdtemp(prefix="tovak-user-")
        self.runtime = tempfile.mkdtemp(prefix="tovak-user-runtime-")
        self.game_dir = tempfile.mkdtemp(prefix="tovak-user-game-")
        shutil.copytree(BITMAPS, os.path.join(self.work, "bmp"))
        self.write_log()
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        self.game = subprocess.Popen([probe, "hold"], cwd=self.game_dir, env=self.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.game.stdout.readline().strip() != "ready":
            raise RuntimeError("the user's game did not start")

    def write_log(self):
        with open(os.path.join(self.work, "DEBUG.TXT"), "w") as log:
            log.write(USER_LOG)

    def lock_held(self):
        done = subprocess.run([self.probe, "probe"], cwd=self.game_dir, env=self.env,
                              capture_output=True, text=True, timeout=30)
        return done.stdout.strip() == "held"

    def close(self):
        self.game.stdin.close()
        self.game.wait(timeout=30)
        for path in (self.work, self.runtime, self.game_dir):
            shutil.rmtree(path, ignore_errors=True)


def run_tool(user, label, command, env=None, stdin="", kept=()):
    faults = []
    done = subprocess.run(command, cwd=user.work, env=env or user.env, input=stdin,
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        faults.append(f"{label}: exit status {done.returncode}: {done.stderr.strip()}")
    log = os.path.join(user.work, "DEBUG.TXT")
    if not os.path.exists(log):
        faults.append(f"{label}: the user's DEBUG.TXT was deleted")
        user.write_log()
    with open(log) as kept_log:
        text = kept_log.read()
    if text != USER_LOG:
        faults.append(f"{label}: the user's DEBUG.TXT now reads {text!r}")
    left = sorted(os.listdir(user.work))
    expected = sorted(["DEBUG.TXT", "bmp", *kept])
    if left != expected:
        faults.append(f"{label}: the working directory holds {left}, not {expected}")
    if not user.lock_held():
        faults.append(f"{label}: the user's game lost its lock")
    for name in left:
        if name not in ("DEBUG.TXT", "bmp"):
            os.remove(os.path.join(user.work, name))
    return faults


def main():
    headless, bench, probe = (os.path.abspath(p) for p in sys.argv[1:4])
    user = UserSession(probe)
    try:
        faults = run_tool(user, "tovak-headless", [headless, "--capture", "3"],
                          stdin=f"\n\n{Z}\n\n\n", kept=["capture-3.bmp"])
        with Xvfb() as xvfb:
            faults += run_tool(user, "tovak-bench-startup", [bench],
                               env=dict(user.env, DISPLAY=xvfb.display))
    finally:
        user.close()
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    if faults:
        return 1
    print("tool sessions check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
