#!/usr/bin/env bash
# The display-mode switch on a real display under Xvfb: in full screen the
# 640 x 480 frame fills the 1280 x 1024 screen at its largest aspect-keeping
# size with black bars above and below; back in a window, the window sits at
# its centred rectangle again showing the frame unscaled.
#   switch_check.sh PROBE PIXELS_SCRIPT
set -euo pipefail
probe=$1
pixels=$2
source "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb
mkfifo "$work/input"
(cd "$work" && XDG_RUNTIME_DIR=$runtime exec "$probe" <"$work/input" >"$work/output") &
app=$!
exec 3>"$work/input"

said() { grep -qx "$1" "$work/output"; }
# Pixel colours of the whole screen at the given points, one per line.
screen() {
  xwd -root -silent >"$work/screen.xwd"
  "$pixels" "$work/screen.xwd" "$@" | tr '\n' ' ' | sed 's/ $//'
}
expect_pixels() {
  local what=$1 want=$2; shift 2
  local got
  got=$(screen "$@")
  [[ $got == "$want" ]] || fail "$what: pixels at $* are '$got', not '$want'"
}

frame=3060c0
retry said fullscreen || fail "the probe never reached full screen"
# Scaled by 2 to 1280 x 960, so 32-pixel bars at the top and bottom; the
# white square (40 x 40 at the centre) becomes 80 x 80 at the screen's centre.
expect_pixels "full screen" "000000 000000 $frame $frame $frame $frame ffffff ffffff" \
  640,0 640,1023 0,32 1279,32 0,991 1279,991 640,512 601,473
expect_pixels "full screen, just outside the square" "$frame $frame" 599,512 640,553

echo next >&3
retry said windowed || fail "the probe never returned to a window"
info=$(xwininfo -name Tovak)
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[[ $(field Width) == 640 && $(field Height) == 480 ]] ||
  fail "client area $(field Width) x $(field Height) after the return, not 640 x 480"
x=$(field 'Absolute upper-left X')
y=$(field 'Absolute upper-left Y')
[[ $x == 320 && $y == 282 ]] || fail "client area at $x,$y after the return, not 320,282"
expect_pixels "windowed" "$frame $frame ffffff $frame" 320,282 959,761 640,522 619,522

echo quit >&3
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
app=
[[ $status == 0 ]] || fail "exit status $status"
echo "display-mode switch check passed"
