#!/usr/bin/env bash
# tools/layers_graph.sh [BUILD]: redraws docs/layers.dot, the graph of the engine's and the game's layers as
# `cmake --graphviz` draws it from the build (the tests, the benchmarks and the outside libraries left out).
# With graphviz's `dot` on the path it also renders docs/layers.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cat >"$build/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "zestrun_layers")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "^bench" "_bench$" "^window_frame$" "^zestrun_warnings$" "^game$")
OPTIONS
work=$(mktemp -d)
(cd "$build" && cmake --graphviz="$work/layers.dot" . >/dev/null)
# The options file stays in the build folder only; the graph's legend goes, the nodes and edges stay.
rm -f "$build/CMakeGraphVizOptions.cmake"
sed '/^subgraph clusterLegend/,/^}/d' "$work/layers.dot" >"$root/docs/layers.dot"
rm -rf "$work"
if command -v dot >/dev/null; then dot -Tpng "$root/docs/layers.dot" -o "$root/docs/layers.png"; fi
echo "docs/layers.dot: $(grep -c -- '->' "$root/docs/layers.dot") edges"
