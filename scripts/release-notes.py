#!/usr/bin/env python3
"""The release notes of a version, from CHANGELOG.md, and the package manifest that carries them.

  release-notes.py notes SOURCE VERSION            prints the notes
  release-notes.py nuspec SOURCE VERSION TEMPLATE  prints TEMPLATE with @VERSION@, @RELEASE_NOTES@
                                                   and @PROJECT_URL@ filled in

The notes are the changelog's section of VERSION, a released version: what it holds that the
version before did not. A version that the changelog has no section of yet is one on its way to a
release, and its notes are the Unreleased section, headed "## VERSION (unreleased)". The project URL is the HOMEPAGE_URL of project() in CMakeLists.txt; without one the
<projectUrl> line of the template is left out.
"""
import re
import sys
from xml.sax.saxutils import escape


def notes(source, version):
    text = open(f"{source}/CHANGELOG.md", encoding="utf-8").read()
    sections = re.split(r"(?m)^(?=## )", text)[1:]
    if not sections:
        sys.exit("release-notes: CHANGELOG.md has no section")
    unreleased = None
    for section in sections:
        heading, _, body = section.partition("\n")
        name = heading[3:].strip().strip("[]").split()[0]
        if name == version:
            return section.strip()
        if name.lower() == "unreleased":
            unreleased = body
    if unreleased is None:
        sys.exit(f"release-notes: CHANGELOG.md has no section of version {version}, nor an Unreleased one")
    return f"## {version} (unreleased)\n\n{unreleased.strip()}"


def project_url(source):
    text = open(f"{source}/CMakeLists.txt", encoding="utf-8").read()
    project = re.search(r"(?s)^project\((.*?)\)", text, re.M)
    url = re.search(r'HOMEPAGE_URL\s+"?([^"\s)]+)', project.group(1)) if project else None
    return url.group(1) if url else None


def nuspec(source, version, template):
    text = open(template, encoding="utf-8").read()
    url = project_url(source)
    if url is None:
        text = "".join(line for line in text.splitlines(True) if "@PROJECT_URL@" not in line)
    else:
        text = text.replace("@PROJECT_URL@", escape(url))
    return text.replace("@VERSION@", escape(version)).replace("@RELEASE_NOTES@", escape(notes(source, version)))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "notes":
        print(notes(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 5 and sys.argv[1] == "nuspec":
        sys.stdout.write(nuspec(sys.argv[2], sys.argv[3], sys.argv[4]))
    else:
        sys.exit(__doc__)
