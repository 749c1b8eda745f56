#!/usr/bin/env bash
# rfaPack.exe and rfaunpack.exe under Wine against the Linux builds on the archive
# benchmarks' corpus: both packers give the same archive bytes, stored and compressed,
# and both unpackers give back the corpus from either archive.
# Usage: tests/windows/wine-archives.sh LINUX_BUILD WINDOWS_BUILD [MEGABYTES (default 16)]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux="$(cd "$1" && pwd)"
windows="$(cd "$2" && pwd)"
megabytes="${3:-16}"
source "$here/tests/windows/wine-env.sh" "$windows"

work="$windows/wine-archives"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
  echo "wine-archives: $*" >&2
  exit 1
}

"$linux/bench/bench_rfa_corpus" Bench "$megabytes" >/dev/null
for kind in stored compressed; do
  option=()
  [ "$kind" = compressed ] && option=(-Compress)
  "$linux/rfaPack" Bench bf1942/levels/Bench "linux-$kind.rfa" "${option[@]}" >/dev/null
  wine "$windows/rfaPack.exe" Bench bf1942/levels/Bench "windows-$kind.rfa" "${option[@]}" >/dev/null
  cmp -s "linux-$kind.rfa" "windows-$kind.rfa" || fail "rfaPack.exe packs the $kind archive differently"

  mkdir "linux-$kind" "windows-$kind"
  "$linux/rfaunpack" "linux-$kind.rfa" "linux-$kind" >/dev/null
  wine "$windows/rfaunpack.exe" "linux-$kind.rfa" "windows-$kind" >/dev/null
  for side in linux windows; do
    diff -r Bench "$side-$kind/bf1942/levels/Bench" >/dev/null ||
      fail "$side rfaunpack does not give back the corpus from the $kind archive"
  done
  rm -rf "linux-$kind" "windows-$kind"
done
cd / && rm -rf "$work"
echo "rfaPack.exe and rfaunpack.exe under Wine: the Linux archives and files on the ${megabytes} MB corpus."
