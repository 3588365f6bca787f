#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tovak from the repository root,
# where it finds bmp/ and writes DEBUG.TXT.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
exec build/tovak
