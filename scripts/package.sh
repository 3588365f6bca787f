#!/usr/bin/env bash
# Installs what is missing, builds the game alone and makes its Debian
# package with CPack. Prints the package's path,
# build-package/tovak_VERSION_ARCH.deb, alone on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
{
  scripts/deps.sh package
  rm -f build-package/tovak_*.deb
  scripts/build.sh build-package -DTOVAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
  (cd build-package && cpack)
} >&2
ls "$PWD"/build-package/tovak_*.deb
