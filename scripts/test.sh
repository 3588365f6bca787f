#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test, in the normal
# build (whose program must carry the release build's protections), on the
# Debian package, on the Windows zip and installer and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then runs the fuzz
# targets for a short while, then builds the game for the browser and plays
# it there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# Like every Python script, the checks below run with the repository root on
# their import path.
export PYTHONPATH=$PWD

# The checks before a commit: the sources' layout, the includes of the whole
# tree, the shell scripts and the Python files.
scripts/check.sh

jobs=$(nproc)
scripts/build.sh build
scripts/check_hardening.sh build/tovak
ctest --test-dir build --output-on-failure -j "$jobs"

# The Debian package, unpacked and started as a player would.
deb=$(scripts/package.sh)
python3 tests/packaging/package_check.py "$deb" build/tests/tovak-xtool
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
scripts/check_hardening.sh "$unpacked/usr/lib/games/tovak/tovak"
rm -rf "$unpacked"

# The Windows downloads, read back, built twice, installed and played under Wine.
listed=$(scripts/package-windows.sh)
mapfile -t windows <<<"$listed"
python3 tests/windows/release_check.py build/tests/tovak-xtool "${windows[@]}"

# The Windows program under Wine ran above; it has no sanitizer build.
scripts/build.sh build-asan -DTOVAK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
# The list of suppressions used would end up in the standard error that
# tests compare.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE windows

scripts/fuzz.sh 20

# The browser build: the headless tool under node against the native one, and
# the page played in Debian's Chromium by playwright-core, installed from the
# committed lock into the build tree.
scripts/build-web.sh build-web >/dev/null
python3 tests/web/headless_node.py build/tools/tovak-headless build-web/wasm/tools/tovak-headless.js
npm_dir=build-web/npm
if ! cmp -s tests/web/package-lock.json "$npm_dir/package-lock.json" ||
   [[ ! -d $npm_dir/node_modules ]]; then
  mkdir -p "$npm_dir"
  cp tests/web/package.json tests/web/package-lock.json "$npm_dir/"
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund)
fi
python3 tests/web/browser_play.py build-web/site "$npm_dir/node_modules" build/tovak
