#!/usr/bin/env bash
# A plain CApp window under Xvfb, started as a user would start the game:
# titled "Tovak", a 640 x 480 client area with its frame centred on the
# screen, a fixed size (so no maximising); the close box and Alt+F4 each
# close it cleanly.
#   window_check.sh PROBE XTOOL
set -euo pipefail
probe=$1
xtool=$2
source "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb

# One run of the window, closed by the command given.
check_window() {
  (cd "$work" && XDG_RUNTIME_DIR=$runtime exec "$probe" window) &
  app=$!

  viewable() { xwininfo -name Tovak | grep -q 'Map State: IsViewable'; }
  retry viewable || fail "no viewable window titled Tovak; windows on $DISPLAY:
$(xwininfo -root -children 2>&1); probe $(kill -0 "$app" 2>/dev/null && echo running || echo gone)"
  info=$(xwininfo -name Tovak)
  field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
  id=$(sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")

  # Frame 646 x 505 centred on 1280 x 1024 at (317, 260); the client area
  # starts 3 pixels in and below the 19-pixel caption.
  [[ $(field Width) == 640 && $(field Height) == 480 ]] ||
    fail "client area $(field Width) x $(field Height), not 640 x 480"
  [[ $(field 'Absolute upper-left X') == 320 && $(field 'Absolute upper-left Y') == 282 ]] ||
    fail "client area at $(field 'Absolute upper-left X'),$(field 'Absolute upper-left Y'), not 320,282"

  hints=$(xprop -id "$id" WM_NORMAL_HINTS)
  grep -q 'minimum size: 640 by 480' <<<"$hints" && grep -q 'maximum size: 640 by 480' <<<"$hints" ||
    fail "window size not fixed: $hints"

  "$@" "$id"
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "window still open after: $*"
  status=0
  wait "$app" || status=$?
  app=
  [[ $status == 0 ]] || fail "exit status $status after: $*"
}

alt_f4() {
  xdotool windowfocus --sync "$1"
  xdotool key alt+F4
}

check_window "$xtool" close
check_window alt_f4
echo "window check passed"
