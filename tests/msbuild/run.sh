#!/usr/bin/env bash
# The package's MSBuild targets, run by Mono's xbuild on the stand-in project Shop.proj with the
# Linux tool: the first build generates every model's files and adds them to the project's items; a
# second one runs neither the tool nor the compile step; an edit of one table rewrites that table's
# files only, and only its source is compiled again; a bad model fails the build with an error line
# in the form MSBuild reads, naming the file, line and column; Clean removes what was generated and
# Rebuild makes it again.
# Usage: run.sh PACKAGE WRAPGEN WORK (PACKAGE: the unpacked package, WORK: a scratch folder)
set -euo pipefail
package=$(cd "$1" && pwd)
wrapgen=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
rm -rf "$work"
mkdir -p "$work/models"
cp "$here/Shop.proj" "$work/"
cp "$source/examples/shop.json" "$work/models/shop.json"
cp "$source/tests/consumer/model.json" "$work/models/parts.json"
echo "int main() {}" > "$work/main.cpp"
cd "$work"

fail() { echo "msbuild test: $*" >&2; exit 1; }
build() {  # build WHAT TARGET: the output in build.log
  if ! xbuild /nologo /verbosity:normal "/target:$2" "/property:WrapgenPackage=$package" \
      "/property:WrapgenExe=$wrapgen" Shop.proj >build.log 2>&1; then
    cat build.log >&2
    fail "$1: the build failed"
  fi
}
ran_tool() { grep -q -- "--message-format msbuild" build.log; }
# Each file's path and modification time, one a line.
times() { find obj generated -type f ! -name '*.obj' -printf '%p %T@\n' 2>/dev/null | LC_ALL=C sort; }

tables=(Customer Item SalesOrder OrderLine)
build "the first build" Build
ran_tool || fail "the first build did not run the tool"
for table in "${tables[@]}"; do
  for file in "${table}Wrapper.h" "${table}Wrapper.cpp" "Test_${table}Wrapper_20240305.cs"; do
    [[ -f "obj/wrapgen/$file" ]] || fail "obj/wrapgen/$file was not generated"
  done
  grep -qx "ClCompile obj/wrapgen/${table}Wrapper.cpp \[obj/wrapgen/;generated/parts/;\]" items.txt ||
    fail "${table}Wrapper.cpp is not a ClCompile item with the output folders on its include path"
  grep -qx "ClInclude obj/wrapgen/${table}Wrapper.h" items.txt || fail "${table}Wrapper.h is not a ClInclude item"
  grep -qx "None obj/wrapgen/Test_${table}Wrapper_20240305.cs" items.txt || fail "the scaffold is not a None item"
done
grep -qx "ClCompile main.cpp \[obj/wrapgen/;generated/parts/;\]" items.txt || fail "main.cpp lacks the include path"
# The second model: its one table, with LF line ends.
[[ -f generated/parts/PartWrapper.h && ! -e generated/parts/BinWrapper.h ]] || fail "Tables was not followed"
if grep -q $'\r' generated/parts/PartWrapper.h; then fail "NewLine lf was not followed"; fi
grep -q $'\r' obj/wrapgen/ItemWrapper.h || fail "the default line ends are not CR LF"
[[ $(grep -c Wrapper.cpp compiled.log) -eq 5 ]] || fail "the first build did not compile every source: $(cat compiled.log)"

before=$(times)
: >compiled.log
build "a second build" Build
! ran_tool || fail "a second build ran the tool again"
[[ $(times) == "$before" ]] || fail "a second build touched generated files or stamps"
[[ ! -s compiled.log ]] || fail "a second build compiled again: $(cat compiled.log)"

# A column more in Item: Item's three files and the stamp change, nothing else.
sed -i 's|{"id": 2006, "name": "priceHistory"|{"id": 2007, "name": "weight", "type": 3}, &|' models/shop.json
build "after an edit of one table" Build
ran_tool || fail "the edit did not run the tool"
changed=$( (diff <(echo "$before") <(times) || true) | sed -n 's/^> \([^ ]*\) .*/\1/p' | LC_ALL=C sort | tr '\n' ' ')
[[ $changed == "obj/wrapgen/ItemWrapper.cpp obj/wrapgen/ItemWrapper.h obj/wrapgen/Test_ItemWrapper_20240305.cs obj/wrapgen/shop.wrapgen-files " ]] ||
  fail "an edit of Item rewrote: $changed"
[[ $(cat compiled.log) == "obj/wrapgen/ItemWrapper.cpp" ]] || fail "an edit of Item compiled: $(cat compiled.log)"

# A bad model: the build fails with the tool's error line, and the next build tries again.
cp models/parts.json parts.good
sed -i '0,/"type": *[0-9a-z"]*/s//"type": "string"/' models/parts.json
if xbuild /nologo "/property:WrapgenPackage=$package" "/property:WrapgenExe=$wrapgen" Shop.proj >build.log 2>&1; then
  fail "a bad model did not fail the build"
fi
grep -Eq "^\s*$work/models/parts\.json\([0-9]+,[0-9]+\): error WG2001: /tables/0/columns/0/type: " build.log ||
  { cat build.log >&2; fail "a bad model gave no error line in the form MSBuild reads"; }
cp parts.good models/parts.json
build "after the model was mended" Build
ran_tool || fail "a build after a failed one did not run the tool"

build "Clean" Clean
[[ -z $(find obj generated -type f ! -name '*.obj') ]] || fail "Clean left: $(find obj generated -type f ! -name '*.obj')"
build "Rebuild" Rebuild
[[ -f obj/wrapgen/ItemWrapper.cpp && -f generated/parts/PartWrapper.cpp ]] || fail "Rebuild did not generate the files"
echo "msbuild test: first build, no-op build, one-table edit, bad model, Clean and Rebuild as expected"
