#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan, optimised as
# libFuzzer advises) and runs them all at once, one core each, on their seeds
# for a while, then prints each target's executions and coverage:
#   fuzz.sh [SECONDS per target, default 20]
# The seeds are the committed ones in tests/fuzz/corpus/<Name>/ and those
# tests/fuzz/make_seeds.py writes. An input that fails is kept in
# build-fuzz/failures/<Name>/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake -S . -B build-fuzz -G Ninja -DTOVAK_FUZZ=ON -DTOVAK_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the fuzz targets: the rest of the tree is built and tested by GCC.
targets=$(ninja -C build-fuzz -t targets all | sed -n 's/^\([A-Za-z0-9]*Fuzz\): .*/\1/p')
# shellcheck disable=SC2086  # one word per target
cmake --build build-fuzz --target $targets

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PYTHONPATH=$PWD python3 tests/fuzz/make_seeds.py "$scratch/seeds"
for target in $targets; do
  name=${target%Fuzz}
  work="$scratch/$name"
  mkdir -p "$work/corpus"
  cp -r "tests/fuzz/corpus/$name/." "$work/corpus/" 2>/dev/null || true
  cp -r "$scratch/seeds/$name/." "$work/corpus/" 2>/dev/null || true
  # shellcheck disable=SC2012  # the seeds are named by plain words or digests
  echo "fuzzing $name for ${seconds}s on $(ls "$work/corpus" | wc -l) seeds"
  (cd "$work"; status=0
   "$OLDPWD/build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
     -print_final_stats=1 corpus >log 2>&1 || status=$?
   echo $status >status) &
done
wait

failed=0
for target in $targets; do
  name=${target%Fuzz}
  work="$scratch/$name"
  # libFuzzer's last status line: "#RUNS DONE cov: EDGES ft: FEATURES corp: INPUTS/BYTES ..."
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$done_line")
  echo "$name: ${runs:-?} executions (${rate:-?}/s), coverage ${cov:-?} edges," \
       "${ft:-?} features, corpus ${corp:-?} inputs"
  if [ "$(cat "$work/status")" != 0 ]; then
    failed=1
    mkdir -p "build-fuzz/failures/$name"
    cp "$work"/crash-* "$work"/leak-* "$work"/oom-* "$work"/timeout-* \
       "build-fuzz/failures/$name/" 2>/dev/null || true
    echo "$name FAILED; its inputs are in build-fuzz/failures/$name/:"
    tail -40 "$work/log"
  fi
done
exit $failed
