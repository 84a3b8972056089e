#!/usr/bin/env bash
# Renders the game's screens into docs/screenshots/ through the console's `shot`:
# the start menu, the settings, driving, a crash, the level-complete popup, the
# shop and a bonus level at 540x960 (a phone held upright); driving, the start
# menu, the settings and the shop at 1280x720. On a light road (seed 3): a
# streak of coins, the level-complete and game-over popups with their video
# offers at 540x960, and a streak at 1280x720.
# Needs a built game (./tools/setup.sh) and Xvfb. Usage: tools/screenshots.sh [OUT_DIR]
# The full look, as a GPU draws it (Xvfb's software GL would get the light one); ZESTRUN_LOOK=light shows that.
set -euo pipefail
export ZESTRUN_LOOK="${ZESTRUN_LOOK:-full}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/screenshots}")"
game="$root/build/zestrun"
[ -x "$game" ] || { echo "screenshots: build the game first (./tools/setup.sh)" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
Xvfb_pid=""
cleanup() {
  [ -n "$Xvfb_pid" ] && kill "$Xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
Xvfb_pid=$!
read -r -t 10 display <&3 || { echo "screenshots: Xvfb did not start" >&2; exit 1; }

cat > "$work/script.txt" <<SCRIPT
ads offline
frames 150
tap CloseTutorial
frames 30
shot $out/start-menu.png
tap OpenSettingsPanel
frames 40
shot $out/settings.png
tap CloseSettingsPanel
frames 40
tap OpenShopPanel
frames 40
shot $out/shop.png
tap CloseShopPanel
frames 40
tap Play
autoplay run
wait 6
shot $out/driving.png
until 90 get GameManager.isGameRunning = false
wait 1.5
shot $out/level-complete.png
tap MovetoNextLevel
frames 90
tap Play
wait 2
autoplay crash
until 30 get GameManager.isGameover = true
wait 0.2
shot $out/crash.png
autoplay off
wait 2
key A
tap ReplayBtn
frames 90
tap Play
wait 5
shot $out/bonus.png
resize 1280 720
wait 1
shot $out/landscape.png
quit
SCRIPT

# A landscape window from its first frame: the start menu, the settings and the shop.
cat > "$work/landscape.txt" <<SCRIPT
ads offline
frames 150
tap CloseTutorial
frames 30
shot $out/landscape-menu.png
tap OpenSettingsPanel
frames 40
shot $out/landscape-settings.png
tap CloseSettingsPanel
frames 40
tap OpenShopPanel
frames 40
shot $out/landscape-shop.png
quit
SCRIPT

# The light road: the first level of seed 3 is white with a grey sky. A run up to its third coin in a row.
streak() {  # streak ADS SHOT
  cat <<SCRIPT
ads $1
frames 150
tap CloseTutorial
frames 30
tap Play
autoplay run
until 20 text HudCoinsText = "<sprite name=coin>103"
shot $2
SCRIPT
}
# With the videos on offer: the level-complete and game-over popups wear their badges.
{
  streak online "$out/light-road-streak.png"
  cat <<SCRIPT
until 90 get GameManager.isGameRunning = false
wait 1.5
shot $out/level-complete-videos.png
tap MovetoNextLevel
frames 90
tap Play
wait 2
autoplay crash
until 30 get GameManager.isGameover = true
wait 0.8
shot $out/continue-video.png
quit
SCRIPT
} > "$work/light.txt"
{
  streak offline "$out/landscape-light-road-streak.png"
  echo quit
} > "$work/light-landscape.txt"

run() {  # [seed=N] run SCRIPT [FLAGS...]: one game on a fresh data folder (seed 7 unless given)
  local script="$1"
  shift
  rm -rf "$work/data"
  DISPLAY=":$display" SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null \
    "$game" --seed "${seed:-7}" --data-dir "$work/data" --script "$script" "$@" > "$work/answers.txt" 2> "$work/log.txt" || {
    echo "screenshots: the game failed on $script; its answers:" >&2
    cat "$work/answers.txt" >&2
    exit 1
  }
}
run "$work/script.txt"
run "$work/landscape.txt" --size 1280x720
seed=3 run "$work/light.txt"
seed=3 run "$work/light-landscape.txt" --size 1280x720
# Smaller files, the same pictures.
for f in "$out"/*.png; do convert "$f" -strip -define png:compression-level=9 "$f"; done
ls -l "$out"
