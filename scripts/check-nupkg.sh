#!/usr/bin/env bash
# Checks DIST/Wrapgen.<version>.nupkg: its entries are exactly the package's files and the parts
# that NuGet reads; its .nuspec has the metadata; its tools/win-x64/wrapgen.exe, alone in an empty
# folder, runs under Wine and writes the example model's files as the Linux tool does (not where
# WINE is empty: no Wine that runs x86-64 programs); and projects take it from DIST as a folder feed
# and build with its targets, with the Linux tool WRAPGEN (tests/msbuild/package.sh).
# Usage: check-nupkg.sh DIST WINE WRAPGEN
set -euo pipefail
dist=$(cd "$1" && pwd)
wine=$2
wrapgen=$3
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nupkg=$(ls "$dist"/Wrapgen.*.nupkg)
version=$(basename "$nupkg" | sed -E 's/^Wrapgen\.(.*)\.nupkg$/\1/')

python3 - "$nupkg" "$version" "$source" <<'PY'
import sys, zipfile, xml.etree.ElementTree as ET
path, version, source = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, source + "/scripts")
release_notes = __import__("release-notes")
names = sorted(zipfile.ZipFile(path).namelist())
expected = sorted(["[Content_Types].xml", "_rels/.rels", "package/services/metadata/core-properties/wrapgen.psmdcp",
                   "Wrapgen.nuspec", "README.md", "LICENSE", "tools/win-x64/wrapgen.exe", "tools/win-x64/simdjson-copyright",
                   "build/native/Wrapgen.props", "build/native/Wrapgen.targets", "schema/wrapgen-model.schema.json"])
if names != expected:
    sys.exit(f"nupkg: the entries are {names}, not {expected}")
package = zipfile.ZipFile(path)
for part in ("[Content_Types].xml", "_rels/.rels", "package/services/metadata/core-properties/wrapgen.psmdcp",
             "build/native/Wrapgen.props", "build/native/Wrapgen.targets"):
    ET.fromstring(package.read(part))  # well-formed
ns = {"n": "http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd"}
metadata = ET.fromstring(package.read("Wrapgen.nuspec")).find("n:metadata", ns)
def value(key):
    element = metadata.find("n:" + key, ns)
    return None if element is None else (element.text or "").strip()
license = metadata.find("n:license", ns)
checks = {
    "id": value("id") == "Wrapgen",
    "version": value("version") == version,
    "authors": bool(value("authors")),
    "license": license is not None and license.get("type") == "expression" and license.text == "MIT",
    "description": bool(value("description")),
    "tags": bool(value("tags")),
    "developmentDependency": value("developmentDependency") == "true",
    # The package's own short readme, not the project's README; the notes and URL as stated once.
    "readme": package.read("README.md") == open(source + "/nuget/README.md", "rb").read(),
    "releaseNotes": value("releaseNotes") == release_notes.notes(source, version).strip(),
    "projectUrl": value("projectUrl") == release_notes.project_url(source),
}
if not all(checks.values()):
    sys.exit("nupkg: the .nuspec lacks or misstates: " + ", ".join(k for k, ok in checks.items() if not ok))
PY
echo "nupkg: its entries and its .nuspec are as they should be"

# The tool alone in an empty folder, from the package itself.
mkdir "$work/alone"
python3 -c 'import sys, zipfile; open(sys.argv[2], "wb").write(zipfile.ZipFile(sys.argv[1]).read("tools/win-x64/wrapgen.exe"))' \
  "$nupkg" "$work/alone/wrapgen.exe"
if [[ -n $wine ]]; then
  args=(--model "$source/examples/shop.json" --date 2024-03-05 --quiet)
  (cd "$work/alone" && env -u WINEPATH "$wine" wrapgen.exe "${args[@]}" --out out/ >/dev/null)
  "$wrapgen" "${args[@]}" --out "$work/out-linux/" >/dev/null
  diff -r "$work/out-linux" "$work/alone/out"
  echo "nupkg: its wrapgen.exe runs alone under Wine"
else
  echo "nupkg: NOT RUN: the package's wrapgen.exe under Wine (no Wine here that runs x86-64 programs)"
fi

# As projects take it, with the MSBuild targets as NuGet puts them.
"$source/tests/msbuild/package.sh" "$dist" "$wrapgen" "$work/projects"
