#!/usr/bin/env bash
# The usage lines of the scripts a developer starts by hand: called without
# what they need, or with -h, each prints its usage first, on the stream and
# with the status it promises, and nothing on the other stream.
#   usage_check.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The Python scripts run as the README runs them: with the root on the import path.
export PYTHONPATH=$source

BUILD="usage: scripts/build.sh DIR [cmake options...]"
TARGETS="usage: bench/targets.py BUILD_DIR [REPETITIONS, default 15]"
CHECK="usage: scripts/check.sh [-h]"
# script|arguments|status|stream of the usage|usage line
CASES=(
  "scripts/build.sh||2|stderr|$BUILD"
  "scripts/build.sh|-h|2|stderr|$BUILD"
  "bench/targets.py||2|stderr|$TARGETS"
  "bench/targets.py|-h|2|stderr|$TARGETS"
  "bench/targets.py|build three|2|stderr|$TARGETS"
  "bench/targets.py|build 0|2|stderr|$TARGETS"
  "bench/targets.py|build 3 4|2|stderr|$TARGETS"
  "scripts/check.sh|-h|0|stdout|$CHECK"
  "scripts/check.sh|format|2|stderr|$CHECK"
)

faults=()
for case in "${CASES[@]}"; do
  IFS='|' read -r script arguments status stream usage <<<"$case"
  read -r -a args <<<"$arguments"
  got=0
  "$source/$script" "${args[@]}" >stdout 2>stderr || got=$?
  other=stdout
  [[ $stream == stdout ]] && other=stderr
  what="$script ${arguments:-(no argument)}"
  [[ $got == "$status" ]] || faults+=("$what: status $got, not $status")
  [[ $(head -1 "$stream") == "$usage" ]] ||
    faults+=("$what: $stream begins '$(head -1 "$stream")', not '$usage'")
  [[ ! -s $other ]] || faults+=("$what: wrote on $other: $(head -3 "$other")")
done

if [[ ${#faults[@]} -gt 0 ]]; then
  printf '%s\n' "${faults[@]}"
  echo FAILED
  exit 1
fi
echo "ok: ${#CASES[@]} usage cases"
