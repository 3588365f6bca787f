#!/usr/bin/env bash
# Builds Tovak for the browser: build-web.sh [DIR, default build-web]
#
# The libraries come from DIR/libs (built once, scripts/build-web-libs.sh),
# the programs from DIR/wasm; DIR/site is the page, a static folder any web
# server can serve (scripts/serve-web.sh serves it here).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
scripts/deps.sh web

# Debian's emscripten runs its JavaScript tools with the machine's node,
# which finds their modules only here.
export NODE_PATH=/usr/share/nodejs
libs=$(scripts/build-web-libs.sh "$dir/libs")
# What CMake found in other libraries' folder no longer exists.
if ! grep -qxF "TOVAK_WEB_LIBS:UNINITIALIZED=$libs" "$dir/wasm/CMakeCache.txt" 2>/dev/null; then
  rm -rf "$dir/wasm"
fi
cmake -S . -B "$dir/wasm" -G Ninja --toolchain "$PWD/cmake/emscripten-wasm32.cmake" \
  -DTOVAK_WEB_LIBS="$libs" -DTOVAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >&2
# Its progress and any error go where the caller sees them; the page's
# folder alone is printed.
cmake --build "$dir/wasm" -j "${TOVAK_WEB_JOBS:-6}" >&2

site=$dir/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.js "$site/"
cp "$dir"/wasm/tovak.{js,wasm,data} "$site/"
echo "$site"
