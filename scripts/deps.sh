#!/usr/bin/env bash
# Installs the Debian packages one use of Tovak needs, only those missing:
#
#   deps.sh play      build and play the game
#   deps.sh package   build the game's Debian package (and play)
#   deps.sh test      build and run every test (and all of the above)
#
# A name written a|b is whichever of the two the package index has: Debian 12
# and the Ubuntu LTS releases call some development packages differently.
set -euo pipefail

PLAY=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libpng-dev 'libjpeg62-turbo-dev|libjpeg-turbo8-dev'
  libfreetype-dev libfontconfig-dev
  fonts-dejavu-core fonts-ipafont-gothic
)
# dpkg-shlibdeps (dpkg-dev) computes the package's dependencies; CPack finds
# the binaries it hands it with file.
PACKAGE=(dpkg-dev file)
TEST=(
  python3 lintian
  # libFuzzer for the fuzz targets: the runtime of the default clang.
  clang 'libclang-rt-dev|libclang-common-14-dev'
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xdotool x11-utils x11-apps
  # The Windows build, played under Wine on Xvfb.
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 libgl1-mesa-dri
  # Wine picks this font for the game's face and it has no Latin glyphs: the
  # Windows check must show the text reads all the same.
  fonts-droid-fallback
  # fc-match: the checks that read the text find the face's file with it.
  fontconfig
  # hardening-check.
  devscripts
  # scripts/check_format.sh: the formatter whose layout .clang-format gives.
  clang-format-14
)

case ${1:-} in
  play) wanted=("${PLAY[@]}") ;;
  package) wanted=("${PLAY[@]}" "${PACKAGE[@]}") ;;
  test) wanted=("${PLAY[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
  *) echo "usage: $0 play|package|test" >&2; exit 2 ;;
esac

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
# Others may be installing at the same time: wait for their lock.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
updated=

update_index() {
  [[ -n $updated ]] && return
  "${apt[@]}" update
  updated=1
}

installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]
}

in_index() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [[ -n $candidate && $candidate != "(none)" ]]
}

# Sets name to the entry's name: the first of its names that the index has,
# from a fresh index when the one at hand has none of them.
resolve() {
  local names
  IFS='|' read -r -a names <<<"$1"
  if [[ ${#names[@]} -eq 1 ]]; then
    name=$1
    return
  fi
  for attempt in 1 2; do
    for name in "${names[@]}"; do
      in_index "$name" && return
    done
    if [[ $attempt -eq 1 ]]; then update_index; fi
  done
  echo "deps.sh: the package index has none of: ${names[*]}" >&2
  exit 1
}

missing=()
for entry in "${wanted[@]}"; do
  resolve "$entry"
  installed "$name" || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
update_index
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
