#!/usr/bin/env bash
# Runs the full-screen check of the software device on its own Xvfb:
#   full_screen_check.sh PROGRAM [DISPLAY]
set -euo pipefail
program=$1
display=${2:-:21}
runtime=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display XDG_RUNTIME_DIR=$runtime "$program"
