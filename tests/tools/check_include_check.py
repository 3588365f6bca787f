#!/usr/bin/env python3
"""Checks tools/include_check.py on small trees laid out as ours: a tree that
follows the include table passes and prints its graphs; each include the
table forbids (a third-party header in the system, an include running back
up the system, tests/ included from outside, the seam or platform/src from
the system) fails, named with its file and line; so does a cycle among
platform/src's folders; the standard headers pass everywhere.
Usage: check_include_check.py INCLUDE_CHECK"""

import os
import re
import subprocess
import sys
import tempfile

# A tree with a file or two in every room, each including what the table
# lets it include.
FOLLOWS_THE_TABLE = {
    "platform/include/windef.h": "#include <cstdint>\n",
    "platform/include/windows.h": "#include <windef.h>\n",
    "platform/include/d3d8.h": "#include <windef.h>\n",
    "platform/include/dinput.h": "#include <windef.h>\n",
    "platform/include/PlatformSeam.h": '#include "seam/HostSeam.h"\n',
    "platform/include/seam/HostSeam.h": "#include <windef.h>\n#include <functional>\n",
    "platform/src/host/Host.h": "#include <SDL.h>\n#include <windows.h>\n",
    "platform/src/host/linux/Host.cpp": '#include "host/Host.h"\n#include <unistd.h>\n',
    "platform/src/d3d8/Device.h": "#include <d3d8.h>\n#include FT_FREETYPE_H\n",
    "platform/src/d3d8/Device.cpp": ('#include "d3d8/Device.h"\n#include "Device.h"\n'
                                     '#include "host/Host.h"\n#include "PlatformSeam.h"\n'
                                     "#include <png.h>\n"),
    "platform/main/Main.cpp": "#include <windows.h>\n#include <string>\n",
    "base/LogBase.h": "#include <windows.h>\n#include <cstdio>\n",
    "gfx/Dx8Draw.h": '#include <d3d8.h>\n#include "base/LogBase.h"\n',
    "gfx/Dx8Draw.cpp": '#include "gfx/Dx8Draw.h"\n#include "Dx8Draw.h"\n// #include <SDL.h>\n',
    "input/Dx8Key.h": '#include <dinput.h>\n#include "base/LogBase.h"\n',
    "game/Course.h": '#include "gfx/Dx8Draw.h"\n#include "input/Dx8Key.h"\n',
    "app/App.h": '#include "game/Course.h"\n',
    "app/App.cpp": '#include "app/App.h"\n#include "base/LogBase.h"\n',
    "testkit/ScratchSession.cpp": "#include <unistd.h>\n#include <PlatformSeam.h>\n",
    "testkit/KeyScript.h": '#include "game/Course.h"\n',
    "tools/trace/TraceMain.cpp": ('#include "testkit/KeyScript.h"\n#include "app/App.h"\n'
                                  "#include <PlatformSeam.h>\n#include <iostream>\n"),
    "bench/RasterBench.cpp": ('#include <benchmark/benchmark.h>\n#include <SDL.h>\n'
                              '#include "testkit/KeyScript.h"\n'),
    "tests/support/Device.h": '#include "d3d8/Device.h"\n#include <gtest/gtest.h>\n',
    "tests/gfx/DrawTest.cpp": ('#include "tests/support/Device.h"\n#include "gfx/Dx8Draw.h"\n'
                               '#include "tools/trace/TraceMain.cpp"\n#include <X11/Xlib.h>\n'),
    "windows/d3dx8/d3dx8.h": "#include <d3d8.h>\n",
    "windows/d3dx8/Font.cpp": '#include "d3dx8.h"\n#include <wincodec.h>\n',
    "build/gfx/Generated.cpp": '#include <SDL.h>\n#include "app/App.h"\n',
    "tools/make_bitmaps.py": "# #include <SDL.h>\n",
}

ALL_STANDARD = "".join(f"#include <{header}>\n" for header in [
    "cstdio", "cstring", "cstdint", "climits", "cmath", "cstdarg", "stdio.h", "stdlib.h",
    "stdint.h", "time.h", "errno.h", "signal.h", "vector", "string", "string_view",
    "algorithm", "memory", "filesystem", "functional", "iostream", "bit", "span", "new",
    "initializer_list", "unordered_map", "optional", "random", "limits", "utility"])

SYSTEM_LIST = "base, platform/include and the standard library"
GAME_LIST = "gfx, input, base, platform/include and the standard library"
BENCH_LIST = ("app, game, gfx, input, base, testkit, seam, platform/include, "
              "third-party headers and the standard library")

# name, files added to (or replaced in) the tree, exit status, lines the
# output must hold; every fault the output names is among those lines.
CASES = [
    ("a tree that follows the table", {}, 0, [
        "rooms:",
        "  app -> base, game",
        "  base -> platform/include",
        "  bench -> testkit, third-party",
        "  game -> gfx, input",
        "  gfx -> base, platform/include",
        "  platform/include",
        "  platform/src -> platform/include, seam, third-party",
        "  tests -> gfx, platform/src, third-party, tools",
        "  testkit -> game, seam, third-party",
        "  tools -> app, seam, testkit",
        "  windows -> platform/include, third-party",
        "platform/src folders:",
        "  d3d8 -> host",
        "  host",
        "no cycle"]),
    ("the standard headers",
     {"base/Standard.h": ALL_STANDARD, "gfx/Standard.cpp": ALL_STANDARD},
     0, ["no cycle"]),
    ("the system including <SDL.h>",
     {"gfx/Window.cpp": "#include <cstdio>\n#include <SDL.h>\n"},
     1, [f"gfx/Window.cpp:2: includes <SDL.h> (third-party): gfx may include only {SYSTEM_LIST}"]),
    ("the system including <png.h>",
     {"game/Picture.cpp": '#include "game/Course.h"\n#include <png.h>\n'},
     1, [f"game/Picture.cpp:2: includes <png.h> (third-party): game may include only {GAME_LIST}"]),
    ("the system including a header through a macro",
     {"gfx/Text.cpp": "#include FT_FREETYPE_H\n"},
     1, [f"gfx/Text.cpp:1: includes FT_FREETYPE_H (third-party): "
         f"gfx may include only {SYSTEM_LIST}"]),
    ("gfx including app",
     {"gfx/Font.cpp": '#include "gfx/Dx8Draw.h"\n  #  include "app/App.h"\n'},
     1, [f'gfx/Font.cpp:2: includes "app/App.h" (app): gfx may include only {SYSTEM_LIST}']),
    ("bench including tests/",
     {"bench/TextBench.cpp": '#include "tests/support/Device.h"\n'},
     1, [f'bench/TextBench.cpp:1: includes "tests/support/Device.h" (tests): '
         f"bench may include only {BENCH_LIST}"]),
    ("the system including the seam and platform/src",
     {"input/Dx8Pad.cpp": '#include <PlatformSeam.h>\n#include "d3d8/Device.h"\n'},
     1, [f"input/Dx8Pad.cpp:1: includes <PlatformSeam.h> (seam): "
         f"input may include only {SYSTEM_LIST}",
         f'input/Dx8Pad.cpp:2: includes "d3d8/Device.h" (platform/src): '
         f"input may include only {SYSTEM_LIST}"]),
    ("testkit including a third-party header beyond its own",
     {"testkit/Window.cpp": "#include <unistd.h>\n#include <SDL.h>\n"},
     1, ["testkit/Window.cpp:2: includes <SDL.h> (third-party): testkit may include only app, "
         "game, gfx, input, base, seam, platform/include, <unistd.h> and the standard library"]),
    ("a file in no room",
     {"misc/Stray.cpp": ""},
     1, ["misc/Stray.cpp: in no room of the include table"]),
    ("a cycle among platform/src's folders",
     {"platform/src/host/Back.cpp": '#include "d3d8/Device.h"\n'},
     1, ["  host -> d3d8", "cycle: d3d8 -> host -> d3d8",
         "  d3d8 -> host: platform/src/d3d8/Device.cpp:3",
         "  host -> d3d8: platform/src/host/Back.cpp:1"]),
]

FAULT = re.compile(r"^(\S+:\d+: includes |\S+: in no room|cycle: )")


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run_case(tool, name, extra, status, lines):
    with tempfile.TemporaryDirectory(prefix="tovak-include-check-") as root:
        make_tree(root, dict(FOLLOWS_THE_TABLE, **extra))
        done = subprocess.run([sys.executable, tool, root], capture_output=True, text=True)
    got = done.stdout.splitlines()
    missing = [line for line in lines if line not in got]
    unexpected = [line for line in got if FAULT.match(line) and line not in lines]
    if done.returncode == status and not missing and not unexpected:
        return None
    return (f"{name}: exit {done.returncode} (want {status}), missing {missing}, "
            f"unexpected {unexpected}, output {done.stdout!r} {done.stderr!r}")


def main():
    tool = sys.argv[1]
    faults = [run_case(tool, *case) for case in CASES]
    missing_tree = subprocess.run([sys.executable, tool, "/nonexistent-tree"],
                                  capture_output=True, text=True)
    if missing_tree.returncode != 2:
        faults.append(f"a missing tree exits {missing_tree.returncode}")
    faults = [fault for fault in faults if fault]
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
