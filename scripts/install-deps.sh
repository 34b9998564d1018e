#!/usr/bin/env bash
# Installs the Debian packages of one set, when missing:
#   install-deps.sh build   what configuring and building the tool and the libraries need
#   install-deps.sh test    the build's set and everything else: the suite, the Windows cross build
#                           and Wine, benchmarking, fuzzing and the release archives
# A fresh machine has the .NET SDK (dotnet msbuild runs the tests of the MSBuild targets), g++ and
# cmake; everything else comes from here. Wine runs the Windows build's x86-64 programs only on an
# x86-64 machine: elsewhere (arm64) the Windows build is still cross-built, with MinGW-w64, but its
# programs are not run (see the Makefile).
set -euo pipefail

build_packages=(
  cmake ninja-build make g++ binutils help2man
  libgtest-dev libgmock-dev googletest nlohmann-json3-dev libsimdjson-dev libcli11-dev libdtl-dev libxxhash-dev
)
test_packages=(
  clang libclang-rt-14-dev libbenchmark-dev
  time bc man-db util-linux mount valgrind bash-completion
  python3 python3-jsonschema
  g++-mingw-w64-x86-64-posix dpkg-dev
  nuget
)
if [[ $(dpkg --print-architecture) == amd64 ]]; then
  test_packages+=(wine wine64)
fi

case "${1:-test}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh build|test" >&2; exit 2 ;;
esac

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
