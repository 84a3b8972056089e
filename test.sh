#!/usr/bin/env bash
# Sets everything up and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZESTRUN_BUILD:-$root/build}"
"$root/tools/setup.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
