#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking, fuzzing and the release
# archives need, when missing. A fresh machine has the .NET SDK (dotnet msbuild runs the tests of
# the MSBuild targets), g++ and cmake; everything else comes from here. Wine runs the Windows build's
# x86-64 programs only on an x86-64 machine: elsewhere (arm64) the Windows build is still
# cross-built, with MinGW-w64, but its programs are not run (see the Makefile).
set -euo pipefail

packages=(
  cmake ninja-build make g++ clang libclang-rt-14-dev binutils
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev libsimdjson-dev libcli11-dev libdtl-dev libxxhash-dev
  time bc help2man man-db util-linux mount valgrind
  python3 python3-jsonschema
  g++-mingw-w64-x86-64-posix
  nuget
)
if [[ $(dpkg --print-architecture) == amd64 ]]; then
  packages+=(wine wine64)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}" >&2
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
