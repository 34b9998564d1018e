#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramOutcome {
    int exitCode;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs program with args through the shell, standard output and error captured.
ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace testing_support
