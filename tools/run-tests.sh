#!/usr/bin/env bash
# Configures, builds and runs every test:
#   1. the default build and its whole suite (with the installed-.deb test), and the packages;
#   2. the parser fuzzers, 30 s each (clang, AddressSanitizer, UndefinedBehaviorSanitizer);
#   3. the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
    echo
    echo "=== $* (at ${SECONDS}s)"
}

step "default build and tests"
cmake --preset default
cmake --build --preset default
ctest --preset default

step "packages"
cpack --preset default

step "fuzzers"
cmake --preset fuzz
cmake --build --preset fuzz
tests/fuzz/run-fuzzers.sh build/fuzz 30

step "sanitizer build and tests"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

step "all green in ${SECONDS}s"
