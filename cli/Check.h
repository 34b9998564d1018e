#pragma once

#include "Run.h"

// Compares every file that the run would write with the file at its target path, writing nothing.
// Prints "missing: PATH" or "stale: PATH" for each that differs, or with showDiffs a unified diff
// of it (the outcome of FileHandling::Diff, which keeps the new bytes); EXIT_OK when none differs.
int checkFiles(const RunOutcome& outcome, bool showDiffs);
