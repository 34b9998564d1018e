#pragma once

// The tool's exit codes.
enum ExitCode : int {
    EXIT_OK = 0,
    EXIT_FAILED = 1,  // a run failed, the output could not be written, or --check found differences
    EXIT_USAGE = 2,   // a bad command line, environment or model file; nothing was written
};

// The exit code of a run stopped by `signal`: 128 + its number, as shells report it (130 for SIGINT,
// 143 for SIGTERM).
constexpr int interruptedExitCode(int signal) { return 128 + signal; }
