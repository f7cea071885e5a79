#!/usr/bin/env bash
# Runs every parser fuzz target for a bounded time against its committed corpus:
#   tests/fuzz/run-fuzzers.sh [build dir, default build/fuzz] [seconds per target, default 30]
# Fails on a crash, a failed check, a leak, an input slower than the time-out (catastrophic
# regular-expression backtracking counts) or a run over the memory bound. New inputs go to a
# scratch folder: the committed corpus only grows by hand (tests/fuzz/README.md).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-$here/../../build/fuzz}")"
seconds="${2:-30}"
# Seconds one input may take; the largest committed seed takes milliseconds.
per_input_timeout=2
# Large enough for a whole dumpsys text of a busy phone, so that super-linear matching shows.
max_len=65536

scratch="$build/fuzz-runs"
rm -rf "$scratch"
mkdir -p "$scratch"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
for corpus in "$here"/corpus/*/; do
    target="$(basename "$corpus")"
    binary="$build/tests/fuzz/fuzz_$target"
    if [ ! -x "$binary" ]; then
        echo "missing fuzz target $binary (cmake --build --preset fuzz)" >&2
        failed+=("$target")
        continue
    fi
    mkdir -p "$scratch/$target/new" "$scratch/$target/artifacts"
    dict=()
    [ -f "$here/dict/$target.dict" ] && dict=(-dict="$here/dict/$target.dict")
    echo "== fuzz_$target: ${seconds}s"
    if "$binary" "${dict[@]}" \
        -max_total_time="$seconds" -timeout="$per_input_timeout" -rss_limit_mb=2048 \
        -max_len="$max_len" -detect_leaks=1 -print_final_stats=1 \
        -artifact_prefix="$scratch/$target/artifacts/" \
        "$scratch/$target/new" "$corpus" >"$scratch/$target/log" 2>&1; then
        grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$scratch/$target/log" || true
    else
        tail -n 60 "$scratch/$target/log"
        echo "fuzz_$target FAILED; reproduce with: $binary $scratch/$target/artifacts/<file>" >&2
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing: all targets clean"
