# Sourced by the Wine tests: a Wine prefix of their own below the Windows build folder
# (made on first use), no display, no debug output, and none of the Mono and Gecko
# installers Wine offers on a new prefix.
# Usage: source tests/windows/wine-env.sh WINDOWS_BUILD
export WINEPREFIX="$1/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
