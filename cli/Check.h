#pragma once

#include "Run.h"

// Compares every file that the run would write with the file at its target path, writing nothing.
// Prints "missing: PATH" or "stale: PATH" for each that differs, or with showDiffs a unified diff
// of it (the outcome of FileHandling::Diff, which keeps the new bytes); then "extra: PATH" for each
// file that --prune would remove. EXIT_OK when every file is up to date, EXIT_DIFFERENCES when one is
// not, EXIT_TROUBLE when the run or a comparison failed.
int checkFiles(const RunOutcome& outcome, const Options& options, bool showDiffs);
