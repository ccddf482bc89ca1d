#!/usr/bin/env bash
# Wall time of a parameter study against the same runs through xargs -P over vost-batch:
# 8 targets x 4 Lambdas on one model, 200 steps each, at 1, 2, 4 and 8 workers.
#   bench/study-wall.sh MODEL [BUILD_DIR [OTHER_BUILD_DIR...]]       (default build/)
# Prints one line per worker count: workers, xargs seconds, study seconds, their ratio; with
# more build folders, the study of each in turn right after the same xargs run, so that a
# busy machine weighs on all of them alike.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
model=$(realpath "$1")
build=$(realpath "${2:-$root/build}")
others=("${@:3}")
targets=(${STUDY_TARGETS:-100 150 200 250 300 350 400 450})
lambdas=(${STUDY_LAMBDAS:-0.05 0.1 0.2 0.4})
steps=${STUDY_STEPS:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONPATH=$build/python QT_QPA_PLATFORM=offscreen

# One model file per run for vost-batch, which takes the parameters from the file.
/usr/bin/python3 - "$model" "$work" "${#targets[@]}" "${targets[@]}" "${lambdas[@]}" <<'PY'
import sys, vost
model, work, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
targets, lambdas = sys.argv[4:4 + n], sys.argv[4 + n:]
k = 0
for t in targets:
    for lam in lambdas:
        k += 1
        m = vost.Model.read(model)
        m.set_parameters(target=float(t), lambda_=float(lam))
        m.save(f"{work}/run-{k:02d}.model")
PY

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>"$work/stderr" || tail -2 "$work/stderr" >&2; end=$(date +%s.%N); echo "$end - $start" | bc; }
for workers in ${STUDY_WORKERS:-1 2 4 8}; do
    batch=$(seconds sh -c "ls $work/run-*.model | xargs -P $workers -I{} $build/tools/vost-batch {} --steps $steps")
    for each in "$build" "${others[@]}"; do
        study=$(PYTHONPATH=$(realpath "$each")/python seconds /usr/bin/python3 -m vost.study \
            "$model" --target "${targets[@]}" --lambda "${lambdas[@]}" --steps "$steps" \
            --workers "$workers" --out "$work/study.csv")
        printf '%d workers: xargs %.2f s, study (%s) %.2f s, ratio %.2f\n' "$workers" "$batch" \
            "$each" "$study" "$(echo "$study / $batch" | bc -l)"
    done
done
