#!/usr/bin/env bash
# Serves the browser build's page on this machine alone:
#   serve-web.sh [DIR, default build-web/site] [PORT, default 8021]
# then open http://127.0.0.1:PORT/ in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 web/serve.py "${1:-build-web/site}" "${2:-8021}"
