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

FLAG = "-fexec-charset=CP932"
RAW_START = re.compile(r'R"([^()\\ ]{0,16})\(')
ENCODING_PREFIXES = ("u8", "u", "U", "L")
UCN = re.compile(r"(?<!\\)(?:\\\\)*\\[uU]")


def prefix(text, at):
    """The identifier characters just before `at`: a literal's encoding prefix."""
    start = at
    while start and (text[start - 1].isalnum() or text[start - 1] == "_"):
        start -= 1
    return text[start:at]


def literals(text):
    """The ordinary string and character literals of C++ source text, whose
    bytes the execution character set decides; comments and literals with an
    encoding prefix (u8, u, U, L) left out."""
    found, i = [], 0
    while i < len(text):
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end < 0 else end + 2
        elif (raw := RAW_START.match(text, i)) and prefix(text, i) in ("",) + ENCODING_PREFIXES:
            close = ")" + raw.group(1) + '"'
            end = text.find(close, raw.end())
            end = len(text) if end < 0 else end
            if prefix(text, i) == "":
                found.append(text[raw.end():end])
            i = end + len(close)
        elif text[i] == "'" and i and text[i - 1].isdigit():
            i += 1  # a digit separator
        elif text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < len(text) and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if prefix(text, i) not in ENCODING_PREFIXES:
                found.append(text[i + 1:j])
            i = j + 1
        else:
            i += 1
    return found


def holds_foreign_text(path):
    """Text beyond ASCII, written as itself or as a universal character name."""
    with open(path, encoding="utf-8") as f:
        return any(not literal.isascii() or UCN.search(literal)
                   for literal in literals(f.read()))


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
