#!/usr/bin/env bash
# Compiles the lines and platform libraries for Windows with MinGW-w64 into
# build-windows/, so the Windows-only code cannot rot unseen. Nothing runs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVELON_WINDOWS_BUILD:-$here/build-windows}"
"$here/scripts/setup.sh" "$build" --preset windows
echo "lines and platform compile for Windows."
