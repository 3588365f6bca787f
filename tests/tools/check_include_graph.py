#!/usr/bin/env python3
"""Checks tools/include_graph.py on small trees: folders that include one way
pass and print their graph, a cycle through three folders fails and is named
with its lines, includes outside the tree's folders count for nothing.
Usage: check_include_graph.py INCLUDE_GRAPH"""

import os
import subprocess
import sys
import tempfile


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


ONE_WAY = {
    "low/Low.h": '#include <SDL.h>\n#include "seam/Public.h"\n',
    "mid/Mid.cpp": '#include "mid/Mid.h"\n#include "low/Low.h"\n',
    "mid/Mid.h": "",
    "top/Top.cpp": '  #  include "mid/Mid.h"\n// #include "low/Low.h"\n',
}
CYCLE = dict(ONE_WAY, **{"low/Back.cpp": '#include "top/Top.h"\n', "top/Top.h": ""})

# tree, exit status, lines the output must hold
CASES = [
    (ONE_WAY, 0, ["low", "mid -> low", "top -> mid", "no cycle"]),
    (CYCLE, 1, ["low -> top", "cycle: low -> top -> mid -> low",
                "  low -> top: low/Back.cpp:1", "  top -> mid: top/Top.cpp:1",
                "  mid -> low: mid/Mid.cpp:2"]),
]


def main():
    tool = sys.argv[1]
    faults = []
    for files, status, lines in CASES:
        with tempfile.TemporaryDirectory(prefix="tovak-include-graph-") as root:
            make_tree(root, files)
            done = subprocess.run([sys.executable, tool, root], capture_output=True, text=True)
        got = done.stdout.splitlines()
        missing = [line for line in lines if line not in got]
        if done.returncode != status or missing:
            faults.append(f"exit {done.returncode} (want {status}), missing {missing}, "
                          f"output {done.stdout!r}")
    missing_tree = subprocess.run([sys.executable, tool, "/nonexistent-tree"],
                                  capture_output=True, text=True)
    if missing_tree.returncode != 2:
        faults.append(f"a missing tree exits {missing_tree.returncode}")
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
