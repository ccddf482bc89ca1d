#!/usr/bin/env bash
# Sets up, builds and starts the desktop program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${VOST_BUILD_DIR:-$root/build}/app/vost" "$@"
