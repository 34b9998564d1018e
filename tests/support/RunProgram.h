#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramOutcome {
    int exitCode;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Where the program's standard output goes: a file, or a file opened for reading only, so that each
// write to it fails (EBADF, on Windows as on POSIX systems).
enum class OutputTo { File, ReadOnlyFile };

// Runs program with args (on POSIX systems through the shell), and returns its exit code and what it
// wrote to standard output and error, each read line by line with "\n" at each line's end
// (consoleText). A test fails when a program's line ends are not its platform's console line ends.
// Its standard input is the file `input` when one is named, else the test's own on POSIX systems and
// NUL on Windows.
ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                          OutputTo output = OutputTo::File, const std::string& input = {});

// What a program wrote to its standard output or error, line by line with "\n" at each line's end.
// A Windows program writes them in text mode, which stores each "\n" as CR LF; on POSIX systems they
// are stored as written. Any other line end (a bare LF on Windows, a CR anywhere) fails the test.
std::string consoleText(const std::string& stored);

}  // namespace testing_support
