#!/usr/bin/env bash
# Ctrl+C stops wrapgen.exe cleanly: the staging directory goes and every file is its old version.
# Usage: wine-interrupt.sh EMULATOR WRAPGEN_EXE WORK
#
# Run from the Linux side, as Wine cannot raise the console event for a Windows test program here:
# GenerateConsoleCtrlEvent (and AllocConsole) fail with ERROR_INVALID_HANDLE under Wine without a
# display. Wine delivers a Unix SIGINT to a console program as CTRL_C_EVENT, the event that Ctrl+C
# raises on Windows, so this sends SIGINT to the Wine process. Closing the console window
# (CTRL_CLOSE_EVENT) cannot be raised under Wine at all and is not tested.
set -euo pipefail
emulator=$1
tool=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A model of 1000 tables, so that the run is still generating when the signal comes.
{
  printf '{"name": "Large", "tables": ['
  for ((t = 0; t < 1000; ++t)); do
    id=$((10 * t + 1))
    ((t)) && printf ','
    printf '{"name": "T%d", "columns": [{"id": %d, "name": "c", "type": 1, "findable": 1}],' "$t" "$id"
    printf ' "findInterfaces": [{"name": "Q", "paraSpec": "%d"}]}' "$id"
  done
  printf ']}'
} >large.json

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The old generation has LF line ends, so that every file of the new one differs from it.
"$emulator" "$tool" --model large.json --out old/ --date 2024-03-05 --newline lf --quiet >/dev/null

# One run into a copy of old/, sent SIGINT while it stages its files; its exit code is in $status.
# Wine's SIGINT handler starts the thread that raises CTRL_C_EVENT from inside the handler, and
# starting a thread allocates: a signal that lands on a thread in the middle of malloc leaves the
# process deadlocked in Wine, before any of wrapgen's code is told (seen about once in 150 runs).
# So a run that has not ended 20 s after the signal (it ends in a tenth of a second) is killed and
# tried again, up to three runs in all: wrapgen's own handler does nothing but note the signal.
interrupted_run() {
  rm -rf out
  cp -r old out
  "$emulator" "$tool" --model large.json --out out/ --date 2024-03-05 >run.out 2>run.err &
  pid=$!
  for ((i = 0; i < 6000; ++i)); do
    staging=(out/.wrapgen-staging-*)
    [[ -d "${staging[0]}" && -n "$(ls -A "${staging[0]}")" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -INT "$pid"
  for ((i = 0; i < 200; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" || true
    return 1
  fi
  status=0
  wait "$pid" || status=$?
}

for ((run = 1; ; ++run)); do
  interrupted_run && break
  ((run < 3)) || fail "wrapgen.exe did not end within 20 s of SIGINT, $run runs in a row"
  echo "wrapgen.exe did not end within 20 s of SIGINT: killed, running it again" >&2
done

err=$(tr -d '\r' <run.err)
[[ $status -eq 130 ]] || fail "exit code $status, not 130: $err"
[[ "$err" == "wrapgen: error: interrupted by SIGINT: no file was replaced" ]] || fail "message: $err"
compgen -G 'out/.wrapgen-staging-*' >/dev/null && fail "the staging directory was left"
diff -r old out >/dev/null || fail "files of out/ changed"
cd / && rm -rf "$work"
