#!/usr/bin/env bash
# Configures and builds VOST in build/ (or the folder given as VOST_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VOST_BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build" --parallel "${VOST_JOBS:-$(nproc)}"
