#!/usr/bin/env python3
"""Test programs leave nothing behind: each runs whole with TMPDIR naming a
folder of this check's own, which must be empty again when it ends, child
processes and all. The folder may be passed through by other users, as the
tests that act as another user need.
Usage: scratch_check.py TEST_PROGRAM..."""

import os
import shutil
import subprocess
import sys
import tempfile


def leftovers(program):
    scratch = tempfile.mkdtemp(prefix="tovak-scratch-check-")
    os.chmod(scratch, 0o711)
    try:
        # All its tests in one process, where the leak checker would count
        # what one test leaves to the next; leaks are the sanitizer suite's,
        # test by test.
        env = dict(os.environ, TMPDIR=scratch,
                   ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        done = subprocess.run([program], env=env, capture_output=True, text=True, timeout=600)
        if done.returncode != 0:
            # A sanitizer's report, which decides the status, is on stderr.
            return [f"{program} failed with status {done.returncode}: {done.stdout[-1500:]}"
                    f"{done.stderr[-3000:]}"]
        return [f"{program} left {name}" for name in sorted(os.listdir(scratch))]
    finally:
        shutil.rmtree(scratch)


def main():
    faults = [fault for program in sys.argv[1:] for fault in leftovers(program)]
    for fault in faults:
        print("FAIL:", fault)
    print("scratch folders: " + ("FAILED" if faults else "none left"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
