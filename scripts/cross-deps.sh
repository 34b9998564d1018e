#!/usr/bin/env bash
# Prepares, in PREFIX, what the Windows cross build finds with find_package() and find_path(): the
# header-only libraries' headers and CMake files (only theirs: pointing the cross build at
# /usr/include would put the build machine's C library headers before MinGW's), GoogleTest built
# from Debian's sources for the target, and simdjson, the fast model reader's library, built for the
# target from Debian's source package of the installed libsimdjson-dev. Does nothing when PREFIX was
# completed by this version of the script for this version of simdjson.
set -euo pipefail
toolchain=$1
prefix=$2
simdjson_source=$(dpkg-query -W -f='${source:Package}' libsimdjson-dev)
simdjson_version=$(dpkg-query -W -f='${source:Version}' libsimdjson-dev)
version="$(sha256sum <"$0") $simdjson_source $simdjson_version"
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

# simdjson is not header-only and Debian has no MinGW build of it. Its source package of the installed
# version is fetched into a scratch folder through a sources list of its own, handed to apt-get by
# option, so the machine's package sources and lists stay as they are. Its single header must be the
# installed one, which the Linux build compiles against: the two builds then read with the same code.
scratch="$prefix/simdjson-source"
mkdir -p "$scratch/lists/partial" "$scratch/cache/archives/partial"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n "$suite" ]] || { echo "cross-deps: /etc/os-release names no Debian suite" >&2; exit 1; }
keyring="signed-by=/usr/share/keyrings/debian-archive-keyring.gpg"
cat >"$scratch/sources.list" <<SOURCES
deb-src [$keyring] http://deb.debian.org/debian $suite main
deb-src [$keyring] http://deb.debian.org/debian $suite-updates main
deb-src [$keyring] http://deb.debian.org/debian-security $suite-security main
SOURCES
apt_options=(-q -o "Dir::Etc::SourceList=$scratch/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$scratch/lists" -o "Dir::Cache=$scratch/cache")
[[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >/dev/null
(cd "$scratch" && apt-get "${apt_options[@]}" source --download-only "$simdjson_source=$simdjson_version" >/dev/null)
# apt-get checked the package's files against the archive's signed index: dpkg-source need not look
# for its uploader's key.
dpkg-source --no-check -x "$scratch/${simdjson_source}_${simdjson_version#*:}.dsc" "$scratch/src" >/dev/null
if ! cmp -s "$scratch/src/singleheader/simdjson.h" /usr/include/simdjson.h; then
  echo "cross-deps: singleheader/simdjson.h of Debian's source package $simdjson_source $simdjson_version" \
    "differs from the installed /usr/include/simdjson.h; the Windows build would read with other code" \
    "than the Linux build" >&2
  exit 1
fi
upstream=${simdjson_version#*:}
upstream=${upstream%-*}
mkdir -p "$scratch/project"
cp "$scratch/src/singleheader/simdjson.h" "$scratch/src/singleheader/simdjson.cpp" "$scratch/project/"
cat >"$scratch/project/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.25)
project(simdjson VERSION $upstream LANGUAGES CXX)
add_library(simdjson STATIC simdjson.cpp)
target_compile_features(simdjson PUBLIC cxx_std_17)
target_include_directories(simdjson INTERFACE \$<INSTALL_INTERFACE:include>)
install(TARGETS simdjson EXPORT simdjsonTargets ARCHIVE DESTINATION lib)
install(FILES simdjson.h DESTINATION include)
install(EXPORT simdjsonTargets NAMESPACE simdjson:: FILE simdjsonConfig.cmake DESTINATION lib/cmake/simdjson)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(simdjsonConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES \${PROJECT_BINARY_DIR}/simdjsonConfigVersion.cmake DESTINATION lib/cmake/simdjson)
PROJECT
cmake -S "$scratch/project" -B "$scratch/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$scratch/build" >/dev/null
cmake --install "$scratch/build" >/dev/null
# Linked into the Windows tool and DLL, simdjson's licence goes into the archive beside theirs.
mkdir -p "$prefix/share/doc/simdjson"
cp "$scratch/src/debian/copyright" "$prefix/share/doc/simdjson/copyright"
rm -rf "$scratch"
echo "$version" >"$prefix/.complete"
