#!/usr/bin/env bash
# Writes naming/DotNetNames.inc: the public names of the .NET namespaces that the generated wrappers
# open (System, System::Collections::Generic, System::Runtime::InteropServices), read from the
# assemblies of both class libraries that a C++/CLI project may target: the .NET SDK's reference
# assemblies (every assembly of the shared framework, which a .NET project references whole) and
# Mono's .NET Framework 4.x profile (the assemblies a C++/CLI project of the .NET Framework
# references by default). The loader refuses table names that would be ambiguous with them, and the
# compile check of the generated code declares them all in its stand-ins. Run it by hand when a new
# library version should count, and commit the result with the versions it names.
set -euo pipefail
cd "$(dirname "$0")/.."

dotnet_root=${DOTNET_ROOT:-/usr/share/dotnet}
ref_pack=$(ls -d "$dotnet_root"/packs/Microsoft.NETCore.App.Ref/*/ | sort -V | tail -n 1)
ref_version=$(basename "$ref_pack")
ref_dir=$(ls -d "$ref_pack"ref/net*/ | sort -V | tail -n 1)
ref_target=$(basename "$ref_dir")
mono_dir=/usr/lib/mono/4.5
framework=(mscorlib System System.Core System.Data System.Xml)
mono_package=libmono-corlib4.5-cil
mono_version=$(dpkg-query -W -f='${Version}' "$mono_package")

assemblies=("$ref_dir"*.dll)
for a in "${framework[@]}"; do assemblies+=("$mono_dir/$a.dll"); done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp scripts/list-dotnet-names.cs "$work/"
lines=$(cd "$work" && DOTNET_NOLOGO=1 DOTNET_CLI_TELEMETRY_OPTOUT=1 dotnet run list-dotnet-names.cs "${assemblies[@]}")

out=naming/DotNetNames.inc
{
  echo "// The public names of the .NET namespaces that the generated wrappers open: each namespace's"
  echo "// public types (generic ones without their arity) and the namespaces nested in it, as"
  echo "// {namespace, kind, name}. Made by scripts/list-dotnet-names.sh; do not edit. Read from:"
  echo "//   .NET: Microsoft.NETCore.App.Ref $ref_version ($ref_target), its $(( ${#assemblies[@]} - ${#framework[@]} )) reference assemblies"
  echo "//   .NET Framework: Mono's 4.5 profile ($mono_package $mono_version): ${framework[*]}"
  while read -r ns kind name; do
    printf '{"%s", "%s", "%s"},\n' "${ns//./::}" "$kind" "$name"
  done <<<"$lines"
} >"$out"
echo "$out: $(grep -c '^{' "$out") names"
