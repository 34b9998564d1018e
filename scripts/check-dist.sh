#!/usr/bin/env bash
# Checks the release archives in DIST, each unpacked into a scratch folder: the tool of the Windows
# archive, run under Wine with no DLL on its path but the archive's own, writes the example model's
# files byte for byte as the tool of the Linux archive does; and the consumer project builds and
# runs against each archive (the Windows one cross-built, run under Wine).
# Usage: check-dist.sh DIST WINDOWS_TOOLCHAIN WINE
set -euo pipefail
dist=$1
toolchain=$2
wine=$3
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unpack() {
  mkdir -p "$work/$2"
  (cd "$work/$2" && cmake -E tar xf "$1")
  echo "$work/$2/$(basename "$1" | sed -E 's/\.(zip|tar\.gz)$//')"
}
windows=$(unpack "$(ls "$dist"/wrapgen-*-windows-x86_64.zip)" windows)
linux=$(unpack "$(ls "$dist"/wrapgen-*-linux-x86_64.tar.gz)" linux)

args=(--model "$source/examples/shop.json" --date 2024-03-05 --quiet)
env -u WINEPATH "$wine" "$windows/bin/wrapgen.exe" "${args[@]}" --out "$work/out-windows/" >/dev/null
"$linux/bin/wrapgen" "${args[@]}" --out "$work/out-linux/" >/dev/null
diff -r "$work/out-linux" "$work/out-windows"
echo "dist: the Windows tool's output is the Linux tool's, byte for byte"

cmake -DPREFIX="$linux" -DWORK="$work/consumer-linux" -DCXX=g++ -P "$source/tests/consumer/run.cmake"
env -u WINEPATH cmake -DPREFIX="$windows" -DWORK="$work/consumer-windows" -DCXX= -DTOOLCHAIN="$toolchain" \
  -DEMULATOR="$wine" -P "$source/tests/consumer/run.cmake"
echo "dist: the consumer project builds and runs against either archive"
