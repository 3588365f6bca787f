#!/usr/bin/env bash
# Configures and builds one configuration: build.sh DIR [cmake options...]
set -euo pipefail
if [[ $# -eq 0 || $1 == -h || $1 == --help ]]; then
  echo "usage: scripts/build.sh DIR [cmake options...]" >&2
  echo "Configures the tree into DIR with CMake and Ninja, with the options given, and builds it." >&2
  exit 2
fi
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
