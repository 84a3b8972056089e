#!/usr/bin/env bash
# The CPU time per frame of level 301 while the bot drives, in the window
# under Xvfb (update, physics, render submission) against the headless frame
# of the same road, in the same run: the median of RUNS processes of each,
# taken in turn, and the peak memory of each. A third side is the same
# window frame drawing only what the rules draw: the scenery and the road's
# dressing, the sun's shadows and multisampling all switched off
# (ZESTRUN_SCENERY=off ZESTRUN_SHADOWS=off ZESTRUN_MSAA=off): the ratio of
# the two is what the look costs, in CPU time of the game's thread and in
# wall time per frame up to the present (which waits for llvmpipe's
# rasteriser threads), with the triangles and draw calls each makes a frame. Both window
# sides run with the full look (ZESTRUN_LOOK=full), which software GL would
# otherwise lighten; a fourth side is the light look software GL picks. A
# fifth side is the full look with the event effects off (ZESTRUN_EFFECTS=off:
# no coin flights, streaks, knocked blocks, announcements, dust or speed
# lines): the ratio of the two is what those effects cost. A sixth is the full
# look with the drawn motion switched off (ZESTRUN_MOTION=off: shapes drawn at
# their physics poses, no body offsets between steps, no model lean or crash
# beat offsets read): the ratio of the two is what the motion costs. All run
# with the same malloc
# trim threshold as window_startup.sh, which steadies llvmpipe.
#   bench/window/window_frame.sh BUILD_DIR [RUNS] [FRAMES]
set -euo pipefail
build="${1:?usage: window_frame.sh BUILD_DIR [RUNS] [FRAMES]}"
runs="${2:-5}"
frames="${3:-600}"
# shellcheck source=bench/window/xvfb.sh
source "$(dirname "$0")/xvfb.sh" frame

for ((i = 0; i < runs; i++)); do
    "$build/bench/window_frame" headless "$frames" >>"$work/headless.jsonl"
    ZESTRUN_LOOK=full "$build/bench/window_frame" window "$frames" >>"$work/window.jsonl"
    ZESTRUN_LOOK=full ZESTRUN_SCENERY=off ZESTRUN_SHADOWS=off ZESTRUN_MSAA=off \
        "$build/bench/window_frame" window "$frames" >>"$work/plain.jsonl"
    ZESTRUN_LOOK=auto "$build/bench/window_frame" window "$frames" >>"$work/light.jsonl"
    ZESTRUN_LOOK=full ZESTRUN_EFFECTS=off "$build/bench/window_frame" window "$frames" >>"$work/calm.jsonl"
    ZESTRUN_LOOK=full ZESTRUN_MOTION=off "$build/bench/window_frame" window "$frames" >>"$work/still.jsonl"
done
python3 - "$work/headless.jsonl" "$work/window.jsonl" "$work/plain.jsonl" "$work/light.jsonl" "$work/calm.jsonl" \
    "$work/still.jsonl" <<'PY'
import json, statistics, sys
def load(path):
    rows = [json.loads(line) for line in open(path)]
    med = {k: statistics.median(r[k] for r in rows)
           for k in ("update_ms", "physics_ms", "draw_ms", "wall_ms", "maxrss_kib", "triangles", "draws")}
    med["frame_ms"] = statistics.median(r["update_ms"] + r["physics_ms"] + r["draw_ms"] for r in rows)
    med["bodies"] = rows[-1]["bodies"]
    med["runs"] = len(rows)
    return med
h, w, p, l = load(sys.argv[1]), load(sys.argv[2]), load(sys.argv[3]), load(sys.argv[4])
headless = h["update_ms"] + h["physics_ms"]  # no drawing headless
print(f"level 301, bot driving, thread CPU ms per frame, median of {w['runs']} runs")
print(f"headless: {headless:.3f} ms (update {h['update_ms']:.3f}, physics {h['physics_ms']:.3f}), "
      f"{h['bodies']} bodies, peak RSS {h['maxrss_kib'] / 1024:.1f} MiB")
f = w["frame_ms"]
print(f"window:   {f:.3f} ms, {w['bodies']} bodies, peak RSS {w['maxrss_kib'] / 1024:.1f} MiB")
for name in ("update", "physics", "draw"):
    v = w[name + "_ms"]
    label = "render submission" if name == "draw" else name
    print(f"  {label}: {v:.3f} ms, {100 * v / f:.1f}% of the frame")
print(f"ratio window / headless frame: {f / headless:.2f}")
print(f"ratio window / headless physics: {w['physics_ms'] / h['physics_ms']:.2f}")
print(f"ratio window / headless peak RSS: {w['maxrss_kib'] / h['maxrss_kib']:.2f}")
print(f"window wall time per frame, to the present: {w['wall_ms']:.3f} ms "
      f"(only what the rules draw: {p['wall_ms']:.3f} ms)")
print(f"triangles a frame: full look {w['triangles']:.0f}, plain {p['triangles']:.0f}, light {l['triangles']:.0f} "
      f"(the light look sets up about half: it skips the faces turned away)")
print(f"draw calls a frame: full look {w['draws']:.0f}, plain {p['draws']:.0f}, light {l['draws']:.0f}")
print(f"ratio full look / plain: render submission {w['draw_ms'] / p['draw_ms']:.2f}, "
      f"CPU frame {w['frame_ms'] / p['frame_ms']:.2f}, wall frame {w['wall_ms'] / p['wall_ms']:.2f}")
print(f"ratio light look / plain: CPU frame {l['frame_ms'] / p['frame_ms']:.2f}, "
      f"wall frame {l['wall_ms'] / p['wall_ms']:.2f}")
c = load(sys.argv[5])
print(f"ratio with the event effects / without: render submission {w['draw_ms'] / c['draw_ms']:.2f}, "
      f"CPU frame {w['frame_ms'] / c['frame_ms']:.2f}, wall frame {w['wall_ms'] / c['wall_ms']:.2f}")
m = load(sys.argv[6])
print(f"ratio drawn motion on / off: render submission {w['draw_ms'] / m['draw_ms']:.3f}, "
      f"CPU frame {w['frame_ms'] / m['frame_ms']:.3f} ({m['frame_ms']:.3f} ms off)")
PY
