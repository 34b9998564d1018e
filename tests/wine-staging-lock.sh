#!/usr/bin/env bash
# A running wrapgen.exe's staging directory is kept by another run into the same folder: the marker
# that the first run holds open without delete sharing, and locked with LockFileEx, cannot be taken
# by a second process.
# Usage: wine-staging-lock.sh EMULATOR WRAPGEN_EXE MAKE_MODEL_EXE WORK
#
# Run from the Linux side, which can stop the first run where it stands (SIGSTOP to the Wine
# process) while the second one runs: Windows has no such signal, and a test program there could
# not hold the first run still at the moment that matters.
set -euo pipefail
emulator=$1
tool=$2
make_model=$3
work=$4
rm -rf "$work"
mkdir -p "$work/out"
cd "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$emulator" "$make_model" --tables 1000 --columns 5 --interfaces 2 --seed 3 >model.json

"$emulator" "$tool" --model model.json --out out/ --date 2024-03-05 --quiet >first.out 2>first.err &
pid=$!
trap 'kill -CONT "$pid" 2>/dev/null || true' EXIT
# Stopped while it stages its files: its staging directory holds its marker and more.
staging=
for ((i = 0; i < 6000; ++i)); do
  for dir in out/.wrapgen-staging-*; do
    [[ -f "$dir/.wrapgen-lock" && $(ls -A "$dir" | wc -l) -gt 1 ]] && staging=$dir
  done
  [[ -n "$staging" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
[[ -n "$staging" ]] || fail "the first run made no staging directory: $(tr -d '\r' <first.err)"
kill -STOP "$pid"

# A second run into the same folder, which has files to write and so cleans up first.
second=0
"$emulator" "$tool" --model model.json --out out/ --date 2024-03-05 --table Table0 --always-write \
  >second.out 2>second.err || second=$?
[[ $second -eq 0 ]] || fail "the second run exited with $second: $(tr -d '\r' <second.err)"
[[ -f "$staging/.wrapgen-lock" ]] || fail "the second run removed the running run's staging directory"

kill -CONT "$pid"
first=0
wait "$pid" || first=$?
[[ $first -eq 0 ]] || fail "the first run exited with $first: $(tr -d '\r' <first.err)"
[[ ! -s first.err ]] || fail "the first run said: $(tr -d '\r' <first.err)"
compgen -G 'out/.wrapgen-staging-*' >/dev/null && fail "a staging directory was left"
count=$(ls out | wc -l)
[[ $count -eq 3000 ]] || fail "$count files in out/, not 3000"
cd / && rm -rf "$work"
