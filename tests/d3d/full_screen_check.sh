#!/usr/bin/env bash
# Runs the full-screen check of the software device on an Xvfb of its own,
# on a display number Xvfb picks: full_screen_check.sh PROGRAM
set -euo pipefail
program=$1
runtime=$(mktemp -d)
exec 3>"$runtime/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do [[ -s $runtime/display ]] && break; sleep 0.1; done
display=:$(head -n 1 "$runtime/display")
DISPLAY=$display XDG_RUNTIME_DIR=$runtime "$program"
