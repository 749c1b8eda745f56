#!/bin/sh
# man-page.sh PAGE PROGRAM: the manual page formats without a warning, and names every
# option that PROGRAM --help lists (a page that falls behind its program fails).
# Skipped (77) without groff.
page="$1"
program="$2"
if ! command -v groff >/dev/null 2>&1; then
  echo "skipped: groff is not installed (scripts/setup.sh installs groff-base)"
  exit 77
fi
warnings="$(groff -man -ww -z -Tutf8 "$page" 2>&1)"
if [ -n "$warnings" ]; then
  printf '%s\n%s\n' "$page:" "$warnings"
  exit 1
fi
# Options as the help text writes them: -Compress, -i<n>, --list, --program-folder; the
# page as plain text on long lines without hyphenation, so that each stands whole.
text="$(groff -man -Tascii -P-cbou -rLL=1000n -rHY=0 "$page" 2>/dev/null)"
missing=0
for option in $("$program" --help | grep -o -- '\(^\|[ [(]\)--*[A-Za-z][A-Za-z-]*' | sed 's/^[ [(]//' | sort -u); do
  case "$text" in
    *"$option"*) ;;
    *) echo "$page does not name $option, which $program --help lists"; missing=1 ;;
  esac
done
exit $missing
