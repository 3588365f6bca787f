#!/usr/bin/env python3
"""Runs the headless tool built natively and the one built to WebAssembly (run
under node) on the same key scripts, and checks that they print the same
trace and write the same screenshots, byte for byte: the end-to-end test's
scripted game and two kept key scripts, one of them with failed reads.
Usage: headless_node.py TOVAK_HEADLESS TOVAK_HEADLESS_JS"""

import os
import shutil
import subprocess
import sys
import tempfile

from pysupport.paths import BITMAPS, KEY_SCRIPTS
from pysupport.scripted_game import build_script

# Frames apart of the screenshots taken of a kept script.
CAPTURE_EVERY = 500


def scripts():
    """(name, lines, frames to capture) of each script the two builds play."""
    game = build_script()
    yield "end-to-end", game.lines, sorted(game.marks.values())
    for name in ("careless_runs", "random_presses"):
        with open(os.path.join(KEY_SCRIPTS, name + ".keys")) as f:
            lines = f.read().splitlines()
        yield name, lines, list(range(CAPTURE_EVERY - 1, len(lines), CAPTURE_EVERY))


def run(command, lines, captures):
    """(exit status, trace, {capture file: bytes}, standard error) of one run."""
    work = tempfile.mkdtemp(prefix="tovak-web-headless-")
    try:
        shutil.copytree(BITMAPS, os.path.join(work, "bmp"))
        args = command + [a for frame in captures for a in ("--capture", str(frame))]
        done = subprocess.run(args, input="\n".join(lines) + "\n", cwd=work, capture_output=True,
                              text=True, timeout=600, env=dict(os.environ, XDG_RUNTIME_DIR=work))
        shots = {}
        for name in sorted(os.listdir(work)):
            if name.startswith("capture-"):
                with open(os.path.join(work, name), "rb") as f:
                    shots[name] = f.read()
        return done.returncode, done.stdout.splitlines(), shots, done.stderr
    finally:
        shutil.rmtree(work)


def compare(name, native, web, captures):
    faults = []
    (status, trace, shots, _), (web_status, web_trace, web_shots, web_err) = native, web
    if web_status != status:
        faults.append(f"{name}: exit status {web_status} under node, {status} natively; "
                      f"{web_err[-300:]}")
    if web_trace != trace:
        first = next((i for i, (a, b) in enumerate(zip(web_trace, trace)) if a != b),
                     min(len(web_trace), len(trace)))
        faults.append(f"{name}: trace differs at line {first} "
                      f"({len(web_trace)} lines under node, {len(trace)} natively)")
    if len(shots) != len(captures):
        faults.append(f"{name}: {len(shots)} of {len(captures)} screenshots natively")
    if web_shots != shots:
        differing = sorted(set(shots) ^ set(web_shots)) + [
            n for n in sorted(set(shots) & set(web_shots)) if shots[n] != web_shots[n]]
        faults.append(f"{name}: screenshots differ: {', '.join(differing)}")
    return faults


def main():
    native_tool = [os.path.abspath(sys.argv[1])]
    node_tool = ["node", "--no-experimental-fetch", os.path.abspath(sys.argv[2])]
    faults, lines_seen, shots_seen = [], 0, 0
    for name, lines, captures in scripts():
        native = run(native_tool, lines, captures)
        faults += compare(name, native, run(node_tool, lines, captures), captures)
        lines_seen += len(native[1])
        shots_seen += len(native[2])
    for fault in faults:
        print(fault)
    print(f"{lines_seen} trace lines, {shots_seen} screenshots: "
          f"{'the same' if not faults else 'FAILED'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
