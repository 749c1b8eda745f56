#!/usr/bin/env bash
# The demo's whole workflow (addon --areas --pack, finish, merge) run twice in the same
# folder: by the Linux programs, whose batch files our runner reads, and by the Windows
# programs under Wine, whose batch files Wine's cmd.exe runs (copy, del, the tools found
# in the working folder). Both runs must give the same standard output, batch files,
# state files, addon and archives. Host paths differ in spelling only (Z:\x\y against
# /x/y); they are compared with that spelling mapped.
# Usage: tests/windows/wine-workflow.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux="$(cd "$1" && pwd)"
windows="$(cd "$2" && pwd)"
source "$here/tests/windows/wine-env.sh" "$windows"

work="$windows/wine-workflow"
run="$work/run"
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "wine-workflow: $*" >&2
  exit 1
}

# cli SIDE STEP ARGS...: tarvelon-cli of the side's program folder, started in the user
# folder; standard output kept as the step's result.
cli() {
  local side="$1" step="$2"
  shift 2
  local status=0
  if [ "$side" = linux ]; then
    (cd "$run/user" && TARVELON_BATCH_TERMINAL=0 "$run/program/tarvelon-cli" "$@") \
      >"$work/$side.$step.out" 2>"$work/$side.$step.err" || status=$?
  else
    (cd "$run/user" && wine "$run/program/tarvelon-cli.exe" "$@") \
      >"$work/$side.$step.out" 2>"$work/$side.$step.err" || status=$?
  fi
  [ "$status" -eq 0 ] || fail "$side tarvelon-cli $step ended with $status: $(cat "$work/$side.$step.err")"
}

workflow() {
  local side="$1" build="$2"
  rm -rf "$run"
  mkdir -p "$run/user/maps" "$run/user/game" "$run/user/out"
  cmake -DBUILD="$build" -DPREFIX="$run/program" -DSCRATCH="$work" \
    -P "$here/tests/e2e/cli/InstallCopy.cmake" >/dev/null
  cp "$linux/examples/Demo.rfa" "$run/user/maps/"
  cp "$here/examples/demo-areas.json" "$run/user/areas.json"

  cli "$side" addon addon maps/Demo.rfa --areas areas.json --game-folder game --pack out/Demo_001
  mkdir -p "$work/$side.first"
  cp "$run/program/unpack.bat" "$run/program/pack.bat" "$run/user/out/Demo_001.rfa" "$work/$side.first/"

  # The game's part: pathmaps in the game folder, of which finish imports the usable ones.
  local pathmaps="$run/user/game/bf1942/levels/Demo/Pathfinding"
  mkdir -p "$pathmaps"
  for name in Tank0Level0Map.raw Infantry1Level1Map.raw landingcraft3Level0Map8Bit.raw Car4Level0Map8Bit.raw; do
    printf 'map %s' "$name" >"$pathmaps/$name"
  done
  cli "$side" finish finish
  cp -r "$run/program/bf1942/levels/Demo_001" "$work/$side.addon"
  mkdir -p "$work/$side.finish"
  cp "$run/program/pack.bat" "$run/program/memory.tvl" "$run/program/temp/stats.tvl" \
    "$run/program/temp/pathf.tvl" "$run/user/out/Demo_001.rfa" "$work/$side.finish/"

  cli "$side" merge merge maps/Demo.rfa out/Demo_001.rfa --delete-addon
  [ ! -e "$run/user/out/Demo_001.rfa" ] || fail "$side merge left the addon archive"
  [ ! -e "$run/program/Network/Demo.rfa" ] || fail "$side merge left its copy in Network"
  mkdir -p "$work/$side.merge"
  cp "$run/program/Network/unpack.bat" "$run/program/Network/pack.bat" "$run/user/maps/Demo.rfa" \
    "$work/$side.merge/"
}

# The host spelling of the run folder, mapped to one: Z:\a\b\ and /a/b/, with every
# separator of the path that follows.
winroot="Z:${run//\//\\}\\"
normalize() {
  local w="${winroot//\\/\\\\}"
  tr -d '\r' <"$1" | sed -E -e "s#${w//#/\\#}#<RUN>/#g" -e "s#${run//#/\\#}/#<RUN>/#g" \
    -e ':a' -e 's#(<RUN>/[^"[:space:]]*)\\#\1/#' -e 'ta'
}
# Text files (batch files, state files, standard output) compare byte for byte except
# for the host paths; every line break of the batch and state files must be the same.
same_text() {
  local a="$1" b="$2"
  if ! diff <(normalize "$a") <(normalize "$b") >"$work/diff.txt"; then
    fail "$a and $b differ (host paths mapped):
$(cat "$work/diff.txt")"
  fi
  [ "$(tr -cd '\r' <"$a" | wc -c)" = "$(tr -cd '\r' <"$b" | wc -c)" ] || [[ "$a" == *.out ]] ||
    fail "$a and $b differ in line breaks"
}
# An archive's entries, unpacked with the Linux rfaunpack.
unpacked() {
  local archive="$1" target="$2"
  mkdir -p "$target"
  (cd "$target" && "$linux/rfaunpack" "$archive" "$target" >/dev/null)
}

# A failed unpacking: a folder stands where rfaunpack must write init.con. cmd.exe's
# exit status does not show it (the batch's del works after it), so the program must
# find it in what the unpacking left, and stop before generating anything.
failed_unpacking() {
  local side="$1" build="$2"
  rm -rf "$run"
  mkdir -p "$run/user/maps"
  cmake -DBUILD="$build" -DPREFIX="$run/program" -DSCRATCH="$work" \
    -P "$here/tests/e2e/cli/InstallCopy.cmake" >/dev/null
  cp "$linux/examples/Demo.rfa" "$run/user/maps/"
  mkdir -p "$run/program/bf1942/levels/Demo/init.con"
  local status=0
  if [ "$side" = linux ]; then
    (cd "$run/user" && TARVELON_BATCH_TERMINAL=0 "$run/program/tarvelon-cli" addon maps/Demo.rfa) \
      >/dev/null 2>"$work/$side.failed.err" || status=$?
  else
    (cd "$run/user" && wine "$run/program/tarvelon-cli.exe" addon maps/Demo.rfa) \
      >/dev/null 2>"$work/$side.failed.err" || status=$?
  fi
  [ "$status" -eq 1 ] || fail "$side tarvelon-cli addon after a failed unpacking ended with $status"
  grep -q -e "did not end well" -e "ended with a failure" "$work/$side.failed.err" ||
    fail "$side tarvelon-cli did not name the failed unpacking: $(cat "$work/$side.failed.err")"
  [ ! -e "$run/program/bf1942/levels/Demo_001" ] || fail "$side tarvelon-cli generated after a failed unpacking"
}

failed_unpacking linux "$linux"
failed_unpacking windows "$windows"
workflow linux "$linux"
workflow windows "$windows"

for step in addon finish merge; do
  same_text "$work/linux.$step.out" "$work/windows.$step.out"
done
for file in first/unpack.bat first/pack.bat finish/pack.bat finish/memory.tvl finish/stats.tvl \
  finish/pathf.tvl merge/unpack.bat merge/pack.bat; do
  same_text "$work/linux.$file" "$work/windows.$file"
done
diff -r "$work/linux.addon" "$work/windows.addon" >/dev/null || fail "the addons differ"
[ -s "$work/windows.addon/Pathfinding/Tank0Level0Map.raw" ] || fail "finish imported no pathmap"
for archive in first/Demo_001.rfa finish/Demo_001.rfa merge/Demo.rfa; do
  unpacked "$work/linux.$archive" "$work/unpacked/linux/$archive"
  unpacked "$work/windows.$archive" "$work/unpacked/windows/$archive"
  diff -r "$work/unpacked/linux/$archive" "$work/unpacked/windows/$archive" >/dev/null ||
    fail "the entries of $archive differ"
  cmp -s "$work/linux.$archive" "$work/windows.$archive" || fail "the bytes of $archive differ"
done
echo "The Windows programs under Wine's cmd.exe give the Linux results."
