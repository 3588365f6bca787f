"""Reads a Windows shortcut (.lnk file): the target's local path and the
working directory, from the documented shell link layout."""

import struct

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
IS_UNICODE = 0x80
LOCAL_PATH = 1


def read_shortcut(data):
    """(target path, working directory or None) of a shortcut's bytes."""
    if struct.unpack_from("<I", data)[0] != 0x4C:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, local_path = struct.unpack_from("<IIIII", data, at)
        if info_flags & LOCAL_PATH:
            end = data.index(b"\0", at + local_path)
            target = data[at + local_path:end].decode("latin-1")
        at += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if flags & IS_UNICODE else 1
            text = data[at + 2:at + 2 + count * width]
            # Wine counts the string's terminating NUL in its length.
            strings[flag] = text.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
    return target, strings.get(HAS_WORKING_DIR)
