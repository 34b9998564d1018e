#pragma once

// What the tool needs of the operating system beyond files: notice of an interruption, its own
// process, and its standard output.

#include <string>

namespace sys {

// From here on SIGINT and SIGTERM (and SIGHUP where there is one) no longer end the process; they
// only note the signal, which the run reads while the model file is read, between tables and between
// files, so that it can remove its staging directory and stop with every file either old or new.
// A blocking open or read of the model file (a FIFO, a terminal) returns at once when one comes.
// Writing to a closed pipe no longer ends the process either: the write fails, and the run says so.
void catchInterruptions();

// The first signal that asked the run to stop, or 0.
int interruption();

// "SIGINT", "SIGTERM", ...; "signal N" for another.
std::string signalName(int signal);

long currentProcessId();

// The processors this process may run on: on Linux those of its affinity mask (taskset, a
// container's cpuset), elsewhere all the machine has; at least 1.
unsigned usableProcessors();

// Writes all of text to standard output. Empty on success, else the system's reason. Once a stopping
// signal has come it writes no more, and says nothing of it: the run reports the signal.
std::string writeStandardOutput(const std::string& text);

}  // namespace sys
