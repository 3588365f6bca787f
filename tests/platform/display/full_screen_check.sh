#!/usr/bin/env bash
# Runs the full-screen check of the software device on an Xvfb of its own:
#   full_screen_check.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb
XDG_RUNTIME_DIR=$runtime "$program"
