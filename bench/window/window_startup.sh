#!/usr/bin/env bash
# Start-up of the windowed game against a bare SDL2 program, in the same run, under Xvfb.
# - bare: bench/bare_window initialises SDL2's video, opens the game's window (540 x 960, resizable) and its
#   OpenGL ES 3.0 context, clears it, presents that one frame, says so and exits;
# - the game: zestrun opens the same window and context, builds its renderer, a new player's store and the
#   start menu's scene, draws that menu once, presents it, says so and quits (a console script of one frame).
# Each side's figure is the time from spawning the process to its "first frame presented" line on standard
# error, and beside it the CPU time (user and system, every thread) of the whole process, up to its exit.
# The game is timed three ways, each a first start of a new player:
# - first start: the game's shader cache and Mesa's own (which keeps the machine code llvmpipe makes of each
#   shader variant) both empty, as on a machine that never ran the game;
# - later start, no cache of ours: Mesa's cache warm, the game's switched off (--cache-dir ""): every start
#   before the game kept its programs;
# - later start: both caches warm, as every start after the first.
# The caches a later start finds are left by a session of 120 frames (two seconds) after the first start, as a
# player's first session leaves them: Mesa writes its entries on a thread of its own, and a process that quits
# right after its first frame loses the ones still queued.
# A shared machine's load comes and goes: every round runs each side once, one after the other (bare, first,
# uncached, later), for RUNS rounds, and each figure is the median of its RUNS. With a BASE_GAME (another build's
# zestrun, e.g. main's), its later start runs in the same rounds with its own caches, so that before and after are
# measured against the same bare runs. Each side runs with the same environment (bench/window/xvfb.sh).
#   bench/window/window_startup.sh BUILD_DIR [RUNS] [BASE_GAME]
set -euo pipefail
build="${1:?usage: window_startup.sh BUILD_DIR [RUNS] [BASE_GAME]}"
runs="${2:-15}"
base="${3:-}"
# shellcheck source=bench/window/xvfb.sh
source "$(dirname "$0")/xvfb.sh" startup
printf 'frames 1\nquit\n' >"$work/script.txt"
printf 'frames 120\nquit\n' >"$work/session.txt"

# "WALL CPU": milliseconds from spawning "$@" to its "first frame presented" line on standard error, and the
# milliseconds of CPU the whole process took (GNU time writes them before its own standard error closes).
timed() {
    local start seen="" line
    start=${EPOCHREALTIME/./}
    while IFS= read -r line; do
        [[ -z $seen && $line == *"first frame presented"* ]] && seen=${EPOCHREALTIME/./}
    done < <(/usr/bin/time -f '%U %S' -o "$work/cpu" "$@" 2>&1 >/dev/null)
    [ -n "$seen" ] || { echo "window_startup: no first frame from $*" >&2; exit 1; }
    echo "$(((seen - start) / 1000)) $(tail -n 1 "$work/cpu" | awk '{printf "%d", ($1 + $2) * 1000}')"
}
game() {  # game BINARY CACHE_TAG [FLAGS...]: a new player's start with Mesa's cache of CACHE_TAG
    local binary="$1" tag="$2"
    shift 2
    rm -rf "$work/data"
    MESA_SHADER_CACHE_DIR="$work/mesa-$tag" timed "$binary" --data-dir "$work/data" --script "$work/script.txt" "$@"
}
session() {  # session BINARY CACHE_TAG CACHE_DIR: two seconds of play, untimed, which leave both caches filled
    rm -rf "$work/data"
    MESA_SHADER_CACHE_DIR="$work/mesa-$2" "$1" --data-dir "$work/data" --script "$work/session.txt" \
        --cache-dir "$3" >/dev/null 2>&1
}

: >"$work/bare" && : >"$work/first" && : >"$work/uncached" && : >"$work/later" && : >"$work/base"
# The base's caches are filled once before the rounds: only its later start is timed.
[ -z "$base" ] || session "$base" base "$work/cache-base"
for ((i = 0; i < runs; i++)); do
    timed "$build/bench/bare_window" >>"$work/bare"
    rm -rf "$work/mesa-new" "$work/cache"
    game "$build/zestrun" new --cache-dir "$work/cache" >>"$work/first"
    session "$build/zestrun" new "$work/cache"
    game "$build/zestrun" new --cache-dir "" >>"$work/uncached"
    game "$build/zestrun" new --cache-dir "$work/cache" >>"$work/later"
    [ -z "$base" ] || game "$base" base --cache-dir "$work/cache-base" >>"$work/base"
done
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
wall() { cut -d' ' -f1 "$1" | median; }
cpu() { cut -d' ' -f2 "$1" | median; }
bw=$(wall "$work/bare") bc=$(cpu "$work/bare")
echo "bare SDL2 window: ${bw} ms to the first frame, ${bc} ms of CPU (medians of $runs rounds)"
line() {  # line NAME FILE
    [ -s "$2" ] || return 0
    awk -v name="$1" -v w="$(wall "$2")" -v c="$(cpu "$2")" -v bw="$bw" -v bc="$bc" \
        'BEGIN { printf "%-48s %4d ms, ratio %.2f; CPU %4d ms, ratio %.2f\n", name, w, w / bw, c, c / bc }'
}
line "zestrun start menu, first start:" "$work/first"
line "zestrun start menu, later start, no game cache:" "$work/uncached"
line "zestrun start menu, later start:" "$work/later"
line "base game ($base), later start:" "$work/base"
