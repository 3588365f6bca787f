#!/usr/bin/env bash
# Cross-builds tovak.exe for 64-bit Windows with mingw-w64:
#   build-windows.sh [DIR, default build-windows] [cmake options...]
# The program lands in DIR/tovak.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
shift || true
cmake -S windows -B "$dir" -G Ninja --toolchain "$PWD/cmake/mingw-w64-x86_64.cmake" "$@" >/dev/null
cmake --build "$dir"
