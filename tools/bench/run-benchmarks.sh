#!/usr/bin/env bash
# Builds the default preset's assistant and the benchmarks, then prints the four ratios:
#   tools/bench/run-benchmarks.sh [build dir, default build/default] [zorvan-bench options]
# The windows render on Xvfb (a virtual X display with Mesa's software OpenGL) when xvfb-run
# is installed, else on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/default}"
shift || true
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset default
fi
cmake --build "$build" --target zorvan-bench
bench="$build/tools/bench/zorvan-bench"
if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$bench" "$@"
else
    QT_QPA_PLATFORM=offscreen "$bench" "$@"
fi
