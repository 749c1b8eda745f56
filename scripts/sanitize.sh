#!/usr/bin/env bash
# Builds everything but the benchmarks with the address and undefined-behaviour
# sanitizers into build-asan/ and runs every unit, window and end-to-end test there.
# Any sanitizer report fails its test: undefined behaviour aborts, leaks end the
# process with an error.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVELON_SANITIZE_BUILD:-$here/build-asan}"
"$here/scripts/setup.sh" "$build" --preset asan
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
