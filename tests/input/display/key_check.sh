#!/usr/bin/env bash
# The keyboard object on a real X display: under Xvfb, a key pressed and
# released with xdotool (XTEST, as a keyboard would) is seen as pushed, held
# for the polls in between, released, then up, pushed and released lasting
# one poll each.
#   key_check.sh PROBE
set -euo pipefail
probe=$1
source "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb
fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/out ]] && sed 's/^/  probe: /' "$work/out" >&2
  exit 1
}

(cd "$work" && XDG_RUNTIME_DIR=$runtime exec "$probe" >out) &
app=$!

said() { grep -q "$1" "$work/out"; }
retry said '^ready$' || fail "the probe never polled"
id=$(xdotool search --sync --name '^Tovak key probe$' | head -1)
xdotool windowfocus --sync "$id"
xdotool keydown z
retry said ' held$' || fail "Z pressed but never held"
xdotool keyup z
retry said ' up$' || fail "Z released but never up again"
status=0
wait "$app" || status=$?
app=
[[ $status == 0 ]] || fail "probe exit status $status"

# "POLL STATE" lines: pushed, held on the next poll, released, up on the next.
mapfile -t lines < <(grep -v '^ready$' "$work/out")
[[ ${#lines[@]} == 4 ]] || fail "expected four changes of Z"
read -r p1 s1 <<<"${lines[0]}"; read -r p2 s2 <<<"${lines[1]}"
read -r p3 s3 <<<"${lines[2]}"; read -r p4 s4 <<<"${lines[3]}"
[[ "$s1 $s2 $s3 $s4" == "pushed held released up" ]] || fail "states $s1 $s2 $s3 $s4"
((p2 == p1 + 1 && p4 == p3 + 1 && p3 > p2)) || fail "polls $p1 $p2 $p3 $p4"
grep -q 'DirectInput8キーボード初期化完了' <(iconv -f CP932 -t UTF-8 "$work/DEBUG.TXT") ||
  fail "no set-up line in the log"
echo "key check passed: ${lines[*]}"
