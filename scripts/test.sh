#!/usr/bin/env bash
# Sets up and builds with warnings as errors, then runs every test, then builds the
# Debian package (scripts/package.sh) and runs the README's demo from it installed, then
# the Windows programs' tests under Wine (scripts/windows.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-test"
"$here/scripts/setup.sh" "$build" --preset test
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
# The package, installed into a throw-away root and used by a user who cannot write
# there (status 77: skipped, with the reason printed).
"$here/scripts/package.sh" | tee "$build/package.out"
deb="$(tail -n 1 "$build/package.out")"
status=0
"$here/tests/e2e/install/package-demo.sh" "$deb" "$here/build-package/tarvelon-demo" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
  exit "$status"
fi
# The Windows programs, cross-built and run under Wine against this build.
TARVELON_LINUX_BUILD="$build" "$here/scripts/windows.sh"
