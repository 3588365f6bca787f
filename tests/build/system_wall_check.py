#!/usr/bin/env python3
"""Compiles scratch files with the very command the build compiles a file of
the system with (game/Course.cpp's, from compile_commands.json): a file
including a header of the libraries the platform is built on must fail with
that header not found, so the system cannot reach them; and a file including
our <windows.h> and a header of the system must compile, which shows the
command itself works. The headers of libpng, libjpeg and fontconfig sit in
/usr/include itself, where every compile finds them: the include check
(tools/include_check.py) is what keeps those out of the system.
Usage: system_wall_check.py SOURCE_DIR COMPILE_COMMANDS_JSON"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

SYSTEM_FILE = "game/Course.cpp"
SOURCE, OUTPUT = "<source>", "<output>"

# what the scratch file includes, and the header it must not find (None: it
# must compile)
CASES = [
    ("#include <SDL.h>\n", "SDL.h"),
    ("#include <ft2build.h>\n", "ft2build.h"),
    ('#include <windows.h>\n#include "gfx/Dx8Draw.h"\n', None),
]


def system_command(source_dir, commands_file):
    """The compile command of SYSTEM_FILE, as (directory, arguments), with
    the source's argument replaced by SOURCE and the output's by OUTPUT."""
    wanted = os.path.realpath(os.path.join(source_dir, SYSTEM_FILE))
    with open(commands_file) as f:
        entries = json.load(f)
    for entry in entries:
        directory = entry["directory"]
        if os.path.realpath(os.path.join(directory, entry["file"])) != wanted:
            continue
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        output = arguments.index("-o") + 1
        arguments[output] = OUTPUT
        source = [os.path.realpath(os.path.join(directory, a)) for a in arguments].index(wanted)
        arguments[source] = SOURCE
        return directory, arguments
    raise SystemExit(f"{commands_file} holds no command for {SYSTEM_FILE}")


def compile_with(directory, arguments, text, scratch):
    """Compiles `text` with the command, in scratch files: (exit status,
    compiler's messages)."""
    source, output = os.path.join(scratch, "Wall.cpp"), os.path.join(scratch, "Wall.o")
    with open(source, "w") as f:
        f.write(text)
    command = [{SOURCE: source, OUTPUT: output}.get(a, a) for a in arguments]
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return done.returncode, done.stderr


def not_found(header, messages):
    """GCC's and clang's words for an include that names no file."""
    name = re.escape(header)
    return re.search(rf"{name}: No such file or directory|'{name}' file not found", messages)


def main():
    directory, arguments = system_command(os.path.realpath(sys.argv[1]), sys.argv[2])
    faults = []
    with tempfile.TemporaryDirectory(prefix="tovak-system-wall-") as scratch:
        for text, header in CASES:
            status, messages = compile_with(directory, arguments, text, scratch)
            if header is None and status != 0:
                faults.append(f"{text!r} does not compile:\n{messages}")
            elif header is not None and status == 0:
                faults.append(f"{text!r} compiles: the system's command finds {header}")
            elif header is not None and not not_found(header, messages):
                faults.append(f"{text!r} fails, but not for want of {header}:\n{messages}")
    for fault in faults:
        print(fault)
    headers = ", ".join(header for _, header in CASES if header)
    print("FAILED" if faults else f"the system's command finds none of {headers}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
