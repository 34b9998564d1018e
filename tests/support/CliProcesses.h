#pragma once

// What the end-to-end tests of the tool on POSIX systems use to run it in the background, as another
// user or from a shell, and to watch it: shared by the test files of the cli_tests program.

#include "CliFixture.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support::processes {

// A model of `count` tables, each with columns of every type and a find and a del interface.
inline std::string largeModel(int count) {
    std::string text = R"({"name": "Large", "tables": [)";
    for (int t = 0; t < count; ++t) {
        const std::string id = std::to_string(10 * t + 1);
        text += std::string(t ? "," : "") + R"({"name": "T)" + std::to_string(t) +
                R"(", "whiteBoxSet": "..1,..1,..1,..1,..1,..1,..1", "columns": [)";
        for (int c = 0; c < 5; ++c)
            text += std::string(c ? "," : "") + R"({"id": )" + std::to_string(10 * t + 1 + c) + R"(, "name": "c)" +
                    std::to_string(c) + R"(", "type": )" + std::to_string(c + 1) + R"(, "findable": 1})";
        text += R"(], "findInterfaces": [{"name": "QueryByKey", "paraSpec": ")" + id + R"(#)" +
                std::to_string(10 * t + 2) + R"("}], "delInterfaces": [{"name": "DelByKey", "paraSpec": ")" + id + R"("}]})";
    }
    return text + "]}";
}

// A program (found on PATH) and its arguments.
struct Command {
    std::vector<std::string> words;
};

// A command, started in the background in a process group of its own, with its output going to files
// in `dir` (standard output to stdoutFd instead, when given).
class BackgroundRun {
public:
    BackgroundRun(Command command, const fs::path& dir, int stdoutFd = -1)
        : _out(dir / "background.out"), _err(dir / "background.err") {
        std::vector<char*> argv;
        for (std::string& word : command.words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        else posix_spawn_file_actions_addopen(&actions, 1, _out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, _err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&_pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) _pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    // The tool with these arguments.
    BackgroundRun(const std::vector<std::string>& args, const fs::path& dir, int stdoutFd = -1)
        : BackgroundRun(Command{withTool(args)}, dir, stdoutFd) {}
    ~BackgroundRun() {
        if (_pid > 0 && !_status) {
            kill(-_pid, SIGKILL);
            waitFor();
        }
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool started() const { return _pid > 0; }
    // Whether the process has ended; it is not signalled once it has, as its ID may be reused.
    bool ended() {
        int status = 0;
        if (!_status && waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
        return _status.has_value();
    }
    void signal(int number) {
        if (!ended()) kill(_pid, number);
    }
    // Every process of the group: the command and what it started.
    void signalGroup(int number) {
        if (!ended()) kill(-_pid, number);
    }
    int waitFor() {
        int status = 0;
        if (!_status && waitpid(_pid, &status, 0) == _pid) _status = status;
        return _status.value_or(-1);
    }
    // The wait status, or none when the process has not ended within `limit` (a hang, not slowness:
    // give it generous time).
    std::optional<int> waitAtMost(std::chrono::seconds limit) {
        for (const auto deadline = std::chrono::steady_clock::now() + limit; !ended();) {
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return _status;
    }
    pid_t pid() const { return _pid; }
    std::string err() const { return readFile(_err); }

private:
    static std::vector<std::string> withTool(const std::vector<std::string>& args) {
        std::vector<std::string> command = {WRAPGEN_EXE};
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }

    fs::path _out;
    fs::path _err;
    pid_t _pid = -1;
    std::optional<int> _status;  // the wait status, once the process has ended
};

// A shell script run with args as "$@", its output captured as the tool's is.
inline Outcome shell(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/bin/sh", all);
}

// Whether the process is asleep in a system call with its handler for SIGTERM in place, as
// /proc/PID/status tells; none when that cannot be read.
inline std::optional<bool> sleepsCatchingSigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status) return std::nullopt;
    bool sleeping = false;
    bool catching = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0) sleeping = line.find("S (sleeping)") != std::string::npos;
        if (line.rfind("SigCgt:", 0) == 0) catching = (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return sleeping && catching;
}

// The user and group nobody.
inline constexpr unsigned kNobody = 65534;

// How to run a command as another user than the one that owns the test's files: as nobody when the
// test runs as root (as it does in CI), through setpriv; none when the test runs as an ordinary user,
// who is another user than nobody's files already.
inline std::vector<std::string> asNobody() {
    if (geteuid() != 0) return {};
    const std::string id = std::to_string(kNobody);
    return {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}

}  // namespace testing_support::processes
