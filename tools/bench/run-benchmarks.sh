#!/usr/bin/env bash
# Builds the default preset's assistant and the benchmarks, then prints the four ratios:
#   tools/bench/run-benchmarks.sh [build dir, default build/default] [zorvan-bench options]
# Both windows render offscreen with Qt Quick's software renderer: the same single-threaded
# path for the assistant and its baseline, on any machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/default}"
shift || true
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset default
fi
cmake --build "$build" --target zorvan-bench
QT_QPA_PLATFORM=offscreen "$build/tools/bench/zorvan-bench" "$@"
