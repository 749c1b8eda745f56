#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs each for a fixed time on its seed corpus.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
#   targets: archive lines spawn_points areas_file batch_line control_points check dxt_block dds pathmap
#   (default: all)
# Extra libFuzzer options go in FUZZ_OPTIONS. New inputs collect in
# build-fuzz/corpus/<target>/; an input that fails is kept in build-fuzz/artifacts/:
# fix the fault, then add the input to tests/fuzz/corpus/<target>/.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVELON_FUZZ_BUILD:-$here/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(archive lines spawn_points areas_file batch_line control_points check dxt_block dds pathmap)

TARVELON_EXTRA_PACKAGES="clang libclang-rt-14-dev" "$here/scripts/setup.sh" "$build" --preset fuzz

read -r -a options <<< "${FUZZ_OPTIONS:-}"
mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  seeds="$here/tests/fuzz/corpus/$target"
  [ -x "$program" ] && [ -d "$seeds" ] || { echo "Unknown fuzz target: $target" >&2; exit 2; }
  mkdir -p "$build/corpus/$target"
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: ${seconds} s"
  if "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$target-" "${options[@]}" \
       "$build/corpus/$target" "$seeds" >"$log" 2>&1; then
    # "#123456  DONE   cov: 812 ft: 2961 corp: ..."
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | sed "s/^/  /"
  else
    echo "  FAILED; the end of $log:" >&2
    tail -40 "$log" >&2
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "Fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
