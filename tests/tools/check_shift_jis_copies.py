#!/usr/bin/env python3
"""Checks that the copies tools/shift_jis_copy.py makes for compilers without
-fexec-charset (the fuzz and browser builds' clang) hold the same Shift-JIS
bytes as GCC makes of the originals: every translation unit this build
compiles to Shift-JIS is compiled again, by GCC as the build does and by
clang from its copy, and the strings beyond ASCII of the two objects'
read-only data must be the same, and not none.
Usage: check_shift_jis_copies.py SOURCE_DIR COMPILE_COMMANDS_JSON CLANG"""

import json
import os
import shlex
import struct
import subprocess
import sys
import tempfile

FLAG = "-fexec-charset=CP932"
KEPT = ("-I", "-isystem", "-iquote", "-D", "-std=")
# Where GCC puts the literals, not their bytes: unoptimised, it merges no
# constants and leaves them among the other read-only data, unmarked, and
# AddressSanitizer moves them there too to pad them with red zones; these
# keep them in the string sections that an optimised build uses.
IN_STRING_SECTIONS = ["-fmerge-constants", "--param", "asan-globals=0"]


SHF_STRINGS = 0x20
SYSTEM_FOLDERS = ("app/", "gfx/", "input/", "game/")


def literal_strings(obj):
    """The strings beyond ASCII in an ELF64 object's sections of zero-ended
    strings, where compilers put string literals."""
    with open(obj, "rb") as f:
        data = f.read()
    shoff, = struct.unpack_from("<Q", data, 0x28)
    entsize, count = struct.unpack_from("<HH", data, 0x3A)
    headers = [struct.unpack_from("<IIQQQQ", data, shoff + i * entsize) for i in range(count)]
    found = set()
    for _, _, flags, _, offset, size in headers:
        if flags & SHF_STRINGS:
            found |= {s for s in data[offset:offset + size].split(b"\0") if not s.isascii()}
    return found


def clang_arguments(arguments):
    """The include paths, definitions and language standard of a compile."""
    kept, i = [], 0
    while i < len(arguments):
        argument = arguments[i]
        if argument in KEPT[:3]:
            kept += arguments[i:i + 2]
            i += 1
        elif argument.startswith(KEPT):
            kept.append(argument)
        i += 1
    return kept


def compare(entry, clang, copier, scratch):
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    source = os.path.join(entry["directory"], entry["file"])
    gcc_obj, clang_obj = os.path.join(scratch, "gcc.o"), os.path.join(scratch, "clang.o")
    copy = os.path.join(scratch, "copy.cpp")
    out = arguments.index("-o")
    gcc = arguments[:out + 1] + [gcc_obj] + arguments[out + 2:] + IN_STRING_SECTIONS
    subprocess.run(gcc, cwd=entry["directory"], check=True)
    subprocess.run([sys.executable, copier, source, copy], check=True)
    subprocess.run([clang, "-c", "-O2", *clang_arguments(arguments), "-iquote",
                    os.path.dirname(source), copy, "-o", clang_obj],
                   cwd=entry["directory"], check=True)
    return literal_strings(gcc_obj), literal_strings(clang_obj)


def main():
    source_dir, commands_file, clang = os.path.realpath(sys.argv[1]), sys.argv[2], sys.argv[3]
    copier = os.path.join(source_dir, "tools", "shift_jis_copy.py")
    with open(commands_file) as f:
        entries = [e for e in json.load(f)
                   if FLAG in (e.get("arguments") or shlex.split(e["command"]))
                   and os.path.relpath(os.path.join(e["directory"], e["file"]),
                                       source_dir).startswith(SYSTEM_FOLDERS)]
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for entry in entries:
            name = os.path.relpath(os.path.join(entry["directory"], entry["file"]), source_dir)
            gcc, copied = compare(entry, clang, copier, scratch)
            if not gcc:
                faults.append(f"{name}: GCC's object holds no Shift-JIS string")
            for text in sorted(gcc - copied):
                faults.append(f"{name}: only GCC's object holds {text!r}")
            for text in sorted(copied - gcc):
                faults.append(f"{name}: only the copy's object holds {text!r}")
            print(f"{name}: {len(gcc)} Shift-JIS strings")
    for fault in faults:
        print(fault)
    if not entries:
        faults.append("no translation unit is compiled to Shift-JIS")
    print("FAILED" if faults else f"{len(entries)} copies hold GCC's bytes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
