#!/usr/bin/env python3
"""Checks every #include of a source tree against the table below: which
room (a part of the tree with one role) may include which, and which rooms
may include third-party headers. Prints the graph of the rooms and the graph
of the platform's folders (platform/src/<folder>), and exits with status 1
when an include is not in the table, naming its file and line, or when the
platform's folders include each other in a cycle.

An include in angle brackets names a header of platform/include (that room,
or the seam), of the C or C++ standard library (open to every room), or else
a third-party one. A quoted include is looked for where the build looks: the
including file's folder, the root, platform/include, platform/src.
Usage: include_check.py [TREE]   (TREE defaults to the tree holding this script)"""

import os
import re
import subprocess
import sys

ANY = "anything"

# The system, from the top down.
SYSTEM = ["app", "game", "gfx", "input", "base"]

# Which rooms each room may include besides itself. Within platform/src,
# its folders include each other one way: a cycle among them fails.
MAY_INCLUDE = {
    # The system, layered, written against our Windows headers alone.
    "base": ["platform/include"],
    "gfx": ["base", "platform/include"],
    "input": ["base", "platform/include"],
    "game": ["gfx", "input", "base", "platform/include"],
    "app": ["game", "gfx", "input", "base", "platform/include"],
    # The stand-in for Windows: its public headers, the seam tests and tools
    # drive it through, its sources and the process entry.
    "platform/include": [],
    "seam": ["platform/include"],
    "platform/src": ["seam", "platform/include"],
    "platform/main": ["platform/include"],
    # What drives the program from outside, and the tests of everything.
    # Bench reaches the stand-in through the seam alone: none of its files
    # includes platform/src.
    "testkit": SYSTEM + ["seam", "platform/include"],
    "tools": SYSTEM + ["testkit", "seam", "platform/include"],
    "bench": SYSTEM + ["testkit", "seam", "platform/include"],
    "tests": ANY,
    # The Windows build's D3DX, over the Windows SDK, whose headers bear the
    # names of ours.
    "windows": ["platform/include"],
    # The browser's page: JavaScript.
    "web": [],
}

# Which rooms may include third-party headers, and which of them.
THIRD_PARTY = {
    "platform/src": ANY,  # SDL2, FreeType, fontconfig, libpng, libjpeg, emscripten, POSIX
    "testkit": ["unistd.h"],  # the scratch session's mkdtemp, setenv and chdir
    "bench": ANY,  # Google Benchmark; SDL2 and SDL2_ttf for its peers; dlfcn, POSIX
    "tests": ANY,
    "windows": ANY,  # the Windows SDK's own headers: wincodec.h, wrl/client.h
}

# Where a room's files are when not in the folder of its name. The longest
# match wins, so the seam's headers are not platform/include's.
PLACES = {"seam": ["platform/include/PlatformSeam.h", "platform/include/seam/"]}

# The headers of the C (C23) and C++ (C++23) standard libraries.
STANDARD = set("""
assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h
locale.h math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbit.h
stdbool.h stdckdint.h stddef.h stdint.h stdio.h stdlib.h stdnoreturn.h string.h
tgmath.h threads.h time.h uchar.h wchar.h wctype.h
cassert ccomplex cctype cerrno cfenv cfloat cinttypes ciso646 climits clocale
cmath csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio cstdlib
cstring ctgmath ctime cuchar cwchar cwctype
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare
complex concepts condition_variable coroutine deque exception execution expected
filesystem flat_map flat_set format forward_list fstream functional future
generator initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map mdspan memory memory_resource mutex new numbers numeric
optional ostream print queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span spanstream sstream stack
stacktrace stdexcept stdfloat stop_token streambuf string string_view strstream
syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())

SOURCES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:<([^>]+)>|"([^"]+)"|([A-Za-z_]\w*))')
QUOTED_PATHS = ["", "platform/include", "platform/src"]  # after the file's own folder
PLATFORM_FOLDERS = "platform/src/"
THIRD = "third-party"


def room_of(path):
    """The room a tree-relative path is in, or None."""
    best, room = "", None
    for name in MAY_INCLUDE:
        for place in PLACES.get(name, [name + "/"]):
            holds = path.startswith(place) if place.endswith("/") else path == place
            if holds and len(place) > len(best):
                best, room = place, name
    return room


def source_files(tree):
    """The tree's C and C++ files, relative to it: when the tree is a
    checkout, those git tracks and the new ones it does not ignore, otherwise
    all but those under build* folders."""
    top = subprocess.run(["git", "-C", tree, "rev-parse", "--show-toplevel"],
                         capture_output=True, text=True)
    if top.returncode == 0 and os.path.realpath(top.stdout.strip()) == os.path.realpath(tree):
        listed = subprocess.run(["git", "-C", tree, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True,
                                text=True, check=True).stdout.split("\0")
        files = [p for p in listed if os.path.isfile(os.path.join(tree, p))]
    else:
        files = []
        for base, dirs, names in os.walk(tree):
            dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
            files += [os.path.relpath(os.path.join(base, n), tree) for n in names]
    return sorted(p for p in files if p.endswith(SOURCES))


def includes(tree, path):
    """(line number, spelling, tree-relative target or None, standard?) per #include."""
    with open(os.path.join(tree, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            angled, quoted, macro = match.groups()
            if angled:
                target = os.path.join("platform/include", angled)
                found = os.path.isfile(os.path.join(tree, target))
                yield number, f"<{angled}>", target if found else None, angled in STANDARD
            elif quoted:
                yield number, f'"{quoted}"', find_quoted(tree, path, quoted), False
            else:
                yield number, macro, None, False


def find_quoted(tree, path, name):
    """The tree-relative file a quoted include of `path` names, or None."""
    for folder in [os.path.dirname(path)] + QUOTED_PATHS:
        target = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(tree, target)):
            return target
    return None


def allowed(room, target_room, spelling):
    """Whether the table lets `room` include `spelling`, a header of `target_room`."""
    if target_room == room or MAY_INCLUDE[room] == ANY:
        return True
    if target_room == THIRD:
        permitted = THIRD_PARTY.get(room, [])
        return permitted == ANY or spelling.strip("<>") in permitted
    return target_room in MAY_INCLUDE[room]


def permission(room):
    """What a room may include, said as a list."""
    parts = list(MAY_INCLUDE[room])
    third = THIRD_PARTY.get(room)
    if third == ANY:
        parts.append("third-party headers")
    elif third:
        parts += [f"<{header}>" for header in third]
    return ", ".join(parts) + " and the standard library" if parts else "the standard library"


def read_tree(tree):
    """The rooms' edges {room: {room: [where]}}, the platform's folder edges
    in the same form, and the faults."""
    rooms, folders, faults = {}, {}, []
    for path in source_files(tree):
        room = room_of(path)
        if room is None:
            faults.append(f"{path}: in no room of the include table")
            continue
        rooms.setdefault(room, {})
        folder = platform_folder(path)
        if folder:
            folders.setdefault(folder, {})
        for number, spelling, target, standard in includes(tree, path):
            if standard:
                continue
            where = f"{path}:{number}"
            target_room = (room_of(target) or "no room") if target else THIRD
            if target_room != room:
                rooms[room].setdefault(target_room, []).append(where)
            if not allowed(room, target_room, spelling):
                faults.append(f"{where}: includes {spelling} ({target_room}): "
                              f"{room} may include only {permission(room)}")
            target_folder = platform_folder(target) if target else None
            if folder and target_folder and target_folder != folder:
                folders[folder].setdefault(target_folder, []).append(where)
    return rooms, folders, faults


def platform_folder(path):
    """The folder of platform/src a tree-relative path is in, or None."""
    if not path.startswith(PLATFORM_FOLDERS):
        return None
    parts = path[len(PLATFORM_FOLDERS):].split("/")
    return parts[0] if len(parts) > 1 else None


def find_cycle(edges):
    """One cycle as a list of nodes (first == last), or None."""
    state = {}  # node -> "open" while on the path, "done" after

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for target in sorted(edges.get(node, {})):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path)
                if cycle:
                    return cycle
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node, [])
            if cycle:
                return cycle
    return None


def print_graph(title, edges):
    print(title)
    for node in sorted(edges):
        targets = sorted(edges[node])
        print(f"  {node} -> {', '.join(targets)}" if targets else f"  {node}")


def cycle_faults(edges):
    cycle = find_cycle(edges)
    if cycle is None:
        print("no cycle")
        return []
    faults = ["cycle: " + " -> ".join(cycle)]
    for source, target in zip(cycle, cycle[1:]):
        faults += [f"  {source} -> {target}: {where}" for where in edges[source][target]]
    return faults


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tree = sys.argv[1] if len(sys.argv) > 1 else here
    if not os.path.isdir(tree):
        print(f"include_check.py: no folder {tree}", file=sys.stderr)
        return 2
    rooms, folders, faults = read_tree(tree)
    print_graph("rooms:", rooms)
    print_graph("platform/src folders:", folders)
    faults += cycle_faults(folders)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
