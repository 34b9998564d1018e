#!/usr/bin/env python3
"""Prints why each skipped test of a ctest run did not run, from the run's JUnit file (ctest
--output-junit FILE): ctest itself lists skipped tests without their reasons.

A GoogleTest test's reason is the message of its GTEST_SKIP(), the lines between "FILE:LINE: Skipped"
and "[  SKIPPED ]"; another test's (one that exits with its SKIP_RETURN_CODE) is the last line it
printed. Usage: skip_reasons.py JUNIT_FILE
"""

import sys
import xml.etree.ElementTree as ElementTree


def reason(output: str) -> str:
    lines = [line.strip() for line in output.replace("\r", "").split("\n")]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            said = []
            for text in lines[i + 1:]:
                if text.startswith("[  SKIPPED ]"):
                    break
                if text:
                    said.append(text)
            return " ".join(said) or "(no reason given)"
    printed = [line for line in lines if line]
    return printed[-1] if printed else "(no reason given)"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as e:
        print(f"skip_reasons.py: cannot read {sys.argv[1]}: {e}", file=sys.stderr)
        return 1
    skipped = []
    for case in cases:
        mark = case.find("skipped")
        # ctest marks a test that could not start "notrun" too; it counts as failed, and says why.
        if mark is None or not mark.get("message", "").startswith(("SKIP_REGULAR_EXPRESSION", "SKIP_RETURN_CODE")):
            continue
        out = case.find("system-out")
        text = out.text if out is not None and out.text else ""
        skipped.append((case.get("name", "?"), reason(text)))
    if skipped:
        print("Why the skipped tests did not run:")
        for name, why in sorted(skipped):
            print(f"\t{name}: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
