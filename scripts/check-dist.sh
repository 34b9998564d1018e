#!/usr/bin/env bash
# Checks the release archives in DIST, each unpacked into a scratch folder:
# - the Windows archive's wrapgen.exe, copied alone into an empty folder and run under Wine with no
#   DLL on its path, writes the example model's files byte for byte as the Linux archive's tool does;
# - the Linux archive's tool runs as on a machine that has none of the build's libraries: in a mount
#   namespace where Debian's simdjson, the libraries of the build tree BUILD and the project's own
#   shared libraries in the archive are hidden behind /dev/null, it runs the README's example from
#   the unpacked archive; with only the first two hidden, the README's library example builds and
#   runs there, and the archive's shared libraries find the simdjson beside them;
# - the consumer project builds and runs against each archive (the Windows one cross-built, run under
#   Wine; the Linux one with Debian's simdjson hidden).
# Where WINE is empty (no Wine that runs x86-64 programs) the checks of the Windows programs are
# reported as not run.
# Usage: check-dist.sh DIST WINDOWS_TOOLCHAIN WINE BUILD
set -euo pipefail
dist=$1
toolchain=$2
wine=$3
build=$4
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unpack() {
  mkdir -p "$work/$2"
  (cd "$work/$2" && cmake -E tar xf "$1")
  echo "$work/$2/$(basename "$1" | sed -E 's/\.(zip|tar\.gz)$//')"
}
windows=$(unpack "$(ls "$dist"/wrapgen-*-windows-x86_64.zip)" windows)
linux=$(unpack "$(ls "$dist"/wrapgen-*-linux-*.tar.gz)" linux)

for archive in "$windows" "$linux"; do
  for file in share/doc/wrapgen/examples/shop.json share/doc/wrapgen/examples/library_host.cpp; do
    [[ -f "$archive/$file" ]] || { echo "dist: $(basename "$archive") has no $file" >&2; exit 1; }
  done
done

# Runs a command in a mount namespace of its own in which each library that a machine without the
# build would lack is an empty file: Debian's simdjson and the build tree's libraries, and with
# --tool-alone the project's own libraries in the archive too.
without_build_libraries() {
  local hidden=() file
  local patterns=(/usr/lib/*/libsimdjson.so* "$build"/lib*.so*)
  if [[ $1 == --tool-alone ]]; then patterns+=("$linux"/lib/libwrapgen_*.so*); shift; fi
  for file in "${patterns[@]}"; do
    [[ -f "$file" && ! -L "$file" ]] && hidden+=("$file")
  done
  local unshare=(unshare --mount)
  [[ $(id -u) -eq 0 ]] || unshare+=(--map-root-user)
  "${unshare[@]}" bash -c 'set -e; n=$1; shift; for f in "${@:1:n}"; do mount --bind /dev/null "$f"; done
                           shift "$n"; exec "$@"' _ "${#hidden[@]}" "${hidden[@]}" "$@"
}

# The Linux tool needs nothing of the project's but the simdjson beside it in lib/.
needed=$(readelf -d "$linux/bin/wrapgen" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
for library in $needed; do
  case $library in
    libsimdjson.so.*) [[ -f "$linux/lib/$library" ]] || { echo "dist: lib/$library is missing" >&2; exit 1; } ;;
    libc.so.6 | libm.so.6 | libstdc++.so.6 | libgcc_s.so.1) ;;
    *) echo "dist: bin/wrapgen needs $library, which a Debian machine may lack" >&2; exit 1 ;;
  esac
done
# The README's example, from the unpacked archive.
without_build_libraries --tool-alone bash -c 'cd "$1" && bin/wrapgen --help >/dev/null &&
  bin/wrapgen --model share/doc/wrapgen/examples/shop.json --out out/ --date 2024-03-05 --quiet >/dev/null' _ "$linux"
without_build_libraries bash -c 'cd "$1" && g++ -std=c++20 share/doc/wrapgen/examples/library_host.cpp -Iinclude/wrapgen -Llib \
  -lwrapgen_codegen -lwrapgen_platform -Wl,-rpath,"\$ORIGIN/lib" -o library_host && ./library_host out-host/ >/dev/null' _ "$linux"
without_build_libraries ldd "$linux/lib/libwrapgen_modelfile.so" | grep -q "libsimdjson.so.* => $linux/lib/" ||
  { echo "dist: lib/libwrapgen_modelfile.so does not find the simdjson beside it" >&2; exit 1; }
echo "dist: the Linux tool runs without the build's libraries, and needs only: $needed; the library example builds and runs"

without_build_libraries cmake -DPREFIX="$linux" -DWORK="$work/consumer-linux" -DCXX=g++ -P "$source/tests/consumer/run.cmake"
echo "dist: the consumer project builds and runs against the Linux archive"
if [[ -z $wine ]]; then
  echo "dist: NOT RUN: wrapgen.exe and the consumer project against the Windows archive (no Wine here that runs x86-64 programs)"
  exit 0
fi

# The Windows tool alone in an empty folder, the example model where the archive has it: the
# manifest names the model by its path from the output folder, which is then the same as the Linux
# run's.
mkdir -p "$work/alone/share/doc/wrapgen/examples"
cp "$windows/bin/wrapgen.exe" "$work/alone/"
cp "$windows/share/doc/wrapgen/examples/shop.json" "$work/alone/share/doc/wrapgen/examples/"
(cd "$work/alone" && env -u WINEPATH "$wine" wrapgen.exe --model share/doc/wrapgen/examples/shop.json --out out/ \
  --date 2024-03-05 --quiet >/dev/null)
diff -r "$linux/out" "$work/alone/out"
echo "dist: wrapgen.exe runs alone in an empty folder, and writes the Linux tool's output byte for byte"

env -u WINEPATH cmake -DPREFIX="$windows" -DWORK="$work/consumer-windows" -DCXX= -DTOOLCHAIN="$toolchain" \
  -DEMULATOR="$wine" -P "$source/tests/consumer/run.cmake"
echo "dist: the consumer project builds and runs against the Windows archive"
