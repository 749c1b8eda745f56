#!/usr/bin/env bash
# Writes into OUT an apt source list (OUT/sources.list, OUT/sources.list.d/) that names
# the source packages (deb-src) of every archive the system's apt takes binary packages
# from, with the same options and keys; what was disabled or commented out stays out.
# Usage: scripts/apt-source-lists.sh OUT [SOURCELIST SOURCEPARTS]
# (the last two default to apt's configured Dir::Etc::sourcelist and sourceparts)
set -euo pipefail

out="$1"
if [ $# -ge 3 ]; then
  list="$2"
  parts="$3"
else
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
fi

mkdir -p "$out/sources.list.d" "$out/lists/partial" "$out/cache/archives/partial"

# One-line form: "deb [options] URI suite components" becomes "deb-src ...".
: >"$out/sources.list"
for file in "$list" "${parts%/}"/*.list; do
  [ -f "$file" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$out/sources.list"
done

# deb822 form: each stanza whose Types include deb, with Types: deb-src.
for file in "${parts%/}"/*.sources; do
  [ -f "$file" ] || continue
  awk '
    function flush() {
      if (n && binary && enabled) { for (i = 1; i <= n; i++) print kept[i]; print "" }
      n = 0; binary = 0; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    {
      line = $0
      if (tolower($1) == "types:") {
        for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1
        line = "Types: deb-src"
      }
      if (tolower($1) == "enabled:" && tolower($2) == "no") enabled = 0
      kept[++n] = line
    }
    END { flush() }
  ' "$file" >"$out/sources.list.d/$(basename "$file")"
done
