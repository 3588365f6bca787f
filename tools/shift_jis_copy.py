#!/usr/bin/env python3
"""Writes a copy of a UTF-8 C++ source whose ordinary string and character
literals hold their text beyond ASCII as octal escapes of its code page 932
(Shift-JIS) bytes, for compilers without -fexec-charset=CP932 (clang,
emscripten's among them): compiled, the copy holds the bytes GCC makes of the
original. Octal, not hexadecimal, escapes: they end after three digits, so a
following letter or digit is never taken into them. A line directive keeps
diagnostics pointing at the original.
Usage: shift_jis_copy.py SOURCE COPY"""

import os
import sys

from pysupport.cpp_literals import ENCODING_PREFIXES, literal_spans


def escaped(body):
    return "".join(c if c.isascii() else "".join(f"\\{b:03o}" for b in c.encode("cp932"))
                   for c in body)


def converted(text, name):
    """The text with its literals escaped; fails on text beyond ASCII in a
    literal whose bytes no escape can give (raw or with an encoding prefix)."""
    pieces, at = [], 0
    for start, end, pre, raw in literal_spans(text):
        body = text[start:end]
        if body.isascii():
            continue
        line = text.count("\n", 0, start) + 1
        if raw or pre in ENCODING_PREFIXES:
            raise SystemExit(f"{name}:{line}: Shift-JIS text in a literal that cannot take escapes")
        pieces += [text[at:start], escaped(body)]
        at = end
    return "".join(pieces) + text[at:]


def main():
    source, copy = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    try:
        body = converted(text, source)
    except UnicodeEncodeError as error:
        raise SystemExit(f"{source}: {error.object[error.start:error.end]!r} has no Shift-JIS form")
    os.makedirs(os.path.dirname(os.path.abspath(copy)), exist_ok=True)
    with open(copy, "w", encoding="utf-8") as f:
        f.write(f'#line 1 "{os.path.abspath(source)}"\n' + body)


if __name__ == "__main__":
    main()
