"""An Xvfb of our own on a display number it picks itself, so that parallel
tests and other users of the machine never share one. It never resets: a
reset, which comes each time the last client leaves, drops any connection
still being set up, so a program starting just as a poll disconnects would
find no display."""

import os
import subprocess


class Xvfb:
    def __init__(self, width=1280, height=1024):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
