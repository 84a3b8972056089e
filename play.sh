#!/usr/bin/env bash
# Sets everything up and starts the game. Until the window lands, this runs
# the headless demo on a fresh data folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZESTRUN_BUILD:-$root/build}"
"$root/tools/setup.sh"

demo_data="$(mktemp -d)"
trap 'rm -rf "$demo_data"' EXIT
echo "play: no window yet; running the headless demo (data in $demo_data)"
"$build/zestrun" --headless --data-dir "$demo_data" --seed 1 --script "$root/assets/scripts/demo.txt"
