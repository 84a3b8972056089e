#!/usr/bin/env bash
# Start-up of the windowed game against a bare SDL2 program that opens the
# same window and context and presents one cleared frame, in the same run,
# under Xvfb: the time from process start to the first presented frame of
# each (median of RUNS), and their ratio. Both run with the same malloc trim
# threshold, which steadies llvmpipe.
#   bench/window/window_startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build="${1:?usage: window_startup.sh BUILD_DIR [RUNS]}"
runs="${2:-9}"
# shellcheck source=bench/window/xvfb.sh
source "$(dirname "$0")/xvfb.sh" startup
printf 'frames 1\nquit\n' >"$work/script.txt"

# Milliseconds from spawning "$@" to its "first frame presented" line on standard error.
first_frame_ms() {
    local start end
    start=$(date +%s%N)
    "$@" 2>&1 >/dev/null | grep -m1 -q "first frame presented"
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

bare=() game=()
for ((i = 0; i < runs; i++)); do
    bare+=("$(first_frame_ms "$build/bench/bare_window")")
    game+=("$(first_frame_ms "$build/zestrun" --data-dir "$work/data" --script "$work/script.txt")")
done
b=$(printf '%s\n' "${bare[@]}" | median)
g=$(printf '%s\n' "${game[@]}" | median)
echo "bare SDL2 window: ${b} ms to the first frame (median of $runs)"
echo "zestrun start menu: ${g} ms to the first frame (median of $runs)"
awk -v g="$g" -v b="$b" 'BEGIN {printf "ratio: %.2f\n", g / b}'
