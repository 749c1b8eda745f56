#!/usr/bin/env bash
# package-demo.sh PACKAGE.deb [STAND-IN]: installs the package into a throw-away root
# (dpkg-deb -x) and runs the README's demo from it as a user who cannot write there; the
# addon must land in that user's data folder and nothing may change below the install.
# As root the demo runs as nobody, then once more as root, whose own data folder it must
# take too; as another user the install is made read-only. STAND-IN is the build's
# tarvelon-demo, which stands in for the game's pathmaps as in the README (it is not in
# the package); without it one pathmap file stands in. Exit status 77: skipped, with the
# reason.
set -euo pipefail

deb="$(realpath "$1")"
stand_in="${2:+$(realpath "$2")}"
skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
command -v dpkg-deb >/dev/null 2>&1 || skip "dpkg-deb is missing (this is no Debian system)"
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || skip "setpriv (util-linux) is missing to run the demo as nobody"
fi

scratch="$(mktemp -d)"
root="$scratch/root"
cleanup() {
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"

echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Installed-Size Depends Recommends
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
examples="$usr/share/doc/tarvelon/examples"

# What the package holds for the desktop, checked as installed.
id="$(basename "$(ls "$usr"/share/applications/*.desktop)" .desktop)"
for file in "$usr/bin/tarvelon" "$usr/bin/tarvelon-cli" "$usr/libexec/tarvelon/tarvelon-batch" \
  "$usr/libexec/tarvelon/rfaPack" "$usr/libexec/tarvelon/rfaunpack" \
  "$usr/share/tarvelon/templates/strategies.con" "$usr/share/metainfo/$id.metainfo.xml" \
  "$usr/share/icons/hicolor/48x48/apps/$id.png" "$usr/share/icons/hicolor/128x128/apps/$id.png" \
  "$usr/share/icons/hicolor/256x256/apps/$id.png" "$usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "$usr/share/man/man1/tarvelon-cli.1.gz" "$usr/share/man/man1/rfaPack.1.gz" \
  "$usr/share/man/man1/rfaunpack.1.gz" "$usr/share/doc/tarvelon/copyright" "$examples/Demo.rfa" \
  "$examples/demo-areas.json"; do
  [ -e "$file" ] || fail "the package has no ${file#"$root"}"
done
[ ! -e "$usr/bin/rfaPack" ] || fail "the archive tools are on PATH"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency on Qt's libraries: shlibdeps did not run"
for check in "desktop-file-validate $usr/share/applications/$id.desktop" \
  "appstreamcli validate --no-net $usr/share/metainfo/$id.metainfo.xml"; do
  tool="${check%% *}"
  if command -v "$tool" >/dev/null 2>&1; then
    $check >/dev/null || fail "$check"
  else
    echo "not checked: $tool is not installed"
  fi
done
grep -q '^Exec=tarvelon$' "$usr/share/applications/$id.desktop" || fail "the desktop entry runs no tarvelon from PATH"

# A tool of the archive tools' name on PATH must never run.
mkdir "$scratch/trap"
printf '#!/bin/sh\ntouch "%s/trap/used"\n' "$scratch" >"$scratch/trap/rfaPack"
cp "$scratch/trap/rfaPack" "$scratch/trap/rfaunpack"
chmod 755 "$scratch/trap" "$scratch/trap/rfaPack" "$scratch/trap/rfaunpack"

if [ "$(id -u)" -ne 0 ]; then
  # Read-only for its owner too. The examples keep the mode root's files have for
  # everyone else, which the user's copies of them take (the demo's merge replaces one).
  find "$root" ! -path "$examples/*" -exec chmod a-w {} +
  chmod a-w "$examples"
fi
listing() {
  (cd "$root" && find . -printf '%p %M %s %T@\n' | LC_ALL=C sort)
}
before="$(listing)"

# The README's demo with the package's examples, as the user running it.
cat >"$scratch/demo.sh" <<'EOF'
set -eu
tarvelon-cli --help
levels=~/.local/share/tarvelon/bf1942/levels
mkdir -p ~/tarvelon-demo/game ~/tarvelon-demo/out
cp "$EXAMPLES/Demo.rfa" ~/tarvelon-demo/
tarvelon-cli addon ~/tarvelon-demo/Demo.rfa --ships --areas "$EXAMPLES/demo-areas.json" \
    --game-folder ~/tarvelon-demo/game --pack ~/tarvelon-demo/out/Demo_001
tarvelon-cli check ~/tarvelon-demo/out/Demo_001.rfa
tarvelon-cli picture "$levels/Demo_001" ~/tarvelon-demo/demo.png \
    --layers preview:Tank0,control-points,spawns,areas
if [ -n "$STAND_IN" ]; then
  "$STAND_IN" pathmaps "$levels/Demo" "$levels/Demo_001" ~/tarvelon-demo/game/bf1942/levels/Demo/Pathfinding
else
  mkdir -p ~/tarvelon-demo/game/bf1942/levels/Demo/Pathfinding
  echo demo > ~/tarvelon-demo/game/bf1942/levels/Demo/Pathfinding/Tank0Level0Map.raw
fi
tarvelon-cli finish
tarvelon-cli check "$levels/Demo_001"
tarvelon-cli merge ~/tarvelon-demo/Demo.rfa ~/tarvelon-demo/out/Demo_001.rfa --delete-addon
# The window starts from the package too, and ends once shown.
QT_QPA_PLATFORM=offscreen TARVELON_QUIT_WHEN_SHOWN=1 tarvelon
EOF

# demo HOME: runs the demo with HOME as the user's home, as the user who runs it.
run_demo() {
  local home="$1"
  shift
  "$@" env -i HOME="$home" PATH="$scratch/trap:$usr/bin:/usr/bin:/bin" EXAMPLES="$examples" \
    STAND_IN="$stand_in" TARVELON_BATCH_TERMINAL=0 sh "$scratch/demo.sh" >"$home/demo.log" 2>&1 || {
    cat "$home/demo.log" >&2
    fail "the demo failed for HOME=$home"
  }
}

# check_data HOME: the demo's results in the data folder below HOME.
check_data() {
  local home="$1" data="$1/.local/share/tarvelon"
  grep -qx "Program folder: $data/ (this user's data folder)" "$home/demo.log" ||
    fail "tarvelon-cli --help names another program folder: $(head -n 1 "$home/demo.log")"
  for file in memory.tvl pack.bat temp/pathf.tvl bf1942/levels/Demo_001/ai.con \
    bf1942/levels/Demo_001/AI/StrategicAreas.con bf1942/levels/Demo_001/AI/strategies.con \
    Network/pack.bat; do
    [ -f "$data/$file" ] || fail "no $file in the data folder $data"
  done
  ls "$data/bf1942/levels/Demo_001/Pathfinding/"*.raw >/dev/null 2>&1 || fail "finish imported no pathmap"
  [ -s "$home/tarvelon-demo/demo.png" ] || fail "picture wrote no demo.png"
  [ "$(stat -c %a "$data")" = 700 ] || fail "the data folder $data is open to others"
  [ ! -e "$home/tarvelon-demo/out/Demo_001.rfa" ] || fail "merge --delete-addon left the addon archive"
  # The addon's copy has CR LF line ends.
  [ "$(tr -d '\r' <"$data/bf1942/levels/Demo_001/AI/strategies.con")" = \
    "$(tr -d '\r' <"$usr/share/tarvelon/templates/strategies.con")" ] ||
    fail "the addon's templates are not the installed ones"
}

if [ "$(id -u)" -eq 0 ]; then
  user_home="$scratch/nobody"
  mkdir -m 700 "$user_home"
  chown 65534:65534 "$user_home"
  run_demo "$user_home" setpriv --reuid=65534 --regid=65534 --clear-groups --
  check_data "$user_home"
  # Root may write below the install, and still works in a folder of its own.
  root_home="$scratch/root-home"
  mkdir -m 700 "$root_home"
  run_demo "$root_home"
  check_data "$root_home"
  [ "$(stat -c %u "$user_home/.local/share/tarvelon")" = 65534 ] || fail "nobody's data folder is not nobody's"
else
  user_home="$scratch/home"
  mkdir -m 700 "$user_home"
  run_demo "$user_home"
  check_data "$user_home"
fi

[ ! -e "$scratch/trap/used" ] || fail "an archive tool was taken from PATH"
[ "$(listing)" = "$before" ] || {
  diff <(echo "$before") <(listing) >&2 || true
  fail "something changed below the install"
}
echo "The package's demo ran as a user who cannot write the install; nothing changed below it."
