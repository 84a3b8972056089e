#!/usr/bin/env bash
# mix_report.sh [BINARY [TREE]]: how the game sounds, measured.
#
# 1. The session: BINARY (default build/zestrun) plays bench/audio/session.txt
#    in its window under Xvfb, its sound device being OpenAL Soft's wave
#    writer, so the file holds what a player hears at the default volume
#    (0.5): the menu's idling engine, clicks, NEXT TRACK and half a minute of
#    the chosen track, level 1 driven by the bot over that track (coins, the
#    finish, the level-complete popup), level 2 over the engine, a crash and
#    its game-over popup. (The window's script runs in game time and the
#    sound in real time, so the parts stretch with the machine's load.)
# 2. The clips: clip_render, built from TREE's sources (default: this tree),
#    writes every clip as heard at SoundVolume 1.
# Each file is measured by mix_meter (integrated loudness with the broadcast
# gating, loudest momentary loudness, true peak, RMS, spectral centroid,
# share above 2 kHz). Run it on the old binary and tree, then on the new, and
# the two reports compare line by line: same script, same meter.
#
#   bench/audio/mix_report.sh /work/baseline/zestrun /path/to/old/tree
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bin="$(realpath "${1:-$root/build/zestrun}")"
tree="$(realpath "${2:-$root}")"
out="${MIX_OUT:-$(mktemp -d -t mix.XXXX)}"
mkdir -p "$out/clips"

# The meter always comes from this tree; the clips from the tree measured.
g++ -std=c++20 -O2 -I"$root" "$root/bench/audio/mix_meter.cpp" "$root/engine/audio/loudness.cpp" -o "$out/mix_meter"
g++ -std=c++20 -O2 -I"$tree" "$root/bench/audio/clip_render.cpp" "$tree"/game/audio/sound_bank.cpp \
    "$tree"/game/audio/music_loops.cpp $(ls "$tree"/game/audio/{stings,instruments}.cpp 2>/dev/null) "$tree"/engine/audio/synth.cpp \
    "$tree"/engine/audio/loudness.cpp "$tree"/engine/audio/audio_clip.cpp "$tree"/engine/core/log.cpp \
    -o "$out/clip_render" -pthread
"$out/clip_render" "$out/clips" >"$out/clips.txt"

cat >"$out/alsoft.conf" <<CONF
[general]
drivers = wave
frequency = 44100
channels = stereo
sample-type = float32
[wave]
file = $out/session.wav
CONF
data="$(mktemp -d)"
assets="$(dirname "$bin")/assets"
[ -d "$assets" ] || assets="$root/assets"
ALSOFT_CONF="$out/alsoft.conf" ALSOFT_DRIVERS=wave ZESTRUN_ASSETS="$assets" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --size 540x960 --seed 7 --data-dir "$data" \
    --script "$root/bench/audio/session.txt" >"$out/session.out" 2>"$out/session.err"
rm -rf "$data"

meter() { printf '%-22s %s\n' "$1" "$("$out/mix_meter" "${@:2}")"; }
echo "mix report of $bin (clips of $tree), files in $out"
meter "session" "$out/session.wav"
for clip in "$out"/clips/*.wav; do meter "$(basename "$clip" .wav)" "$clip"; done
echo; grep "^cost" "$out/clips.txt"
