#include "RunProgram.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#if defined(_WIN32)
#  include "WindowsApi.h"
#else
#  include <sys/wait.h>
#endif

namespace testing_support {

#if defined(_WIN32)

namespace {

// A program's "\n" as its standard output and error store it: in text mode, CR LF.
const std::string kConsoleLineEnd = "\r\n";

std::string shellQuoted(const std::string& arg) {
    // As the C runtime splits a command line: backslashes are doubled where a quote follows them.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\') += c;
        backslashes = 0;
    }
    return quoted.append(2 * backslashes, '\\') + "\"";
}

// A handle that the program inherits, to a file of the scratch directory.
HANDLE inheritedFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Why the last Windows call failed, for a test's failure message.
std::string lastErrorText(const char* call) {
    const DWORD error = GetLastError();
    return std::string(call) + " failed with error " + std::to_string(error) + ": " +
           std::system_category().message(static_cast<int>(error));
}

// Starts the command line directly (no cmd.exe, which cannot give a program a read-only standard
// output) and waits for its exit code; -1, and a failure of the test that says why, when it cannot
// be started or its exit code cannot be had.
//
// Under Wine on a loaded machine, a start now and then fails with ERROR_INTERNAL_ERROR: the new
// process died while Wine set it up, before any of the program ran. Such a start is tried again,
// a few times; any other failure fails the test at once.
int runWithStandardHandles(std::string commandLine, HANDLE in, HANDLE out, HANDLE err) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    constexpr int kStarts = 3;
    for (int start = 1;; ++start) {
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
            break;
        const bool setupDied = GetLastError() == ERROR_INTERNAL_ERROR;
        if (!setupDied || start == kStarts) {
            ADD_FAILURE() << "cannot start " << commandLine << " (start " << start << " of at most " << kStarts
                          << "): " << lastErrorText("CreateProcess");
            return -1;
        }
        std::cerr << "the start of " << commandLine << " failed with ERROR_INTERNAL_ERROR; starting it again\n";
    }
    CloseHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0)
        ADD_FAILURE() << "cannot wait for " << commandLine << ": " << lastErrorText("WaitForSingleObject");
    DWORD exitCode = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &exitCode);
    if (!known) ADD_FAILURE() << "no exit code of " << commandLine << ": " << lastErrorText("GetExitCodeProcess");
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(exitCode) : -1;
}

// Runs the command line with standard input from input (NUL when empty) and standard output and error
// into out and err.
int runCommand(const std::string& command, const std::filesystem::path& out, const std::filesystem::path& err,
               OutputTo output, const std::string& input) {
    const HANDLE in = inheritedFile(input.empty() ? std::filesystem::path("NUL") : std::filesystem::path(input),
                                    GENERIC_READ, OPEN_EXISTING);
    HANDLE outFile = inheritedFile(out, GENERIC_WRITE, CREATE_ALWAYS);
    if (output == OutputTo::ReadOnlyFile) {
        CloseHandle(outFile);
        outFile = inheritedFile(out, GENERIC_READ, OPEN_EXISTING);
    }
    const HANDLE errFile = inheritedFile(err, GENERIC_WRITE, CREATE_ALWAYS);
    const int exitCode = runWithStandardHandles(command, in, outFile, errFile);
    for (const HANDLE handle : {in, outFile, errFile}) CloseHandle(handle);
    return exitCode;
}

}  // namespace

#else

namespace {

// A program's "\n" as its standard output and error store it.
const std::string kConsoleLineEnd = "\n";

std::string shellQuoted(const std::string& arg) {
    std::string quoted = "'";
    for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the command line through the shell with standard input from input (when one is named) and
// standard output and error into out and err.
int runCommand(std::string command, const std::filesystem::path& out, const std::filesystem::path& err,
               OutputTo output, const std::string& input) {
    if (!input.empty()) command += " <" + shellQuoted(input);
    if (output == OutputTo::ReadOnlyFile) writeFile(out, "");
    command += (output == OutputTo::ReadOnlyFile ? " 1<" : " >") + shellQuoted(out.string()) + " 2>" +
               shellQuoted(err.string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

#endif

std::string consoleText(const std::string& stored) {
    const std::string& lineEnd = kConsoleLineEnd;
    std::string text;
    std::ptrdiff_t lines = 0;
    std::size_t start = 0;
    for (std::size_t at = stored.find(lineEnd); at != std::string::npos; at = stored.find(lineEnd, start), ++lines) {
        text.append(stored, start, at - start).push_back('\n');
        start = at + lineEnd.size();
    }
    text.append(stored, start, std::string::npos);
    EXPECT_TRUE(lines == std::count(stored.begin(), stored.end(), '\n') && text.find('\r') == std::string::npos)
        << "line ends other than " << visible(lineEnd) << ": " << visible(stored);
    return text;
}

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args, OutputTo output,
                          const std::string& input) {
    const ScratchDir capture;
    const std::filesystem::path out = capture.path() / "stdout";
    const std::filesystem::path err = capture.path() / "stderr";
    std::string command = shellQuoted(program);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    const int exitCode = runCommand(command, out, err, output, input);
    return {exitCode, consoleText(readFile(out)), consoleText(readFile(err))};
}

}  // namespace testing_support
