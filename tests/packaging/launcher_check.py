#!/usr/bin/env python3
"""The game's launcher, configured as it is installed, in a scratch tree
laid out as the package lays it out, with a stand-in for the program that
says where it was started. Each case gives the launcher an environment and
folders, and expects it either to start the program in the state directory
it names, or to refuse with a line naming the folder at fault. The cases
with another user's folders need root, as in CI; elsewhere they are left
out.
Usage: launcher_check.py CONFIGURED_LAUNCHER"""

import os
import shutil
import subprocess
import sys
import tempfile

NOBODY = 65534
PROGRAM = """#!/bin/sh
echo "started in $(pwd)"
"""


class Tree:
    """The installed layout, a home, and a passwd lookup the test decides."""

    def __init__(self, base, launcher):
        self.base = base
        self.launcher = os.path.join(base, "usr", "games", "tovak")
        os.makedirs(os.path.dirname(self.launcher))
        shutil.copy(launcher, self.launcher)
        os.chmod(self.launcher, 0o755)
        program = os.path.join(base, "usr", "lib", "games", "tovak", "tovak")
        os.makedirs(os.path.dirname(program))
        with open(program, "w") as f:
            f.write(PROGRAM)
        os.chmod(program, 0o755)
        os.makedirs(os.path.join(base, "usr", "share", "games", "tovak", "bmp"))
        self.tools = os.path.join(base, "tools")
        os.makedirs(self.tools)

    def path(self, *parts):
        return os.path.join(self.base, *parts)

    def passwd_home(self, home):
        """The home directory getent reports for the user; None: no entry."""
        entry = f"player:x:{os.getuid()}:{os.getgid()}::{home}:/bin/sh" if home else ""
        getent = os.path.join(self.tools, "getent")
        with open(getent, "w") as f:
            f.write(f"#!/bin/sh\n[ \"$1 $2\" = \"passwd {os.getuid()}\" ] && "
                    f"{'echo ' + repr(entry) if entry else 'exit 2'}\n")
        os.chmod(getent, 0o755)

    def start(self, env):
        env = {"PATH": self.tools + ":" + os.environ["PATH"], **env}
        return subprocess.run([self.launcher], env=env, cwd=self.base, capture_output=True,
                              text=True, timeout=30)


def folder(path, mode=0o700, owner=None):
    os.makedirs(path, exist_ok=True)
    os.chmod(path, mode)
    if owner is not None:
        os.chown(path, owner, owner)


def link(target, path, owner=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.symlink(target, path)
    if owner is not None:
        os.lchown(path, owner, owner)


# Each case: its name, whether it needs root, what it makes under the base
# (a function of the tree), its environment (paths under the base), and
# either ("starts", state directory) or ("refuses", words of the line).
def cases():
    home = {"HOME": "home"}
    return [
        ("HOME set", False, lambda t: None, home,
         ("starts", "home/.local/state/tovak")),
        ("HOME unset: the passwd entry's home", False,
         lambda t: t.passwd_home(t.path("passwd-home")), {},
         ("starts", "passwd-home/.local/state/tovak")),
        ("HOME relative: the passwd entry's home", False,
         lambda t: t.passwd_home(t.path("passwd-home")), {"HOME": "relative/home"},
         ("starts", "passwd-home/.local/state/tovak")),
        ("HOME unset and no passwd entry", False, lambda t: t.passwd_home(None), {},
         ("refuses", "HOME is not set")),
        ("a folder above that others may write", False,
         lambda t: folder(t.path("shared"), 0o777), {**home, "XDG_STATE_HOME": "shared/state"},
         ("refuses", "shared may be written by others")),
        ("a folder above that its group may write", False,
         lambda t: folder(t.path("group"), 0o770), {**home, "XDG_STATE_HOME": "group/a/b"},
         ("refuses", "group may be written by others")),
        ("a sticky folder above, the next one down the player's", False,
         lambda t: (folder(t.path("sticky"), 0o1777), folder(t.path("sticky", "mine"))),
         {**home, "XDG_STATE_HOME": "sticky/mine"}, ("starts", "sticky/mine/tovak")),
        ("a sticky folder above, the next one down made by the launcher", False,
         lambda t: folder(t.path("sticky"), 0o1777), {**home, "XDG_STATE_HOME": "sticky/new"},
         ("starts", "sticky/new/tovak")),
        ("a sticky folder above, the next one down another user's", True,
         lambda t: (folder(t.path("sticky"), 0o1777),
                    folder(t.path("sticky", "theirs"), 0o755, NOBODY),
                    folder(t.path("sticky", "theirs", "mine"))),
         {**home, "XDG_STATE_HOME": "sticky/theirs/mine"},
         ("refuses", "sticky/theirs is not yours")),
        ("a folder above that belongs to another user", True,
         lambda t: (folder(t.path("theirs"), 0o755, NOBODY), folder(t.path("theirs", "mine"))),
         {**home, "XDG_STATE_HOME": "theirs/mine"}, ("refuses", "theirs belongs to another user")),
        ("the state directory sticky and open to all", False,
         lambda t: folder(t.path("state", "tovak"), 0o1777), {**home, "XDG_STATE_HOME": "state"},
         ("refuses", "state/tovak may be written by others")),
        ("the state directory a link", False,
         lambda t: (folder(t.path("elsewhere")), link(t.path("elsewhere"),
                                                      t.path("state", "tovak"))),
         {**home, "XDG_STATE_HOME": "state"}, ("refuses", "state/tovak is a symbolic link")),
        ("a link above, to a folder of the player's", False,
         lambda t: (folder(t.path("private")), link(t.path("private"), t.path("home", "state"))),
         {**home, "XDG_STATE_HOME": "home/state"}, ("starts", "home/state/tovak")),
        ("a link above, to a folder under one that others may write", False,
         lambda t: (folder(t.path("shared"), 0o777), folder(t.path("shared", "mine")),
                    link(t.path("shared", "mine"), t.path("home", "state"))),
         {**home, "XDG_STATE_HOME": "home/state"}, ("refuses", "shared may be written by others")),
        ("a link above that belongs to another user", True,
         lambda t: (folder(t.path("private")),
                    link(t.path("private"), t.path("home", "state"), NOBODY)),
         {**home, "XDG_STATE_HOME": "home/state"},
         ("refuses", "home/state belongs to another user")),
    ]


def run_case(launcher, case):
    name, needs_root, make, env, (outcome, expected) = case
    base = tempfile.mkdtemp(prefix="tovak-launcher-")
    try:
        tree = Tree(base, launcher)
        folder(tree.path("home"))
        make(tree)
        env = {key: value if value.startswith("relative") else tree.path(value)
               for key, value in env.items()}
        done = tree.start(env)
        said = (done.stdout + done.stderr).strip()
        if outcome == "starts":
            wanted = f"started in {tree.path(expected)}"
            if done.returncode != 0 or done.stdout.strip() != wanted:
                return f"{name}: status {done.returncode}, said {said!r}; expected {wanted!r}"
        else:
            refused = (done.returncode != 0 and done.stdout == "" and
                       done.stderr.startswith("tovak: ") and expected in done.stderr and
                       done.stderr.count("\n") == 1)
            if not refused:
                return (f"{name}: status {done.returncode}, said {said!r}; expected one "
                        f"refusal naming {expected!r}")
        return None
    finally:
        shutil.rmtree(base)


def main():
    launcher = os.path.abspath(sys.argv[1])
    faults, skipped = [], 0
    for case in cases():
        if case[1] and os.geteuid() != 0:
            skipped += 1
            continue
        fault = run_case(launcher, case)
        if fault:
            faults.append(fault)
    for fault in faults:
        print("FAIL:", fault)
    note = f", {skipped} skipped (they need root)" if skipped else ""
    print(f"launcher: {len(cases()) - skipped - len(faults)} cases passed{note}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
