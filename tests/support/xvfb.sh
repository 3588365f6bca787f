# Sourced by the real-display test scripts: an Xvfb of the script's own on a
# display number Xvfb picks itself, a scratch working directory ($work) and
# user session ($runtime), polling, failing, and cleanup at exit. The program
# under test is started in the background with its pid in $app; the cleanup
# kills it outright, so that nothing outlives the test holding its output.
work=$(mktemp -d)
runtime=$(mktemp -d)
app=
xvfb=

cleanup() {
  [[ -n $app ]] && kill -9 "$app" 2>/dev/null || true
  # Waited for, so that no server outlives the test holding its display.
  [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a command for up to twenty seconds: loaded machines start slowly.
retry() {
  for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Starts the Xvfb (1280 x 1024, 24 bits) and exports its DISPLAY. Without
# -noreset the server starts afresh each time its last client leaves, and
# drops any connection still being set up as it does: a program starting
# just as a poll of ours disconnects would find no display.
start_xvfb() {
  exec 3>"$runtime/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  retry test -s "$runtime/display" || fail "Xvfb did not start"
  export DISPLAY=:$(head -n 1 "$runtime/display")
  retry xwininfo -root || fail "Xvfb did not answer on $DISPLAY"
}
