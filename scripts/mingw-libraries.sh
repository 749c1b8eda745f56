#!/usr/bin/env bash
# Fills PREFIX with the third-party libraries of the Windows build, built for MinGW-w64:
# LZO from Debian's source package of liblzo2, the version the Linux build links (the
# installed liblzo2-dev's), fetched through apt from the sources this system is
# configured with; and nlohmann-json's headers and CMake package taken from the Debian
# package nlohmann-json3-dev. Does nothing when PREFIX already holds this LZO version,
# so a build folder builds it once.
# Usage: scripts/mingw-libraries.sh PREFIX
set -euo pipefail

prefix="$1"
host=x86_64-w64-mingw32
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_package=$(dpkg-query -W -f='${source:Package}' liblzo2-dev)
version=$(dpkg-query -W -f='${source:Version}' liblzo2-dev)

stamp="$prefix/lzo2-$version.built"
if [ ! -f "$stamp" ]; then
  work="$prefix.src"
  rm -rf "$work"
  mkdir -p "$work/download"
  # The system's sources usually list binary packages only: a private apt
  # configuration lists the same archives' source packages (deb-src) and keeps its
  # own index, so nothing of the system's apt setup changes. apt checks every file
  # against the archive's signed index, with the keys the system's sources name.
  "$here/apt-source-lists.sh" "$work/apt"
  apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
  if ! apt-get "${apt_private[@]}" -qq update >"$work/apt/update.log" 2>&1; then
    # A source without source packages fails here; the others may still hold it.
    cat "$work/apt/update.log" >&2
  fi
  # As root, apt downloads as its own user when that user may write the folder.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$work/download"
  fi
  fetch() { (cd "$work/download" && apt-get "${apt_private[@]}" -qq --download-only source "$@"); }
  if ! fetch "$source_package=$version"; then
    # The archive keeps only its current versions.
    echo "Taking the version of $source_package that apt's sources hold instead of $version." >&2
    fetch "$source_package"
  fi
  dsc=("$work"/download/*.dsc)
  upstream=$(sed -n 's/^Version: \(.*:\)\{0,1\}\([^-]*\).*/\2/p' "${dsc[0]}")
  # Unpacks the upstream source with Debian's patches applied (apt has checked the
  # files against the signed index; the .dsc's own signature would need Debian's keys
  # in gpg's keyring), then compiles the library's sources as LZO's own generic build
  # does, with Debian's flag.
  (cd "$work/download" && dpkg-source --no-check -x "${dsc[0]}" "$work/lzo2" >/dev/null)
  src="$work/lzo2"
  mkdir -p "$work/obj" "$prefix/lib/pkgconfig" "$prefix/include"
  find "$src/src" -maxdepth 1 -name '*.c' -print0 |
    xargs -0 -P2 -n1 sh -c '"$1" -O2 -DLZO_CFG_MODERN_C=1 -I"$2/include" -I"$2" -I"$2/src" \
      -c "$4" -o "$3/$(basename "$4" .c).o"' sh "$host-gcc-posix" "$src" "$work/obj"
  rm -f "$prefix/lib/liblzo2.a"
  "$host-ar" rcs "$prefix/lib/liblzo2.a" "$work"/obj/*.o
  rm -rf "$prefix/include/lzo"
  cp -r "$src/include/lzo" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/lzo2.pc" <<PC
prefix=$prefix
Name: lzo2
Description: LZO built for $host
Version: $upstream
Cflags: -I\${prefix}/include/lzo
Libs: -L\${prefix}/lib -llzo2
PC
  rm -rf "$work"
  touch "$stamp"
fi

# nlohmann-json is header-only: its headers and CMake package, placed so that the
# package's own relative paths find the headers below PREFIX and never /usr/include.
mkdir -p "$prefix/include" "$prefix/share/cmake"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
rm -rf "$prefix/share/cmake/nlohmann_json"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
