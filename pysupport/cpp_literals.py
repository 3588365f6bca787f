"""The string and character literals of C++ source text, found by a small
scanner that knows comments, raw strings, encoding prefixes and digit
separators: enough for our own sources, not a full C++ lexer."""

import re

RAW_START = re.compile(r'R"([^()\\ ]{0,16})\(')
ENCODING_PREFIXES = ("u8", "u", "U", "L")


def prefix(text, at):
    """The identifier characters just before `at`: a literal's encoding prefix."""
    start = at
    while start and (text[start - 1].isalnum() or text[start - 1] == "_"):
        start -= 1
    return text[start:at]


def literal_spans(text):
    """(start, end, prefix, raw) of the body of every literal, outside comments;
    a raw literal's prefix leaves out its R."""
    spans, i = [], 0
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
            spans.append((raw.end(), end, prefix(text, i), True))
            i = end + len(close)
        elif text[i] == "'" and i and text[i - 1].isdigit():
            i += 1  # a digit separator
        elif text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < len(text) and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            spans.append((i + 1, j, prefix(text, i), False))
            i = j + 1
        else:
            i += 1
    return spans


def ordinary_literals(text):
    """The bodies of the literals whose bytes the execution character set
    decides: those without an encoding prefix (u8, u, U, L)."""
    return [text[start:end] for start, end, pre, _ in literal_spans(text)
            if pre not in ENCODING_PREFIXES]
