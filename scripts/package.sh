#!/usr/bin/env bash
# Builds the Debian package of the system layout (programs in /usr/bin, archive tools in
# /usr/libexec/tarvelon, data in /usr/share) in build-package/, installing what it needs
# like the other scripts. Prints the package's path as its last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-package"
# dpkg-shlibdeps (dpkg-dev) computes the dependencies from the binaries; CPack finds
# the binaries with file.
TARVELON_EXTRA_PACKAGES="${TARVELON_EXTRA_PACKAGES:-} dpkg-dev file" \
  "$here/scripts/setup.sh" "$build" --preset package
cd "$build"
rm -f ./*.deb
cpack -G DEB >cpack.log || { cat cpack.log >&2; exit 1; }
packages=(./*.deb)
if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "cpack made no single package in $build:" >&2
  cat cpack.log >&2
  exit 1
fi
echo "$build/${packages[0]#./}"
