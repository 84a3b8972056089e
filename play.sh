#!/usr/bin/env bash
# Sets everything up and starts the game: in its window when there is a
# display; otherwise the headless demo, where the bot plays the first levels
# on a fresh data folder. With --web: builds the browser version (tools/web.sh)
# and serves it on 127.0.0.1 (port $ZESTRUN_WEB_PORT, 8080 unless set).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "${1:-}" = "--web" ]; then
  "$root/tools/web.sh"
  exec python3 "$root/tools/web_serve.py" "${ZESTRUN_WEB_BUILD:-$root/build-web}" --port "${ZESTRUN_WEB_PORT:-8080}"
fi
build="${ZESTRUN_BUILD:-$root/build}"
"$root/tools/setup.sh"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/zestrun" "$@"
fi
demo_data="$(mktemp -d -t zestrun-demo.XXXXXX)"
echo "play: no display; the bot plays the headless demo (data and log in $demo_data)"
"$build/zestrun" --demo "${ZESTRUN_DEMO_RUNS:-5}" --data-dir "$demo_data" 2>"$demo_data/zestrun.log"
