#!/usr/bin/env bash
# Checks a built program for the protections of the release build:
#   check_hardening.sh PROGRAM
# Every protection hardening-check looks for must be found, with two
# exceptions it cannot see past, both settled from the compile records the
# release build keeps in the program (-frecord-gcc-switches, which stripping
# leaves) instead:
# - stack-clash probes exist only in functions whose frames pass a page, so
#   a program without such a function shows "unknown";
# - the linker marks a program for control-flow protection only when every
#   object in it is, and the C library's own start-up files may not be (those
#   of Debian 12 are not): then the program shows "no".
# Every translation unit of ours in the program must have been compiled with
# the stack protector (strong), stack-clash and control-flow protection.
set -euo pipefail
program=$1

fail() { echo "FAIL: $program: $*" >&2; exit 1; }

# One line of GCC options per set of translation units compiled alike.
records=$(readelf -p .GCC.command.line "$program" 2>/dev/null | sed -n 's/^ *\[ *[0-9a-f]*\]  //p')
[[ -n $records ]] || fail "no compile records (built without -frecord-gcc-switches?)"
for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection; do
  missing=$(grep -v -- " $flag" <<<"$records" || true)
  [[ -z $missing ]] || fail "translation units compiled without $flag: $missing"
done

# True when one of the C library's start-up files lacks the control-flow
# marking, so that no program linked here can carry it.
start_files_unmarked() {
  local file
  for file in Scrt1.o crti.o crtn.o; do
    readelf -n "$(${CXX:-c++} -print-file-name=$file)" | grep -q 'x86 feature: IBT, SHSTK' ||
      return 0
  done
  return 1
}

report=$(hardening-check "$program" || true)
echo "$report"
while IFS= read -r line; do
  [[ $line == " "*": "* ]] || continue
  name=${line%%: *}
  name=${name# }
  verdict=${line#*: }
  case "$name/$verdict" in
    */yes*) ;;
    "Stack clash protection/unknown"*) ;;
    "Control flow integrity/no"*)
      start_files_unmarked || fail "$name: $verdict"
      echo "  (control-flow marking dropped by the C library's start-up files; all our code has it)" ;;
    *) fail "$name: $verdict" ;;
  esac
done <<<"$report"
echo "hardening check passed: $program"
