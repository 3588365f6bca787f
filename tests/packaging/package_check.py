#!/usr/bin/env python3
"""Checks the game's Debian package as a player gets it: lintian on the
package, its dependencies against the libraries the program imports, the
layout unpacked with dpkg -x into a scratch root, its AppStream metadata
(appstreamcli's pedantic validation, the menu entry and the release of
packaging/changelog, as the manual page has it too), and the unpacked launcher
started with a scratch HOME on an Xvfb of its own, which must show the title
screen and put the log in the player's own directory, never in the
repository. Usage: package_check.py DEB TOVAK_XTOOL"""

import gzip
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from datetime import datetime

from pysupport import game_model, screen_model
from pysupport.faces import linux_face
from pysupport.paths import ROOT
from pysupport.screen_compare import matches, text_boxes, text_columns
from pysupport.scripted_game import game_after
from pysupport.window_session import SCREEN, Session
from pysupport.xvfb import Xvfb

PROGRAM = "usr/lib/games/tovak/tovak"
LAUNCHER = "usr/games/tovak"
BITMAPS = "usr/share/games/tovak/bmp"
ICON = "usr/share/icons/hicolor/96x96/apps/tovak.png"
APPSTREAM_ID = "io.github.tovak.tovak"
DESKTOP = f"usr/share/applications/{APPSTREAM_ID}.desktop"
METAINFO = f"usr/share/metainfo/{APPSTREAM_ID}.metainfo.xml"
MANUAL = "usr/share/man/man6/tovak.6.gz"
# Every file of the package, with its mode.
LAYOUT = {
    LAUNCHER: 0o755,
    PROGRAM: 0o755,
    BITMAPS + "/map0.bmp": 0o644,
    BITMAPS + "/map1.bmp": 0o644,
    BITMAPS + "/player.bmp": 0o644,
    DESKTOP: 0o644,
    METAINFO: 0o644,
    ICON: 0o644,
    MANUAL: 0o644,
    "usr/share/doc/tovak/changelog.gz": 0o644,
    "usr/share/doc/tovak/copyright": 0o644,
}


class Check:
    def __init__(self):
        self.faults = []

    def that(self, condition, fault):
        if not condition:
            self.faults.append(fault)
        return condition


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=120, **kwargs)


def check_lintian(deb, check):
    """Not even a note: no errors, warnings or informational tags."""
    done = run("lintian", "--fail-on", "error,warning,info", "--display-info", deb)
    tags = [line for line in done.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
    check.that(done.returncode == 0 and not tags, "lintian: " + "; ".join(tags or [done.stderr]))


def package_of_library(soname):
    """The installed package that ships the library the dynamic linker would load."""
    for line in run("ldconfig", "-p").stdout.splitlines():
        found = re.match(rf"\s+{re.escape(soname)} \(.*x86-64.*\) => (\S+)", line)
        if found:
            path = os.path.realpath(found.group(1))
            for candidate in (path, re.sub(r"^/usr/lib/", "/lib/", path)):
                owner = run("dpkg", "-S", candidate)
                if owner.returncode == 0:
                    return owner.stdout.split(":")[0]
    return None


def check_dependencies(deb, root, check):
    """Every library the program imports, and both fonts, are dependencies."""
    depends = run("dpkg-deb", "-f", deb, "Depends").stdout
    names = {re.match(r"\s*([^\s(]+)", part).group(1) for part in depends.split(",")}
    check.that({"fonts-dejavu-core", "fonts-ipafont-gothic"} <= names,
               f"Depends lacks the font packages: {depends.strip()}")
    dynamic = run("readelf", "-d", os.path.join(root, PROGRAM)).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", dynamic)
    check.that(any(n.startswith("libSDL2") for n in needed), f"the program imports {needed}")
    for soname in needed:
        package = package_of_library(soname)
        check.that(package in names, f"{soname} comes from {package}, not a dependency")


def check_layout(root, check):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            files[os.path.relpath(path, root)] = stat.S_IMODE(os.lstat(path).st_mode)
    check.that(files == LAYOUT, f"package files {sorted(files.items())}, expected {sorted(LAYOUT.items())}")
    for name in ("map0.bmp", "map1.bmp", "player.bmp"):
        check.that(same_bytes(os.path.join(root, BITMAPS, name), os.path.join(ROOT, "bmp", name)),
                   f"{name} is not the repository's bitmap")
    with open(os.path.join(root, PROGRAM), "rb") as f:
        check.that(f.read(4) == b"\x7fELF", "the program is not an ELF file")
    with open(os.path.join(root, LAUNCHER)) as f:
        check.that(f.readline() == "#!/bin/sh\n", "the launcher is not a /bin/sh script")
    bashisms = run("checkbashisms", os.path.join(root, LAUNCHER))
    check.that(bashisms.returncode == 0, f"launcher: {bashisms.stderr.strip()}")
    with gzip.open(os.path.join(root, MANUAL), "rt") as f:
        check.that(f.readline().startswith(".TH TOVAK 6"), "the manual page is not tovak(6)")
    check_desktop_entry(root, check)
    check_icon(root, check)


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def check_desktop_entry(root, check):
    with open(os.path.join(root, DESKTOP)) as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    command = os.path.join(root, "usr/games", entry.get("Exec", ""))
    check.that(os.path.isfile(command), f"the menu entry starts {entry.get('Exec')!r}, not the launcher")
    icon = os.path.join(root, "usr/share/icons/hicolor/96x96/apps", entry.get("Icon", "") + ".png")
    check.that(os.path.isfile(icon), f"the menu entry's icon {entry.get('Icon')!r} is not in the package")
    check.that("Game" in entry.get("Categories", "").split(";"), "the menu entry is not a game")


def changelog_release():
    """(version, date) of the latest entry of packaging/changelog."""
    with open(os.path.join(ROOT, "packaging", "changelog")) as f:
        text = f.read()
    version = re.match(r"tovak \(([^)]+)\)", text).group(1)
    signed = re.search(r"^ -- .*>  (.+)$", text, re.M).group(1)
    return version, datetime.strptime(signed, "%a, %d %b %Y %H:%M:%S %z").strftime("%Y-%m-%d")


def check_release(deb, root, check):
    """The package, the AppStream release and the manual page all carry the
    latest entry of packaging/changelog."""
    version, date = changelog_release()
    package = run("dpkg-deb", "-f", deb, "Version").stdout.strip()
    check.that(package == version, f"package version {package}, changelog {version}")
    with gzip.open(os.path.join(root, MANUAL), "rt") as f:
        heading = f.readline().strip()
    check.that(heading == f'.TH TOVAK 6 {date} "Tovak {version}" Games',
               f"the manual page's heading is {heading!r}")
    metainfo = ElementTree.parse(os.path.join(root, METAINFO)).getroot()
    releases = [(r.get("version"), r.get("date")) for r in metainfo.iter("release")]
    check.that(releases[:1] == [(version, date)], f"AppStream releases {releases}, latest {version} of {date} expected")


def check_appstream(root, check):
    """Valid for appstreamcli even in pedantic mode (offline: the screenshot's
    address is not fetched), with the parts software centres show, and tied
    to the menu entry."""
    path = os.path.join(root, METAINFO)
    done = run("appstreamcli", "validate", "--pedantic", "--no-net", "--explain", path)
    check.that(done.returncode == 0 and "Validation was successful." in done.stdout and
               not re.search(r"^[EWIP]: ", done.stdout, re.M), f"appstreamcli: {done.stdout}{done.stderr}")
    component = ElementTree.parse(path).getroot()
    found = {
        "id": component.findtext("id"),
        "launchable": component.findtext("launchable[@type='desktop-id']"),
        "summary": bool(component.findtext("summary")),
        "description": len(component.findall("description/p")) > 0,
        "keyboard": "keyboard" in [c.text for c in component.iter("control")],
        "content rating": component.find("content_rating") is not None,
        "screenshot": bool(component.findtext("screenshots/screenshot/image")),
        "binary": component.findtext("provides/binary"),
    }
    expected = {"id": APPSTREAM_ID, "launchable": os.path.basename(DESKTOP), "summary": True,
                "description": True, "keyboard": True, "content rating": True,
                "screenshot": True, "binary": os.path.basename(LAUNCHER)}
    check.that(found == expected, f"AppStream metadata {found}, expected {expected}")


def check_icon(root, check):
    """A 96 x 96 PNG, as its directory says, and what tools/make_icon.py draws."""
    path = os.path.join(root, ICON)
    with open(path, "rb") as f:
        head = f.read(24)
    check.that(head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (96, 96),
               "the icon is not a 96 x 96 PNG")
    with tempfile.TemporaryDirectory() as scratch:
        drawn = os.path.join(scratch, "tovak.png")
        run(sys.executable, os.path.join(ROOT, "tools", "make_icon.py"), drawn)
        check.that(os.path.exists(drawn) and same_bytes(drawn, path),
                   "the packaged icon is not what tools/make_icon.py draws")


class Player:
    """A scratch user: HOME, a runtime directory of its own and a working
    directory to start the launcher from."""

    def __init__(self, base, root, xtool, display):
        self.home = os.path.join(base, "home")
        self.cwd = os.path.join(base, "cwd")
        runtime = os.path.join(base, "runtime")
        shots = os.path.join(base, "shots")
        for folder in (self.home, self.cwd, runtime, shots):
            os.makedirs(folder)
        os.chmod(runtime, 0o700)
        self.launcher = os.path.join(root, LAUNCHER)
        self.bitmaps = os.path.join(root, BITMAPS)
        self.env = {"PATH": os.environ["PATH"], "HOME": self.home, "XDG_RUNTIME_DIR": runtime}
        if display:
            self.env["DISPLAY"] = display
        self.session = Session(self.launcher, xtool, shots, display)
        self.session.env = self.env

    def start(self, state_home):
        env = dict(self.env)
        if state_home is not None:
            env["XDG_STATE_HOME"] = state_home
        return subprocess.Popen([self.launcher], cwd=self.cwd, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def refused(self, state_home, check, case):
        """The launcher refuses to start; True when it did."""
        game = self.start(state_home)
        try:
            _, err = game.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            err = "it ran"
        return check.that(game.returncode != 0 and err.startswith("tovak: "),
                          f"{case}: the launcher started the game ({err.strip()})")


def play_title(player, state_home, check, case, title_screen=False):
    """Starts the launcher, waits for the window (and its title screen, whose
    text it reads), closes it."""
    game = player.start(state_home)
    session = player.session
    try:
        windows = session.find_window()
        if not check.that(len(windows) == 1, f"{case}: {len(windows)} windows titled 'Tovak'"):
            return
        window = windows[0]
        width, height = session.client_geometry(window)[2:]
        check.that((width, height) == (640, 480), f"{case}: client area {width} x {height}")
        if title_screen:
            textures = screen_model.game_textures(player.bitmaps)
            all_holes = screen_model.render(game_after([()]).course, 2.0, 0.0, *textures)
            box = text_boxes(game_model.TITLE)[-1]
            shot = session.wait_for(
                window, "title", lambda s: matches(s, all_holes) and text_columns(s, all_holes, box))
            check.that(shot is not None, f"{case}: the title screen never showed")
            session.check_text("title", shot, game_after([()]), all_holes, linux_face())
        session.run(session.xtool, "close", window)
        status = game.wait(timeout=10)
        check.that(status == 0, f"{case}: exit status {status} after the close box")
    except subprocess.TimeoutExpired:
        check.that(False, f"{case}: the close box did not end the game")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    check.faults += [f"{case}: {fault}" for fault in session.faults]
    session.faults = []


def check_game_dir(player, folder, check, case):
    """The per-user directory: the player's alone, the log in it, bmp/ a link
    to the installed bitmaps, and nothing left where the launcher was started."""
    mode = stat.S_IMODE(os.lstat(folder).st_mode) if os.path.lexists(folder) else None
    check.that(mode == 0o700, f"{case}: {folder} has mode {mode and oct(mode)}")
    link = os.path.join(folder, "bmp")
    check.that(os.path.islink(link) and os.readlink(link) == os.path.realpath(player.bitmaps),
               f"{case}: {link} is not a link to the installed bitmaps")
    log = os.path.join(folder, "DEBUG.TXT")
    first = open(log, "rb").readline() if os.path.exists(log) else b""
    check.that(first.startswith(b"CDx8App::initD3D D3DDISPLAYMODE:"), f"{case}: log {log} starts {first!r}")
    check.that(os.listdir(player.cwd) == [], f"{case}: the start directory holds {os.listdir(player.cwd)}")


def check_launcher(root, xtool, check):
    base = tempfile.mkdtemp(prefix="tovak-package-")
    with Xvfb(*SCREEN) as xvfb:
        player = Player(os.path.join(base, "window"), root, xtool, xvfb.display)
        home = player.home
        # XDG_STATE_HOME that does not exist yet: made, parents too, only for
        # the player; its name has a space, as home directories may.
        state = os.path.join(home, "my state", "nested")
        play_title(player, state, check, "XDG_STATE_HOME set", title_screen=True)
        check_game_dir(player, os.path.join(state, "tovak"), check, "XDG_STATE_HOME set")
        parent = stat.S_IMODE(os.stat(os.path.dirname(state)).st_mode)
        check.that(parent == 0o700, f"a state directory's parent was made with mode {oct(parent)}")
        # Unset, or relative (which the XDG rules say to ignore): the default
        # under HOME; a link left by an installation elsewhere is replaced.
        default = os.path.join(home, ".local", "state", "tovak")
        os.makedirs(default, mode=0o700)
        os.symlink("/nonexistent/tovak/bmp", os.path.join(default, "bmp"))
        for case, value in (("XDG_STATE_HOME unset", None), ("XDG_STATE_HOME relative", "state")):
            log = os.path.join(default, "DEBUG.TXT")
            if os.path.exists(log):
                os.remove(log)
            play_title(player, value, check, case)
            check_game_dir(player, default, check, case)
    check_refusals(os.path.join(base, "refusals"), root, xtool, check)
    if not check.faults:
        shutil.rmtree(base)
    else:
        check.faults.append(f"files kept in {base}")


def check_refusals(base, root, xtool, check):
    """Directories that others could write or redirect, or a player's own bmp,
    stop the launcher before the game starts (no display: it must not get that far)."""
    player = Player(base, root, xtool, None)
    state = os.path.join(player.home, "state")
    elsewhere = os.path.join(player.home, "elsewhere")
    os.makedirs(elsewhere)
    cases = [("a link in place of the directory", lambda d: os.symlink(elsewhere, d)),
             ("a directory others may write", lambda d: (os.makedirs(d), os.chmod(d, 0o770))),
             ("a player's own bmp directory", lambda d: os.makedirs(os.path.join(d, "bmp"), 0o700))]
    if os.getuid() == 0:
        cases.append(("another user's directory",
                      lambda d: (os.makedirs(d, 0o700), os.chown(d, 65534, 65534))))
    for case, make in cases:
        folder = os.path.join(state, "tovak")
        os.makedirs(state, mode=0o700, exist_ok=True)
        if os.path.lexists(folder) and not os.path.islink(folder):
            shutil.rmtree(folder)
        elif os.path.islink(folder):
            os.remove(folder)
        make(folder)
        if player.refused(state, check, case):
            check.that(os.listdir(elsewhere) == [], f"{case}: the launcher wrote through the link")
            own = os.path.join(folder, "bmp")
            check.that(not os.path.islink(own), f"{case}: the launcher made a link")


def repository_state():
    status = run("git", "-C", ROOT, "status", "--porcelain", "--ignored").stdout
    log = os.path.join(ROOT, "DEBUG.TXT")
    return status, os.stat(log).st_mtime_ns if os.path.exists(log) else None


def main():
    deb, xtool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    check = Check()
    before = repository_state()
    check_lintian(deb, check)
    with tempfile.TemporaryDirectory(prefix="tovak-root-") as root:
        unpacked = run("dpkg", "-x", deb, root)
        if check.that(unpacked.returncode == 0, f"dpkg -x: {unpacked.stderr}"):
            check_layout(root, check)
            check_appstream(root, check)
            check_release(deb, root, check)
            check_dependencies(deb, root, check)
            check_launcher(root, xtool, check)
    check.that(repository_state() == before, "the repository changed")
    for fault in check.faults:
        print(fault)
    print("package: ok" if not check.faults else "package: FAILED")
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main())
