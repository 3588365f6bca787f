#!/usr/bin/env bash
# Installs the Debian packages one use of Tovak needs, only those missing:
#
#   deps.sh play      build and play the game
#   deps.sh package   build the game's Debian package (and play)
#   deps.sh windows   cross-build tovak.exe and make its zip and installer
#   deps.sh test      build and run every test (and all of the above)
#   deps.sh web       build the game for the browser (and play); its tests
#                     need the test set too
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
# The Windows program and its release: mingw-w64, zip and NSIS.
WINDOWS=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix zip nsis)
TEST=(
  python3 lintian
  # The Python linter: pyflakes3 on every Python file.
  python3-pyflakes
  # libFuzzer for the fuzz targets: the runtime of the default clang.
  clang 'libclang-rt-dev|libclang-common-14-dev'
  libgtest-dev libgmock-dev libbenchmark-dev
  # The SDL2 peer program of bench/: SDL2_ttf beside SDL2's own renderer.
  libsdl2-ttf-dev
  libx11-dev xvfb xdotool x11-utils x11-apps
  # The Windows build, played under Wine on Xvfb.
  wine wine64 libgl1-mesa-dri
  # Wine picks this font for the game's face and it has no Latin glyphs: the
  # Windows check must show the text reads all the same.
  fonts-droid-fallback
  # AppStream's validator for the package's metadata.
  appstream
  # fc-match: the checks that read the text find the face's file with it.
  fontconfig
  # hardening-check.
  devscripts
  # scripts/check.sh: the formatter whose layout .clang-format gives, and
  # the shell scripts' linter.
  clang-format-14 shellcheck
)

# The browser build: emscripten, the source packages of the libraries it
# builds for the browser (dpkg-source unpacks them), and the browser its test
# drives. Node.js and npm come with the machine's nodejs.
WEB=(emscripten binaryen dpkg-dev chromium)

case ${1:-} in
  play) wanted=("${PLAY[@]}") ;;
  package) wanted=("${PLAY[@]}" "${PACKAGE[@]}") ;;
  windows) wanted=("${WINDOWS[@]}") ;;
  test) wanted=("${PLAY[@]}" "${PACKAGE[@]}" "${WINDOWS[@]}" "${TEST[@]}") ;;
  web) wanted=("${PLAY[@]}" "${WEB[@]}") ;;
  *) echo "usage: $0 play|package|windows|test|web" >&2; exit 2 ;;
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

# apt-get source needs the source index of the archive the machine installs
# from; its security pool serves no sources here, so the main suite's alone.
# (TOVAK_APT_SOURCES names another folder for apt's lists, for a test.)
sources_dir=${TOVAK_APT_SOURCES:-/etc/apt/sources.list.d}
add_source_index() {
  local list=$sources_dir/tovak-sources.sources uri suite
  [[ -f $list ]] && return
  uri=$(sed -n 's/^URIs: *//p' "$sources_dir/debian.sources" 2>/dev/null | head -1)
  # shellcheck source=/dev/null  # the machine's own file
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "${uri:-http://deb.debian.org/debian}" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg |
    "${as_root[@]}" tee "$list" >/dev/null
  update_index
}
if [[ ${1:-} == web ]]; then
  add_source_index
  command -v npm >/dev/null || wanted+=(npm)
fi

missing=()
for entry in "${wanted[@]}"; do
  resolve "$entry"
  installed "$name" || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
update_index
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
