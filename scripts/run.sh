#!/usr/bin/env bash
# Sets up, builds and starts the window program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" --preset dev
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; starting Tarvelon on a virtual one (xvfb-run)." >&2
  exec xvfb-run -a "$here/build/tarvelon" "$@"
fi
exec "$here/build/tarvelon" "$@"
