#!/usr/bin/env bash
# Sets everything up and starts the game: in its window when there is a
# display; otherwise the headless demo, where the bot plays the first levels
# on a fresh data folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZESTRUN_BUILD:-$root/build}"
"$root/tools/setup.sh"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/zestrun" "$@"
fi
demo_data="$(mktemp -d -t zestrun-demo.XXXXXX)"
echo "play: no display; the bot plays the headless demo (data and log in $demo_data)"
"$build/zestrun" --demo "${ZESTRUN_DEMO_RUNS:-5}" --data-dir "$demo_data" 2>"$demo_data/zestrun.log"
