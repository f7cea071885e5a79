#!/usr/bin/env bash
# Configures, builds and runs every test:
#   1. the default build, every translation unit of src/ once more against libc++ (the C++
#      library of macOS), the macOS-only sources against declarations of the Apple APIs they
#      use, the whole suite (with the installed-.deb test) and the packages;
#   2. the parser fuzzers, 30 s each (clang, AddressSanitizer, UndefinedBehaviorSanitizer);
#   3. the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer.
# On macOS the libc++ check, the macOS-only sources' check and the fuzzers are left out: the
# build itself uses libc++ and compiles those sources there, and Apple's clang has no libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
    echo
    echo "=== $* (at ${SECONDS}s)"
}

macos=false
if [ "$(uname -s)" = Darwin ]; then
    macos=true
fi

step "default build"
cmake --preset default
cmake --build --preset default

if ! $macos; then
    step "libc++ syntax check"
    tools/check-libcxx.sh build/default

    step "macOS-only sources syntax check"
    tools/check-mac-sources.sh build/default
fi

step "default tests"
ctest --preset default

step "packages"
cpack --preset default

if ! $macos; then
    step "fuzzers"
    cmake --preset fuzz
    cmake --build --preset fuzz
    tests/fuzz/run-fuzzers.sh build/fuzz 30
fi

step "sanitizer build and tests"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

step "all green in ${SECONDS}s"
