#pragma once

#include "Run.h"

// Compares every file that the run would write with the file at its target path, writing nothing.
// Prints "missing: PATH" or "stale: PATH" for each that differs; EXIT_OK when none does.
int checkFiles(const RunOutcome& outcome);
