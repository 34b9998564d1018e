#!/usr/bin/env bash
# The package's MSBuild targets under Microsoft's MSBuild (dotnet msbuild), with the Linux tool, on
# stand-in C++ projects (CppStandIn.targets). What a build reported is read from its file loggers:
# errors.log holds its errors and nothing else, detail.log its targets and tasks.
# - Shop.vcxproj: the first build generates both models (their metadata as child elements and as
#   attributes; one output folder named "gen out;v2 (a)/parts") and adds their files to the
#   project's items; a second build runs no Exec task and compiles nothing; an edit of one table
#   rewrites that table's files only and compiles its source only; a deleted generated file is made
#   again; a bad model fails the build with one error, the tool's, with its code, file, line and
#   column; so does a tool that fails without a message, with an error of the targets; Clean removes
#   what was generated and Rebuild makes it again. The build's state is under obj/, never in an
#   output folder.
# - Twins.vcxproj: two models of one file name in different folders are both generated and both
#   compiled; put into one output folder, the build fails before writing, naming both models.
# - Shared/: two projects that generate one model into one folder, built at once (-m), leave that
#   folder exactly as the model makes it, again after an edit.
# - Scaffold is passed on to the tool as --scaffold VALUE.
# Usage: run.sh TARGETS_DIR WRAPGEN WORK (TARGETS_DIR: the folder of Wrapgen.props and
# Wrapgen.targets; WORK: a scratch folder, made anew)
set -euo pipefail
# English messages (the test reads the task lines of the detailed log), no banner, no telemetry, no
# build nodes left running.
export DOTNET_CLI_UI_LANGUAGE=en-US DOTNET_NOLOGO=1 DOTNET_CLI_TELEMETRY_OPTOUT=1 MSBUILDDISABLENODEREUSE=1
targets=$(cd "$1" && pwd)/
wrapgen=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
rm -rf "$work"
mkdir -p "$work/models"
cp "$here/CppStandIn.targets" "$here/Shop.vcxproj" "$here/Twins.vcxproj" "$work/"
cp "$source/examples/shop.json" "$work/models/shop.json"
cp "$source/tests/consumer/model.json" "$work/models/parts.json"
echo "int main() {}" > "$work/main.cpp"
cd "$work"

fail() { echo "msbuild test: $*" >&2; exit 1; }
# msbuild PROJECT ARGUMENT...: one build, its loggers' files made anew.
msbuild() {
  local project=$1
  shift
  dotnet msbuild -nologo -nodeReuse:false -verbosity:minimal "-property:WrapgenBuildDir=$targets" \
    "-property:WrapgenExe=$wrapgen" -fileLogger1 "-fileLoggerParameters1:logfile=errors.log;errorsonly" \
    -fileLogger2 "-fileLoggerParameters2:logfile=detail.log;verbosity=detailed" "$@" "$project" >build.log 2>&1
}
build() {  # build WHAT PROJECT ARGUMENT...: a build that must succeed
  local what=$1
  shift
  msbuild "$@" || { cat build.log >&2; fail "$what: the build failed"; }
  [[ -z $(errors) ]] || fail "$what: errors: $(errors)"
}
fails() {  # fails WHAT PROJECT ARGUMENT...: a build that must fail
  local what=$1
  shift
  if msbuild "$@"; then cat build.log >&2; fail "$what: the build succeeded"; fi
}
# The errors of the last build, one a line, without the logger's byte order mark and node prefix ("1>").
errors() { sed -E '1s/^\xEF\xBB\xBF//; s/^ *([0-9]+>)?//' errors.log; }
execs() { grep -c '^ *Task "Exec"$' detail.log || true; }
# Each generated or state file with its modification time, one a line.
times() { find obj "gen out;v2 (a)" -type f ! -name '*.obj' ! -name '*.log' ! -name items.txt -printf '%p %T@\n' 2>/dev/null | LC_ALL=C sort; }
changed_since() { (diff <(echo "$1") <(times) || true) | sed -n 's/^> \(.*\) [0-9.]*$/\1/p' | LC_ALL=C sort | tr '\n' '|'; }

parts="$work/gen out;v2 (a)/parts"
tables=(Customer Item SalesOrder OrderLine)
build "the first build" Shop.vcxproj
[[ $(execs) -eq 4 ]] || fail "the first build ran $(execs) Exec tasks, not a listing and a run of each model"
for table in "${tables[@]}"; do
  for file in "${table}Wrapper.h" "${table}Wrapper.cpp" "Test_${table}Wrapper_20240305.cs"; do
    [[ -f "obj/wrapgen/$file" ]] || fail "obj/wrapgen/$file was not generated"
  done
  grep -qxF "ClCompile $work/obj/wrapgen/${table}Wrapper.cpp [$work/obj/wrapgen/|$parts/]" obj/items.txt ||
    fail "${table}Wrapper.cpp is not a ClCompile item with both output folders on its include path: $(cat obj/items.txt)"
  grep -qxF "ClInclude $work/obj/wrapgen/${table}Wrapper.h" obj/items.txt || fail "${table}Wrapper.h is not a ClInclude item"
  grep -qxF "None $work/obj/wrapgen/Test_${table}Wrapper_20240305.cs" obj/items.txt || fail "the scaffold is not a None item"
done
grep -qxF "ClCompile main.cpp [$work/obj/wrapgen/|$parts/]" obj/items.txt || fail "main.cpp lacks the include path"
grep -qxF "ClCompile $parts/PartWrapper.cpp [$work/obj/wrapgen/|$parts/]" obj/items.txt || fail "PartWrapper.cpp is not a ClCompile item"
# The second model, its metadata given as attributes: its one table, with LF line ends, in its folder.
[[ -f "$parts/PartWrapper.h" && ! -e "$parts/BinWrapper.h" ]] || fail "Tables or OutputDir was not followed"
[[ ! -e "gen out" && -z $(find . -name '*.tmp') ]] || fail "the semicolon of OutputDir split it: $(find . -name 'gen out*' -o -name '*.tmp')"
if grep -q $'\r' "$parts/PartWrapper.h"; then fail "NewLine lf was not followed"; fi
grep -q $'\r' obj/wrapgen/ItemWrapper.h || fail "the default line ends are not CR LF"
[[ $(grep -c Wrapper.cpp obj/compiled.log) -eq 5 ]] || fail "the first build did not compile every source: $(cat obj/compiled.log)"
# The build's own files are under obj/, one list for each model; the output folders hold only the
# generated files and the tool's manifest.
[[ $(find obj/wrapgen.state -type f | wc -l) -eq 2 ]] || fail "the state files are: $(find obj/wrapgen.state -type f)"
[[ $(find obj/wrapgen "$parts" -type f ! -name .wrapgen-manifest | wc -l) -eq 15 ]] ||
  fail "an output folder holds more than the generated files"
[[ -f obj/wrapgen/.wrapgen-manifest && -f "$parts/.wrapgen-manifest" ]] || fail "an output folder has no manifest"

before=$(times)
: >obj/compiled.log
build "a second build" Shop.vcxproj
[[ $(execs) -eq 0 ]] || fail "a second build ran $(execs) Exec tasks"
[[ $(times) == "$before" ]] || fail "a second build touched: $(changed_since "$before")"
[[ ! -s obj/compiled.log ]] || fail "a second build compiled again: $(cat obj/compiled.log)"

# A column more in Item: Item's three files, the shop model's list and the manifest of its output
# folder change, nothing else.
sed -i 's|{"id": 2006, "name": "priceHistory"|{"id": 2007, "name": "weight", "type": 3}, &|' models/shop.json
build "after an edit of one table" Shop.vcxproj
changed=$(changed_since "$before")
[[ $changed =~ ^obj/wrapgen.state/shop\.[0-9a-f]{8}\.files\|obj/wrapgen/\.wrapgen-manifest\|obj/wrapgen/ItemWrapper.cpp\|obj/wrapgen/ItemWrapper.h\|obj/wrapgen/Test_ItemWrapper_20240305.cs\|$ ]] ||
  fail "an edit of Item rewrote: $changed"
[[ $(cat obj/compiled.log) == "$work/obj/wrapgen/ItemWrapper.cpp" ]] || fail "an edit of Item compiled: $(cat obj/compiled.log)"

# A generated file that went missing is made again, and compiled; nothing else is touched.
before=$(times)
: >obj/compiled.log
rm "$parts/PartWrapper.cpp"
build "after a generated file was deleted" Shop.vcxproj
[[ -f "$parts/PartWrapper.cpp" ]] || fail "a deleted generated file was not made again"
[[ $(cat obj/compiled.log) == "$parts/PartWrapper.cpp" ]] || fail "after a deletion the build compiled: $(cat obj/compiled.log)"
changed=$(changed_since "$before")
[[ $changed =~ ^gen\ out\;v2\ \(a\)/parts/PartWrapper.cpp\|obj/wrapgen.state/parts\.[0-9a-f]{8}\.files\|$ ]] ||
  fail "after a deletion the build rewrote: $changed"

# A bad model: one error, the tool's line as MSBuild read it, and the next build tries again.
cp models/parts.json parts.good
sed -i '0,/"type": *[0-9a-z"]*/s//"type": "string"/' models/parts.json
fails "a bad model" Shop.vcxproj
[[ $(errors | wc -l) -eq 1 ]] || fail "a bad model gave other errors than one: $(errors)"
errors | grep -Eq "^$work/models/parts\.json\([0-9]+,[0-9]+\): error WG2001: /tables/0/columns/0/type: .* \[$work/Shop.vcxproj\]$" ||
  fail "a bad model gave no error with the code, file, line and column: $(errors)"
cp parts.good models/parts.json
build "after the model was mended" Shop.vcxproj
[[ $(execs) -eq 2 ]] || fail "a build after a failed one did not run the tool"

# A tool that fails without saying why: one error, of the targets, naming the model.
printf '#!/bin/sh\necho "garbled" >&2\nexit 3\n' >broken-tool
chmod +x broken-tool
touch models/shop.json
fails "a tool that fails silently" Shop.vcxproj "-property:WrapgenExe=$work/broken-tool"
[[ $(errors) =~ ^$work/models/shop\.json\ :\ error\ WG9001:\ wrapgen\ failed\ with\ exit\ code\ 3\ and\ gave\ no\ error\ message\ \[.*\]$ ]] ||
  fail "a tool that failed silently gave: $(errors)"

build "Clean" Shop.vcxproj -target:Clean
[[ -z $(find obj "$parts" -type f ! -name '*.obj' ! -name '*.log' ! -name items.txt) ]] ||
  fail "Clean left: $(find obj "$parts" -type f ! -name '*.obj' ! -name '*.log' ! -name items.txt)"
build "Rebuild" Shop.vcxproj -target:Rebuild
[[ -f obj/wrapgen/ItemWrapper.cpp && -f "$parts/PartWrapper.cpp" ]] || fail "Rebuild did not generate the files"
[[ $(execs) -eq 4 ]] || fail "Rebuild ran $(execs) Exec tasks"

# Two models named shop.json, in a/ and b/, each with a table of its own, into different folders.
mkdir -p models/a models/b
sed 's/"Consumer"/"A"/' models/parts.json >models/a/shop.json
sed 's/"Part"/"Gear"/; s/"Bin"/"Crate"/' models/parts.json >models/b/shop.json
build "two models of one name" Twins.vcxproj -property:IntDir=twins/
for file in twins/a/PartWrapper.cpp twins/b/GearWrapper.cpp; do
  [[ -f $file ]] || fail "two models of one name: $file was not generated"
  grep -qxF "$work/$file" twins/compiled.log || fail "two models of one name: $file was not compiled"
done
[[ $(find twins/wrapgen.state -type f | wc -l) -eq 2 ]] || fail "two models of one name share a state file"
build "Clean of two models of one name" Twins.vcxproj -property:IntDir=twins/ -target:Clean
[[ -z $(find twins/a twins/b -type f) ]] || fail "Clean left: $(find twins/a twins/b -type f)"
# Both into one folder: both write PartWrapper.h.
sed -i 's/"Gear"/"Part"/' models/b/shop.json
fails "two models that write one file" Twins.vcxproj -property:IntDir=twins/ -property:TwinsOutputDir=one
[[ $(errors | wc -l) -eq 1 ]] || fail "two models that write one file gave: $(errors)"
errors | grep -qF "error WG3003: the WrapgenModel items $work/models/a/shop.json and $work/models/b/shop.json would both write $work/twins/one/" ||
  fail "two models that write one file gave: $(errors)"
[[ ! -e twins/one ]] || fail "two models that write one file wrote: $(find twins/one)"

# Two projects, one model, one output folder, built at once; again after an edit of the model.
mkdir -p shared/one shared/two
for project in one two; do
  sed 's|<ClCompile Include="main.cpp" />||; s|models\\|..\\..\\models\\|; s|"gen out;v2 (a)\\parts"|"..\\gen"|' \
    Shop.vcxproj >"shared/$project/$project.vcxproj"
  cp CppStandIn.targets "shared/$project/"
done
cat >shared/both.proj <<'XML'
<Project>
  <Target Name="Build">
    <MSBuild Projects="one/one.vcxproj;two/two.vcxproj" BuildInParallel="true" />
  </Target>
</Project>
XML
for round in 1 2 3; do
  build "two projects at once, round $round" shared/both.proj -maxCpuCount:2
  "$wrapgen" --model models/parts.json --out shared/gen --table Part --date 2024-03-05 --newline lf --check >check.log ||
    fail "two projects at once, round $round: the shared folder is not the model's: $(cat check.log)"
  [[ $(find shared/gen -mindepth 1 ! -name .wrapgen-manifest | wc -l) -eq 3 ]] || fail "two projects at once left: $(find shared/gen -mindepth 1)"
  sed -i "s|\"shown to users\"|\"shown to users $round\"|; s|\"shown to users [0-9]*\"|\"shown to users $round\"|" models/parts.json
done

# Scaffold, when set, is passed on as --scaffold VALUE (the first build, with the real tool, showed that
# it is not passed when empty); here a tool that records its arguments.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/arguments.log"\n' "$work" >recording-tool
chmod +x recording-tool
touch models/parts.json
build "Scaffold" Shop.vcxproj "-property:WrapgenExe=$work/recording-tool" -property:ShopScaffold=compilable
[[ $(grep -c -x -- --scaffold arguments.log) -eq 2 && $(grep -A1 -x -- --scaffold arguments.log | grep -c -x compilable) -eq 2 ]] ||
  fail "Scaffold was not passed on as --scaffold compilable: $(cat arguments.log)"

echo "msbuild test ($(dotnet msbuild -nologo -version | tail -1)): first build, no-op build, one-table edit, deleted file," \
  "bad model, silent failure, Clean, Rebuild, two models of one name, two projects at once, Scaffold as expected"
