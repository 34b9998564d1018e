#!/usr/bin/env bash
# Checks DIST/Wrapgen.<version>.nupkg: its entries are exactly the package's files and the parts
# that NuGet reads; its .nuspec has the metadata; its tools/linux_x64/, alone in an empty folder,
# runs on a machine without the build's libraries (Debian's simdjson hidden, as the release
# archive's tool is checked) and writes the example model's files as WRAPGEN does; its
# tools/windows_x64/wrapgen.exe, alone in an empty folder, runs under Wine and writes them too (not
# where WINE is empty: no Wine that runs x86-64 programs); and projects take it from DIST as a folder
# feed and build with its targets and its own Linux tool (tests/msbuild/package.sh).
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
libraries = [n for n in names if n.startswith("tools/linux_x64/lib/")]
expected = sorted(["[Content_Types].xml", "_rels/.rels", "package/services/metadata/core-properties/wrapgen.psmdcp",
                   "Wrapgen.nuspec", "README.md", "LICENSE", "tools/windows_x64/wrapgen.exe",
                   "tools/windows_x64/simdjson-copyright", "tools/linux_x64/bin/wrapgen",
                   "tools/linux_x64/simdjson-copyright",
                   *libraries,
                   "build/native/Wrapgen.props", "build/native/Wrapgen.targets", "build/native/Wrapgen.Tasks.targets",
                   "schema/wrapgen-model.schema.json"])
if names != expected or [n.split("/")[-1].split(".so")[0] for n in libraries] != ["libsimdjson"]:
    sys.exit(f"nupkg: the entries are {names}, not {expected} with simdjson alone in tools/linux_x64/lib/")
package = zipfile.ZipFile(path)
for part in ("[Content_Types].xml", "_rels/.rels", "package/services/metadata/core-properties/wrapgen.psmdcp",
             "build/native/Wrapgen.props", "build/native/Wrapgen.targets", "build/native/Wrapgen.Tasks.targets"):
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
    "releaseNotes": value("releaseNotes") == release_notes.notes(source, version).strip() and
                    (value("releaseNotes") or "").startswith("## " + version),
    "projectUrl": value("projectUrl") == release_notes.project_url(source),
}
if not all(checks.values()):
    sys.exit("nupkg: the .nuspec lacks or misstates: " + ", ".join(k for k, ok in checks.items() if not ok))
PY
echo "nupkg: its entries and its .nuspec are as they should be"

# Each tool alone in an empty folder, from the package itself.
python3 - "$nupkg" "$work/alone" <<'PY'
import os, sys, zipfile
package = zipfile.ZipFile(sys.argv[1])
for name in package.namelist():
    if name.startswith("tools/"):
        target = os.path.join(sys.argv[2], name[len("tools/"):])
        os.makedirs(os.path.dirname(target), exist_ok=True)
        open(target, "wb").write(package.read(name))
PY
chmod +x "$work/alone/linux_x64/bin/wrapgen"
# Each run reads the example model from its own folder and writes into out/ there, so that the
# manifests, which name the model by its path from the output folder, are the same too.
for folder in "$work/build-tool" "$work/alone/linux_x64" "$work/alone/windows_x64"; do
  mkdir -p "$folder"
  cp "$source/examples/shop.json" "$folder/"
done
args=(--model shop.json --out out/ --date 2024-03-05 --quiet)
(cd "$work/build-tool" && "$wrapgen" "${args[@]}" >/dev/null)
# The Linux tool needs nothing but glibc, libstdc++ and libgcc_s of the machine, and runs with Debian's
# simdjson behind /dev/null (in a mount namespace of its own).
for library in $(readelf -d "$work/alone/linux_x64/bin/wrapgen" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  case $library in
    libc.so.6 | libm.so.6 | libstdc++.so.6 | libgcc_s.so.1) ;;
    *) [[ -f "$work/alone/linux_x64/lib/$library" ]] || { echo "nupkg: its Linux tool needs $library, which it lacks" >&2; exit 1; } ;;
  esac
done
unshare=(unshare --mount)
[[ $(id -u) -eq 0 ]] || unshare+=(--map-root-user)
"${unshare[@]}" bash -c 'set -e; for f in /usr/lib/*/libsimdjson.so*; do [[ -f $f && ! -L $f ]] && mount --bind /dev/null "$f"; done
  cd "$1" && bin/wrapgen "${@:2}" >/dev/null' _ "$work/alone/linux_x64" "${args[@]}"
diff -r "$work/build-tool/out" "$work/alone/linux_x64/out"
echo "nupkg: its Linux tool runs alone, without Debian's simdjson, and writes what the build's tool writes"
if [[ -n $wine ]]; then
  (cd "$work/alone/windows_x64" && env -u WINEPATH "$wine" wrapgen.exe "${args[@]}" >/dev/null)
  diff -r "$work/build-tool/out" "$work/alone/windows_x64/out"
  echo "nupkg: its wrapgen.exe runs alone under Wine"
else
  echo "nupkg: NOT RUN: the package's wrapgen.exe under Wine (no Wine here that runs x86-64 programs)"
fi

# As projects take it, with the MSBuild targets as NuGet puts them.
"$source/tests/msbuild/package.sh" "$dist" "$wrapgen" "$work/projects"
