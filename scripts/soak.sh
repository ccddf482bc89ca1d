#!/usr/bin/env bash
# Builds and runs the long-run soak (CTest label "soak"): 10 000 optimisation steps on an
# example with flat memory and a complete history file. Uses the normal build folder
# (build/, or VOST_BUILD_DIR), so after scripts/test.sh only the soak program is compiled.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VOST_BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target vost_soak
cd "$build"
ctest --output-on-failure -L soak
