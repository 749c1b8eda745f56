#!/usr/bin/env bash
# Fills PREFIX with the third-party libraries of the Windows build, built for MinGW-w64:
# LZO from Debian's own source package of liblzo2 (fetched from the Debian archive and
# checked against the checksums below), and nlohmann-json's headers and CMake package
# taken from the Debian package nlohmann-json3-dev. Does nothing when PREFIX already
# holds this LZO version, so a build folder builds it once.
# Usage: scripts/mingw-libraries.sh PREFIX
set -euo pipefail

prefix="$1"
host=x86_64-w64-mingw32
version=2.10-2
pool=http://deb.debian.org/debian/pool/main/l/lzo2
# The checksums the source package's signed .dsc lists, and the .dsc's own.
declare -A sha256=(
  [lzo2_$version.dsc]=65a35d9d2511a88f30d4b10313f807c184d1906062e2421833797dafc2682166
  [lzo2_2.10.orig.tar.gz]=c0f892943208266f9b6543b3ae308fab6284c5c90e627931446fb49b4221a072
  [lzo2_$version.debian.tar.xz]=095b2bf2012138f6892fcf226a0d1eae5d29406d7afe7129d51d64116e61c472
)

stamp="$prefix/lzo2-$version.built"
if [ ! -f "$stamp" ]; then
  work="$prefix.src"
  rm -rf "$work"
  mkdir -p "$work"
  for file in "${!sha256[@]}"; do
    curl -sSfL --retry 3 -o "$work/$file" "$pool/$file"
    echo "${sha256[$file]}  $work/$file" | sha256sum --check --quiet
  done
  # Unpacks the upstream source with Debian's patches applied (the signature cannot be
  # checked without Debian's keyring; the checksums above stand for it), then compiles
  # the library's sources as LZO's own generic build does, with Debian's flag.
  (cd "$work" && dpkg-source --no-check -x "lzo2_$version.dsc" lzo2 >/dev/null)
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
Version: 2.10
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
