#!/usr/bin/env python3
"""Prints which folders of a source tree include which others, from the
#include "folder/file" lines of its files, and exits with status 1 when the
folders include each other in a cycle, naming the cycle and the lines behind
it. Includes of files outside the tree's folders (public headers, libraries)
are left out.
Usage: include_graph.py [TREE]   (TREE defaults to platform/src)"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".c", ".cc", ".cpp", ".h", ".hpp")


def folder_edges(tree):
    """{folder: {included folder: [(file, line) evidence]}}"""
    folders = sorted(d for d in os.listdir(tree) if os.path.isdir(os.path.join(tree, d)))
    edges = {folder: {} for folder in folders}
    for folder in folders:
        for base, _, files in os.walk(os.path.join(tree, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1).split("/")[0]
                        if target == folder or target not in edges:
                            continue
                        where = f"{os.path.relpath(path, tree)}:{number}"
                        edges[folder].setdefault(target, []).append(where)
    return edges


def find_cycle(edges):
    """One cycle as a list of folders (first == last), or None."""
    state = {}  # folder -> "open" while on the path, "done" after

    def visit(folder, path):
        state[folder] = "open"
        path.append(folder)
        for target in sorted(edges[folder]):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path)
                if cycle:
                    return cycle
        path.pop()
        state[folder] = "done"
        return None

    for folder in sorted(edges):
        if folder not in state:
            cycle = visit(folder, [])
            if cycle:
                return cycle
    return None


def main():
    tree = sys.argv[1] if len(sys.argv) > 1 else "platform/src"
    if not os.path.isdir(tree):
        print(f"include_graph.py: no folder {tree}", file=sys.stderr)
        return 2
    edges = folder_edges(tree)
    for folder in sorted(edges):
        targets = sorted(edges[folder])
        print(f"{folder} -> {', '.join(targets)}" if targets else folder)
    cycle = find_cycle(edges)
    if cycle is None:
        print("no cycle")
        return 0
    print("cycle: " + " -> ".join(cycle))
    for source, target in zip(cycle, cycle[1:]):
        for where in edges[source][target]:
            print(f"  {source} -> {target}: {where}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
