#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures and builds Tarvelon.
# Usage: [TARVELON_EXTRA_PACKAGES="p q"] scripts/setup.sh [build-dir] [extra cmake arguments...]
# The scripts pass a preset of CMakePresets.json (--preset test) among the arguments.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  liblzo2-dev libjpeg-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra
  g++-mingw-w64-x86-64
  desktop-file-utils appstream groff-base
)
# Callers that need more (the fuzz script's clang) name them, separated by blanks.
read -r -a extra <<< "${TARVELON_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # One apt at a time on a machine that several checkouts share.
    flock /tmp/tarvelon-apt.lock apt-get update -qq
    flock /tmp/tarvelon-apt.lock apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "These Debian packages are missing; install them as root, then run this again:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# The Windows build's own libraries (scripts/windows.sh names their folder).
if [ -n "${TARVELON_MINGW_PREFIX:-}" ]; then
  "$here/scripts/mingw-libraries.sh" "$TARVELON_MINGW_PREFIX"
fi

cmake -S "$here" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
