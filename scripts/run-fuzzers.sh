#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (or the one named) for a bounded time each, starting from its seed corpus in
# fuzz/corpus/<target>/. New inputs go to a scratch copy, not into the repository. Any crash, leak or
# sanitizer report fails the script; the input that caused it is kept and its path printed.
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS [TARGET]]}
seconds=${2:-60}
only=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for exe in "$build"/fuzz/fuzz_*; do
  [[ -x "$exe" && -f "$exe" ]] || continue
  target=$(basename "$exe")
  [[ -z "$only" || "$target" == "$only" ]] || continue
  mkdir -p "$work/$target" "$work/artifacts"
  seeds=()
  [[ -d "$root/fuzz/corpus/$target" ]] && seeds=("$root/fuzz/corpus/$target")
  dict=()
  [[ -f "$root/fuzz/${target#fuzz_}.dict" ]] && dict=(-dict="$root/fuzz/${target#fuzz_}.dict")
  echo "== $target: ${seconds}s"
  if ! "$exe" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts/$target-" "$work/$target" "${seeds[@]}" \
       >"$work/$target.log" 2>&1; then
    status=1
    tail -n 60 "$work/$target.log"
    mkdir -p "$root/build-fuzz-findings"
    cp "$work"/artifacts/* "$root/build-fuzz-findings/" 2>/dev/null || true
    echo "$target failed; the input is in build-fuzz-findings/"
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$work/$target.log" || true
done
exit $status
