#!/usr/bin/env bash
# The Windows programs: tarvelon-cli.exe, rfaPack.exe and rfaunpack.exe cross-built with
# MinGW-w64 into build-windows/ (LZO built for Windows on first use, kept in
# build-windows/mingw-prefix/), then run under Wine against the Linux build of
# build-test/ (which ./scripts/test.sh makes): the demo's workflow with the batch files
# run by Wine's cmd.exe, and the archive tools on the benchmark corpus.
# Usage: scripts/windows.sh [--build-only]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVELON_WINDOWS_BUILD:-$here/build-windows}"
linux="${TARVELON_LINUX_BUILD:-$here/build-test}"

export TARVELON_MINGW_PREFIX="$build/mingw-prefix"
export TARVELON_EXTRA_PACKAGES="dpkg-dev wine wine64 ${TARVELON_EXTRA_PACKAGES:-}"
"$here/scripts/setup.sh" "$build" --preset windows -DTARVELON_MINGW_PREFIX="$TARVELON_MINGW_PREFIX"
echo "tarvelon-cli.exe, rfaPack.exe and rfaunpack.exe built for Windows in $build."
[ "${1:-}" = --build-only ] && exit 0

"$here/tests/windows/wine-workflow.sh" "$linux" "$build"
"$here/tests/windows/wine-archives.sh" "$linux" "$build"
