"""A scratch place to run the programs in, as the benchmarks run them: a
working directory of its own beside the game's bitmaps, and a private
runtime directory."""

import os
import shutil
import subprocess
import tempfile
import time

from pysupport.paths import BITMAPS


class Scratch:
    """A working directory of its own, holding a link to the game's bmp/, and
    a private runtime directory for the program's session lock."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="tovak-bench-")
        os.symlink(BITMAPS, os.path.join(self.path, "bmp"))
        self.runtime = os.path.join(self.path, "runtime")
        os.mkdir(self.runtime, 0o700)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.path)

    def run(self, command, **env):
        """Runs the command there; the KEY VALUE lines it prints, as a dict,
        and the monotonic clock at its start."""
        start = time.monotonic()
        done = subprocess.run(list(command), cwd=self.path, capture_output=True, text=True,
                              env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime, **env),
                              timeout=300)
        if done.returncode != 0:
            raise SystemExit(f"{command}: status {done.returncode}\n{done.stdout}{done.stderr}")
        return start, dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
