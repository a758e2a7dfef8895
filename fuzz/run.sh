#!/usr/bin/env bash
# Runs every fuzz target for the given seconds (900 unless told), at most the given number at
# once (every target unless told), one core each, and prints each one's last status line:
# executions, coverage, corpus. Crashing inputs go to build-fuzz/found/.
# Usage: fuzz/run.sh [seconds] [at once] [target...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-900}"
at_once="${2:-0}"
build="$root/build-fuzz"
mkdir -p "$build/found" "$build/logs"
targets=(level_record settings list_input upgrades key_names skin_choice map_names
         picture_bmp picture_jpeg picture_png replay net_message net_session sound_settings
         high_scores shipped_maps)
if [ "$#" -gt 2 ]; then targets=("${@:3}"); fi
[ "$at_once" -gt 0 ] || at_once=${#targets[@]}

run_one() {
  local t=$1 dict=()
  mkdir -p "$build/corpus/$t"
  case "$t" in picture_*) dict=(-dict="$root/fuzz/dict/${t#picture_}.dict") ;; esac
  "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$root/fuzz/corpus/$t" "${dict[@]}" \
      -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/found/$t-" >"$build/logs/$t.log" 2>&1
}

failed=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for t in "${targets[@]}"; do
  echo "$t: $(grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -1)"
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/logs/$t.log" || true
done
if [ "$failed" -ne 0 ]; then
  echo "a target found a fault: see $build/logs and $build/found" >&2
  exit 1
fi
