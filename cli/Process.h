#pragma once

// What the tool needs of the operating system beyond files: notice of an interruption, and whether
// another run's process is still alive.

#include <string>

// From here on SIGINT and SIGTERM (and SIGHUP where there is one) no longer end the process; they
// only note the signal, which the run reads between tables and between files, so that it can
// remove its staging directory and stop with every file either old or new.
void catchInterruptions();

// The signal that asked the run to stop, or 0.
int interruption();

// "SIGINT", "SIGTERM", ...; "signal N" for another.
std::string signalName(int signal);

// The exit code of a run stopped by `signal`: 128 + its number, as shells report it.
int interruptedExitCode(int signal);

long currentProcessId();

// Whether a process of that id is running (one that we may not signal counts as running).
bool processIsRunning(long id);
