#!/usr/bin/env bash
# Runs every fuzz target side by side for the given seconds (900 unless told) and prints each
# one's last status line: executions, coverage, corpus. Crashing inputs go to build-fuzz/found/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-900}"
build="$root/build-fuzz"
mkdir -p "$build/found" "$build/logs"
targets=(level_record settings list_input upgrades key_names skin_choice map_names
         picture_bmp picture_jpeg picture_png replay)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  dict=()
  case "$t" in picture_*) dict=(-dict="$root/fuzz/dict/${t#picture_}.dict") ;; esac
  "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$root/fuzz/corpus/$t" "${dict[@]}" \
      -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/found/$t-" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  t="${targets[$i]}"
  echo "$t: $(grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -1)"
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/logs/$t.log" || true
done
if [ "$failed" -ne 0 ]; then
  echo "a target found a fault: see $build/logs and $build/found" >&2
  exit 1
fi
