#!/usr/bin/env bash
# Peak memory (maximum resident set, from GNU time) of the game against the
# bare SDL2 program of window_startup.sh, in the same run, under Xvfb:
# - bare: bare_window opens the 540 x 960 GL ES 3.0 window, presents one
#   cleared frame and exits (what Mesa, SDL2 and X cost on their own);
# - bare look: bare_window look holds what the game's look needs and nothing
#   of the game: the window-sized 4x multisampled colour and depth target,
#   the 1024 x 1024 shadow depth texture and an OpenAL context, each used
#   every frame for 60 frames (the yardstick of the two ratios below);
# - menu: the game shows its start menu for 60 frames and quits;
# - play: the game starts a level, the bot drives it for 20 s of game time,
#   and the shop is opened once (its thumbnails drawn);
# - demo: the bot plays the first level without a window
#   (--headless --seed 7 --demo 1; no console, so no sound is mixed);
# - console: headless with a console script, the bot driving 20 s of game
#   time (OpenAL's loopback device mixes the sound for the console to read).
# Every round runs each side once, one after the other, for RUNS rounds, and
# each figure is the median of its RUNS, all in the same environment
# (bench/window/xvfb.sh). With a BASE_GAME (another build's zestrun, e.g.
# main's), its menu and play run in the same rounds: before and after against
# the same bare look.
#   bench/window/window_memory.sh BUILD_DIR [RUNS] [BASE_GAME]
set -euo pipefail
build="${1:?usage: window_memory.sh BUILD_DIR [RUNS] [BASE_GAME]}"
runs="${2:-5}"
base="${3:-}"
# shellcheck source=bench/window/xvfb.sh
source "$(dirname "$0")/xvfb.sh" memory
# The game's full look, whose targets the bare look holds (software GL would get the light one, without them).
export ZESTRUN_LOOK=full
printf 'frames 60\nquit\n' >"$work/menu.txt"
printf 'autoplay on\nwait 20\nquit\n' >"$work/console.txt"
printf 'frames 3\ntap OpenShopPanel\nframes 10\ntap CloseShopPanel\nframes 3\nautoplay on\nwait 20\nquit\n' \
    >"$work/play.txt"

# Peak resident set of "$@" in KiB.
peak_kib() {
    rm -rf "$work/data"
    /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/rss"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

bare=() look=() menu=() play=() demo=() console=() baseMenu=() basePlay=()
for ((i = 0; i < runs; i++)); do
    bare+=("$(peak_kib "$build/bench/bare_window")")
    look+=("$(peak_kib "$build/bench/bare_window" look 60)")
    menu+=("$(peak_kib "$build/zestrun" --data-dir "$work/data" --script "$work/menu.txt")")
    play+=("$(peak_kib "$build/zestrun" --data-dir "$work/data" --script "$work/play.txt")")
    demo+=("$(peak_kib "$build/zestrun" --data-dir "$work/data" --headless --seed 7 --demo 1)")
    console+=("$(peak_kib "$build/zestrun" --data-dir "$work/data" --headless --seed 7 --script "$work/console.txt")")
    if [ -n "$base" ]; then
        baseMenu+=("$(peak_kib "$base" --data-dir "$work/data" --script "$work/menu.txt")")
        basePlay+=("$(peak_kib "$base" --data-dir "$work/data" --script "$work/play.txt")")
    fi
done
b=$(printf '%s\n' "${bare[@]}" | median)
l=$(printf '%s\n' "${look[@]}" | median)
m=$(printf '%s\n' "${menu[@]}" | median)
p=$(printf '%s\n' "${play[@]}" | median)
d=$(printf '%s\n' "${demo[@]}" | median)
c=$(printf '%s\n' "${console[@]}" | median)
bm=$(printf '%s\n' "${baseMenu[@]}" | median)
bp=$(printf '%s\n' "${basePlay[@]}" | median)
awk -v b="$b" -v l="$l" -v m="$m" -v p="$p" -v d="$d" -v c="$c" -v bm="$bm" -v bp="$bp" -v runs="$runs" 'BEGIN {
    printf "peak resident set, median of %d runs\n", runs
    printf "bare SDL2 window:    %6.1f MiB\n", b / 1024
    printf "bare look:           %6.1f MiB\n", l / 1024
    printf "zestrun start menu:  %6.1f MiB, ratio to the bare look %.2f (to the bare window %.2f)\n", m / 1024, m / l, m / b
    printf "zestrun level, shop: %6.1f MiB, ratio to the bare look %.2f (to the bare window %.2f)\n", p / 1024, p / l, p / b
    printf "headless demo:       %6.1f MiB (%.1f MB)\n", d / 1024, d * 1.024 / 1000
    printf "headless console:    %6.1f MiB (%.1f MB)\n", c / 1024, c * 1.024 / 1000
    if (bm != "") {
        printf "base start menu:     %6.1f MiB, ratio to the bare look %.2f\n", bm / 1024, bm / l
        printf "base level, shop:    %6.1f MiB, ratio to the bare look %.2f\n", bp / 1024, bp / l
    }
}'
