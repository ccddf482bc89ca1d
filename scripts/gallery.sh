#!/usr/bin/env bash
# Regenerates the gallery of docs/gallery with vost-batch: for each classic problem the stress
# map after the analysis, the map where the run settled (--until-stable 20) and the chart of
# the run, then prints the README's table rows (steps and volume reached). Run after a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${VOST_BATCH:-$root/build/tools/vost-batch}
out=$root/docs/gallery
mkdir -p "$out"
stable=20
budget=2500

for name in half-beam tip-loaded-cantilever l-bracket bridge; do
    model=$root/examples/$name.model
    "$batch" "$model" --image "$out/$name-start.png" > /dev/null
    lines=$("$batch" "$model" --until-stable "$stable" --steps "$budget" \
        --image "$out/$name-end.png" --plot "$out/$name-chart.png")
    first=$(printf '%s\n' "$lines" | head -n 1)
    last=$(printf '%s\n' "$lines" | grep '^step=' | tail -n 1)
    closing=$(printf '%s\n' "$lines" | tail -n 1)
    start=$(sed 's/.* volume=\([^ ]*\) .*/\1/' <<< "$first")
    volume=$(sed 's/.* volume=\([^ ]*\) .*/\1/' <<< "$last")
    step=$(sed 's/.* step=\([^ ]*\) .*/\1/' <<< "$closing")
    echo "| \`$name.model\` | $step | $start | $volume |"
done
