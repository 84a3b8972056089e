#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (or $ZESTRUN_ASAN_BUILD) and runs the test suite there; the first
# fault a sanitizer finds stops the test that met it. Run tools/setup.sh first
# (it installs the packages); .ci/run does both.
#
# The build uses clang: its UBSan also checks float-to-integer conversions
# that overflow (float-cast-overflow, e.g. an infinite number of seconds made
# a frame count), which GCC's does not. One build keeps CI's time as it was;
# ZESTRUN_SANITIZE_CXX=g++ builds with GCC instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTRUN_ASAN_BUILD:-$root/build-asan}"
cxx="${ZESTRUN_SANITIZE_CXX:-clang++}"
checks="address,undefined"
[[ "$cxx" == *clang* ]] && checks="address,undefined,float-cast-overflow"
flags="-fsanitize=$checks -fno-omit-frame-pointer -fno-sanitize-recover=all"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZESTRUN_BENCH=OFF \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$checks" >/dev/null
cmake --build "$build"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks are checked everywhere but in the tests that open a window: there the
# X, GL and font libraries keep allocations for the life of the process (some
# in drivers already unloaded when the check runs), which no leak of ours is.
window="Xvfb|InTheWindow|WindowWithoutDisplay|InterfaceWindowTest|ColourBlindWindow"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E "$window"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R "$window"
