#!/usr/bin/env bash
# Runs clang++ on each "response file, source" pair of a NUL-separated list, two at a time, and
# names every source that does not compile. The syntax checks of tools/ share it.
#   tools/compile-each.sh NAME LIST FAILURE_HEADING SUCCESS_LINE
set -euo pipefail
name=$1 list=$2 failure_heading=$3 success_line=$4
failed=$(mktemp)
trap 'rm -f "$failed"' EXIT

check_one() {
    local output
    if ! output=$(clang++ "@$1" 2>&1); then
        printf '%s: FAILED %s\n%s\n' "$4" "$2" "$output" >&2
        echo "$2" >>"$3"
        return 1
    fi
}
export -f check_one
# The failures are counted from that file: xargs only says that some invocation failed.
# shellcheck disable=SC2016 # expanded by the inner bash
NAME=$name xargs -0 -n2 -P2 bash -c 'check_one "$1" "$2" "$0" "$NAME"' "$failed" <"$list" || true
if [ -s "$failed" ]; then
    echo "$name: $failure_heading" >&2
    sed 's/^/  /' "$failed" >&2
    exit 1
fi
echo "$name: $success_line"
