#!/usr/bin/env bash
# The NuGet package DIST/Wrapgen.<version>.nupkg as projects take it, from DIST as a folder feed:
# - by PackageReference, restored by the .NET SDK's NuGet (dotnet msbuild -t:Restore) into a packages
#   folder of its own, for a native project and for a C++/CLI project for .NET (Restored.vcxproj):
#   the imports that NuGet writes name the package's build/native/ props and targets where NuGet put
#   them, and the native project, built with the package's own Linux tool (which the props pick for
#   this machine), generates its model and compiles the wrappers; then run.sh, the whole test of the
#   targets, on the targets and the tool as NuGet put them;
# - by packages.config: Debian's nuget installs it into packages/, as Visual Studio's restore of a
#   packages.config project does, and Installed.vcxproj, which imports from there, builds with the
#   package's tool too.
# WRAPGEN, the build's tool, is what the package's tool must write the same as.
# Usage: package.sh DIST WRAPGEN WORK
set -euo pipefail
export DOTNET_CLI_UI_LANGUAGE=en-US DOTNET_NOLOGO=1 DOTNET_CLI_TELEMETRY_OPTOUT=1 MSBUILDDISABLENODEREUSE=1
dist=$(cd "$1" && pwd)
wrapgen=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
nupkg=$(ls "$dist"/Wrapgen.*.nupkg)
version=$(basename "$nupkg" | sed -E 's/^Wrapgen\.(.*)\.nupkg$/\1/')
fail() { echo "package test: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
# NuGet's packages folder, its caches and settings, all in WORK: nothing of an earlier package of
# this version is taken.
export NUGET_PACKAGES="$work/nuget-packages" HOME="$work/home"
mkdir -p "$HOME"
msbuild() {
  dotnet msbuild -nologo -nodeReuse:false -verbosity:minimal "-property:WrapgenVersion=$version" "$@" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "dotnet msbuild $*: failed"; }
}

for framework in native net8.0; do
  project="$work/restored-$framework"
  mkdir -p "$project"
  cp "$here/Restored.vcxproj" "$here/CppStandIn.targets" "$project/"
  cp "$source/tests/consumer/model.json" "$project/"
  (cd "$project" && msbuild -target:Restore "-property:RestoreSources=$dist" "-property:RestoredFramework=$framework" Restored.vcxproj)
  installed="$NUGET_PACKAGES/wrapgen/$version/build/native"
  grep -qF "<Import Project=\"\$(NuGetPackageRoot)/wrapgen/$version/build/native/Wrapgen.props\"" "$project/obj/Restored.vcxproj.nuget.g.props" &&
    grep -qF "<Import Project=\"\$(NuGetPackageRoot)/wrapgen/$version/build/native/Wrapgen.targets\"" "$project/obj/Restored.vcxproj.nuget.g.targets" ||
    fail "$framework: the restore does not import the package's props and targets"
done
tool="$NUGET_PACKAGES/wrapgen/$version/tools/linux_x64/bin/wrapgen"
[[ -f "$installed/Wrapgen.targets" && -f "$NUGET_PACKAGES/wrapgen/$version/tools/windows_x64/wrapgen.exe" && -f $tool ]] ||
  fail "the restore did not put the package into $NUGET_PACKAGES"
# The props point WrapgenExe at the package's tool for this machine, the Linux one here.
project="$work/restored-native"
(cd "$project" && msbuild "-property:RestoredFramework=native" -getProperty:WrapgenExe Restored.vcxproj)
[[ $(cat "$work/build.log") == "$NUGET_PACKAGES/wrapgen/$version/build/native/../../tools/linux_x64/bin/wrapgen" ]] ||
  fail "WrapgenExe is $(cat "$work/build.log")"
(cd "$project" && msbuild "-property:RestoredFramework=native" Restored.vcxproj)
for file in PartWrapper.cpp BinWrapper.cpp; do
  grep -qxF "$project/obj/wrapgen/$file" "$project/obj/compiled.log" || fail "the restored package's targets did not compile $file"
done
"$wrapgen" --model "$project/model.json" --out "$project/obj/wrapgen/" --date 2024-03-05 --check >/dev/null ||
  fail "the package's tool did not write what the build's tool writes"
echo "package test: restored by PackageReference (native and C++/CLI for .NET), its targets imported and run"

"$here/run.sh" "$installed" "$tool" "$work/targets"

# packages.config: the package in packages/Wrapgen.<version>/, as nuget install puts it.
project="$work/installed"
mkdir -p "$project"
cp "$here/Installed.vcxproj" "$here/CppStandIn.targets" "$source/tests/consumer/model.json" "$project/"
nuget install Wrapgen -Version "$version" -Source "$dist" -OutputDirectory "$project/packages" -NonInteractive >/dev/null
(cd "$project" && msbuild Installed.vcxproj)
grep -qxF "$project/obj/wrapgen/PartWrapper.cpp" "$project/obj/compiled.log" ||
  fail "the packages.config project did not generate and compile its wrappers"
echo "package test: installed as for packages.config, its targets imported and run"
