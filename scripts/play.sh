#!/usr/bin/env bash
# Installs what building and playing need, builds the game alone, and starts
# Tovak from the repository root, where it finds bmp/ and writes DEBUG.TXT.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
scripts/build.sh build-play -DTOVAK_TESTS=OFF
exec build-play/tovak
