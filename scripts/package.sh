#!/usr/bin/env bash
# Installs what is missing, builds the game alone and makes its Debian
# package, build-package/tovak_VERSION_ARCH.deb. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
scripts/build.sh build-package -DTOVAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
(cd build-package && cpack >&2)
ls "$PWD"/build-package/tovak_*.deb
