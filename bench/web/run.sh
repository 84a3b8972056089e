#!/usr/bin/env bash
# The browser build against the desktop, each figure a ratio measured in this run (bench/web/README.md says what
# each side does): the download, the start, the frame, the level's physics step.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${ZESTRUN_BUILD:-$root/build}"
web="${ZESTRUN_WEB_BUILD:-$root/build-web}"
"$root/tools/web.sh" >/dev/null
cmake --build "$build" -j 4 --target zestrun level_step >/dev/null
[ -d "$root/tests/web/node_modules/puppeteer-core" ] || (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

echo "== download"
python3 "$here/sizes.py" "$web" "${ZESTRUN_WEB_CACHE:-$root/.cache/web}/prefix" "$build/zestrun" "$root/assets"

echo "== frame and physics step, headless: native against wasm (node), 3 runs each, the best"
best() { sort -n | head -1; }
native_frame=() wasm_frame=() native_step=() wasm_step=()
for i in 1 2 3; do
  d=$(mktemp -d)
  n=$("$build/bench/level_step" "$root/assets" "$d/n")
  w=$(node --no-experimental-fetch "$web/level_step.js" "$root/assets" "$d/w")
  rm -rf "$d"
  native_frame+=("$(sed -n 's/^level_frame: .*, \([0-9.]*\) us per frame/\1/p' <<<"$n")")
  wasm_frame+=("$(sed -n 's/^level_frame: .*, \([0-9.]*\) us per frame/\1/p' <<<"$w")")
  native_step+=("$(sed -n 's/^level_step: [0-9]* steps, \([0-9.]*\) us.*/\1/p' <<<"$n")")
  wasm_step+=("$(sed -n 's/^level_step: [0-9]* steps, \([0-9.]*\) us.*/\1/p' <<<"$w")")
done
nf=$(printf '%s\n' "${native_frame[@]}" | best); wf=$(printf '%s\n' "${wasm_frame[@]}" | best)
ns=$(printf '%s\n' "${native_step[@]}" | best); ws=$(printf '%s\n' "${wasm_step[@]}" | best)
echo "  headless frame:  native $nf us, wasm $wf us: $(python3 -c "print(f'{$wf/$nf:.2f}')")x"
echo "  physics step:    native $ns us, wasm $ws us: $(python3 -c "print(f'{$ws/$ns:.2f}')")x"

echo "== the page in headless Chromium"
node "$here/bench.mjs" | tee "$(mktemp)" | python3 -c "
import json, sys
native_us = float('$nf')
for line in sys.stdin:
    d = json.loads(line)
    if 'start' in d:
        s = d['start']
        print(f\"  start ({s['loads']} cold loads, medians): bare WebGL2 page {s['bareFirstMs']:.0f} ms to its first frame; \"
              f\"game {s['gameFirstMs']:.0f} ms to its first frame ({s['gameFirstMs'] / s['bareFirstMs']:.2f}x), \"
              f\"{s['gameMenuMs']:.0f} ms to the interactive menu ({s['gameMenuMs'] / s['bareFirstMs']:.2f}x)\")
    else:
        f = d['frame']
        print(f\"  frame at {f['shape']} ({f['frames']} frames): update {f['updateMs']:.2f} ms \"
              f\"({f['updateMs'] * 1000 / native_us:.1f}x the native headless frame), draw {f['drawMs']:.2f} ms\")
"
