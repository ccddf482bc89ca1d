#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (or VOST_FUZZ_DIR) and runs each for a
# bounded time (FUZZ_SECONDS, default 60) from the seed corpus in tests/data/corpus/<name>/.
# The corpus grows in the build folder, never in the checkout. A crash, a hang, a leak or a
# failed check leaves its input in <build>/artifacts/ and makes the script fail.
#   scripts/fuzz.sh                 every target
#   scripts/fuzz.sh ModelFile       one target (name without _fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_FUZZ_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOST_FUZZ=ON -DVOST_GUI=OFF -DVOST_BENCH=OFF -DVOST_PYTHON=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$root"/fuzz/*_fuzz.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("${name%_fuzz}")
    done
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
    local name=$1
    local seeds="$root/tests/data/corpus/$name"
    local corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    local dict=()
    [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
    "$build/fuzz/${name}_fuzz" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/${name}-" >"$build/fuzz-$name.log" 2>&1
}

# The targets run side by side, one per core, so the stage takes about FUZZ_SECONDS.
pids=()
for name in "${targets[@]}"; do
    run_one "$name" &
    pids+=($!)
done
status=0
for k in "${!pids[@]}"; do
    name=${targets[$k]}
    if wait "${pids[$k]}"; then
        runs=$(grep -m1 'stat::number_of_executed_units' "$build/fuzz-$name.log" | awk '{print $2}')
        echo "fuzz: $name clean after ${runs:-?} runs in ${seconds}s"
    else
        status=1
        echo "fuzz: $name FAILED; log $build/fuzz-$name.log, input in $build/artifacts/" >&2
        grep -v '^    #' "$build/fuzz-$name.log" | tail -25 >&2
    fi
done
exit $status
