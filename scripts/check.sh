#!/usr/bin/env bash
# The fast checks to run before a commit, each over the whole tree. All of
# them run, side by side, and the script fails naming those that failed:
#   format    every tracked C and C++ source is laid out as .clang-format says
#             (clang-format 14; CLANG_FORMAT names another)
#   includes  every include is one the table of tools/include_check.py allows
#   shell     shellcheck finds nothing in the shell scripts of scripts/ and
#             packaging/, each read as the shell its first line names
#   python    pyflakes finds nothing in the tracked Python files
set -euo pipefail
cd "$(dirname "$0")/.."

CHECKS=(format includes shell python)

usage() {
  echo "usage: scripts/check.sh [-h]"
  echo "Runs the ${CHECKS[*]} checks and fails naming those that fail."
}

# The tracked files that match the patterns and are in the work tree (one
# deleted but not yet committed is not), each name followed by a NUL.
tracked() {
  local file
  while IFS= read -r -d '' file; do
    if [[ -e $file ]]; then printf '%s\0' "$file"; fi
  done < <(git ls-files -z -- "$@")
}

# Lists the sources clang-format would change, from one run over all of them
# that names each such file on its first error line.
check_format() {
  local format=${CLANG_FORMAT:-clang-format-14} sources unformatted report
  local violation='^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted \[-Wclang-format-violations\]$'
  if ! command -v "$format" >/dev/null; then
    echo "$format not found (scripts/deps.sh test installs it)"
    return 1
  fi
  mapfile -d '' -t sources < <(tracked '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
  if report=$("$format" --dry-run --Werror --ferror-limit=1 --style=file "${sources[@]}" 2>&1); then
    return 0
  fi
  mapfile -t unformatted < <(sed -n "s/$violation/\1/p" <<<"$report")
  if [[ ${#unformatted[@]} -eq 0 ]]; then
    echo "$format failed:"
    echo "$report"
    return 1
  fi
  echo "Not formatted (${#unformatted[@]} files; fix with: $format -i --style=file FILE...):"
  printf '  %s\n' "${unformatted[@]}"
  return 1
}

check_includes() {
  python3 tools/include_check.py .
}

# The shell scripts of scripts/ and packaging/: the tracked files there whose
# first line starts sh or bash.
shell_scripts() {
  local file line
  while IFS= read -r -d '' file; do
    IFS= read -r line <"$file" || true
    if [[ $line =~ ^#!.*[/\ ](ba)?sh( |$) ]]; then printf '%s\0' "$file"; fi
  done < <(tracked scripts packaging)
}

check_shell() {
  local scripts
  if ! command -v shellcheck >/dev/null; then
    echo "shellcheck not found (scripts/deps.sh test installs it)"
    return 1
  fi
  mapfile -d '' -t scripts < <(shell_scripts)
  shellcheck "${scripts[@]}"
}

# Debian's pyflakes3 runs under the system's Python, whichever python3 comes
# first on the PATH.
check_python() {
  local scripts
  if ! command -v pyflakes3 >/dev/null; then
    echo "pyflakes3 not found (scripts/deps.sh test installs it)"
    return 1
  fi
  mapfile -d '' -t scripts < <(tracked '*.py')
  pyflakes3 "${scripts[@]}"
}

if [[ $# -gt 0 ]]; then
  if [[ $1 == -h || $1 == --help ]]; then
    usage
    exit 0
  fi
  usage >&2
  exit 2
fi

# Runs one check, then waits for the commands its process substitutions
# started, so that none outlives the script.
run_check() {
  local status=0
  "check_$1" || status=$?
  wait
  return "$status"
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
pids=()
for check in "${CHECKS[@]}"; do
  run_check "$check" >"$results/$check" 2>&1 &
  pids+=($!)
done
failed=()
for i in "${!CHECKS[@]}"; do
  check=${CHECKS[$i]}
  if ! wait "${pids[$i]}"; then
    failed+=("$check")
    echo "== $check check failed:" >&2
    cat "$results/$check" >&2
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "check.sh: failed: ${failed[*]}" >&2
  exit 1
fi
echo "check.sh: ${CHECKS[*]}: passed"
