#!/usr/bin/env bash
# Installs what is missing, cross-builds tovak.exe and makes the release's
# two downloads for Windows:
#   package-windows.sh [DIR, default build-windows-release]
# Prints their paths, DIR/release/tovak-VERSION-windows-x64.zip and
# DIR/release/tovak-VERSION-setup.exe, one a line on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows-release}
{
  scripts/deps.sh windows
  rm -f "$dir"/release/tovak-*
  scripts/build-windows.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DTOVAK_WINDOWS_RELEASE=ON
  cmake --build "$dir" --target tovak_release
} >&2
cd "$dir"
ls -U "$PWD"/release/tovak-*-windows-x64.zip "$PWD"/release/tovak-*-setup.exe
