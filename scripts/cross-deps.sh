#!/usr/bin/env bash
# Prepares, in PREFIX, what the Windows cross build finds with find_package() and find_path(): the
# header-only libraries' headers and CMake files (only theirs: pointing the cross build at
# /usr/include would put the build machine's C library headers before MinGW's), and GoogleTest built
# from Debian's sources for the target. Does nothing when PREFIX was completed by this version of the
# script.
set -euo pipefail
toolchain=$1
prefix=$2
version=$(sha256sum <"$0")
[[ -f "$prefix/.complete" && "$(cat "$prefix/.complete")" == "$version" ]] && exit 0
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/share/cmake"
ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
ln -s /usr/include/CLI "$prefix/include/CLI"
ln -s /usr/include/dtl "$prefix/include/dtl"
ln -s /usr/include/xxhash.h "$prefix/include/xxhash.h"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"

cmake -S /usr/src/googletest -B "$prefix/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >/dev/null
cmake --build "$prefix/googletest-build" >/dev/null
cmake --install "$prefix/googletest-build" >/dev/null
rm -rf "$prefix/googletest-build"
echo "$version" >"$prefix/.complete"
