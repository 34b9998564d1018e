#!/usr/bin/env bash
# Builds the tool of an earlier revision in Release, to hold today's figures against it in the same
# benchmark run: the revision's files are taken from git as they were (no worktree, no checkout),
# into DIR/REV, and built there once. Prints the path of its wrapgen.
# Usage: scripts/build-baseline.sh REV DIR
set -euo pipefail
rev=${1:?usage: scripts/build-baseline.sh REV DIR}
dir=${2:?usage: scripts/build-baseline.sh REV DIR}
commit=$(git rev-parse --verify --quiet "$rev^{commit}") || { echo "build-baseline: no revision $rev" >&2; exit 2; }
src="$dir/$commit"
if [[ ! -f "$src/CMakeLists.txt" ]]; then
  mkdir -p "$src"
  git archive "$commit" | tar -x -C "$src"
fi
cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWRAPGEN_BUILD_TESTS=OFF >/dev/null
cmake --build "$src/build" --target wrapgen >/dev/null
echo "$src/build/wrapgen"
