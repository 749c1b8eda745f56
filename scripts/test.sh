#!/usr/bin/env bash
# Sets up and builds with warnings as errors, then runs every test, then the Windows
# programs' tests under Wine (scripts/windows.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-test"
"$here/scripts/setup.sh" "$build" --preset test
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
# The Windows programs, cross-built and run under Wine against this build.
TARVELON_LINUX_BUILD="$build" "$here/scripts/windows.sh"
