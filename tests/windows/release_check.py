#!/usr/bin/env python3
"""Checks the release's two Windows downloads as a player gets them.

The program in the zip: stripped, protected, without a time stamp, and
carrying the icon tools/make_icon.py draws, the version of
packaging/changelog and its manifest. A second build, from a copy of the
sources in another folder, gives the same bytes. Then, under Wine in a fresh
prefix and on an Xvfb of its own: the zip unpacked into a folder whose name
has a space starts and shows the title screen; the installer, run silently,
puts the files, the Start-menu shortcut and the uninstall entry in place; the
game started from the shortcut's target and working directory shows the
title screen and writes its log there; the uninstaller, run silently, leaves
no file, shortcut or entry. Every Wine call runs under a timeout, and no
process of the prefix is left running.
Usage: release_check.py TOVAK_XTOOL ZIP SETUP"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile

from pysupport import game_model, pe_file, screen_model
from pysupport.faces import wine_face
from pysupport.paths import BITMAPS, ROOT
from pysupport.screen_compare import text_boxes
from pysupport.scripted_game import game_after
from pysupport.shell_link import read_shortcut
from pysupport.window_session import SCREEN, Session
from pysupport.wine import (WINE_TIMEOUT, StepFailed, WinePrefix, expect_exit_zero,
                            kill_if_running, raise_faults, wine_env)
from pysupport.wine_screen import Expected
from pysupport.xvfb import Xvfb

ZIP_CONTENTS = ["README.txt", "bmp/map0.bmp", "bmp/map1.bmp", "bmp/player.bmp", "tovak.exe"]
INSTALLED = sorted(ZIP_CONTENTS + ["uninstall.exe"])
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovak"
# ASLR with a 64-bit address space, and non-executable data.
PROTECTIONS = 0x160
ICON_SIZES = [16, 32, 48, 256]
# Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}
MANIFEST = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_SETTINGS = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"


def changelog_version():
    with open(os.path.join(ROOT, "packaging", "changelog")) as f:
        return re.match(r"tovak \((\d+\.\d+\.\d+)\) ", f.readline()).group(1)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Release:
    """The two downloads and what the check learns of them on the way."""

    def __init__(self, zip_path, setup_path):
        self.zip, self.setup = zip_path, setup_path
        self.version = changelog_version()
        with zipfile.ZipFile(zip_path) as archive:
            self.names = sorted(archive.namelist())
            self.program = archive.read("tovak.exe") if "tovak.exe" in self.names else b""


def check_names(release):
    names = (os.path.basename(release.zip), os.path.basename(release.setup))
    expected = (f"tovak-{release.version}-windows-x64.zip", f"tovak-{release.version}-setup.exe")
    if names != expected:
        raise StepFailed(f"the downloads are {names}, {expected} expected")
    if release.names != ZIP_CONTENTS:
        raise StepFailed(f"the zip holds {release.names}")


def check_program(release):
    """The headers of a stripped, protected program without a time stamp."""
    program = pe_file.PeFile(release.program)
    faults = []
    if program.machine != 0x8664:
        faults.append(f"machine {program.machine:#x}")
    if program.time_stamp != 0:
        faults.append(f"time stamp {program.time_stamp:#x}")
    if program.dll_characteristics & PROTECTIONS != PROTECTIONS:
        faults.append(f"DllCharacteristics {program.dll_characteristics:#x}")
    # Stripped: no symbol table, and no debug section, whose long names
    # would stand as /N offsets into that table.
    if program.symbol_table or program.symbol_count:
        faults.append(f"{program.symbol_count} symbols")
    kept = [name for name, *_ in program.sections if name.startswith((".debug", "/"))]
    if kept:
        faults.append(f"debug sections {kept}")
    if faults:
        raise StepFailed("; ".join(faults))
    return program.resources()


def drawn_icon(work):
    path = os.path.join(work, "drawn.ico")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_icon.py"), path],
                   check=True, capture_output=True, timeout=120)
    with open(path, "rb") as f:
        return pe_file.ico_images(f.read())


def check_icon(resources, work):
    """One icon group of the four sizes, each image what make_icon.py draws."""
    groups = [data for (kind, _), data in resources.items() if kind == pe_file.RT_GROUP_ICON]
    if len(groups) != 1:
        raise StepFailed(f"{len(groups)} icon groups")
    entries = pe_file.icon_group(groups[0])
    sizes = [width for width, height, _ in entries if width == height]
    if sorted(sizes) != ICON_SIZES:
        raise StepFailed(f"icon sizes {entries}")
    drawn = drawn_icon(work)
    for width, height, icon_id in entries:
        if resources.get((pe_file.RT_ICON, icon_id)) != drawn[(width, height)]:
            raise StepFailed(f"the {width} px icon is not what tools/make_icon.py draws")


def check_version(resources, version):
    file_version, product_version, strings = pe_file.version_info(
        resources[(pe_file.RT_VERSION, 1)])
    numbers = tuple(int(n) for n in version.split(".")) + (0,)
    got = {"file version": file_version, "product version": product_version,
           "FileVersion": strings.get("FileVersion"), "ProductVersion": strings.get("ProductVersion"),
           "ProductName": strings.get("ProductName"),
           "OriginalFilename": strings.get("OriginalFilename")}
    expected = {"file version": numbers, "product version": numbers, "FileVersion": version,
                "ProductVersion": version, "ProductName": "Tovak", "OriginalFilename": "tovak.exe"}
    wrong = {key: value for key, value in got.items() if value != expected[key]}
    if wrong:
        raise StepFailed(f"version information {wrong}, expected {expected}")


def check_manifest(resources, version):
    """The process manifest: run as the user, the supported Windows
    versions, not DPI-aware (Windows scales the window)."""
    manifest = ElementTree.fromstring(resources[(pe_file.RT_MANIFEST, 1)])
    identity = manifest.find(f"{MANIFEST}assemblyIdentity")
    level = manifest.find(f".//{ASM_V3}requestedExecutionLevel")
    systems = {e.get("Id") for e in manifest.iter(f"{COMPATIBILITY}supportedOS")}
    aware = manifest.find(f".//{WINDOWS_SETTINGS}dpiAware")
    got = (identity is not None and identity.get("version"), level is not None and level.get("level"),
           systems, aware is not None and aware.text)
    expected = (version + ".0", "asInvoker", SUPPORTED_OS, "false")
    if got != expected:
        raise StepFailed(f"manifest (version, level, systems, dpiAware) {got}, expected {expected}")


def copy_of_sources(destination):
    """The repository in another folder, without its build folders and git's own."""
    def ignored(folder, names):
        if os.path.samefile(folder, ROOT):
            return [name for name in names if name.startswith(("build", ".git"))]
        return []
    shutil.copytree(ROOT, destination, ignore=ignored, symlinks=True)


def check_second_build(release, work):
    """Built again from a copy of the sources elsewhere, into another build
    folder, both downloads are the same bytes."""
    sources = os.path.join(work, "second copy", "tovak")
    copy_of_sources(sources)
    done = subprocess.run([os.path.join(sources, "scripts", "package-windows.sh"),
                           os.path.join(work, "second build")], capture_output=True, text=True,
                          timeout=900, stdin=subprocess.DEVNULL)
    if done.returncode != 0:
        raise StepFailed(f"package-windows.sh gave {done.returncode}: {done.stderr[-800:]}")
    second = done.stdout.splitlines()
    for first, again in zip((release.zip, release.setup), second):
        print(f"{sha256(first)}  {os.path.basename(first)} (and the second build's: {sha256(again)})")
        with open(first, "rb") as a, open(again, "rb") as b:
            if a.read() != b.read():
                raise StepFailed(f"{os.path.basename(first)} differs between the two builds")


class Player:
    """A Wine prefix of the check's own with a scratch home, and an Xvfb."""

    def __init__(self, work, xtool, display):
        self.home = os.path.join(work, "home")
        os.makedirs(self.home, exist_ok=True)
        self.wine = WinePrefix(work)
        env = wine_env(self.wine.prefix)
        # No menu entries or icons of the shortcut in anybody's home.
        env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
        env["HOME"] = self.home
        self.wine.env.update(env)
        self.shots = os.path.join(work, "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.session = Session(["wine"], xtool, self.shots, display, env=env)

    def unix_path(self, windows_path):
        return self.wine.run("winepath", "-u", windows_path).strip()

    def folder(self, variable):
        """A folder of the user's profile, as Windows names it."""
        return self.wine.run("wine", "cmd", "/c", f"echo %{variable}%").strip()

    def wine_call(self, *args):
        """A Wine program run to its end, and every process it started too."""
        self.wine.run("wine", *args)
        self.wine.run("wineserver", "--wait")

    def registry(self, key):
        """{name: value} of a registry key, or None when there is none."""
        done = subprocess.run(["wine", "reg", "query", key], env=self.wine.env,
                              capture_output=True, text=True, timeout=WINE_TIMEOUT,
                              stdin=subprocess.DEVNULL)
        if done.returncode != 0:
            return None
        return dict(re.findall(r"^\s+(\S+)\s+REG_\w+\s+(.*?)\r?$", done.stdout, re.M))


def title_screen(player, program, folder, case):
    """Starts the program in the folder, waits for the title screen and reads
    its text, closes the window; the log's first line must be in the folder."""
    textures = screen_model.game_textures(BITMAPS)
    title = Expected(game_after([()]), textures)
    box = text_boxes(game_model.TITLE)[-1]
    session = player.session
    game = subprocess.Popen(["wine", program], cwd=folder, env=session.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, start_new_session=True)
    try:
        windows = session.find_window(timeout=30)
        if len(windows) != 1:
            raise StepFailed(f"{len(windows)} windows titled 'Tovak'")
        window = windows[0]
        shot = session.wait_for(window, case, lambda s: title.shown_by(s) and title.text_in(s, box))
        if shot is None:
            raise StepFailed("the title screen never showed")
        title.check_text(session, case, shot, wine_face())
        raise_faults(session)
        session.run(session.xtool, "close", window)
        expect_exit_zero(game)
    finally:
        kill_if_running(game)
    log = os.path.join(folder, "DEBUG.TXT")
    first = open(log, "rb").readline() if os.path.exists(log) else b""
    if not first.startswith(b"CDx8App::initD3D D3DDISPLAYMODE:"):
        raise StepFailed(f"the log {log} starts {first!r}")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")
                  for top, _, names in os.walk(folder) for name in names)


def play_zip(player, release, work):
    folder = os.path.join(work, "Tovak download")
    with zipfile.ZipFile(release.zip) as archive:
        archive.extractall(folder)
    title_screen(player, os.path.join(folder, "tovak.exe"), folder, "zip")


def install(player, release):
    """Runs the installer silently; the install folder, its files, the
    shortcut's target and working directory, and the uninstall entry."""
    player.wine_call(release.setup, "/S")
    install_dir = player.folder("LOCALAPPDATA") + r"\Programs\Tovak"
    unix_dir = player.unix_path(install_dir)
    installed = files_under(unix_dir) if os.path.isdir(unix_dir) else []
    if installed != INSTALLED:
        raise StepFailed(f"{install_dir} holds {installed}")
    with open(os.path.join(unix_dir, "tovak.exe"), "rb") as f:
        if f.read() != release.program:
            raise StepFailed("the installed tovak.exe is not the zip's")
    shortcut = player.unix_path(player.folder("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs\Tovak.lnk")
    if not os.path.isfile(shortcut):
        raise StepFailed("no Start-menu shortcut")
    with open(shortcut, "rb") as f:
        target, working_dir = read_shortcut(f.read())
    if (target or "").lower() != (install_dir + r"\tovak.exe").lower() or \
            (working_dir or "").lower() != install_dir.lower():
        raise StepFailed(f"the shortcut starts {target!r} in {working_dir!r}")
    check_uninstall_entry(player, release, install_dir)
    return target, working_dir, shortcut


def check_uninstall_entry(player, release, install_dir):
    entry = player.registry(UNINSTALL_KEY) or {}
    uninstaller = f'"{install_dir}\\uninstall.exe"'
    expected = {"DisplayName": "Tovak", "DisplayVersion": release.version,
                "InstallLocation": install_dir, "UninstallString": uninstaller,
                "QuietUninstallString": uninstaller + " /S"}
    got = {key: entry.get(key) for key in expected}
    if got != expected:
        raise StepFailed(f"the uninstall entry is {entry}, expected {expected}")


def uninstall(player, working_dir, shortcut):
    player.wine_call(working_dir + r"\uninstall.exe", "/S")
    unix_dir = player.unix_path(working_dir)
    left = [path for path in (unix_dir, shortcut) if os.path.lexists(path)]
    if left:
        raise StepFailed(f"left behind: {left} {files_under(unix_dir) if os.path.isdir(unix_dir) else ''}")
    if player.registry(UNINSTALL_KEY) is not None:
        raise StepFailed("the uninstall entry is still there")


def check_under_wine(release, xtool, work, step):
    with Xvfb(*SCREEN) as xvfb:
        player = Player(work, xtool, xvfb.display)
        try:
            step("make the Wine prefix")
            player.wine.make_prefix()
            step("the zip in a folder with a space in its name")
            play_zip(player, release, work)
            step("the silent install")
            target, working_dir, shortcut = install(player, release)
            step("the installed game from its shortcut")
            title_screen(player, target, player.unix_path(working_dir), "installed")
            step("the silent uninstall")
            uninstall(player, working_dir, shortcut)
        finally:
            left = player.wine.end_wine_and_leftovers()
    step("no process of the Wine prefix left running")
    if left:
        raise StepFailed(f"processes {left} of the Wine prefix were still running")


def main():
    xtool, zip_path, setup_path = (os.path.abspath(a) for a in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix="tovak-release-")
    step = ["start"]
    started = time.monotonic()

    def now(name):
        step[0] = name
    failure = None
    try:
        release = Release(zip_path, setup_path)
        now("the downloads' names and the zip's files")
        check_names(release)
        now("the program's headers")
        resources = check_program(release)
        now("the program's icon")
        check_icon(resources, work)
        now("the program's version information")
        check_version(resources, release.version)
        now("the program's manifest")
        check_manifest(resources, release.version)
        now("a second build")
        check_second_build(release, work)
        check_under_wine(release, xtool, work, now)
    except Exception as error:  # noqa: BLE001 - whatever it was, it names its step
        failure = f"step '{step[0]}' failed: {type(error).__name__}: {error}"
    print(f"{time.monotonic() - started:.0f} s")
    if failure:
        # Kept: the screenshots, the unpacked zip and the second build; not
        # the Wine prefix (some 700 MB) nor the copy of the sources.
        for bulky in ("prefix", "second copy"):
            shutil.rmtree(os.path.join(work, bulky), ignore_errors=True)
        print(f"release: FAILED: {failure} (files kept in {work})")
        return 1
    shutil.rmtree(work)
    print("release: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
