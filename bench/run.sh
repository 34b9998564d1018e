#!/usr/bin/env bash
# Measures wrapgen against the floor of its job, copying its own output, in one run. On the
# 2,000-table model (40 columns, 6 interfaces a table), on all processors and on two of them
# (taskset -c, two processors that this script picks), each against cp -r timed the same way:
#   - into a new directory;
#   - into the directory holding the previous day's output, where every test scaffold is new and
#     the headers and sources are unchanged, against a dry run plus copying those new scaffolds
#     into it (what the run cannot do without);
#   - an unchanged rerun;
#   - --jobs 1 into a new directory.
# Then: loading the 2,000-table model and a dry run of it on one thread, peak memory at 10,000
# tables against the model file's size and that of refusing the model for one bad value near its
# end, and the time per table at 100 against 10,000 tables.
# Each BASELINE given is the wrapgen of an earlier build (scripts/build-baseline.sh makes one): the
# main figures are then timed again, this build's runs and the baseline's in turns, and given as
# ratios to the baseline's.
# Each figure is the median of RUNS runs (at least 5; 9 unless set, for steadier medians on shared
# machines). Usage: bench/run.sh BUILD_DIR [BASELINE...]
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR [BASELINE...]}
shift
baselines=("$@")
runs=${RUNS:-9}
((runs >= 5)) || { echo "RUNS must be at least 5" >&2; exit 2; }
tool="$build/wrapgen"
work=$(mktemp -d "${TMPDIR:-/tmp}/wrapgen-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
yesterday=2024-01-01
today=2024-01-02

# The processors this process may use, one a line.
allowedCpus() {
  taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read -r first last; do
    seq "$first" "${last:-$first}"
  done
}
two=$(allowedCpus | head -n 2 | paste -sd, -)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Median wall time in seconds of $runs runs of a command; the shell command in $1 prepares each
# run, untimed, and the page cache is written back before the clock starts.
timed() {
  local prepare=$1 start end
  shift
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    sync
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $((end - start))
  done | median | awk '{ printf "%.3f", $1 / 1e9 }'
}

# "A B": the median wall times in seconds of $runs runs of the command "$@" with the tool A ($2) and
# with the tool B ($3) in turns, each run after the untimed shell command in $1. An argument TOOL in
# the command stands for the tool.
timedPair() {
  local prepare=$1 a=$2 b=$3 start end tool
  shift 3
  for ((i = 0; i < runs; i++)); do
    for tool in "$a" "$b"; do
      eval "$prepare"
      sync
      start=$(date +%s%N)
      "${@/#TOOL/$tool}" >/dev/null 2>&1 || true
      end=$(date +%s%N)
      echo "$tool $((end - start))"
    done
  done >"$work/pair"
  for tool in "$a" "$b"; do
    awk -v t="$tool" '$1 == t { print $2 }' "$work/pair" | median | awk '{ printf "%.3f ", $1 / 1e9 }'
  done
}

# The median peak memory in KiB of $runs runs of "$@" (the first argument the tool).
peakKb() {
  rm -f "$work/rss"
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f %M -a -o "$work/rss" "$@" >/dev/null 2>&1 || true
  done
  median <"$work/rss"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# "met" or "NOT met" for a figure against an upper (le) or lower (ge) bound.
verdict() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN { ok = op == "le" ? v <= t : v >= t; print ok ? "met" : "NOT met" }'; }
mib() { echo $(($1 / 1024 / 1024)); }

model() { # a model of $1 tables, made once
  local file="$work/model-$1.json"
  [[ -f "$file" ]] || "$build/make_model" --tables "$1" --columns 40 --interfaces 6 --seed 1 >"$file"
  echo "$file"
}

m2000=$(model 2000)
m10000=$(model 10000)
"$tool" --model "$m2000" --out "$work/today" --date $today --quiet >/dev/null
"$tool" --model "$m2000" --out "$work/yesterday" --date $yesterday --quiet >/dev/null
mkdir "$work/scaffolds"
cp "$work"/today/Test_*.cs "$work/scaffolds/"
files=$(find "$work/today" -type f | wc -l)
bytes=$(du -sb "$work/today" | cut -f1)
scaffolds=$(find "$work/scaffolds" -type f | wc -l)

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(df -T "$work" | awk 'NR==2 {print $2}') at $work"
echo "model: 2,000 tables x 40 columns, 6 interfaces, $(mib "$(stat -c %s "$m2000")") MiB; output $files files, $(mib "$bytes") MiB"
echo "each figure the median of $runs runs; each ratio against cp -r timed the same way in this run"

# The figures on the processors that the command prefix "$@" leaves to the runs.
figures() {
  local out="$work/out" copy new dry existing copyNew unchanged serial
  local generate=("$@" "$tool" --model "$m2000" --out "$out" --date $today --quiet)
  copy=$(timed "rm -rf '$out'" "$@" cp -r "$work/today" "$out")
  new=$(timed "rm -rf '$out'" "${generate[@]}")
  dry=$(timed "rm -rf '$out'; cp -r '$work/yesterday' '$out'" "${generate[@]}" --dry-run)
  copyNew=$(timed "rm -rf '$out'; cp -r '$work/yesterday' '$out'" "$@" cp -r "$work/scaffolds/." "$out")
  existing=$(timed "rm -rf '$out'; cp -r '$work/yesterday' '$out'" "${generate[@]}")
  unchanged=$(timed "rm -rf '$out'; cp -r '$work/today' '$out'" "${generate[@]}")
  serial=$(timed "rm -rf '$out'" "${generate[@]}" --jobs 1)
  local r floor
  printf '   cp -r of the output tree:                      %s s\n' "$copy"
  r=$(ratio "$new" "$copy")
  printf '   into a new directory:                          %s s, ratio %s (target <= 0.8: %s)\n' "$new" "$r" "$(verdict "$r" le 0.8)"
  printf '   a dry run in yesterday'"'"'s directory:             %s s\n' "$dry"
  printf '   cp of the %d new scaffolds into yesterday'"'"'s: %s s\n' "$scaffolds" "$copyNew"
  floor=$(awk -v a="$dry" -v b="$copyNew" 'BEGIN { printf "%.3f", a + b }')
  r=$(ratio "$existing" "$floor")
  printf '   into yesterday'"'"'s directory:                    %s s, ratio %s to the dry run and that copy (target <= 0.9: %s)\n' "$existing" "$r" "$(verdict "$r" le 0.9)"
  r=$(ratio "$unchanged" "$copy")
  printf '   unchanged rerun:                               %s s, ratio %s (target <= 0.5: %s)\n' "$unchanged" "$r" "$(verdict "$r" le 0.5)"
  r=$(ratio "$serial" "$copy")
  printf '   --jobs 1 into a new directory:                 %s s, ratio %s (target <= 1.05: %s)\n' "$serial" "$r" "$(verdict "$r" le 1.05)"
}

# One line of againstBaseline: the label $1 and the times "THIS THAT" in $2.
row() {
  set -- "$1" $2
  printf '   %-44s %s s against %s s, ratio %s\n' "$1:" "$2" "$3" "$(ratio "$2" "$3")"
}

# This build against the baseline tool $1: the same runs of both in turns, on all processors.
againstBaseline() {
  local base=$1 out="$work/out" pair r
  local generate=(TOOL --model "$m2000" --out "$out" --date $today --quiet)
  row "dry run, one thread" "$(timedPair "" "$tool" "$base" "${generate[@]}" --dry-run --jobs 1)"
  row "loading, one thread" "$(timedPair "" "$tool" "$base" TOOL --model "$m2000" --out "$out" --jobs 1 --table NoSuchTable)"
  row "--jobs 1 into a new directory" "$(timedPair "rm -rf '$out'" "$tool" "$base" "${generate[@]}" --jobs 1)"
  row "into a new directory" "$(timedPair "rm -rf '$out'" "$tool" "$base" "${generate[@]}")"
  row "into a new directory, two processors" "$(timedPair "rm -rf '$out'" "$tool" "$base" taskset -c "$two" "${generate[@]}")"
  row "into yesterday's directory" "$(timedPair "rm -rf '$out'; cp -r '$work/yesterday' '$out'" "$tool" "$base" "${generate[@]}")"
  row "unchanged rerun" "$(timedPair "rm -rf '$out'; cp -r '$work/today' '$out'" "$tool" "$base" "${generate[@]}")"
  local mine theirs
  mine=$(peakKb "$tool" --model "$m10000" --out "$out" --dry-run)
  theirs=$(peakKb "$base" --model "$m10000" --out "$out" --dry-run)
  printf '   %-44s %d MiB against %d MiB, ratio %s\n' "peak memory, 10,000 tables:" $((mine / 1024)) $((theirs / 1024)) "$(ratio "$mine" "$theirs")"
}

echo
echo "1. all $(allowedCpus | wc -l) processors (default --jobs)"
figures
echo
echo "2. two processors: taskset -c $two (default --jobs)"
figures taskset -c "$two"
echo

echo "3. loading and size (all processors)"
load=$(timed "" "$tool" --model "$m2000" --out "$work/out" --jobs 1 --table NoSuchTable)
rate=$(awk -v b="$(stat -c %s "$m2000")" -v t="$load" 'BEGIN { printf "%.0f", b / 1e6 / t }')
printf '   loading the 2,000-table model, one thread:     %s s, %s MB/s (target >= 300: %s)\n' "$load" "$rate" "$(verdict "$rate" ge 300)"
dry=$(timed "" "$tool" --model "$m2000" --out "$work/out" --date $today --dry-run --jobs 1)
printf '   a dry run of it, one thread:                   %s s\n' "$dry"

m100=$(model 100)
t100=$(timed "rm -rf '$work/out'" "$tool" --model "$m100" --out "$work/out" --date $today --quiet)
rm -f "$work/rss"
t10000=$(timed "rm -rf '$work/out'" /usr/bin/time -f %M -a -o "$work/rss" "$tool" --model "$m10000" --out "$work/out" --date $today --quiet)
rss=$(median <"$work/rss")
size10000=$(stat -c %s "$m10000")
r=$(ratio $((rss * 1024)) "$size10000")
printf '   peak memory at 10,000 tables:                  %d MiB, %s times the model file of %d MiB (target <= 1.5: %s)\n' \
  $((rss / 1024)) "$r" "$(mib "$size10000")" "$(verdict "$r" le 1.5)"
/usr/bin/time -f %M -o "$work/load-rss" "$tool" --model "$m10000" --out "$work/out" --table NoSuchTable >/dev/null 2>&1 || true
loadKb=$(tail -n1 "$work/load-rss")
printf '   of which loading the model alone:              %d MiB\n' $((loadKb / 1024))
# The same model with one bad type code near its end: refusing it may cost no more than loading it.
bad10000="$work/model-10000-bad.json"
tac "$m10000" | sed '0,/"type": "[a-z]*"/s//"type": 9/' | tac >"$bad10000"
/usr/bin/time -f %M -o "$work/refuse-rss" "$tool" --model "$bad10000" --out "$work/out" --table NoSuchTable >/dev/null 2>&1 || true
refuseKb=$(tail -n1 "$work/refuse-rss")
r=$(ratio "$refuseKb" "$loadKb")
printf '   refusing it for one bad value near its end:    %d MiB, %s times loading it (target <= 1.5: %s)\n' \
  $((refuseKb / 1024)) "$r" "$(verdict "$r" le 1.5)"
r=$(awk -v a="$t10000" -v b="$t100" 'BEGIN { printf "%.2f", (a / 10000) / (b / 100) }')
printf '   time per table, 10,000 against 100 tables:     %s s / %s s, ratio %s (target <= 1.1: %s)\n' "$t10000" "$t100" "$r" "$(verdict "$r" le 1.1)"
echo

echo "4. one 40-column table in memory"
"$build/generator_bench" --benchmark_min_time=1 2>/dev/null | sed -n '/^OneTable/,$p' | sed 's/^/   /'

for base in "${baselines[@]}"; do
  echo
  echo "5. against $base: this build's runs and its in turns, all processors"
  againstBaseline "$base"
done
