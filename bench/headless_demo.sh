#!/usr/bin/env bash
# The headless demo's real-time factor: game time simulated per CPU second
# of the process (user + system), with the bot playing `--demo N --seed 7`.
# Each binary runs the same demo RUNS times, interleaved (a, b, a, b, ...),
# pinned to one core, each into a fresh data folder; the medians and their
# ratio come out in the same run, so the machine's load weighs on both sides
# alike. The wall clock's factor is printed beside it.
#   bench/headless_demo.sh LEVELS RUNS BINARY [BASELINE_BINARY]
set -euo pipefail
levels="${1:?usage: headless_demo.sh LEVELS RUNS BINARY [BASELINE_BINARY]}"
runs="${2:?usage: headless_demo.sh LEVELS RUNS BINARY [BASELINE_BINARY]}"
shift 2
bins=("$@")
core=$(($(nproc) - 1))
work=$(mktemp -d -t headless_demo.XXXX)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# One run: prints "CPU_FACTOR WALL_FACTOR" (game seconds per CPU second, per wall second).
one_run() {
    local bin=$1 data="$work/data" start end game cpu
    rm -rf "$data" && mkdir -p "$data"
    start=$(date +%s%N)
    TIMEFORMAT='%U %S'
    { time taskset -c "$core" "$bin" --demo "$levels" --seed 7 --data-dir "$data" >"$work/out" 2>/dev/null; } \
        2>"$work/time"
    end=$(date +%s%N)
    game=$(sed -n 's/.*coins, \([0-9.]*\) s of game time.*/\1/p' "$work/out")
    cpu=$(awk 'END {print $1 + $2}' "$work/time")
    awk -v g="$game" -v c="$cpu" -v w="$(((end - start) / 1000000))" 'BEGIN {printf "%.1f %.1f\n", g / c, g / (w / 1000)}'
}

declare -A cpu wall
for ((r = 0; r < runs; r++)); do
    for i in "${!bins[@]}"; do
        read -r c w < <(one_run "${bins[$i]}")
        cpu[$i]+="$c "
        wall[$i]+="$w "
    done
done

echo "demo of $levels levels, median of $runs runs, pinned to core $core"
for i in "${!bins[@]}"; do
    mc=$(tr ' ' '\n' <<<"${cpu[$i]}" | grep . | median)
    mw=$(tr ' ' '\n' <<<"${wall[$i]}" | grep . | median)
    printf '%-40s %7.1fx real time per CPU second (runs: %s) %7.1fx by the wall clock\n' "${bins[$i]}" "$mc" \
        "${cpu[$i]% }" "$mw"
    eval "m$i=$mc"
done
if [ "${#bins[@]}" -gt 1 ]; then
    # shellcheck disable=SC2154
    awk -v a="$m0" -v b="$m1" 'BEGIN {printf "ratio, first against second: %.3f\n", a / b}'
fi
