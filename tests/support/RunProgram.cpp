#include "RunProgram.h"

#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>

#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

namespace testing_support {

namespace {

std::string shellQuoted(const std::string& arg) {
#if defined(_WIN32)
    return "\"" + arg + "\"";
#else
    std::string quoted = "'";
    for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

}  // namespace

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args) {
    const ScratchDir capture;
    const std::filesystem::path out = capture.path() / "stdout";
    const std::filesystem::path err = capture.path() / "stderr";
    std::string command = shellQuoted(program);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd /c strips one pair of quotes
#endif
    const int status = std::system(command.c_str());
#if defined(_WIN32)
    const int exitCode = status;
#else
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return {exitCode, readFile(out), readFile(err)};
}

}  // namespace testing_support
