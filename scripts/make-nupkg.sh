#!/usr/bin/env bash
# Makes DIST/Wrapgen.<version>.nupkg from the Windows and Linux release archives in DIST: a NuGet
# package for native projects, written as the zip layout that NuGet defines (the .nuspec at the top,
# the Open Packaging Conventions parts that nuget pack adds beside it). Debian's nuget (2.8) cannot
# pack it: it refuses a licence expression, which came with later NuGet versions.
#   tools/windows_x64/wrapgen.exe      the self-contained Windows tool
#   tools/linux_x64/bin/wrapgen        the Linux tool, and in tools/linux_x64/lib/ the libraries of
#                                      the archive's lib/ that it needs (simdjson), which it finds
#                                      there as it does in the archive
#   build/native/Wrapgen.props         defaults: WrapgenExe, WrapgenSchema
#   build/native/Wrapgen.targets       the WrapgenModel items' generation, and Wrapgen.Tasks.targets,
#                                      its inline tasks
#   schema/wrapgen-model.schema.json   the model file's JSON Schema
#   README.md (nuget/README.md, the package's own short readme), LICENSE, Wrapgen.nuspec
# The .nuspec takes its release notes from CHANGELOG.md (scripts/release-notes.py) and its project
# URL from the HOMEPAGE_URL of project() in CMakeLists.txt, when that is given.
# Usage: make-nupkg.sh DIST
set -euo pipefail
dist=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
zip=$(ls "$dist"/wrapgen-*-windows-x86_64.zip)
version=$(basename "$zip" | sed -E 's/^wrapgen-(.*)-windows-x86_64\.zip$/\1/')
tarball="$dist/wrapgen-$version-linux-x86_64.tar.gz"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cmake -E tar xf "$zip" && cmake -E tar xf "$tarball")
package="$work/package"
linux="$work/wrapgen-$version-linux-x86_64"
mkdir -p "$package/tools/windows_x64" "$package/tools/linux_x64/bin" "$package/tools/linux_x64/lib" "$package/build/native" \
  "$package/schema" "$package/_rels" "$package/package/services/metadata/core-properties"
cp "$work/wrapgen-$version-windows-x86_64/bin/wrapgen.exe" "$package/tools/windows_x64/"
# simdjson is linked into the Windows tool: its licence goes beside it.
cp "$work/wrapgen-$version-windows-x86_64/share/doc/wrapgen/simdjson-copyright" "$package/tools/windows_x64/"
cp "$linux/bin/wrapgen" "$package/tools/linux_x64/bin/"
# simdjson's library goes beside the Linux tool (below), and its licence with it.
cp "$linux/share/doc/wrapgen/simdjson-copyright" "$package/tools/linux_x64/"
# Each library of the archive's lib/ that the tool needs, under the name it asks for (a zip holds no
# symbolic links).
for library in $(readelf -d "$linux/bin/wrapgen" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  [[ -e "$linux/lib/$library" ]] && cp -L "$linux/lib/$library" "$package/tools/linux_x64/lib/"
done
cp "$source/nuget/Wrapgen.props" "$source/nuget/Wrapgen.targets" "$source/nuget/Wrapgen.Tasks.targets" "$package/build/native/"
cp "$source/schema/wrapgen-model.schema.json" "$package/schema/"
cp "$source/nuget/README.md" "$source/LICENSE" "$package/"
python3 "$source/scripts/release-notes.py" nuspec "$source" "$version" "$source/nuget/Wrapgen.package.xml.in" \
  > "$package/Wrapgen.nuspec"

# What each part is (every file of a package is a part of it), and where the manifest and the core
# properties are.
cat > "$package/[Content_Types].xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
  <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml" />
  <Default Extension="psmdcp" ContentType="application/vnd.openxmlformats-package.core-properties+xml" />
  <Default Extension="nuspec" ContentType="application/octet" />
  <Default Extension="exe" ContentType="application/octet" />
  <Default Extension="props" ContentType="application/octet" />
  <Default Extension="targets" ContentType="application/octet" />
  <Default Extension="json" ContentType="application/octet" />
  <Default Extension="md" ContentType="application/octet" />
  <Override PartName="/LICENSE" ContentType="application/octet" />
  <Override PartName="/tools/windows_x64/simdjson-copyright" ContentType="application/octet" />
XML
# The Linux tool and its libraries have no extension of their own (libsimdjson.so.14).
(cd "$package" && find tools/linux_x64 -type f | LC_ALL=C sort |
  sed 's|.*|  <Override PartName="/&" ContentType="application/octet" />|') >> "$package/[Content_Types].xml"
echo '</Types>' >> "$package/[Content_Types].xml"
cat > "$package/_rels/.rels" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <Relationship Type="http://schemas.microsoft.com/packaging/2010/07/manifest" Target="/Wrapgen.nuspec" Id="R0" />
  <Relationship Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="/package/services/metadata/core-properties/wrapgen.psmdcp" Id="R1" />
</Relationships>
XML
cat > "$package/package/services/metadata/core-properties/wrapgen.psmdcp" <<XML
<?xml version="1.0" encoding="utf-8"?>
<coreProperties xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns="http://schemas.openxmlformats.org/package/2006/metadata/core-properties">
  <dc:creator>the wrapgen authors</dc:creator>
  <dc:identifier>Wrapgen</dc:identifier>
  <version>$version</version>
  <keywords>wrapgen code-generator cpp-cli native msbuild</keywords>
</coreProperties>
XML

# Files only, no folder entries, as nuget pack writes them; every entry dated alike.
rm -f "$dist/Wrapgen.$version.nupkg"
(cd "$package" && find . -type f | sed 's|^\./||' | LC_ALL=C sort > "$work/files" &&
  cmake -E tar cf "$dist/Wrapgen.$version.nupkg" --format=zip --mtime="2000-01-01 00:00:00 UTC" --files-from="$work/files")
