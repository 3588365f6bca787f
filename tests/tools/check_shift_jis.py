#!/usr/bin/env python3
"""Checks that exactly the translation units whose string or character
literals hold text beyond ASCII (as itself or as \\u escapes) are compiled
to Shift-JIS (-fexec-charset=CP932), and that no header holds such a
literal, since a header cannot know how the file including it is compiled.
Usage: check_shift_jis.py SOURCE_DIR COMPILE_COMMANDS_JSON"""

import json
import os
import re
import shlex
import sys

from pysupport.cpp_literals import ordinary_literals

FLAG = "-fexec-charset=CP932"
UCN = re.compile(r"(?<!\\)(?:\\\\)*\\[uU]")


def holds_foreign_text(path):
    """Text beyond ASCII, written as itself or as a universal character name."""
    with open(path, encoding="utf-8") as f:
        return any(not literal.isascii() or UCN.search(literal)
                   for literal in ordinary_literals(f.read()))


def main():
    source_dir, commands_file = os.path.realpath(sys.argv[1]), sys.argv[2]
    with open(commands_file) as f:
        commands = json.load(f)
    faults = []
    compiled = {}
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(source_dir + os.sep):
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            compiled[path] = FLAG in arguments
    for path, shift_jis in sorted(compiled.items()):
        name = os.path.relpath(path, source_dir)
        if holds_foreign_text(path) and not shift_jis:
            faults.append(f"{name}: literals beyond ASCII, compiled without {FLAG}")
        elif shift_jis and not holds_foreign_text(path):
            faults.append(f"{name}: compiled with {FLAG} but holds no literal beyond ASCII")
    for folder, dirs, files in os.walk(source_dir):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for file in files:
            path = os.path.join(folder, file)
            if file.endswith(".h") and holds_foreign_text(path):
                faults.append(f"{os.path.relpath(path, source_dir)}: a header with literals beyond ASCII")
    for fault in faults:
        print(fault)
    shift_jis = sum(compiled.values())
    print(f"{len(compiled)} translation units, {shift_jis} compiled to Shift-JIS" if not faults
          else "FAILED")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
