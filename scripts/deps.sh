#!/usr/bin/env bash
# Installs the Debian packages Tovak needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config python3
  libsdl2-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
  fonts-dejavu-core fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xdotool x11-utils x11-apps
  devscripts
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
