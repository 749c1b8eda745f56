#!/bin/sh
# checked-by.sh TOOL ARGS...: runs TOOL ARGS; any message it prints fails the check, as
# a warning would fail the package's review. Skipped (77) where TOOL is not installed.
tool="$1"
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "skipped: $tool is not installed (scripts/setup.sh installs it)"
  exit 77
fi
output="$("$@" 2>&1)"
status=$?
printf '%s\n' "$output"
# appstreamcli closes a run without any finding, not even a pedantic one, with this line.
case "$output" in
  "" | *"Validation was successful.") [ "$status" -eq 0 ] && exit 0 ;;
esac
exit 1
