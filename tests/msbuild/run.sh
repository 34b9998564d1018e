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
#   compiled; put into one output folder, the build fails before writing, naming both models; their
#   Clean of a folder that a third model shares leaves the manifest that lists the third's files.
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
cp "$here/CppStandIn.targets" "$here/Shop.vcxproj" "$here/Twins.vcxproj" "$here/Settings.vcxproj" "$work/"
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
    -fileLogger2 "-fileLoggerParameters2:logfile=detail.log;verbosity=detailed" \
    -fileLogger3 "-fileLoggerParameters3:logfile=warnings.log;warningsonly" "$@" "$project" >build.log 2>&1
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
warnings() { sed -E '1s/^\xEF\xBB\xBF//; s/^ *([0-9]+>)?//' warnings.log; }
runs() { grep -c '^ *Task "_WrapgenRun"$' detail.log || true; }
# Each generated or state file with its modification time, one a line.
times() { find obj "gen out;v2 (a)" -type f ! -name '*.obj' ! -name '*.log' ! -name items.txt -printf '%p %T@\n' 2>/dev/null | LC_ALL=C sort; }
changed_since() { (diff <(echo "$1") <(times) || true) | sed -n 's/^> \(.*\) [0-9.]*$/\1/p' | LC_ALL=C sort | tr '\n' '|'; }

parts="$work/gen out;v2 (a)/parts"
tables=(Customer Item SalesOrder OrderLine)
build "the first build" Shop.vcxproj
[[ $(runs) -eq 4 ]] || fail "the first build ran the tool $(runs) times, not a listing and a run of each model"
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
[[ $(find obj/wrapgen.state -type f -name "*.files" | wc -l) -eq 2 && $(find obj/wrapgen.state -type f -name "*.rsp" | wc -l) -eq 2 ]] || fail "the state files are: $(find obj/wrapgen.state -type f)"
[[ $(find obj/wrapgen "$parts" -type f ! -name .wrapgen-manifest | wc -l) -eq 15 ]] ||
  fail "an output folder holds more than the generated files"
[[ -f obj/wrapgen/.wrapgen-manifest && -f "$parts/.wrapgen-manifest" ]] || fail "an output folder has no manifest"

before=$(times)
: >obj/compiled.log
build "a second build" Shop.vcxproj
[[ $(runs) -eq 0 ]] || fail "a second build ran the tool $(runs) times"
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
[[ $(runs) -eq 2 ]] || fail "a build after a failed one did not run the tool"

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
[[ $(runs) -eq 4 ]] || fail "Rebuild ran the tool $(runs) times"

# Two models named shop.json, in a/ and b/, each with a table of its own, into different folders.
mkdir -p models/a models/b
sed 's/"Consumer"/"A"/' models/parts.json >models/a/shop.json
sed 's/"Part"/"Gear"/; s/"Bin"/"Crate"/' models/parts.json >models/b/shop.json
build "two models of one name" Twins.vcxproj -property:IntDir=twins/
for file in twins/a/PartWrapper.cpp twins/b/GearWrapper.cpp; do
  [[ -f $file ]] || fail "two models of one name: $file was not generated"
  grep -qxF "$work/$file" twins/compiled.log || fail "two models of one name: $file was not compiled"
done
[[ $(find twins/wrapgen.state -type f -name "*.files" | wc -l) -eq 2 ]] || fail "two models of one name share a state file"
build "Clean of two models of one name" Twins.vcxproj -property:IntDir=twins/ -target:Clean
[[ -z $(find twins/a twins/b -type f) ]] || fail "Clean left: $(find twins/a twins/b -type f)"
# Both into one folder that a third model, generated by hand, shares: Clean removes the two models'
# files and leaves the manifest, which still lists the third's, so that its next run prunes them.
build "two models of one name in one folder" Twins.vcxproj -property:IntDir=twins/ -property:TwinsOutputDir=one
"$wrapgen" --model models/shop.json --out twins/one --date 2024-03-05 --quiet >/dev/null || fail "the third model was not generated"
build "Clean of a folder that another model shares" Twins.vcxproj -property:IntDir=twins/ -property:TwinsOutputDir=one -target:Clean
[[ -z $(find twins/one -name 'PartWrapper*' -o -name 'GearWrapper*') ]] || fail "Clean left: $(find twins/one -type f)"
"$wrapgen" --model models/shop.json --out twins/one --date 2024-03-06 --prune --quiet >/dev/null || fail "the third model's next run failed"
[[ -z $(find twins/one -name '*_20240305.cs') ]] || fail "after Clean, the other model's run kept: $(find twins/one -name '*_20240305.cs')"
rm -r twins/one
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
cat >recording-tool <<SH
#!/bin/sh
for word in "\$@"; do
  case \$word in
    @*) cat "\${word#@}" ;;
    *) printf '%s\\n' "\$word" ;;
  esac
done >>"$work/arguments.log"
SH
chmod +x recording-tool
touch models/parts.json
build "Scaffold" Shop.vcxproj "-property:WrapgenExe=$work/recording-tool" -property:ShopScaffold=compilable
[[ $(grep -c -x -- --scaffold arguments.log) -eq 2 && $(grep -A1 -x -- --scaffold arguments.log | grep -c -x compilable) -eq 2 ]] ||
  fail "Scaffold was not passed on as --scaffold compilable: $(cat arguments.log)"


# AdditionalArguments: each argument, between ";", one argument of the tool, as it stands.
: >arguments.log
sed 's|AdditionalArguments="$(SettingsArguments)"|AdditionalArguments="--jobs;2;--always-write"|' Settings.vcxproj >Arguments.vcxproj
build "AdditionalArguments" Arguments.vcxproj "-property:WrapgenExe=$work/recording-tool"
grep -A3 -x -- --prune arguments.log | grep -qx -- --always-write && grep -A1 -x -- --jobs arguments.log | grep -qx 2 ||
  fail "AdditionalArguments were not passed on one argument each: $(cat arguments.log)"

# Model files whose names a shell would run, found by a wildcard, into a folder whose name cmd.exe
# and a shell would expand: both are generated, and nothing is run.
mkdir -p hostile
cp models/parts.json 'hostile/a`touch PWNED`.json'
sed 's/"Part"/"Gear"/; s/"Bin"/"Crate"/' models/parts.json >'hostile/b$(touch PWNED2).json'
cat >Hostile.vcxproj <<'XML'
<Project DefaultTargets="Build">
  <PropertyGroup><IntDir>hostile-obj\</IntDir></PropertyGroup>
  <Import Project="$(WrapgenBuildDir)Wrapgen.props" />
  <ItemGroup><WrapgenModel Include="hostile\*.json" OutputDir="hostile-obj\%25PATH%25 $%28HOME%29 `id`\%(Filename)" Date="2024-03-05" /></ItemGroup>
  <Import Project="CppStandIn.targets" />
  <Import Project="$(WrapgenBuildDir)Wrapgen.targets" />
</Project>
XML
build "hostile model names" Hostile.vcxproj
for file in 'hostile-obj/%PATH% $(HOME) `id`/a`touch PWNED`/PartWrapper.cpp' 'hostile-obj/%PATH% $(HOME) `id`/b$(touch PWNED2)/GearWrapper.cpp'; do
  grep -qxF "$work/$file" hostile-obj/compiled.log || fail "hostile model names: $file was not generated and compiled"
done
# A shell would have run them in the project's folder (Exec's working folder).
[[ -z $(find "$work" -name 'PWNED*') ]] || fail "a model's name ran a command: $(find "$work" -name 'PWNED*')"

# The tool's warnings are the build's, at their places, with their codes; the build succeeds.
sed 's/"whiteBoxSet": "[^"]*"/"whiteBoxSet": "1,1,1"/' models/parts.json >models/warned.json
sed -i 's|models\\parts.json|models\\warned.json|' Settings.vcxproj
build "a model with a warning" Settings.vcxproj
[[ $(warnings | wc -l) -eq 1 ]] &&
  warnings | grep -Eq "^$work/models/warned\.json\(6,22\): warning WG2005: /tables/0/whiteBoxSet: \"1,1,1\" turns no section .* \[$work/Settings.vcxproj\]$" ||
  fail "a model's warning is not the build's, once, at its place: $(warnings)"
sed -i 's|models\\warned.json|models\\parts.json|' Settings.vcxproj

# A metadatum that the tool would refuse is refused by the targets, at the item in the project file,
# by its name, with what it was likely meant as; nothing is run. A line break in a value cannot
# forge a line of its own.
line=$(grep -n '<WrapgenModel' Settings.vcxproj | cut -d: -f1)
at="$work/Settings.vcxproj($line,5): error WG3001: WrapgenModel models/parts.json:"
while IFS='|' read -r setting said; do
  fails "$setting" Settings.vcxproj "-property:$setting"
  [[ $(errors | wc -l) -eq 1 && $(errors) == "$at $said" ]] || fail "$setting gave: $(errors)"
  [[ $(runs) -eq 0 ]] || fail "$setting: the tool was run"
done <<'CASES'
SettingsScaffold=compileable|Scaffold "compileable" is neither classic nor compilable; did you mean "compilable"?
SettingsNewLine=CRLF|NewLine "CRLF" is neither crlf nor lf; did you mean "crlf"?
SettingsPrune=False|Prune "False" is neither true nor false; did you mean "false"?
SettingsDate=05/03/2024|Date "05/03/2024" is not a calendar date written YYYY-MM-DD
SettingsDate=2024-02-30|Date "2024-02-30" is not a calendar date written YYYY-MM-DD
SettingsDate=2024-3-5|Date "2024-3-5" is not a calendar date written YYYY-MM-DD; did you mean "2024-03-05"?
SettingsArguments=--out=elsewhere|AdditionalArguments "--out=elsewhere": the build gives this option itself; set it with the item's metadata (OutputDir, Tables, Date, NewLine, Scaffold, Prune), or leave it out
CASES
build "a leap day" Settings.vcxproj -property:SettingsDate=2024-02-29
sed 's|Tables="$(SettingsTables)"|Tables="Part\&#10;x.json(1,1): warning WG0000: forged"|' Settings.vcxproj >Forged.vcxproj
fails "a line break in Tables" Forged.vcxproj
[[ $(errors) == "${at/Settings.vcxproj/Forged.vcxproj} Tables \"Part\\nx.json(1,1): warning WG0000: forged\" holds a line break, which no argument of the tool can" &&
   -z $(warnings) ]] || fail "a line break in Tables gave: $(errors) $(warnings)"

# Pruning, on unless Prune is false: another day's scaffolds go, and so do a table's files that
# Tables no longer names, and the files of an output folder that the model left, with the folder;
# a left file that was edited since is kept, with a warning, and Prune false keeps everything.
rm -rf settings
build "the first day" Settings.vcxproj -property:SettingsDate=2024-03-05
build "the next day, Prune false" Settings.vcxproj -property:SettingsDate=2024-03-06 -property:SettingsPrune=false
[[ -f settings/gen/Test_PartWrapper_20240305.cs && -f settings/gen/Test_PartWrapper_20240306.cs ]] ||
  fail "Prune false did not keep the other day's scaffold: $(ls settings/gen)"
build "a day later, pruning" Settings.vcxproj -property:SettingsDate=2024-03-07
[[ $(cd settings/gen && ls) == $'BinWrapper.cpp\nBinWrapper.h\nPartWrapper.cpp\nPartWrapper.h\nTest_BinWrapper_20240307.cs\nTest_PartWrapper_20240307.cs' ]] ||
  fail "the other days' scaffolds were not pruned: $(ls settings/gen)"
build "a table dropped from Tables" Settings.vcxproj -property:SettingsDate=2024-03-07 -property:SettingsTables=Part
[[ $(cd settings/gen && ls) == $'PartWrapper.cpp\nPartWrapper.h\nTest_PartWrapper_20240307.cs' ]] ||
  fail "a table dropped from Tables left: $(ls settings/gen)"
echo "// filled in" >>settings/gen/Test_PartWrapper_20240307.cs
build "another output folder" Settings.vcxproj -property:SettingsDate=2024-03-07 -property:SettingsOut=moved
[[ -f settings/moved/PartWrapper.cpp && -f settings/moved/BinWrapper.cpp ]] || fail "the new output folder was not written"
[[ $(find settings/gen -type f ! -name .wrapgen-manifest) == settings/gen/Test_PartWrapper_20240307.cs ]] ||
  fail "the old output folder holds: $(find settings/gen)"
[[ $(warnings) == "$work/settings/gen/Test_PartWrapper_20240307.cs : warning WG6004: kept: the build no longer makes it, but it was changed since the build wrote it [$work/Settings.vcxproj]" ]] ||
  fail "the edited file of the old folder was not named: $(warnings)"
rm settings/gen/Test_PartWrapper_20240307.cs
build "back to the first folder" Settings.vcxproj -property:SettingsDate=2024-03-07
[[ ! -e settings/moved ]] || fail "the folder that the model left is still there: $(find settings/moved)"

# A machine that the package has no tool for: one error, naming the machines it serves and WrapgenExe.
dotnet msbuild -nologo -nodeReuse:false -verbosity:minimal "-property:WrapgenBuildDir=$targets" -property:_WrapgenMachine=linux_arm64 \
  -fileLogger1 "-fileLoggerParameters1:logfile=errors.log;errorsonly" Settings.vcxproj >build.log 2>&1 && fail "a machine without a tool: the build succeeded"
[[ $(errors) == "$work/Settings.vcxproj : error WG3002: the Wrapgen package has no wrapgen for this machine (linux_arm64), only for windows_x64 and linux_x64: set the property WrapgenExe to a wrapgen built for it (the tool of a build of wrapgen from source, or of a release archive), in the project or as -p:WrapgenExe=PATH" ]] ||
  fail "a machine without a tool gave: $(errors)"

echo "msbuild test ($(dotnet msbuild -nologo -version | tail -1)): first build, no-op build, one-table edit, deleted file," \
  "bad model, silent failure, Clean, Rebuild, two models of one name, Clean of a shared folder, two projects at once, Scaffold, AdditionalArguments," \
  "hostile names, warnings, refused metadata, pruning, a machine without a tool as expected"
