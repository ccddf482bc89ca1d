#!/usr/bin/env bash
# Regenerates the gallery of docs/gallery with vost-batch: for each classic problem the stress
# map after the analysis, the map where the run settled (--until-stable 20) and the chart of
# the run, then prints the README's table rows (steps and volume reached). Then the same for
# the large example, whose row adds the wall time of its run, measured on the cores given by
# VOST_TIMING_CORES (default 10-14, the ones kept free of other work on the build machine;
# empty for any core). Run after a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${VOST_BATCH:-$root/build/tools/vost-batch}
out=$root/docs/gallery
mkdir -p "$out"
stable=20
budget=2500

cores=${VOST_TIMING_CORES-10-14}
timed=()
if [ -n "$cores" ]; then
    timed=(taskset -c "$cores")
fi

# Runs one example; prints its table row, with the wall time of the run when asked ("time").
gallery_row() {
    local name=$1 clock=${2:-} model=$root/examples/$1.model
    "$batch" "$model" --image "$out/$name-start.png" > /dev/null
    local began ended lines
    began=$(date +%s.%N)
    lines=$("${timed[@]}" "$batch" "$model" --until-stable "$stable" --steps "$budget" \
        --image "$out/$name-end.png" --plot "$out/$name-chart.png")
    ended=$(date +%s.%N)
    local first last closing start volume step
    first=$(printf '%s\n' "$lines" | head -n 1)
    last=$(printf '%s\n' "$lines" | grep '^step=' | tail -n 1)
    closing=$(printf '%s\n' "$lines" | tail -n 1)
    start=$(sed 's/.* volume=\([^ ]*\) .*/\1/' <<< "$first")
    volume=$(sed 's/.* volume=\([^ ]*\) .*/\1/' <<< "$last")
    step=$(sed 's/.* step=\([^ ]*\) .*/\1/' <<< "$closing")
    if [ "$clock" = time ]; then
        local seconds
        seconds=$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.0f", b - a }')
        echo "| \`$name.model\` | $step | $start | $volume | $seconds s |"
    else
        echo "| \`$name.model\` | $step | $start | $volume |"
    fi
}

for name in half-beam tip-loaded-cantilever l-bracket bridge; do
    gallery_row "$name"
done
gallery_row large-half-beam time
