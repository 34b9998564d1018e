#!/usr/bin/env bash
# Measures the generator against the floor of its job, writing the output bytes, in one run:
#   1. wrapgen on a 2,000-table model into a new directory, against cp -r of what it produced into
#      another new directory on the same file system (and wrapgen into an existing empty one);
#   2. time per table at 100, 1,000 and 10,000 tables (linear growth);
#   3. peak resident memory at 1,000 and 10,000 tables;
#   4. the in-memory benchmark of one 40-column table.
# Each timing is the best of REPEAT runs. Usage: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
repeat=${REPEAT:-3}
tool="$build/wrapgen"
work=$(mktemp -d "${TMPDIR:-/tmp}/wrapgen-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

seconds() { # best wall time of $repeat runs of a command; $1 is a directory emptied before each run
  local dir=$1 best="" start end t
  shift
  for ((i = 0; i < repeat; i++)); do
    rm -rf "$dir"
    sync
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [[ -z "$best" ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  printf '%.3f' "$best"
}

model() { # a model of $1 tables, made once
  local file="$work/model-$1.json"
  [[ -f "$file" ]] || "$build/make_model" --tables "$1" --columns 40 --interfaces 6 --seed 1 >"$file"
  echo "$file"
}

generate() { "$tool" --model "$1" --out "$2" --date 2024-01-02 --quiet "${@:3}"; }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(df -T "$work" | awk 'NR==2 {print $2}') at $work"
echo

m2000=$(model 2000)
gen=$(seconds "$work/out" generate "$m2000" "$work/out")
serial=$(seconds "$work/out" generate "$m2000" "$work/out" --jobs 1)
existing=$(seconds "$work/out" sh -c "mkdir \"$work/out\" && \"$tool\" --model \"$m2000\" --out \"$work/out\" --date 2024-01-02 --quiet")
generate "$m2000" "$work/out" >/dev/null
files=$(find "$work/out" -type f | wc -l)
bytes=$(du -sb "$work/out" | cut -f1)
copy=$(seconds "$work/copy" cp -r "$work/out" "$work/copy")
ratio() { echo "scale=2; $1 / $copy" | bc -l; }
echo "1. 2,000 tables x 40 columns, 6 interfaces: $files files, $((bytes / 1024 / 1024)) MiB, model file $(($(stat -c %s "$m2000") / 1024 / 1024)) MiB"
echo "   cp -r of the output:       $copy s"
echo "   wrapgen (--jobs $(nproc)):       $gen s, ratio $(ratio "$gen") (target <= 1.5)"
echo "   wrapgen --jobs 1:          $serial s, ratio $(ratio "$serial")"
echo "   wrapgen into an existing empty directory: $existing s, ratio $(ratio "$existing")"
load=$(seconds "$work/out" sh -c "\"$tool\" --model \"$m2000\" --out \"$work/out\" --table NoSuchTable 2>/dev/null; true")
echo "   of which loading the model: $load s"
echo

echo "2. time per table"
declare -A per
for n in 100 1000 10000; do
  m=$(model "$n")
  t=$(seconds "$work/out" generate "$m" "$work/out")
  per[$n]=$(echo "scale=6; $t * 1000 / $n" | bc -l)
  printf '   %6d tables: %8.3f s, %.3f ms per table\n' "$n" "$t" "${per[$n]}"
done
echo "   10,000 against 100: $(echo "scale=2; ${per[10000]} / ${per[100]}" | bc -l) times the time per table (target <= 1.25)"
echo

echo "3. peak resident memory"
for n in 1000 10000; do
  m=$(model "$n")
  rm -rf "$work/out"
  kb=$(/usr/bin/time -f '%M' "$tool" --model "$m" --out "$work/out" --date 2024-01-02 --quiet 2>&1 >/dev/null | tail -n1)
  printf '   %6d tables: %6d MiB peak, model file %d MiB, output %d MiB\n' "$n" $((kb / 1024)) \
    $(($(stat -c %s "$m") / 1024 / 1024)) $(($(du -sb "$work/out" | cut -f1) / 1024 / 1024))
done
echo

echo "4. one 40-column table in memory"
"$build/generator_bench" --benchmark_min_time=1 2>/dev/null | sed -n '/^OneTable/,$p' | sed 's/^/   /'
