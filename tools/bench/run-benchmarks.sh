#!/usr/bin/env bash
# Builds the default preset's assistant and the benchmarks, then prints every ratio:
#   tools/bench/run-benchmarks.sh [build dir, default build/default] [zorvan-bench options]
# e.g. tools/bench/run-benchmarks.sh --only start-up,inspection (the folder may be left out).
# Start-up, memory and the first waiting row render offscreen with Qt Quick's software
# renderer: the same single-threaded path for the assistant and its baseline, on any machine.
# The other waiting rows need an X server: the script starts an Xvfb of its own (no GPU: Mesa's
# software OpenGL where a row forces OpenGL) unless --only leaves them all out.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/default
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build="$1"
    shift
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ "$build" != build/default ]; then
        echo "$build is not a configured build folder (cmake -B $build first)" >&2
        exit 1
    fi
    cmake --preset default
fi
cmake --build "$build" --target zorvan-bench

x_options=()
case " $* " in
*" --only"*)
    case "$*" in
    *waiting-default* | *waiting-opengl* | *waiting-hidden*) want_x=yes ;;
    *) want_x=no ;;
    esac
    ;;
*) want_x=yes ;;
esac
if [ "$want_x" = yes ]; then
    if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
        xdir="$(mktemp -d)"
        # -displayfd picks a free display and writes its number once the server accepts clients.
        Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$xdir/display" 2>"$xdir/log" &
        xvfb=$!
        trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$xdir"' EXIT
        for _ in $(seq 100); do
            [ -s "$xdir/display" ] && break
            sleep 0.1
        done
        if [ -s "$xdir/display" ]; then
            x_options=(--x-display ":$(head -n1 "$xdir/display")" --x-server-pid "$xvfb")
        else
            echo "Xvfb did not start:" && cat "$xdir/log"
        fi
    else
        echo "Xvfb or xdotool is missing (tools/bootstrap.sh installs them): the rows on an X" \
            "server are not measured"
    fi
fi
# ${a[@]+...}: an empty array under set -u is an error before bash 4.4 (macOS has 3.2).
"$build/tools/bench/zorvan-bench" ${x_options[@]+"${x_options[@]}"} "$@"
