#!/usr/bin/env bash
# The Windows tool's load under Wine against the Linux tool's: each reads the 10,000-table model of
# bench/run.sh (40 columns, 6 interfaces a table, seed 1) and generates nothing (--table NoSuchTable),
# with one job, the tools in turns, on two processors (taskset -c), with Wine's server kept running;
# each figure the median of RUNS runs (9 unless set). A Windows program's start under Wine is timed
# alone too (--version), as the floor that Wine adds. Any further WINDOWS_TOOL is timed the same way
# (a build without the fast reader, say). The Makefile's Wine settings are wanted: run it as
# make bench-wine, or with WINEPREFIX set to a prefix that is made already.
# Usage: bench/wine-load.sh LINUX_BUILD_DIR WINDOWS_TOOL [WINDOWS_TOOL...]
set -euo pipefail
build=${1:?usage: bench/wine-load.sh LINUX_BUILD_DIR WINDOWS_TOOL [WINDOWS_TOOL...]}
shift
windows=("$@")
((${#windows[@]} > 0)) || { echo "usage: bench/wine-load.sh LINUX_BUILD_DIR WINDOWS_TOOL [WINDOWS_TOOL...]" >&2; exit 2; }
runs=${RUNS:-9}
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
work=$(mktemp -d "${TMPDIR:-/tmp}/wrapgen-wine-load.XXXXXX")
trap 'rm -rf "$work"; wineserver -k >/dev/null 2>&1 || true' EXIT
two=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read -r first last; do seq "$first" "${last:-$first}"; done |
  head -n 2 | paste -sd, -)

"$build/make_model" --tables 10000 --columns 40 --interfaces 6 --seed 1 >"$work/model.json"
cp "$work/model.json" "$work/model-windows.json"
wineserver -p >/dev/null 2>&1 </dev/null || true  # kept running; already running when make started it
"$wine" "${windows[0]}" --version >/dev/null 2>&1 </dev/null  # the prefix and the server warm

# The runs of each command in turns; then its median in ms, one a line, in the order given.
medians() {
  local i c start end
  for ((i = 0; i < runs; i++)); do
    for ((c = 1; c <= $#; c++)); do
      start=$(date +%s%N)
      eval "taskset -c $two ${!c}" >/dev/null 2>&1 </dev/null || true
      end=$(date +%s%N)
      echo "$c $(((end - start) / 1000))"
    done
  done >"$work/times"
  for ((c = 1; c <= $#; c++)); do
    awk -v c="$c" '$1 == c { print $2 }' "$work/times" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f\n", v[int((NR + 1) / 2)] / 1000 }'
  done
}

load() { echo "'$1' --model '$2' --out '$work/out' --jobs 1 --table NoSuchTable"; }
commands=("$(load "$build/wrapgen" "$work/model.json")" "'$wine' '${windows[0]}' --version")
for tool in "${windows[@]}"; do commands+=("'$wine' $(load "$tool" "$work/model-windows.json")"); done
mapfile -t ms < <(medians "${commands[@]}")

echo "the 10,000-table model, $(($(stat -c %s "$work/model.json") / 1024 / 1024)) MiB, loaded with one job on processors $two; medians of $runs runs in turns"
printf '   %-60s %8s ms\n' "the Linux tool, $build/wrapgen:" "${ms[0]}"
printf '   %-60s %8s ms\n' "a Windows program's start under Wine (--version):" "${ms[1]}"
for ((t = 0; t < ${#windows[@]}; t++)); do
  printf '   %-60s %8s ms, ratio %s (%s without the start)\n' "${windows[t]} under Wine:" "${ms[t + 2]}" \
    "$(awk -v a="${ms[t + 2]}" -v b="${ms[0]}" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="${ms[t + 2]}" -v s="${ms[1]}" -v b="${ms[0]}" 'BEGIN { printf "%.2f", (a - s) / b }')"
done
