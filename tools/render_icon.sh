#!/usr/bin/env bash
# Renders the game's icon from the first car's model through the game's own renderer, at every size the
# install rules ship (cmake/packaging.cmake), into packaging/icons/zestrun-SIZE.png. Run it again when the
# cars or the renderer change, and commit the pictures.
#   usage: tools/render_icon.sh [BUILD_DIR]   (default build/; needs Xvfb)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
sizes=(48 64 128 256 512)
car=0

tmp="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# A private X server on a display nobody uses: Xvfb writes its number into the pipe once it is ready.
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 display <"$tmp/display" || { echo "render_icon: Xvfb did not start" >&2; exit 1; }

for size in "${sizes[@]}"; do
    echo "icon $car $size $root/packaging/icons/zestrun-$size.png"
done >"$tmp/script"
DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$build/zestrun" --script "$tmp/script" --data-dir "$tmp/data" --seed 1 \
    --ads offline --size 540x960 2>"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
echo "render_icon: packaging/icons/zestrun-{$(IFS=,; echo "${sizes[*]}")}.png"
