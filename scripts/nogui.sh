#!/usr/bin/env bash
# Builds vost-batch and the Python module without the window (-DVOST_GUI=OFF) in
# build-nogui/ (or VOST_NOGUI_DIR) and checks them: neither loads Qt Widgets, vost-batch
# runs an example and refuses --plot with its reason, the module analyses an example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_NOGUI_DIR:-$root/build-nogui}
example=$root/examples/cantilever.model
fail() {
    echo "nogui: $*" >&2
    exit 1
}

cmake -S "$root" -G Ninja -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOST_GUI=OFF \
    -DVOST_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${VOST_JOBS:-$(nproc)}" --target vost-batch vost_python

batch=$build/tools/vost-batch
module=$(ls "$build"/python/vost/_core*.so)
for binary in "$batch" "$module"; do
    if readelf -d "$binary" | grep NEEDED | grep -q 'libQt6Widgets'; then
        fail "${binary#"$build/"} links Qt Widgets"
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen
"$batch" "$example" --steps 2 --image map.png >/dev/null || fail "vost-batch did not run"
[ -s map.png ] || fail "vost-batch wrote no map"
status=0
"$batch" "$example" --plot chart.png >/dev/null 2>refusal.txt || status=$?
[ "$status" -eq 2 ] || fail "--plot gave exit status $status, not 2"
grep -q -- '--plot' refusal.txt || fail "--plot was refused without naming it"
PYTHONPATH="$build/python" /usr/bin/python3 -c \
    'import sys, vost; sys.exit(not vost.Model.read(sys.argv[1]).analyse().completed)' \
    "$example" || fail "the Python module did not analyse the example"
echo "nogui: vost-batch and the Python module build and run without Qt Widgets"
