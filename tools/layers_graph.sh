#!/usr/bin/env bash
# tools/layers_graph.sh [BUILD]: redraws docs/layers.dot, the graph of the engine's and the game's layers as
# `cmake --graphviz` draws it from the build (the tests, the benchmarks and the outside libraries left out).
# With graphviz on the path (`apt-get install graphviz`) it also draws docs/layers.svg: the same graph with the
# links that another path already implies left out (`tred`), the lowest layer at the bottom.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cat >"$build/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "zestrun_layers")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "^bench" "_bench$" "^window_frame$" "^zestrun_warnings$" "^bare_window$" "^level_step$")
OPTIONS
work=$(mktemp -d)
(cd "$build" && cmake --graphviz="$work/layers.dot" . >/dev/null)
# The options file stays in the build folder only; the graph's legend goes, the nodes and edges stay.
rm -f "$build/CMakeGraphVizOptions.cmake"
sed '/^subgraph clusterLegend/,/^}/d' "$work/layers.dot" >"$root/docs/layers.dot"
rm -rf "$work"
if command -v dot >/dev/null && command -v tred >/dev/null; then
  sed 's/shape = octagon/shape = box, style = rounded/' "$root/docs/layers.dot" | tred |
    dot -Gnodesep=0.25 -Granksep=0.35 -Nfontname=Helvetica -Tsvg -o "$root/docs/layers.svg"
  echo "docs/layers.svg drawn"
fi
echo "docs/layers.dot: $(grep -c -- '->' "$root/docs/layers.dot") edges"
