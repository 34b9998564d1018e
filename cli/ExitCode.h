#pragma once

// The tool's exit codes.
enum ExitCode : int {
    EXIT_OK = 0,
    EXIT_FAILED = 1,  // a run failed, or the output could not be written
    EXIT_USAGE = 2,   // a bad command line, environment or model file; nothing was written
    // --check and --diff exit as diff does: 1 only when they found differences, 2 for anything that
    // went wrong (a refused model, a generation fault, a file that cannot be read), so that CI can
    // tell a stale folder from a broken run.
    EXIT_DIFFERENCES = 1,
    EXIT_TROUBLE = 2,
};

// The exit code of a run stopped by `signal`: 128 + its number, as shells report it (130 for SIGINT,
// 143 for SIGTERM).
constexpr int interruptedExitCode(int signal) { return 128 + signal; }
