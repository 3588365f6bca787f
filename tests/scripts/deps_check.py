#!/usr/bin/env python3
"""scripts/deps.sh against a stand-in for dpkg and apt: which names it
installs for each set, on a Debian and an Ubuntu package index, and when it
refreshes the index. Usage: deps_check.py DEPS_SH"""

import os
import subprocess
import sys
import tempfile

# The stand-ins keep their state in files of the folder they live in:
# installed (names), index and index-after-update (names apt knows), calls
# (one apt-get command line a line).
STUBS = {
    "dpkg-query": r'''#!/bin/sh
for name; do :; done
grep -qx -- "$name" "$(dirname "$0")/installed" || exit 1
printf 'install ok installed'
''',
    "apt-cache": r'''#!/bin/sh
[ "$1" = policy ] || exit 2
grep -qx -- "$2" "$(dirname "$0")/index" || exit 0
printf '%s:\n  Installed: (none)\n  Candidate: 1.0\n' "$2"
''',
    "apt-get": r'''#!/bin/sh
here=$(dirname "$0")
echo "$*" >>"$here/calls"
case " $* " in
  *" update "*) [ -f "$here/index-after-update" ] && cp "$here/index-after-update" "$here/index" ;;
esac
exit 0
''',
    "sudo": '#!/bin/sh\nexec "$@"\n',
}

PLAY_DEBIAN = ["cmake", "ninja-build", "g++", "pkg-config", "libsdl2-dev", "libpng-dev",
               "libjpeg62-turbo-dev", "libfreetype-dev", "libfontconfig-dev",
               "fonts-dejavu-core", "fonts-ipafont-gothic"]
PLAY_UBUNTU = [n.replace("libjpeg62-turbo-dev", "libjpeg-turbo8-dev") for n in PLAY_DEBIAN]
TEST_EXTRA = ["clang", "libclang-rt-dev", "libclang-common-14-dev", "libgtest-dev", "xvfb",
              "mingw-w64", "wine", "devscripts", "lintian", "dpkg-dev", "file"]
DEBIAN_INDEX = PLAY_DEBIAN + TEST_EXTRA
UBUNTU_INDEX = PLAY_UBUNTU + TEST_EXTRA
LOCK = "-o DPkg::Lock::Timeout=600"


def run_deps(deps, args, installed=(), index=(), index_after_update=None, sources=None):
    """(exit status, stderr, apt-get command lines) of one run of deps.sh;
    `sources` is the folder of apt's lists it may add to."""
    with tempfile.TemporaryDirectory() as stubs:
        for name, text in STUBS.items():
            path = os.path.join(stubs, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        for name, names in (("installed", installed), ("index", index),
                            ("index-after-update", index_after_update)):
            if names is not None:
                with open(os.path.join(stubs, name), "w") as f:
                    f.write("".join(n + "\n" for n in names))
        env = dict(os.environ, PATH=stubs + ":" + os.environ["PATH"],
                   TOVAK_APT_SOURCES=sources or os.path.join(stubs, "no-sources"))
        done = subprocess.run([deps, *args], env=env, capture_output=True, text=True, timeout=60)
        calls_path = os.path.join(stubs, "calls")
        calls = open(calls_path).read().splitlines() if os.path.exists(calls_path) else []
    return done.returncode, done.stderr, calls


def installs(calls):
    """The names of the one install command, or None when nothing was installed."""
    found = [c.split() for c in calls if "install" in c.split()]
    if len(found) != 1:
        return None if not found else ["more than one install:"] + calls
    words = found[0]
    return [w for w in words[words.index("install") + 1:] if not w.startswith("-")]


WEB_EXTRA = ["emscripten", "binaryen", "chromium"]


def web_faults(deps):
    """The web set adds the source index of the machine's own archive once,
    refreshing the index then, and installs the play set and the browser's."""
    faults = []
    index = DEBIAN_INDEX + WEB_EXTRA
    with tempfile.TemporaryDirectory() as sources:
        with open(os.path.join(sources, "debian.sources"), "w") as f:
            f.write("Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm\n")
        status, err, calls = run_deps(deps, ["web"], [], index, sources=sources)
        listed = os.path.join(sources, "tovak-sources.sources")
        entry = open(listed).read() if os.path.exists(listed) else ""
        names = set(installs(calls) or [])
        if status != 0 or not set(PLAY_DEBIAN + WEB_EXTRA) <= names:
            faults.append(f"web on a fresh Debian: status {status}, installed {sorted(names)} {err}")
        if not entry.startswith("Types: deb-src\nURIs: http://mirror.example/debian\n"):
            faults.append(f"web: the source index entry reads {entry!r}")
        if sum(1 for c in calls if c.endswith(" update")) != 1:
            faults.append(f"web: index updates {calls}")
        _, _, again = run_deps(deps, ["web"], PLAY_DEBIAN + WEB_EXTRA + ["dpkg-dev"], index,
                               sources=sources)
        if again:
            faults.append(f"web, all there: apt was called: {again}")
        os.remove(listed)
        _, _, fresh = run_deps(deps, ["web"], PLAY_DEBIAN + WEB_EXTRA + ["dpkg-dev"], index,
                               sources=sources)
        if fresh != [f"{LOCK} update"]:
            faults.append(f"web, all installed but no source index: apt calls {fresh}")
    return faults


def main():
    deps = os.path.abspath(sys.argv[1])
    faults = []

    def check(condition, fault):
        if not condition:
            faults.append(fault)

    # (case, arguments, installed, index, index after update,
    #  expected status, expected updates, expected names installed or None)
    cases = [
        ("play, all installed: apt is left alone",
         ["play"], PLAY_DEBIAN, DEBIAN_INDEX, None, 0, 0, None),
        ("play on a fresh Debian",
         ["play"], [], DEBIAN_INDEX, None, 0, 1, PLAY_DEBIAN),
        ("play on a fresh Ubuntu",
         ["play"], [], UBUNTU_INDEX, None, 0, 1, PLAY_UBUNTU),
        ("play, Ubuntu's name already installed",
         ["play"], PLAY_UBUNTU, UBUNTU_INDEX, None, 0, 0, None),
        ("play, an empty index is refreshed once",
         ["play"], [], [], DEBIAN_INDEX, 0, 1, PLAY_DEBIAN),
        ("play, a name no index has",
         ["play"], [], [], [n for n in DEBIAN_INDEX if "jpeg" not in n], 1, 1, None),
        ("no set", [], [], DEBIAN_INDEX, None, 2, 0, None),
        ("an unknown set", ["tests"], [], DEBIAN_INDEX, None, 2, 0, None),
    ]
    for case, args, installed, index, after, status, updates, names in cases:
        got_status, err, calls = run_deps(deps, args, installed, index, after)
        check(got_status == status, f"{case}: status {got_status}, expected {status} ({err.strip()})")
        got_updates = sum(1 for c in calls if c.endswith(" update"))
        check(got_updates == updates, f"{case}: {got_updates} index updates, expected {updates}")
        check(all(c.startswith(LOCK + " ") for c in calls), f"{case}: apt-get without the lock wait: {calls}")
        if names is not None or status != 0:
            check(installs(calls) == names, f"{case}: installed {installs(calls)}, expected {names}")
    # clang's own runtime package does not stand for the fuzzing runtime
    # where the index has the latter.
    _, _, calls = run_deps(deps, ["test"], PLAY_DEBIAN + ["clang", "libclang-common-14-dev"],
                           DEBIAN_INDEX)
    check("libclang-rt-dev" in (installs(calls) or []), f"test: the fuzzing runtime not installed: {calls}")

    # Each set holds the one before it, on a fresh machine.
    sets = {}
    for name in ("play", "package", "test"):
        sets[name] = set(installs(run_deps(deps, [name], [], DEBIAN_INDEX)[2]) or [])
    check(sets["play"] < sets["package"] < sets["test"], f"sets do not grow: {sets}")
    check(not {"clang", "libgtest-dev", "xvfb", "python3"} & sets["play"], f"play installs test tools: {sets['play']}")

    faults += web_faults(deps)
    for fault in faults:
        print(fault)
    print("ok" if not faults else "FAILED")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
