#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each on
# its seed corpus for a short while: fuzz.sh [SECONDS per target, default 20].
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake -S . -B build-fuzz -G Ninja -DTOVAK_FUZZ=ON -DTOVAK_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
# Only the fuzz targets: the rest of the tree is built and tested by GCC.
targets=$(ninja -C build-fuzz -t targets all | sed -n 's/^\([A-Za-z0-9]*Fuzz\): .*/\1/p')
cmake --build build-fuzz --target $targets
for target in $targets; do
  name=${target%Fuzz}
  work=$(mktemp -d)
  cp -r "tests/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$OLDPWD/build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
     -print_final_stats=1 . 2>&1 | tail -3)
  rm -rf "$work"
done
