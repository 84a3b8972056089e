#!/usr/bin/env bash
# Start-up of the windowed game against a bare SDL2 program that opens the
# same window and context and presents one cleared frame, in the same run,
# under Xvfb: the time from process start to the first presented frame of
# each (median of RUNS), and their ratios. The game's start menu is timed
# three ways, each a first start of a new player:
# - first start: the game's shader cache and Mesa's own (which keeps the
#   machine code llvmpipe makes of each shader variant) both empty, as on a
#   machine that never ran the game;
# - later start, no cache of ours: Mesa's cache warm, the game's switched off
#   (--cache-dir ""): every start before the game kept its programs;
# - later start: both caches warm.
# Each side runs with the same malloc trim threshold, which steadies llvmpipe.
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
game() {
    rm -rf "$work/data"
    MESA_SHADER_CACHE_DIR="$work/mesa" first_frame_ms "$build/zestrun" --data-dir "$work/data" \
        --script "$work/script.txt" "$@"
}

bare=() first=() uncached=() later=()
for ((i = 0; i < runs; i++)); do
    bare+=("$(first_frame_ms "$build/bench/bare_window")")
    rm -rf "$work/mesa" "$work/cache"
    first+=("$(game --cache-dir "$work/cache")")
    uncached+=("$(game --cache-dir "")")
    later+=("$(game --cache-dir "$work/cache")")
done
b=$(printf '%s\n' "${bare[@]}" | median)
f=$(printf '%s\n' "${first[@]}" | median)
u=$(printf '%s\n' "${uncached[@]}" | median)
l=$(printf '%s\n' "${later[@]}" | median)
echo "bare SDL2 window: ${b} ms to the first frame (median of $runs)"
awk -v b="$b" -v f="$f" -v u="$u" -v l="$l" 'BEGIN {
    printf "zestrun start menu, first start:                 %4d ms, ratio %.2f\n", f, f / b
    printf "zestrun start menu, later start, no game cache:  %4d ms, ratio %.2f\n", u, u / b
    printf "zestrun start menu, later start:                 %4d ms, ratio %.2f\n", l, l / b
}'
