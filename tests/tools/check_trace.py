#!/usr/bin/env python3
"""Checks tovak-trace against the game model on the kept key scripts, and its
handling of lines it cannot read. Usage: check_trace.py TOVAK_TRACE"""

import glob
import io
import os
import subprocess
import sys

from pysupport import game_model
from pysupport.paths import KEY_SCRIPTS


def model_lines(script):
    game, lines = game_model.Game(), []
    for frame, line in enumerate(io.StringIO(script)):
        game.frame(game_model.parse(line))
        lines.append(game.line(frame))
    return lines


def run_trace(trace, script):
    return subprocess.run([trace], input=script, capture_output=True, text=True)


def check_scripts(trace):
    paths = sorted(glob.glob(os.path.join(KEY_SCRIPTS, "*.keys")))
    faults = [] if paths else [f"no key scripts in {KEY_SCRIPTS}"]
    for path in paths:
        with open(path) as f:
            script = f.read()
        result = run_trace(trace, script)
        got = result.stdout.splitlines()
        want = model_lines(script)
        if result.returncode != 0:
            faults.append(f"{path}: exit {result.returncode}: {result.stderr}")
        for frame, (g, w) in enumerate(zip(got, want)):
            if g != w:
                faults.append(f"{path}: frame {frame}: trace '{g}' model '{w}'")
                break
        if len(got) != len(want):
            faults.append(f"{path}: {len(got)} lines, model {len(want)}")
    return faults


# script, lines printed before the fault, text the message must hold
BAD_INPUT = [
    ("44\n256\n", 1, "line 2"),
    ("abc\n", 0, "line 1"),
    ("44\n\n-1\n", 2, "line 3"),
    ("! 44\n", 0, "line 1"),
    ("4 4x\n", 0, "line 1"),
]


def check_bad_input(trace):
    faults = []
    for script, printed, needle in BAD_INPUT:
        result = run_trace(trace, script)
        lines = result.stdout.splitlines()
        if result.returncode != 2 or len(lines) != printed or needle not in result.stderr:
            faults.append(f"bad input {script!r}: exit {result.returncode}, "
                          f"{len(lines)} lines, stderr {result.stderr!r}")
    good = run_trace(trace, "0 237 238 255\n!\n\n")
    if good.returncode != 0 or len(good.stdout.splitlines()) != 3:
        faults.append(f"valid codes refused: {good.stderr!r}")
    return faults


def main():
    trace = sys.argv[1]
    faults = check_scripts(trace) + check_bad_input(trace)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
