#!/usr/bin/env bash
# Builds the libraries the stand-in links (zlib, libpng, libjpeg-turbo,
# FreeType, SDL2) for the browser with emscripten, from Debian's source
# packages, and prints the folder they are installed in:
#
#   build-web-libs.sh CACHE [threads]
#
# The folder is CACHE/<key>, the key naming every source version, the variant
# (single-threaded, or "threads" for a program on a worker) and a digest of
# this script, so a built folder is reused until one of them changes.
# emscripten's own ports would download at build time, and its JavaScript SDL
# lacks much of what the stand-in calls.
set -euo pipefail

# The versions the main archive serves (its security pool's sources are not
# to be had).
SOURCES=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  libjpeg-turbo=1:2.1.5-2
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2=2.26.5+dfsg-1
)

cache=${1:?usage: $0 CACHE [threads]}
variant=${2:-single}
case $variant in
  single) thread_flags=() ;;
  threads) thread_flags=(-pthread) ;;
  *) echo "usage: $0 CACHE [threads]" >&2; exit 2 ;;
esac

script_digest=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
key=$(printf '%s\n' "${SOURCES[@]}" "$variant" "$(emcc --version | head -1)" |
  sha256sum | cut -c1-12)
prefix=$(realpath -m "$cache")/$variant-$key-$script_digest
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

# Debian's emscripten runs its JavaScript tools with the machine's node, which
# finds their modules only here; node's own fetch cannot load a wasm file from
# a path, so the programs CMake tries out run without it.
export NODE_PATH=/usr/share/nodejs
node=(node --no-experimental-fetch)
jobs=${TOVAK_WEB_JOBS:-6}
cflags="-O2 ${thread_flags[*]}"
work=$(mktemp -d)
# With no builds left to stop, kill fails: under set -e the script would
# then end with its status, after it has printed its folder.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
rm -rf "$prefix"
mkdir -p "$prefix"

fetch_sources() {
  (cd "$work" && apt-get source -q --download-only "${SOURCES[@]}" >&2)
  local dsc
  for dsc in "$work"/*.dsc; do
    (cd "$work" && dpkg-source -q --no-check -x "$dsc" >&2)
  done
}

# The one folder dpkg-source unpacked for a source package.
source_dir() {
  local dirs=("$work/$1"-[0-9]*/)
  echo "${dirs[0]%/}"
}

# A CMake project configured for emscripten without emcmake, whose node flag
# Node 20 rejects: the programs try_run starts then fail, and CMake reads
# their failure as a result.
cmake_build() {
  local src=$1
  shift
  cmake -S "$src" -B "$src/build-web" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(IFS=';'; echo "${node[*]}")" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$src/build-web" -j "$jobs" >&2
  cmake --install "$src/build-web" >&2
}

# zlib's Debian source builds with its own configure, not CMake; configured
# static, its install builds the library alone.
build_zlib() {
  local src
  src=$(source_dir zlib)
  (cd "$src" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" >&2 &&
    emmake make -j "$jobs" install >&2)
}

# Every library here is static, so what a pkg-config file lists for static
# linking alone (libpng's zlib, say) is what each program needs.
publish_private_needs() {
  local pc
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    awk '/^(Requires|Libs)\.private:/ { split($0, kv, ":"); extra[kv[1]] = substr($0, length(kv[1]) + 2); next }
         { lines[++n] = $0 }
         END { for (field in extra) {
                 public = substr(field, 1, length(field) - 8)
                 for (i = 1; i <= n; i++) if (index(lines[i], public ":") == 1) break
                 if (i > n) lines[++n] = public ":"
                 lines[i] = lines[i] " " extra[field] }
               for (i = 1; i <= n; i++) print lines[i] }' "$pc" >"$pc.new"
    mv "$pc.new" "$pc"
  done
}

fetch_sources
build_zlib
# SDL2 needs none of the others, and its configuring, hundreds of trial
# compiles and links, takes longest: it builds beside them.
cmake_build "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  "-DSDL_PTHREADS=$([[ $variant == threads ]] && echo ON || echo OFF)" 2>"$work/sdl2.log" &
sdl2=$!
cmake_build "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
cmake_build "$(source_dir libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=OFF
# FreeType takes the zlib above: without it, it compiles a copy of its own,
# whose symbols collide with it.
cmake_build "$(source_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
wait "$sdl2" || {
  cat "$work/sdl2.log" >&2
  exit 1
}
publish_private_needs
touch "$prefix/.complete"
# The variant's folders of earlier versions are of no more use.
find "$(dirname "$prefix")" -mindepth 1 -maxdepth 1 -name "$variant-*" ! -path "$prefix" \
  -exec rm -rf {} +
echo "$prefix"
