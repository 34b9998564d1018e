#pragma once

// The seam of Process.cpp: what its system's half (posix/Process.inc or windows/Process.inc) must
// provide beyond what Process.h declares, and what the portable part gives it. Process.cpp includes
// it before its half, so that both halves are compiled against these declarations; they are private
// to that one file.

namespace sys {

namespace {

// The system's half defines all that Process.h declares but interruption and signalName. Its
// catchInterruptions has noteSignal, given by the portable part, called for each stopping signal
// or console event.
void noteSignal(int signal);

}  // namespace

}  // namespace sys
