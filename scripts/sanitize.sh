#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# VOST_ASAN_DIR), benchmarks off, and runs the whole test suite but the soak, the Qt Tests on
# the offscreen platform included. Any report of either sanitizer fails the test it occurs in.
# LeakSanitizer runs too; Qt on the offscreen platform reports no leaks of its own here, so
# nothing is suppressed. The Python tests run with the sanitizer runtimes preloaded into
# Debian's interpreter (python/CMakeLists.txt), leak checking off there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_ASAN_DIR:-$root/build-asan}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOST_SANITIZE=ON \
    -DVOST_BENCH=OFF -DVOST_PYTHON=ON >/dev/null
cmake --build "$build" --parallel "${VOST_JOBS:-$(nproc)}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" -LE soak --timeout 600
