// End-to-end tests of the wrapgen tool: the real binary, run as a user runs it.

#include "CliFixture.h"
#include "Files.h"
#include "HeldOpen.h"
#include "RunProgram.h"
#if !defined(_WIN32)
#  include "OtherUser.h"
#endif
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#  include <process.h>
#else
#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/file.h>
#  include <sys/ioctl.h>
#  include <sys/syscall.h>
#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <csignal>
#  include <cstring>
#  include <fstream>
#  include <thread>

extern char** environ;
#endif

namespace fs = std::filesystem;
using testing_support::ageFiles;
using testing_support::Cli;
using testing_support::kShop;
using testing_support::kShopTables;
using testing_support::listing;
using testing_support::namesIn;
using testing_support::Outcome;
using testing_support::pathsOf;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;
using testing_support::stagingIn;
using testing_support::wrapgen;
using testing_support::writeFile;

namespace {

#if !defined(_WIN32)
// A model of `count` tables, each with columns of every type and a find and a del interface.
std::string largeModel(int count) {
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
Outcome shell(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/bin/sh", all);
}

// Whether the process is asleep in a system call with its handler for SIGTERM in place, as
// /proc/PID/status tells; none when that cannot be read.
std::optional<bool> sleepsCatchingSigterm(pid_t pid) {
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
constexpr unsigned kNobody = 65534;

// How to run a command as another user than the one that owns the test's files: as nobody when the
// test runs as root (as it does in CI), through setpriv; none when the test runs as an ordinary user,
// who is another user than nobody's files already.
std::vector<std::string> asNobody() {
    if (geteuid() != 0) return {};
    const std::string id = std::to_string(kNobody);
    return {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}
#endif


TEST_F(Cli, ExampleModelGeneratesEveryTableAndThenChecksClean) {
    // No trailing separator and two missing parents.
    const std::string out = path("a/b/gen");
    const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "wrapgen: 12 files: 12 written, 0 up to date\n");
    EXPECT_EQ(run.out, pathsOf(out + "/", kShopTables, "20240305"));

    // Exactly the listed files, each with content; no staging directory or temporary left behind.
    std::set<std::string> listed;
    for (const std::string& t : kShopTables)
        listed.insert({t + "Wrapper.h", t + "Wrapper.cpp", "Test_" + t + "Wrapper_20240305.cs"});
    EXPECT_EQ(namesIn(listing(out)), listed);
    for (const std::string& name : listed) EXPECT_GT(fs::file_size(out + "/" + name), 0u) << name;
    // The new directory was staged beside it and renamed into place: nothing else is left there.
    std::vector<std::string> besideOut;
    for (const auto& entry : fs::directory_iterator(path("a/b"))) besideOut.push_back(entry.path().filename().string());
    EXPECT_EQ(besideOut, std::vector<std::string>{"gen"});
    EXPECT_NE(readFile(out + "/ItemWrapper.h").find("ItemWrapper"), std::string::npos);

    const Outcome check = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
}

TEST_F(Cli, CheckNamesEachStaleOrMissingFileAndWritesNothing) {
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05"};
    ASSERT_EQ(wrapgen(args).exitCode, 0);

    std::vector<std::string> checkArgs = args;
    checkArgs.push_back("--check");

    // One byte more; the same text with other line ends; a file gone.
    writeFile(out + "ItemWrapper.h", readFile(out + "ItemWrapper.h") + " ");
    std::string source = readFile(out + "SalesOrderWrapper.cpp");
    std::erase(source, '\r');
    writeFile(out + "SalesOrderWrapper.cpp", source);
    fs::remove(out + "Test_OrderLineWrapper_20240305.cs");
    const auto before = listing(out);

    const Outcome check = wrapgen(checkArgs);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "stale: " + out + "ItemWrapper.h\n" + "stale: " + out + "SalesOrderWrapper.cpp\n" +
                             "missing: " + out + "Test_OrderLineWrapper_20240305.cs\n");
    EXPECT_EQ(listing(out), before);

    // Another day's scaffolds are not there, and the day before's is one that --prune would remove.
    const Outcome otherDay = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-06", "--check", "--table", "Customer"});
    EXPECT_EQ(otherDay.exitCode, 1);
    EXPECT_EQ(otherDay.out, "missing: " + out + "Test_CustomerWrapper_20240306.cs\n" + "extra: " + out +
                                "Test_CustomerWrapper_20240305.cs\n");
    // An output folder that is not there is not made.
    const Outcome nowhere = wrapgen({"--model", kShop, "--out", path("none"), "--check", "--table", "Item"});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_EQ(nowhere.out.find("missing: " + path("none") + testing_support::kFolderSeparator + "ItemWrapper.h\n"), 0u) << nowhere.out;
    EXPECT_FALSE(fs::exists(path("none")));
}

TEST_F(Cli, RerunReplacesOnlyTheFilesThatChanged) {
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05"};
    ASSERT_EQ(wrapgen(args).exitCode, 0);
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05"}).exitCode, 0);

    // One file edited, one removed; every file an hour old.
    const std::set<std::string> changed = {"ItemWrapper.h", "Test_OrderLineWrapper_20240305.cs"};
    writeFile(out + "ItemWrapper.h", readFile(out + "ItemWrapper.h") + "// edited\r\n");
    fs::remove(out + "Test_OrderLineWrapper_20240305.cs");
    ageFiles(out);
    const auto before = listing(out);

    const Outcome rerun = wrapgen(args);
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err;
    // Every path of the run is listed, in run order, the untouched ones too.
    EXPECT_EQ(rerun.out, pathsOf(out, kShopTables, "20240305"));
    EXPECT_EQ(rerun.err, "wrapgen: 12 files: 2 written, 10 up to date\n");
    const auto after = listing(out);
    EXPECT_EQ(namesIn(after), namesIn(listing(reference)));
    for (const auto& [name, entry] : after) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(out + name), readFile(reference + name));
        if (changed.count(name)) EXPECT_GT(fs::last_write_time(out + name), fs::file_time_type::clock::now() - std::chrono::minutes(5));
        else EXPECT_EQ(entry, before.at(name));
    }

    // --always-write replaces every file; --quiet drops the summary but not the paths.
    ageFiles(out);
    std::vector<std::string> always = args;
    always.insert(always.end(), {"--always-write", "--quiet"});
    const Outcome forced = wrapgen(always);
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_EQ(forced.out, pathsOf(out, kShopTables, "20240305"));
    EXPECT_EQ(forced.err, "");
    for (const auto& [name, entry] : listing(out)) {
        SCOPED_TRACE(name);
        EXPECT_GT(fs::last_write_time(out + name), fs::file_time_type::clock::now() - std::chrono::minutes(5));
        EXPECT_EQ(readFile(out + name), readFile(reference + name));
    }
    std::vector<std::string> oneTable = args;
    oneTable.insert(oneTable.end(), {"--table", "Item", "--always-write"});
    EXPECT_EQ(wrapgen(oneTable).err, "wrapgen: 3 files: 3 written, 0 up to date\n");
}

// A run removes only the staging directories that killed runs left: of the exact name shape, holding
// the marker that a run writes first, with nobody holding the marker's lock. A running run's stays,
// and whatever else is named like one is the user's and stays too.
TEST_F(Cli, RunRemovesOnlyStagingDirectoriesThatKilledRunsLeft) {
    const std::string out = path("out") + "/";
    const std::string killed = ".wrapgen-staging-99999999-1";  // what SIGKILL leaves: the marker, unlocked
    const std::vector<std::string> users = {".wrapgen-staging-keep", ".wrapgen-staging-12-34",
                                            ".wrapgen-staging-12-34x", ".wrapgen-staging--1", ".wrapgen-other"};
    auto makeLeftovers = [&](const std::string& dir) {
        fs::create_directories(dir + killed);
        writeFile(dir + killed + "/.wrapgen-lock", "");
        writeFile(dir + killed + "/ItemWrapper.h", "left");
        for (const std::string& user : users) {
            fs::create_directories(dir + user);
            writeFile(dir + user + "/notes.txt", "precious");
        }
        // A marker does not make a directory of another name wrapgen's.
        writeFile(dir + ".wrapgen-staging-12-34x/.wrapgen-lock", "");
    };
    makeLeftovers(out);
#if !defined(_WIN32)
    // Named and furnished like a killed run's, but a symbolic link to a directory of the user's, and a
    // directory of another user's: neither is emptied.
    const std::string linked = ".wrapgen-staging-7-8";
    fs::create_directories(path("elsewhere"));
    writeFile(path("elsewhere/.wrapgen-lock"), "");
    writeFile(path("elsewhere/notes.txt"), "precious");
    fs::create_directory_symlink(path("elsewhere"), out + linked);
    const std::string theirs = ".wrapgen-staging-9-10";
    if (geteuid() == 0) {
        fs::create_directories(out + theirs);
        writeFile(out + theirs + "/.wrapgen-lock", "");
        writeFile(out + theirs + "/notes.txt", "theirs");
        for (const std::string& entry : {out + theirs, out + theirs + "/.wrapgen-lock", out + theirs + "/notes.txt"})
            ASSERT_EQ(lchown(entry.c_str(), 65534, 65534), 0) << std::strerror(errno);
    }
#endif
    // A running run's: its marker is held, here by this process. A run locks it with flock on POSIX
    // systems, so a lock is what keeps it; on Windows a run holds it open without sharing delete
    // access (and locks it with LockFileEx), so that no other process can open it to remove it,
    // which a file held open as an editor holds it shows too.
    const std::string running = ".wrapgen-staging-5-6";
    fs::create_directories(out + running);
    writeFile(out + running + "/ItemWrapper.h", "staged");
    const std::string marker = out + running + "/.wrapgen-lock";
#if defined(_WIN32)
    writeFile(marker, "");
    const testing_support::HeldOpen held(marker);
    ASSERT_TRUE(held.held());
#else
    const int held = open(marker.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
#endif
    const auto before = listing(out);

    for (const char* mode : {"--check", "--dry-run"}) {
        wrapgen({"--model", kShop, "--out", out, mode});
        EXPECT_EQ(listing(out), before) << mode;
    }
    const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(out + killed));
    for (const std::string& user : users) EXPECT_EQ(readFile(out + user + "/notes.txt"), "precious") << user;
    EXPECT_EQ(readFile(out + running + "/ItemWrapper.h"), "staged");
#if !defined(_WIN32)
    close(held);
    EXPECT_TRUE(fs::is_symlink(out + linked));
    EXPECT_EQ(readFile(path("elsewhere/notes.txt")), "precious");
    EXPECT_TRUE(fs::exists(path("elsewhere/.wrapgen-lock")));
    if (geteuid() == 0) {
        EXPECT_EQ(readFile(out + theirs + "/notes.txt"), "theirs");
        fs::remove_all(out + theirs);
    }
    fs::remove(out + linked);
#endif
    // The user's directories and notes, the odd marker, and the running run's directory with its two files.
    EXPECT_EQ(namesIn(listing(out)).size(), 12u + 2 * users.size() + 1 + 3);

    // A new output directory is staged in its parent: the same holds there.
    const std::string parent = path("p") + "/";
    makeLeftovers(parent);
    const Outcome fresh = wrapgen({"--model", kShop, "--out", parent + "gen", "--date", "2024-03-05"});
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_FALSE(fs::exists(parent + killed));
    for (const std::string& user : users) EXPECT_EQ(readFile(parent + user + "/notes.txt"), "precious") << user;
    EXPECT_EQ(namesIn(listing(parent + "gen")).size(), 12u);
}

// A staging directory that a cleanup cannot empty (here: it holds more levels of directories than a
// cleanup goes down) keeps its marker, so that it is still known for a leftover of a killed run; the
// marker goes only once nothing else is left.
TEST_F(Cli, StagingDirectoryThatCannotBeEmptiedKeepsItsMarker) {
    const std::string out = path("out") + "/";
    const std::string left = out + ".wrapgen-staging-99999999-2/";
    std::string deep = left;
    for (int level = 0; level < 40; ++level) deep += "d/";
    fs::create_directories(deep);
    writeFile(deep + "f", "deep");
    writeFile(left + ".wrapgen-lock", "");
    writeFile(left + "ItemWrapper.h", "left");

    const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(left + "ItemWrapper.h"));
    EXPECT_TRUE(fs::is_regular_file(left + ".wrapgen-lock"));
    EXPECT_EQ(readFile(deep + "f"), "deep");
    EXPECT_EQ(stagingIn(out).size(), 1u);
}

// Runs into one DIR keep each other's staging directories, also when one of them runs in a PID
// namespace of its own (a container), where its process ID says nothing about the host's processes.
TEST_F(Cli, StagingDirectoryOfARunInAnotherPidNamespaceIsKept) {
#if defined(_WIN32)
    GTEST_SKIP() << "PID namespaces are Linux's";
#else
    const Outcome probe = runProgram("unshare", {"--pid", "--fork", "true"});
    if (probe.exitCode != 0) GTEST_SKIP() << "this machine does not allow unshare --pid --fork: " << probe.err;
    const std::string file = model("large.json", largeModel(3000));
    const std::string out = path("out") + "/";
    fs::create_directories(out);
    // A few hundred processes go first in the namespace, so that the run's process ID there is one
    // that no process on the host has, most likely.
    BackgroundRun contained(Command{{"unshare", "--pid", "--fork", "/bin/sh", "-c",
                                     "i=0; while [ $i -lt 300 ]; do /bin/true; i=$((i+1)); done; exec \"$@\"", "sh",
                                     WRAPGEN_EXE, "--model", file, "--out", out, "--date", "2024-03-05", "--quiet"}},
                            _scratch.path());
    ASSERT_TRUE(contained.started());
    // Stopped while it stages its files: its staging directory holds its marker and more.
    fs::path staging;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
         staging.empty() && !contained.ended() && std::chrono::steady_clock::now() < deadline;) {
        for (const fs::path& found : stagingIn(out)) {
            std::error_code ec;
            if (std::distance(fs::directory_iterator(found, ec), fs::directory_iterator()) > 1) staging = found;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(staging.empty()) << contained.err();
    contained.signalGroup(SIGSTOP);

    // A run on the host into the same DIR, which has files to write and so cleans up first.
    const Outcome host = wrapgen({"--model", file, "--out", out, "--date", "2024-03-05", "--table", "T0", "--always-write"});
    EXPECT_EQ(host.exitCode, 0) << host.err;
    EXPECT_EQ(host.err, "wrapgen: 3 files: 3 written, 0 up to date\n");
    EXPECT_TRUE(fs::exists(staging / ".wrapgen-lock"));

    contained.signalGroup(SIGCONT);
    const std::optional<int> status = contained.waitAtMost(std::chrono::minutes(2));
    ASSERT_TRUE(status.has_value()) << "the contained run did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << ": " << contained.err();
    EXPECT_EQ(contained.err(), "");
    EXPECT_EQ(namesIn(listing(out)).size(), 9000u);
#endif
}

// Another user who may write into a shared folder cannot make a run's cleanup empty a directory of
// the user's: while the user's runs stage new output directories in the folder, the other user keeps
// making directories named and furnished like a killed run's (an unlocked marker that anybody may
// write) and swapping each, in one step, with a symbolic link to the user's directory. Each run
// succeeds, and the user's directory keeps every file.
TEST_F(Cli, OtherUsersSwappedStagingDirectoriesLeadTheCleanupNowhere) {
#if defined(_WIN32)
    GTEST_SKIP() << "swaps directories with renameat2, and runs the other user with setuid";
#else
    if (geteuid() != 0) GTEST_SKIP() << "runs the other user (nobody) with setuid, which only root may do";
    const fs::path shared = _scratch.path() / "shared";
    fs::create_directories(shared);
    fs::permissions(_scratch.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(shared, fs::perms::all);
    const fs::path victim = _scratch.path() / "victim";
    fs::create_directories(victim);
    for (int i = 0; i < 50; ++i) writeFile(victim / ("file" + std::to_string(i)), "mine");

    // Everything the other user's loop needs is made before it starts: after fork() it makes system
    // calls only.
    const int sharedFd = open(shared.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(sharedFd, 0);
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back(".wrapgen-staging-1-" + std::to_string(i));
    const std::string link = ".wrapgen-swap";
    const std::string target = victim.string();
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        for (;;) {
            for (const std::string& name : names) {
                const int made = mkdirat(sharedFd, name.c_str(), 0777);
                const int dir = openat(sharedFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
                if (made == 0 && dir >= 0) {
                    fchmod(dir, 0777);
                    const int marker = openat(dir, ".wrapgen-lock", O_WRONLY | O_CREAT, 0666);
                    if (marker >= 0) {
                        fchmod(marker, 0666);
                        close(marker);
                    }
                }
                if (dir >= 0) close(dir);
                unlinkat(sharedFd, link.c_str(), 0);
                symlinkat(target.c_str(), sharedFd, link.c_str());
                // The directory and the link trade places, and back, a few times over.
                for (int swap = 0; swap < 8; ++swap)
                    syscall(SYS_renameat2, sharedFd, name.c_str(), sharedFd, link.c_str(), 2 /* RENAME_EXCHANGE */);
            }
        }
    }
    close(sharedFd);
    int failed = 0;
    for (int k = 0; k < 100; ++k) {
        const Outcome run = wrapgen({"--model", kShop, "--out", (shared / ("out" + std::to_string(k))).string(),
                                     "--date", "2024-03-05", "--quiet"});
        if (run.exitCode != 0 && failed++ == 0) ADD_FAILURE() << "run " << k << ": " << run.err;
    }
    kill(other, SIGKILL);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the other user's loop did not run: " << status;
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(namesIn(listing(victim)).size(), 50u);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(namesIn(listing(shared / ("out" + std::to_string(k)))).size(), 12u) << k;
#endif
}

// The same, at the worst moment: the leftover staging directory is swapped for a link to the user's
// directory right after the run has locked its marker. The run goes on with the directory it checked
// and leaves the user's directory whole.
TEST_F(Cli, StagingDirectorySwappedForALinkOnceCheckedIsNotFollowed) {
#if !defined(WRAPGEN_SWAP_SHIM)
    GTEST_SKIP() << "swaps the directory with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const fs::path shared = _scratch.path() / "shared";
    const fs::path left = shared / ".wrapgen-staging-1-7";
    fs::create_directories(left);
    writeFile(left / ".wrapgen-lock", "");
    writeFile(left / "CustomerWrapper.h", "left behind");
    const fs::path victim = _scratch.path() / "victim";
    fs::create_directories(victim);
    for (int i = 0; i < 5; ++i) writeFile(victim / ("file" + std::to_string(i)), "mine");

    const ScopedEnv preload("LD_PRELOAD", WRAPGEN_SWAP_SHIM);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ScopedEnv asanOrder("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
    const ScopedEnv dir("WRAPGEN_SWAP_DIR", left.string());
    const ScopedEnv target("WRAPGEN_SWAP_VICTIM", victim.string());
    const Outcome run = wrapgen({"--model", kShop, "--out", (shared / "out").string(), "--date", "2024-03-05", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(left)) << "the shim did not swap the directory";
    EXPECT_EQ(namesIn(listing(victim)).size(), 5u);
    EXPECT_EQ(namesIn(listing(shared / "out")).size(), 12u);
#endif
}

// A run with nothing to write touches nothing, DIR itself included (a build that watches DIR sees no
// change), so it works in a DIR that it may not write either.
TEST_F(Cli, UpToDateRunTouchesNothing) {
    const std::string out = path("out");
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05"};
    ASSERT_EQ(wrapgen(args).exitCode, 0);
    ageFiles(out);
    // An hour old, so that a staging directory made and removed in it would change its time
    // whatever the file system's clock resolution. The C runtime on Windows cannot set a directory's
    // time (its _utime opens the path as a file); there the run follows the first one closely and a
    // staging directory would change the time just the same.
#if !defined(_WIN32)
    fs::last_write_time(out, fs::file_time_type::clock::now() - std::chrono::hours(1));
#endif
    const auto before = listing(out);
    const fs::file_time_type dirTime = fs::last_write_time(out);

    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(out, writable, fs::perm_options::remove);
    const Outcome rerun = wrapgen(args);
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
    EXPECT_EQ(rerun.out, pathsOf(out + testing_support::kFolderSeparator, kShopTables, "20240305"));
    EXPECT_EQ(rerun.err, "wrapgen: 12 files: 0 written, 12 up to date\n");
    EXPECT_EQ(fs::last_write_time(out), dirTime);
    EXPECT_EQ(listing(out), before);
}

// --out is used as given, the way mkdir -p takes it: "..", "." and symbolic links mean what the file
// system says, and every path printed leads to its file.
TEST_F(Cli, OutputDirectoryIsThePathAsGiven) {
    const struct {
        const char* what;
        std::string out;
        std::string holder;  // where the files are
    } cases[] = {
        {"the parent of directories that are not there yet", path("a/b/.."), path("a")},
        {"dots", path("c/./d/."), path("c/d")},
#if !defined(_WIN32)
        {"the parent of a link's target", path("link/../new"), path("real/new")},
#endif
    };
    fs::create_directories(path("real/inner"));
#if !defined(_WIN32)
    fs::create_directory_symlink(path("real/inner"), path("link"));
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> args = {"--model", kShop, "--out", c.out, "--date", "2024-03-05", "--table", "Item"};
        const Outcome run = wrapgen(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, pathsOf(c.out + "/", {"Item"}, "20240305"));
        for (const char* name : {"ItemWrapper.h", "ItemWrapper.cpp", "Test_ItemWrapper_20240305.cs"}) {
            EXPECT_TRUE(fs::is_regular_file(c.out + "/" + name)) << name;
            EXPECT_TRUE(fs::is_regular_file(c.holder + "/" + name)) << name;
        }
        EXPECT_EQ(wrapgen(args).err, "wrapgen: 3 files: 0 written, 3 up to date\n");
    }
    EXPECT_FALSE(fs::exists(path("new")));
}

TEST_F(Cli, NewlineOptionChoosesTheLineEndsOfEveryFile) {
    const std::string crlf = path("crlf") + "/";
    const std::string lf = path("lf") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--date", "2024-03-05", "--out"};
    auto with = [&args](const std::string& out, std::vector<std::string> more) {
        std::vector<std::string> all = args;
        all.push_back(out);
        all.insert(all.end(), more.begin(), more.end());
        return wrapgen(all);
    };
    ASSERT_EQ(with(crlf, {}).exitCode, 0);
    ASSERT_EQ(with(lf, {"--newline", "lf"}).exitCode, 0);
    ASSERT_EQ(with(path("crlf2"), {"--newline", "crlf"}).exitCode, 0);

    const auto names = namesIn(listing(crlf));
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(namesIn(listing(lf)), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string windows = readFile(crlf + name);
        std::string unix = windows;
        std::erase(unix, '\r');
        EXPECT_EQ(windows.size() - unix.size(), static_cast<std::size_t>(std::count(unix.begin(), unix.end(), '\n')));
        EXPECT_EQ(readFile(lf + name), unix);
        EXPECT_EQ(readFile(path("crlf2") + "/" + name), windows);
    }

    // --check compares with the line ends asked for; a run with the other ones replaces every file.
    EXPECT_EQ(with(lf, {"--newline", "lf", "--check"}).exitCode, 0);
    const Outcome stale = with(lf, {"--check"});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_EQ(std::count(stale.out.begin(), stale.out.end(), '\n'), 12);
    EXPECT_EQ(with(lf, {}).err, "wrapgen: 12 files: 12 written, 0 up to date\n");
}

// --scaffold chooses the form of the test scaffolds only: classic, the default, or compilable.
TEST_F(Cli, ScaffoldOptionChoosesTheFormOfTheTestScaffolds) {
    const std::vector<std::string> args = {"--model", kShop, "--date", "2024-03-05", "--out"};
    auto into = [&args](const std::string& out, std::vector<std::string> more) {
        std::vector<std::string> all = args;
        all.push_back(out);
        all.insert(all.end(), more.begin(), more.end());
        return wrapgen(all).exitCode;
    };
    const std::string plain = path("default") + "/";
    const std::string classic = path("classic") + "/";
    const std::string compilable = path("compilable") + "/";
    ASSERT_EQ(into(plain, {}), 0);
    ASSERT_EQ(into(classic, {"--scaffold", "classic"}), 0);
    ASSERT_EQ(into(compilable, {"--scaffold=compilable"}), 0);

    const auto names = namesIn(listing(plain));
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(namesIn(listing(compilable)), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(classic + name), readFile(plain + name));
        if (name.ends_with(".cs")) {
            EXPECT_NE(readFile(compilable + name), readFile(plain + name));
            EXPECT_EQ(readFile(plain + name).find("{\r\n\t\t\t"), std::string::npos);
        } else {
            EXPECT_EQ(readFile(compilable + name), readFile(plain + name));
        }
    }
    EXPECT_NE(readFile(compilable + "Test_CustomerWrapper_20240305.cs").find("(Name5, ref pFindList2);\r\n"),
              std::string::npos);
    // --check compares with the form asked for.
    EXPECT_EQ(into(compilable, {"--scaffold", "compilable", "--check"}), 0);
    EXPECT_EQ(into(compilable, {"--check"}), 1);
}

// A run stopped by a signal leaves every file of DIR its old or its new version, never a mix of
// both. SIGINT and SIGTERM leave no staging directory either; the one that SIGKILL leaves is
// removed by the next run.
TEST_F(Cli, InterruptedRunLeavesEveryFileOldOrNew) {
#if defined(_WIN32)
    GTEST_SKIP() << "sends POSIX signals";
#else
    const std::string file = model("large.json", largeModel(3000));
    const std::string old = path("old") + "/";
    const std::string fresh = path("new") + "/";
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", file, "--date", "2024-03-05", "--out", out};
    // The old generation has LF line ends, so that every file of the new one differs from it.
    ASSERT_EQ(wrapgen({"--model", file, "--date", "2024-03-05", "--out", old, "--newline", "lf"}).exitCode, 0);
    ASSERT_EQ(wrapgen({"--model", file, "--date", "2024-03-05", "--out", fresh}).exitCode, 0);
    const std::set<std::string> names = namesIn(listing(fresh));
    ASSERT_EQ(names.size(), 9000u);
    const std::uintmax_t oldSize = fs::file_size(old + "T0Wrapper.h");

    enum class When { Generating, Replacing };
    const struct {
        int signal;
        When when;
    } cases[] = {{SIGTERM, When::Generating}, {SIGINT, When::Replacing}, {SIGKILL, When::Replacing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.when == When::Generating ? " while generating" : " while replacing"));
        fs::remove_all(out);
        fs::copy(old, out, fs::copy_options::recursive);

        BackgroundRun run(args, _scratch.path());
        ASSERT_TRUE(run.started());
        // While generating: once the staging directory holds a file. While replacing: once the first
        // file of the run is new; the run compares every file before it replaces the first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        fs::path staging;
        while (!run.ended() && std::chrono::steady_clock::now() < deadline) {
            if (c.when == When::Generating) {
                if (staging.empty()) {
                    const std::vector<fs::path> found = stagingIn(out);
                    if (!found.empty()) staging = found.front();
                } else if (!fs::is_empty(staging)) {
                    break;
                }
            } else if (fs::file_size(out + "T0Wrapper.h") != oldSize) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        run.signal(c.signal);
        const int status = run.waitFor();

        std::size_t fromOld = 0;
        std::size_t fromNew = 0;
        for (const std::string& name : names) {
            const std::string bytes = readFile(out + name);
            if (bytes == readFile(old + name)) ++fromOld;
            else if (bytes == readFile(fresh + name)) ++fromNew;
            else ADD_FAILURE() << name << " is neither its old nor its new version";
        }
        const std::vector<fs::path> leftover = stagingIn(out);
        std::set<std::string> present = namesIn(listing(out));
        for (const fs::path& dir : leftover)
            std::erase_if(present, [&dir](const std::string& n) { return n.rfind(dir.filename().string(), 0) == 0; });
        EXPECT_EQ(present, names) << "files other than the run's in DIR";

        if (c.signal == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            const Outcome next = wrapgen(args);
            EXPECT_EQ(next.exitCode, 0);
            EXPECT_EQ(next.err, "wrapgen: 9000 files: " + std::to_string(fromOld) + " written, " +
                                    std::to_string(fromNew) + " up to date\n");
            EXPECT_TRUE(stagingIn(out).empty());
            EXPECT_EQ(namesIn(listing(out)), names);
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << status;
        const int exitCode = WEXITSTATUS(status);
        EXPECT_TRUE(leftover.empty());
        const std::string stopped = "wrapgen: error: interrupted by " + std::string(c.signal == SIGINT ? "SIGINT" : "SIGTERM");
        if (c.when == When::Generating) {
            EXPECT_EQ(exitCode, 128 + c.signal);
            EXPECT_EQ(run.err(), stopped + ": no file was replaced\n");
            EXPECT_EQ(fromOld, names.size());
        } else if (exitCode != 0 && fromNew == names.size()) {  // the signal came after the last file
            EXPECT_EQ(exitCode, 128 + c.signal);
            const std::string last = stopped + ": 9000 changed files were replaced\n";
            EXPECT_TRUE(run.err().ends_with(last)) << run.err();
        } else if (exitCode != 0) {  // 0: the run had ended when the signal came
            EXPECT_EQ(exitCode, 128 + c.signal);
            EXPECT_EQ(run.err(), stopped + ": " + std::to_string(fromNew) +
                                     " of the 9000 changed files were replaced, the others are as they were\n");
            EXPECT_GT(fromOld, 0u);
            EXPECT_GT(fromNew, 0u);
        } else {
            EXPECT_EQ(fromNew, names.size());
        }
    }
#endif
}

// A signal while the model file is read stops the run at once, also while the read waits (a FIFO
// with no writer yet, or no data yet); the first signal is the one reported. (A second signal has the
// higher number: when both are pending at once, the system hands over the lower one first.)
TEST_F(Cli, SignalWhileTheModelIsReadStopsTheRunAtOnce) {
#if defined(_WIN32)
    GTEST_SKIP() << "FIFOs and POSIX signals; on Windows only Ctrl+C stops a run, as Cli.CtrlCUnderWineLeavesEveryFileOld shows";
#else
    const struct {
        const char* what;
        bool writerOpen;
        int first;
        int second;  // 0: none
        const char* reported;
    } cases[] = {
        {"waiting for a writer", false, SIGINT, SIGTERM, "SIGINT"},
        {"waiting for data", true, SIGHUP, SIGTERM, "SIGHUP"},
        {"waiting for data", true, SIGTERM, 0, "SIGTERM"},
    };
    const std::string fifo = path("model.fifo");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.reported);
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
        BackgroundRun run({"--model", fifo, "--out", path("out")}, _scratch.path());
        ASSERT_TRUE(run.started());
        // Until the run sleeps in its open or read with its handlers in place. A writer can open a
        // FIFO without waiting only once a reader has it open.
        int writer = -1;
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
             !run.ended() && std::chrono::steady_clock::now() < deadline;) {
            if (c.writerOpen && writer < 0) writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            const std::optional<bool> blocked = sleepsCatchingSigterm(run.pid());
            if (!blocked) GTEST_SKIP() << "no /proc/PID/status to tell when the run waits";
            if (*blocked && (!c.writerOpen || writer >= 0)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        run.signal(c.first);
        if (c.second) run.signal(c.second);
        const std::optional<int> status = run.waitAtMost(std::chrono::seconds(30));
        if (writer >= 0) close(writer);
        ASSERT_TRUE(status.has_value()) << "the run did not stop";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + c.first) << *status;
        EXPECT_EQ(run.err(), "wrapgen: error: interrupted by " + std::string(c.reported) + ": nothing was done\n");
        EXPECT_FALSE(fs::exists(path("out")));
    }
#endif
}

// A model file may be 1 GiB at most: a larger regular file is refused unread, and a device that
// never ends once that much has come.
TEST_F(Cli, ModelFileLargerThanTheLimitIsRefused) {
    const std::string huge = path("huge.json");
    writeFile(huge, "");
    fs::resize_file(huge, (std::uintmax_t{1} << 30) + 1);
    std::vector<std::string> models = {huge};
#if !defined(_WIN32)
    models.push_back("/dev/zero");
#endif
    for (const std::string& file : models) {
        const Outcome run = wrapgen({"--model", file, "--out", path("out")});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "wrapgen: error: " + file + ": cannot read: larger than 1 GiB, the limit of a model file\n");
    }
    EXPECT_FALSE(fs::exists(path("out")));
}

// When the threads asked for cannot all be made, the tables are shared among those that could be.
TEST_F(Cli, RunWithFewerThreadsThanAskedForIsTheSame) {
#if defined(_WIN32)
    GTEST_SKIP() << "limits the number of processes with prlimit";
#else
    // With at most one process for its user the tool cannot make a single thread more, however many
    // other processes that user has. The limit does not bind root: a root test runs the tool as
    // nobody, from a copy that nobody can reach wherever the build is.
    std::vector<std::string> limited = {"prlimit", "--nproc=1"};
    std::vector<std::string> tool = {WRAPGEN_EXE};
    const fs::perms everybody = fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(_scratch.path(), everybody, fs::perm_options::add);
    if (geteuid() == 0) {
        tool = testing_support::copyForEveryUser(WRAPGEN_EXE, _scratch.path() / "tool");
        const std::string why = testing_support::whyUserCannotRun(kNobody, tool);
        if (!why.empty()) GTEST_SKIP() << "user " << kNobody << " cannot run the tool copied to " << tool.back() << ": " << why;
        const std::vector<std::string> nobody = asNobody();
        limited.insert(limited.begin(), nobody.begin(), nobody.end());
    }
    auto limitedRun = [&limited](const std::vector<std::string>& command) {
        std::vector<std::string> args(limited.begin() + 1, limited.end());
        args.insert(args.end(), command.begin(), command.end());
        return runProgram(limited.front(), args);
    };
    if (limitedRun({"/bin/sh", "-c", "/bin/true; /bin/true"}).exitCode == 0)
        GTEST_SKIP() << "cannot limit the number of processes here (" << limited.front() << ")";

    const std::string file = model("large.json", largeModel(40));
    fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
    const std::string one = path("one") + "/", many = path("many") + "/";
    ASSERT_EQ(wrapgen({"--model", file, "--out", one, "--date", "2024-03-05", "--jobs", "1"}).exitCode, 0);
    fs::create_directory(many);
    fs::permissions(many, fs::perms::all);
    // LeakSanitizer's check at the end needs a thread of its own.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ScopedEnv noLeakCheck("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
    std::vector<std::string> command = tool;
    command.insert(command.end(), {"--model", file, "--out", many, "--date", "2024-03-05", "--jobs", "16"});
    const Outcome run = limitedRun(command);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "wrapgen: 120 files: 120 written, 0 up to date\n");
    const auto names = namesIn(listing(one));
    EXPECT_EQ(namesIn(listing(many)), names);
    for (const std::string& name : names) EXPECT_TRUE(readFile(many + name) == readFile(one + name)) << name;
#endif
}

// What goes to standard output is part of the result (--dry-run is how a build learns the file
// list): output that cannot be written fails the run, and a closed pipe finds the staging directory
// gone already. A standard output opened for reading only fails each write with EBADF on Windows and
// on POSIX systems alike; /dev/full and a pipe without a reader are POSIX ones.
TEST_F(Cli, StandardOutputThatCannotBeWrittenFailsTheRun) {
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05"};
    struct Way {
        const char* what;
        std::function<Outcome(std::vector<std::string>)> run;
        std::string lost;
    };
    std::vector<Way> ways = {
        {"opened for reading only",
         [](std::vector<std::string> all) { return runProgram(WRAPGEN_EXE, all, testing_support::OutputTo::ReadOnlyFile); },
         "wrapgen: error: cannot write standard output: Bad file descriptor\n"},
    };
#if !defined(_WIN32)
    ways.push_back({"/dev/full",
                    [](std::vector<std::string> all) {
                        all.insert(all.begin(), WRAPGEN_EXE);
                        return shell("exec \"$@\" >/dev/full", all);
                    },
                    "wrapgen: error: cannot write standard output: No space left on device\n"});
#endif
    for (const Way& way : ways) {
        fs::remove_all(out);
        // --check exits as diff does: differences that could not be told are trouble.
        const struct {
            const char* mode;
            std::string err;
            int exitCode;
        } cases[] = {
            {"--dry-run", way.lost, 1},
            {"--check", way.lost, 2},  // every file is missing
            {"--always-write", "wrapgen: 12 files: 12 written, 0 up to date\n" + way.lost, 1},  // the files are in place
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.mode);
            std::vector<std::string> all = args;
            all.push_back(c.mode);
            const Outcome run = way.run(all);
            EXPECT_EQ(run.exitCode, c.exitCode);
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(namesIn(listing(out)).size(), 12u) << way.what;
    }

#if !defined(_WIN32)
    // --help and --version too: the tool does not die of SIGPIPE whatever it prints.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        int closed[2];
        ASSERT_EQ(pipe(closed), 0);
        close(closed[0]);
        BackgroundRun printing({option}, _scratch.path(), closed[1]);
        close(closed[1]);
        ASSERT_TRUE(printing.started());
        const int status = printing.waitFor();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(printing.err(), "wrapgen: error: cannot write standard output: Broken pipe\n");
    }

    writeFile(out + "ItemWrapper.h", "edited");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    BackgroundRun run(args, _scratch.path(), ends[1]);
    close(ends[1]);
    ASSERT_TRUE(run.started());
    const int status = run.waitFor();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(run.err(), "wrapgen: 12 files: 1 written, 11 up to date\n"
                         "wrapgen: error: cannot write standard output: Broken pipe\n");
    EXPECT_TRUE(stagingIn(out).empty());
    EXPECT_NE(readFile(out + "ItemWrapper.h"), "edited");
    EXPECT_EQ(namesIn(listing(out)).size(), 12u);
#endif
}

// A signal that comes while the paths are printed, into a pipe that takes them slowly, ends the run
// with its exit code and no more output; a run has its files in place and its staging directory gone
// by then, and says so.
TEST_F(Cli, SignalWhileThePathsArePrintedEndsTheRun) {
#if defined(_WIN32)
    GTEST_SKIP() << "sends SIGTERM while a write to a pipe waits";
#else
    const std::string file = model("large.json", largeModel(300));
    const struct {
        const char* mode;
        const char* err;
    } cases[] = {
        {"--dry-run", "wrapgen: error: interrupted by SIGTERM: nothing was done\n"},
        {"--quiet", "wrapgen: error: interrupted by SIGTERM: 900 changed files were replaced\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string out = path(std::string("out") + c.mode) + "/";
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // A pipe of one page: the tool's first piece of output (64 KiB) waits half written.
        ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0) << std::strerror(errno);
        const int pipeSize = fcntl(ends[1], F_GETPIPE_SZ);
        BackgroundRun run({"--model", file, "--out", out, "--date", "2024-03-05", c.mode}, _scratch.path(), ends[1]);
        close(ends[1]);
        ASSERT_TRUE(run.started());
        int queued = 0;
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
             queued < pipeSize && !run.ended() && std::chrono::steady_clock::now() < deadline;) {
            ASSERT_EQ(ioctl(ends[0], FIONREAD, &queued), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(queued, pipeSize) << "the run did not fill the pipe";
        run.signal(SIGTERM);
        std::string printed;
        char buffer[4096];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(n));
        close(ends[0]);
        const int status = run.waitFor();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143) << status;
        EXPECT_EQ(run.err(), c.err);
        EXPECT_LT(printed.size(), pathsOf(out, {"T0"}, "20240305").size() * 300);
        if (fs::exists(out)) {
            EXPECT_TRUE(stagingIn(out).empty());
            EXPECT_EQ(namesIn(listing(out)).size(), 900u);
        }
    }
#endif
}

// A run reads the date once: one that goes past midnight stamps every scaffold with the same date.
// The preloaded shim makes each reading of the clock a day later than the one before.
TEST_F(Cli, EveryTableOfARunGetsOneDate) {
#if !defined(WRAPGEN_CLOCK_SHIM)
    GTEST_SKIP() << "moves the tool's clock with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const ScopedEnv preload("LD_PRELOAD", WRAPGEN_CLOCK_SHIM);
    const ScopedEnv utc("TZ", "UTC");
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ScopedEnv asanOrder("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        const Outcome run = wrapgen({"--model", kShop, "--out", path("out"), "--dry-run", "--jobs", jobs});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::set<std::string> stamps;
        for (std::size_t at = run.out.find("_2"); at != std::string::npos; at = run.out.find("_2", at + 1))
            stamps.insert(run.out.substr(at + 1, 8));
        ASSERT_EQ(stamps.size(), 1u) << run.out;
        // The shim's clock, which starts on 2024-03-05, not the machine's.
        EXPECT_EQ(stamps.begin()->rfind("202403", 0), 0u) << run.out;
    }
#endif
}

// A target path that cannot be looked at fails the run with the system's reason; --check does not
// call the other files stale.
TEST_F(Cli, TargetThatCannotBeLookedAtFailsTheRunWithTheReason) {
#if defined(_WIN32)
    GTEST_SKIP() << "the reason is worded by the system";
#else
    // Every file name of the second table is longer than a file system allows (255 bytes).
    const std::string name(250, 'N');
    const std::string file = model("long.json", R"({"tables": [{"name": "Item"}, {"name": ")" + name + R"("}]})");
    const std::string out = path("out") + "/";
    fs::create_directories(out);
    // Into a DIR that is not there, nothing can be looked at: --check and --diff still say why the
    // file could not be made.
    const std::string missing = path("missing") + "/";
    const struct {
        std::string out;
        const char* mode;
        const char* verb;
    } cases[] = {
        {out, "--check", "check"}, {out, "--diff", "check"}, {out, "--quiet", "write"},
        {missing, "--check", "check"}, {missing, "--diff", "check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out + " " + c.mode);
        const Outcome run = wrapgen({"--model", file, "--out", c.out, c.mode});
        EXPECT_EQ(run.exitCode, std::string(c.verb) == "check" ? 2 : 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "wrapgen: error: cannot " + std::string(c.verb) + " " + c.out + name + "Wrapper.h: File name too long\n");
    }
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_FALSE(fs::exists(missing));
#endif
}

// A file that cannot be staged is reported under its target path, the staging path after it.
TEST_F(Cli, StagedWriteErrorNamesTheTargetFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "limits the file size with ulimit";
#else
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {WRAPGEN_EXE, "--model", kShop, "--out", out, "--date", "2024-03-05"};
    ASSERT_EQ(wrapgen({args.begin() + 1, args.end()}).exitCode, 0);
    writeFile(out + "ItemWrapper.h", "edited");
    const auto before = listing(out);
    // With SIGXFSZ ignored, a write past the file-size limit (a block or two) fails with EFBIG.
    const Outcome run = shell("trap '' XFSZ; ulimit -f 1 && exec \"$@\"", args);
    EXPECT_EQ(run.exitCode, 1);
    const std::string start = "wrapgen: error: cannot write " + out + "ItemWrapper.h (" + out + ".wrapgen-staging-";
    const std::string end = "/ItemWrapper.h): File too large\n";
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    EXPECT_TRUE(run.err.size() > end.size() && run.err.compare(run.err.size() - end.size(), end.size(), end) == 0) << run.err;
    EXPECT_EQ(listing(out), before);
#endif
}

// A target that cannot be read cannot be compared: the run fails with the system's reason whatever
// the file's size, and changes nothing; --always-write, which compares nothing, replaces it and keeps
// its mode. The files are nobody's and the tool runs as nobody when the test runs as root, who may
// read any file.
TEST_F(Cli, UnreadableTargetFailsTheRunWhateverItsSize) {
#if defined(_WIN32)
    GTEST_SKIP() << "makes a file unreadable with chmod 000";
#else
    const std::vector<std::string> prefix = asNobody();
    const std::string out = path("out") + "/";
    fs::permissions(_scratch.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // As nobody, a copy of the tool and of the model that nobody can reach wherever the build is.
    std::vector<std::string> tool = {WRAPGEN_EXE};
    std::string shop = kShop;
    if (!prefix.empty()) {
        tool = testing_support::copyForEveryUser(WRAPGEN_EXE, _scratch.path() / "tool");
        if (const std::string why = testing_support::whyUserCannotRun(kNobody, tool); !why.empty())
            GTEST_SKIP() << "nobody cannot run the tool copied to " << tool.back() << ": " << why;
        shop = model("shop.json", readFile(kShop));
        fs::permissions(shop, fs::perms::others_read, fs::perm_options::add);
    }
    ASSERT_EQ(wrapgen({"--model", shop, "--out", out, "--date", "2024-03-05", "--table", "Item"}).exitCode, 0);
    const std::string name = out + "ItemWrapper.h";
    const std::string fresh = readFile(name);
    auto runAs = [&](std::vector<std::string> args) {
        if (prefix.empty()) return wrapgen(args);
        args.insert(args.begin(), tool.begin(), tool.end());
        args.insert(args.begin(), prefix.begin() + 1, prefix.end());
        return runProgram(prefix.front(), args);
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"the same size", std::string(fresh.size(), 'x')}, {"another size", "edited"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(name, c.bytes);
        for (const auto& entry : fs::directory_iterator(out))
            ASSERT_EQ(lchown(entry.path().c_str(), prefix.empty() ? geteuid() : 65534, prefix.empty() ? getegid() : 65534), 0);
        ASSERT_EQ(lchown(out.c_str(), prefix.empty() ? geteuid() : 65534, prefix.empty() ? getegid() : 65534), 0);
        fs::permissions(name, fs::perms::none);
        const auto before = listing(out);
        for (const char* mode : {"--quiet", "--check"}) {
            SCOPED_TRACE(mode);
            const Outcome run = runAs({"--model", shop, "--out", out, "--date", "2024-03-05", "--table", "Item", mode});
            EXPECT_EQ(run.exitCode, mode == std::string("--check") ? 2 : 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "wrapgen: error: cannot " + std::string(mode == std::string("--check") ? "check " : "write ") +
                                   name + ": Permission denied\n");
            EXPECT_EQ(listing(out), before);
        }
        const Outcome replaced = runAs({"--model", shop, "--out", out, "--date", "2024-03-05", "--table", "Item", "--always-write"});
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
        EXPECT_EQ(fs::status(name).permissions(), fs::perms::none);
        fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(name), fresh);
    }
#endif
}

// A replaced file keeps its mode: one that the user made read-only stays read-only. A new file gets
// the usual mode, 0644 less the umask. A symbolic link at a target path is replaced by a regular file.
// On Windows a file's mode is its read-only attribute (which the C++ library shows as the write bits
// on or off): the attribute is kept, a new file is writable, and links and the umask are left out.
TEST_F(Cli, ReplacedFilesKeepTheirMode) {
    const std::string out = path("out") + "/";
    std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item", "--quiet"};
    ASSERT_EQ(wrapgen(args).exitCode, 0);
    const struct {
        const char* name;
        unsigned mode;
    } kept[] = {{"ItemWrapper.h", 0444}, {"ItemWrapper.cpp", 0600}, {"Test_ItemWrapper_20240305.cs", 0755}};
    for (const auto& k : kept) {
        writeFile(out + k.name, "edited");
        fs::permissions(out + k.name, static_cast<fs::perms>(k.mode));
    }
    args.insert(args.end(), {"--table", "Customer"});
    auto modeOf = [](const std::string& file) { return static_cast<unsigned>(fs::status(file).permissions()); };
#if defined(_WIN32)
    const Outcome run = wrapgen(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto writable = [&modeOf](const std::string& file) { return (modeOf(file) & 0200) != 0; };
    for (const auto& k : kept) {
        EXPECT_NE(readFile(out + k.name), "edited") << k.name;
        EXPECT_EQ(writable(out + k.name), (k.mode & 0200) != 0) << k.name;
    }
    for (const char* name : {"CustomerWrapper.h", "CustomerWrapper.cpp", "Test_CustomerWrapper_20240305.cs"})
        EXPECT_TRUE(writable(out + name)) << name;
    fs::permissions(out + "ItemWrapper.h", fs::perms::owner_write, fs::perm_options::add);  // so that it can go
#else
    // Symbolic links at the new files' paths: to a file of another size, to a directory, and to a
    // read-only file that holds exactly the new bytes. Each is replaced by a new regular file, and
    // what it leads to stays as it was.
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05", "--table", "Customer"}).exitCode, 0);
    const std::string scaffold = "Test_CustomerWrapper_20240305.cs";
    writeFile(path("theirs.h"), "theirs");
    fs::create_directories(path("theirs-dir"));
    writeFile(path("theirs.cs"), readFile(reference + scaffold));
    fs::permissions(path("theirs.cs"), static_cast<fs::perms>(0444));
    fs::create_symlink(path("theirs.h"), out + "CustomerWrapper.h");
    fs::create_directory_symlink(path("theirs-dir"), out + "CustomerWrapper.cpp");
    fs::create_symlink(path("theirs.cs"), out + scaffold);
    const std::vector<std::string> links = {"CustomerWrapper.h", "CustomerWrapper.cpp", scaffold};

    // What a run would replace, --check counts as stale, and --diff does not compare.
    std::vector<std::string> check = args;
    check.push_back("--check");
    const Outcome checked = wrapgen(check);
    EXPECT_EQ(checked.exitCode, 1);
    for (const std::string& name : links) EXPECT_NE(checked.out.find("stale: " + out + name + "\n"), std::string::npos) << name;
    check.back() = "--diff";
    EXPECT_NE(wrapgen(check).out.find("Cannot compare " + out + scaffold +
                                      ": a symbolic link, which a run replaces by a regular file\n"),
              std::string::npos);

    // The umask takes group read away; nobody but the owner gets write, whatever the umask allows.
    const mode_t savedMask = umask(040);
    const Outcome run = wrapgen(args);
    umask(savedMask);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& k : kept) {
        EXPECT_NE(readFile(out + k.name), "edited") << k.name;
        EXPECT_EQ(modeOf(out + k.name), k.mode) << k.name;
    }
    for (const std::string& name : links) {
        EXPECT_EQ(fs::symlink_status(out + name).type(), fs::file_type::regular) << name;
        EXPECT_EQ(modeOf(out + name), 0604u) << name;
        EXPECT_EQ(readFile(out + name), readFile(reference + name)) << name;
    }
    EXPECT_EQ(readFile(path("theirs.h")), "theirs");
    EXPECT_TRUE(fs::is_empty(path("theirs-dir")));
    EXPECT_EQ(readFile(path("theirs.cs")), readFile(reference + scaffold));
    EXPECT_EQ(modeOf(path("theirs.cs")), 0444u);
#endif
}

TEST_F(Cli, DryRunListsWhatARunWritesAndWritesNothing) {
    const std::string out = path("out/");
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05"};
    std::vector<std::string> dryArgs = args;
    dryArgs.push_back("--dry-run");

    const Outcome dry = wrapgen(dryArgs);
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_FALSE(fs::exists(out));
    const Outcome real = wrapgen(args);
    ASSERT_EQ(real.exitCode, 0) << real.err;
    EXPECT_EQ(dry.out, real.out);

    // Over existing files that differ, they stay as they are.
    writeFile(out + "ItemWrapper.h", "edited");
    const auto before = listing(out);
    EXPECT_EQ(wrapgen(dryArgs).exitCode, 0);
    EXPECT_EQ(listing(out), before);
}

TEST_F(Cli, TableOptionSelectsTablesInFileOrder) {
    const std::string out = path("out") + "/";
    const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "OrderLine",
                                 "--table", "Customer", "--table", "OrderLine"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, pathsOf(out, {"Customer", "OrderLine"}, "20240305"));
    EXPECT_EQ(namesIn(listing(out)).size(), 6u);

    const auto before = listing(out);
    const Outcome unknown = wrapgen({"--model", kShop, "--out", out, "--table", "Item", "--table", "item"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "wrapgen: error: " + kShop + ": no table named item; did you mean Item?\n");
    // A slip or two, in case too, is named as what it was likely meant as; a name like none lists them.
    for (const auto& [name, said] : std::vector<std::pair<std::string, std::string>>{
             {"Custmer", "no table named Custmer; did you mean Customer?"},
             {"salesorder", "no table named salesorder; did you mean SalesOrder?"},
             {"Order", "no table named Order (the tables are: Customer, Item, SalesOrder, OrderLine)"}}) {
        const Outcome misspelt = wrapgen({"--model", kShop, "--out", out, "--table", name});
        EXPECT_EQ(misspelt.exitCode, 2);
        EXPECT_EQ(misspelt.err, "wrapgen: error: " + kShop + ": " + said + "\n");
    }
    EXPECT_EQ(listing(out), before);
}

TEST_F(Cli, SourceDateEpochGivesTheSameNamesAsTheDateOption) {
    // A zone far east of UTC: a tool that used the local date would be a day ahead.
    const ScopedEnv farEast("TZ", "XYZ-14");
    const struct {
        const char* epoch;
        const char* date;
    } cases[] = {
        {"1709596800", "2024-03-05"},  // midnight UTC
        {"1709683199", "2024-03-05"},  // the day's last second
        {"1709164800", "2024-02-29"},
        {"0", "1970-01-01"},
        {"253402300799", "9999-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch);
        const std::string out = path("out") + "/";
        const Outcome byDate = wrapgen({"--model", kShop, "--out", out, "--dry-run", "--table", "Item", "--date", c.date});
        ASSERT_EQ(byDate.exitCode, 0) << byDate.err;
        std::string stamp = c.date;
        std::erase(stamp, '-');
        EXPECT_EQ(byDate.out, pathsOf(out, {"Item"}, stamp));

        const ScopedEnv epoch("SOURCE_DATE_EPOCH", c.epoch);
        const Outcome byEpoch = wrapgen({"--model", kShop, "--out", out, "--dry-run", "--table", "Item"});
        EXPECT_EQ(byEpoch.exitCode, 0) << byEpoch.err;
        EXPECT_EQ(byEpoch.out, byDate.out);
        // The option wins over the variable.
        const Outcome both = wrapgen({"--model", kShop, "--out", out, "--dry-run", "--table", "Item", "--date", "2001-01-01"});
        EXPECT_EQ(both.out, pathsOf(out, {"Item"}, "20010101"));
    }
}

TEST_F(Cli, RefusesDatesThatAreNoCalendarDates) {
    const std::string out = path("out");
    for (const char* date : {"2024-02-30", "2023-02-29", "2024-13-01", "2024-00-10", "2024-3-05", "24-03-05",
                             "2024-03-05x", "2024/03/05", "0000-01-01", ""}) {
        SCOPED_TRACE(date);
        const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", date});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "wrapgen: error: --date: \"" + std::string(date) +
                               "\" is not a calendar date written YYYY-MM-DD\n");
    }
    for (const char* epoch : {"abc", "-1", "+5", " 5", "1.5", "1e9", "253402300800", "99999999999999999999"}) {
        SCOPED_TRACE(epoch);
        const ScopedEnv env("SOURCE_DATE_EPOCH", epoch);
        const Outcome run = wrapgen({"--model", kShop, "--out", out});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.rfind("wrapgen: error: SOURCE_DATE_EPOCH=" + std::string(epoch) + ": ", 0), 0u) << run.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, BadModelFilesExitTwoAndLeaveTheOutputAlone) {
    const std::string out = path("out");
    fs::create_directory(out);
    writeFile(out + "/ItemWrapper.h", "kept");
    const auto before = listing(out);

    const std::string column = R"({"id": 1, "name": "code", "type": 1})";
    const struct {
        const char* what;
        std::string text;  // empty: no file at all
        std::string place;  // after the file's path; of a fault without a place, after "wrapgen: error: " and the path
    } cases[] = {
        {"no file", "", ": cannot read: "},
        {"invalid JSON", "{\"tables\": [\n  {\"name\": \"Item\",}\n]}", ":2:19: error: parse error: syntax error"},
        {"misspelt key", R"({"tables": [{"name": "Item", "findInterface": []}]})", ":1:30: error: /tables/0/findInterface: unknown key"},
        {"wrong type", R"({"tables": [{"name": "Item", "columns": [)" + column + R"(, {"id": 2, "name": "n", "type": "string"}]}]})",
         ":1:111: error: /tables/0/columns/1/type: must be 1..5 or one of int, text, double, bytes, doubles\n"},
        {"duplicate ID", R"({"tables": [{"name": "Item", "columns": [)" + column + R"(]}, {"name": "Order", "columns": [)" +
                             column + R"(]}]})",
         ":1:119: error: /tables/1/columns/0/id: duplicate column ID 1"},
        {"line break in a remark", R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "code", "type": 1, "remark": "a\nb"}]}]})",
         ":1:89: error: /tables/0/columns/0/remark: contains the control character U+000A"},
        {"duplicate key", R"({"tables": [{"name": "Item", "name": "Order"}]})", ":1:30: error: /tables/0/name: duplicate key\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.text.empty() ? path("missing.json") : model("bad.json", c.text);
        for (const char* mode : {"--date", "--check", "--dry-run"}) {
            std::vector<std::string> args = {"--model", file, "--out", out, mode};
            if (std::string(mode) == "--date") args.push_back("2024-03-05");
            const Outcome run = wrapgen(args);
            EXPECT_EQ(run.exitCode, 2) << mode;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind((c.text.empty() ? "wrapgen: error: " : "") + file + c.place, 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        EXPECT_EQ(listing(out), before);
    }
}

// Nothing in DIR changes when a run fails, whether a table fails or a file cannot be put in place,
// and a DIR that was not there is not left behind.
TEST_F(Cli, FailedRunLeavesTheOutputDirectoryExactlyAsItWas) {
    const std::string good = R"({"name": "Good", "columns": [{"id": 1, "name": "code", "type": 1}]})";
    const std::string goodModel = model("good.json", R"({"tables": [)" + good + R"(, {"name": "After"}]})");
    const std::string badModel = model("bad.json", R"({"tables": [)" + good + R"(,
        {"name": "Bad", "columns": [{"id": 2, "name": "photo", "type": 4}], "findInterfaces": [{"name": "QueryByPhoto", "paraSpec": "2"}]},
        {"name": "After"}]})");
    const std::string tableError = badModel + ":2:133: error: table Bad: interface QueryByPhoto: column 2 (photo) has type "
                                              "code 4; key parameters must be of type 1, 2 or 3\n";
    const std::string out = path("out") + "/";
    const struct {
        const char* what;
        std::string model;
        std::string inTheWay;  // a directory where the run puts a file
        std::vector<std::string> modes;
        std::string error;
    } cases[] = {
        {"a failing table", badModel, "", {"--quiet", "--always-write", "--dry-run", "--check"}, tableError},
        {"a directory in the way", goodModel, "AfterWrapper.cpp", {"--quiet", "--always-write"},
         "wrapgen: error: cannot replace " + out + "AfterWrapper.cpp: a directory is in the way\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An older generation of both tables, one file edited since, and a file of the user's.
        fs::remove_all(out);
        ASSERT_EQ(wrapgen({"--model", goodModel, "--out", out, "--date", "2024-03-04"}).exitCode, 0);
        writeFile(out + "GoodWrapper.h", "edited");
        writeFile(out + "notes.txt", "mine");
        if (!c.inTheWay.empty()) {
            fs::remove(out + c.inTheWay);
            fs::create_directories(out + c.inTheWay + "/sub");
        }
        ageFiles(out);
        const auto before = listing(out);

        for (const std::string& mode : c.modes) {
            SCOPED_TRACE(mode);
            const Outcome run = wrapgen({"--model", c.model, "--out", out, "--date", "2024-03-05", mode});
            EXPECT_EQ(run.exitCode, mode == "--check" ? 2 : 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.error);
            EXPECT_EQ(listing(out), before);
        }
    }

    // Into a directory that is not there yet, with a missing parent.
    const Outcome fresh = wrapgen({"--model", badModel, "--out", path("new/gen"), "--date", "2024-03-05"});
    EXPECT_EQ(fresh.exitCode, 1);
    EXPECT_EQ(fresh.err, tableError);
    EXPECT_FALSE(fs::exists(path("new")));
}

// Tables run on several threads at once; what comes out must not show it.
TEST_F(Cli, ParallelRunsAreTheSameAsOneJob) {
    auto modelOf = [](int tables, std::set<int> failing) {
        std::string text = R"({"tables": [)";
        for (int t = 0; t < tables; ++t) {
            const std::string id = std::to_string(t + 1);
            text += std::string(t ? "," : "") + R"({"name": "T)" + std::to_string(t) +
                    R"(", "columns": [{"id": )" + id + R"(, "name": "c", "type": )" + (failing.count(t) ? "4" : "1") +
                    R"(, "findable": 1}],
                    "findInterfaces": [{"name": "Q", "paraSpec": ")" + id + R"("}]})";
        }
        return text + "]}";
    };
    const std::string good = model("good.json", modelOf(40, {}));
    const std::string one = path("one") + "/", many = path("many") + "/";
    const Outcome serial = wrapgen({"--model", good, "--out", one, "--date", "2024-03-05", "--jobs", "1"});
    const Outcome parallel = wrapgen({"--model", good, "--out", many, "--date", "2024-03-05", "--jobs", "8"});
    ASSERT_EQ(serial.exitCode, 0) << serial.err;
    ASSERT_EQ(parallel.exitCode, 0) << parallel.err;
    std::string expected;
    for (std::size_t at = 0, next; at < serial.out.size(); at = next + 1) {
        next = serial.out.find('\n', at);
        expected += many + serial.out.substr(at + one.size(), next - at - one.size()) + "\n";
    }
    EXPECT_EQ(parallel.out, expected);
    for (const auto& entry : fs::directory_iterator(one))
        EXPECT_EQ(readFile(many + entry.path().filename().string()), readFile(entry.path())) << entry.path();

    // The failure reported is the first in file order, whichever thread met it first; nothing is written.
    const std::string bad = model("bad.json", modelOf(40, {7, 31}));
    const auto before = listing(many);
    const Outcome failed = wrapgen({"--model", bad, "--out", many, "--date", "2024-03-05", "--jobs", "8"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, bad + ":9:66: error: table T7: interface Q: column 8 (c) has type code 4; key parameters must be of "
                                "type 1, 2 or 3\n");
    EXPECT_EQ(listing(many), before);

    // Naming a table the model lacks lists only the first few of its forty tables.
    const Outcome unknown = wrapgen({"--model", good, "--out", many, "--table", "T40"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "wrapgen: error: " + good +
                               ": no table named T40 (the tables are: T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, "
                               "and 30 more)\n");
}

// A file in the way of DIR, or a symbolic link that leads nowhere, is refused before anything is
// generated, with the reason; nothing is made.
TEST_F(Cli, OutputDirectoryThatCannotBeMadeExitsOne) {
    writeFile(path("file"), "in the way");
    std::vector<std::pair<std::string, std::string>> cases = {
        {path("file"), path("file") + " is not a directory"},
        {(fs::path(path("file")) / "sub").string(), path("file") + " is not a directory"},
    };
#if !defined(_WIN32)
    fs::create_symlink("nowhere", path("dangling"));
    for (const std::string& out : {path("dangling"), path("dangling/sub")})
        cases.push_back({out, path("dangling") + " is a symbolic link to nowhere, which is not there"});
#endif
    for (const auto& [out, reason] : cases) {
        SCOPED_TRACE(out);
        const Outcome run = wrapgen({"--model", kShop, "--out", out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "wrapgen: error: cannot create the output directory " + out + testing_support::kFolderSeparator + ": " +
                               reason + "\n");
    }
    EXPECT_EQ(readFile(path("file")), "in the way");
    EXPECT_EQ(namesIn(listing(_scratch.path())).size(), cases.size() > 2 ? 2u : 1u);
}

// A usage error names the mistake the user made: a misspelt option as such, before the required
// option that it was meant to be; a bad value with what the option takes.
TEST_F(Cli, UsageErrorsExitTwoAndNameTheMistake) {
    const std::string out = path("out");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--modle", kShop, "--out", out}, "unknown option --modle; did you mean --model?"},
        {{"-m", kShop, "--out", out}, "unknown option -m; did you mean --model or --message-format?"},
        {{"--model", kShop, "--ouput", out}, "unknown option --ouput; did you mean --out?"},
        {{"--model", kShop, "--output=" + out}, "unknown option --output; did you mean --out?"},
        {{"--model", kShop, "--out", out, "--d"}, "unknown option --d; did you mean --date, --diff or --dry-run?"},
        {{"--model", kShop, "--out", out, "--force"}, "unknown option --force; wrapgen --help lists the options"},
        // Before a bad value, and before the required options that are missing.
        {{"--jobs", "two", "--modle", kShop}, "unknown option --modle; did you mean --model?"},
        {{"--model", kShop, "--out", out, "--jobs", "two"}, "--jobs: \"two\" is not a number from 1 to 1024"},
        {{"--model", kShop, "--out", out, "--jobs", "0"}, "--jobs: \"0\" is not a number from 1 to 1024"},
        {{"--model", kShop, "--out", out, "--jobs=1025"}, "--jobs: \"1025\" is not a number from 1 to 1024"},
        {{"--model", kShop, "--out", out, "--jobs", "99999999999999999999"},
         "--jobs: \"99999999999999999999\" is not a number from 1 to 1024"},
        {{"--model", kShop, "--out", out, "--newline", "LF"}, "--newline: \"LF\" is neither crlf nor lf"},
        {{"--model", kShop, "--out", out, "--newline"}, "--newline needs a value: crlf|lf"},
        {{"--model", kShop, "--out", out, "--scaffold", "csharp"},
         "--scaffold: \"csharp\" is neither classic nor compilable"},
        {{"--model", "--out", out}, "--model needs a value: FILE"},
        {{"--model", kShop, "--out="}, "--out needs a value: DIR"},
        {{"--model", kShop, "--out", out, "--quiet=maybe"}, "--quiet takes no value"},
        {{"--model", kShop, "--model", kShop, "--out", out}, "--model is given more than once"},
        {{"--model", kShop, "--out", out, "extra"}, "unexpected argument extra; wrapgen --help lists the options"},
        {{"--model", kShop, "--out", out, "--", "x"}, "unexpected argument --; wrapgen --help lists the options"},
        {{"--model", kShop, "--out", out, "--table", "Item", "Customer"},
         "unexpected argument Customer; give --table once for each NAME"},
        {{}, "--model is required (see wrapgen --help)"},
        {{"--model", kShop}, "--out is required (see wrapgen --help)"},
        {{"--model", kShop, "--out", out, "--check", "--dry-run"}, "--check and --dry-run cannot be used together"},
        {{"--model", kShop, "--out", out, "--dry-run", "--diff"}, "--diff and --dry-run cannot be used together"},
        {{"--model", kShop, "--out", ""}, "--out: the output directory must not be empty"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome run = wrapgen(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "wrapgen: error: " + c.message + "\n");
    }
    EXPECT_FALSE(fs::exists(out));
}

// --help shows each option once, with the name of its value and what it does in words, and the exit
// codes; none of the option parser's own formatting (type names, ranges, "Excludes:" lists).
TEST_F(Cli, HelpAndVersion) {
    const Outcome help = wrapgen({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: wrapgen --model FILE --out DIR [OPTION]...\nWrites, for each entity table", 0), 0u)
        << help.out;
    for (const char* option : {"--model FILE", "--out DIR", "--table NAME", "--date YYYY-MM-DD", "--newline crlf|lf",
                               "--scaffold classic|compilable",
                               "--check", "--diff", "--dry-run", "--always-write", "--quiet", "--jobs N",
                               "--message-format gnu|msbuild", "-h, --help", "--version"}) {
        SCOPED_TRACE(option);
        std::size_t items = 0;
        // The description follows on the line, or on the next one after a long option.
        const std::string item = "\n  " + std::string(option);
        for (std::size_t at = help.out.find(item); at != std::string::npos; at = help.out.find(item, at + 1))
            if (at + item.size() < help.out.size() && (help.out[at + item.size()] == ' ' || help.out[at + item.size()] == '\n'))
                ++items;
        EXPECT_EQ(items, 1u) << help.out;
    }
    for (const char* leftover : {"REQUIRED", "Excludes", "TEXT", "UINT", ":{", "in ["})
        EXPECT_EQ(help.out.find(leftover), std::string::npos) << leftover << " in\n" << help.out;
    for (const char* code : {"\nExit status:\n  0  ", "\n  1  ", "\n  2  ", "\n  128+N  "})
        EXPECT_NE(help.out.find(code), std::string::npos) << code;

    const Outcome version = wrapgen({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "wrapgen " WRAPGEN_VERSION "\n");
}

// A UTF-8 string as a path, whatever the code page of the test program's narrow strings.
fs::path utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Names outside any ANSI code page, in --model and --out.
TEST_F(Cli, NonAsciiPaths) {
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05"}).exitCode, 0);
    const std::string file = path("模型 ä.json");
    writeFile(utf8Path(file), readFile(kShop));
    const std::string out = path("出力/ä") + "/";
    const std::vector<std::string> args = {"--model", file, "--out", out, "--date", "2024-03-05"};

    const Outcome run = wrapgen(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, pathsOf(out, kShopTables, "20240305"));
    for (const auto& entry : fs::directory_iterator(reference))
        EXPECT_EQ(readFile(utf8Path(out) / entry.path().filename()), readFile(entry.path())) << entry.path();
    std::vector<std::string> check = args;
    check.push_back("--check");
    EXPECT_EQ(wrapgen(check).exitCode, 0);
}

// Backslashes, a drive letter, and relative paths as Windows writes them.
TEST_F(Cli, WindowsPathForms) {
#if !defined(_WIN32)
    GTEST_SKIP() << "backslashes and drive letters are Windows path syntax";
#else
    const std::string file = path("shop.json");
    writeFile(file, readFile(kShop));
    const std::string backslashed = fs::path(file).make_preferred().string();
    ASSERT_EQ(backslashed.substr(1, 2), ":\\");
    const std::string absolute = fs::path(path("abs/gen")).make_preferred().string() + "\\";
    const std::string drive = backslashed.substr(0, 2);
    const std::string here = fs::path(_scratch.path()).make_preferred().string();
    const struct {
        const char* what;
        std::string model;
        std::string out;
        std::string prefix;  // of the printed paths
    } cases[] = {
        {"absolute, with a drive letter", backslashed, absolute, absolute},
        {"relative", "shop.json", "rel\\gen\\", "rel\\gen\\"},
        // Without a trailing separator, the last one the user wrote; a backslash when there is none.
        {"relative, no trailing separator", ".\\shop.json", "rel\\other", "rel\\other\\"},
        {"relative, slashes", "shop.json", "rel/fwd", "rel/fwd/"},
        {"mixed, the last one counts", "shop.json", "rel/mixed\\last", "rel/mixed\\last\\"},
        {"one name", "shop.json", "plain", "plain\\"},
        // The drive's current directory, this one, as every Windows program reads it.
        {"a bare drive", "shop.json", drive, here + "\\"},
        {"a drive and a relative path", "shop.json", drive + "sub", drive + "sub\\"},
    };
    const fs::path before = fs::current_path();
    fs::current_path(_scratch.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = wrapgen({"--model", c.model, "--out", c.out, "--date", "2024-03-05", "--table", "Item"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string& prefix = c.prefix;
        EXPECT_EQ(run.out, pathsOf(prefix, {"Item"}, "20240305"));
        for (const char* name : {"ItemWrapper.h", "ItemWrapper.cpp", "Test_ItemWrapper_20240305.cs"})
            EXPECT_TRUE(fs::is_regular_file(fs::path(prefix + name))) << name;
        EXPECT_EQ(wrapgen({"--model", c.model, "--out", c.out, "--date", "2024-03-05", "--table", "Item", "--check"}).exitCode, 0);
    }
    EXPECT_TRUE(fs::is_regular_file(_scratch.path() / "ItemWrapper.h"));
    EXPECT_TRUE(fs::is_regular_file(_scratch.path() / "sub" / "ItemWrapper.h"));
    fs::current_path(before);
#endif
}

// A device's name as a folder of the output path is refused before anything is read or made: on
// Windows no folder can have it. Elsewhere it is a name like any other.
TEST_F(Cli, DeviceNamesInTheOutputPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NUL\\", "NUL"}, {"CON", "CON"}, {"gen\\com1\\", "com1"}, {"gen/LPT9.txt/", "LPT9.txt"}, {"aux /x", "aux "},
        {"C:nul", "C:nul"}, {"\\\\.\\C:\\gen", "\\\\.\\"}};
    const fs::path before = fs::current_path();
    fs::current_path(_scratch.path());
    for (const auto& [out, device] : cases) {
        SCOPED_TRACE(out);
        const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item"});
#if defined(_WIN32)
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "wrapgen: error: --out " + out + ": " + device + " is a device name on Windows, not a folder\n");
#else
        EXPECT_EQ(run.exitCode, 0) << run.err;
#endif
    }
    // Names that only begin like a device's are names.
    for (const std::string out : {"console", "COM10", "nullable", "LPT"}) {
        const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item"});
        EXPECT_EQ(run.exitCode, 0) << out << ": " << run.err;
    }
    fs::current_path(before);
#if defined(_WIN32)
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(_scratch.path())) made.insert(entry.path().filename().string());
    EXPECT_EQ(made, std::set<std::string>({"COM10", "LPT", "console", "nullable"}));
#endif
}

// Output folders, model files and file names longer than Windows' old limit of 260 characters, and
// \\?\ folders that are not there yet: written, replaced and checked like any other. A file name
// longer than the volume takes fails the run before anything in the output folder changes.
TEST_F(Cli, LongPaths) {
    const std::string level(60, 'l');
    const std::string deep = path(level + "/" + level + "/" + level + "/" + level);
    const std::string longTable(200, 'T');
    const std::string model = deep + "/" + std::string(40, 'm') + ".json";
    fs::create_directories(fs::path(deep));
    writeFile(model, R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "code", "type": 1}]},
                                    {"name": ")" + longTable + R"(", "columns": [{"id": 2, "name": "code", "type": 1}]}]})");
    struct Case {
        const char* what;
        std::string out;
    };
    // Relative too, with a ".." on the way: the tool makes it absolute itself where the system's call
    // takes 260 characters at most.
    const std::string relative = level + "/" + level + "/" + level + "/" + level + "/x/../rel/";
    std::vector<Case> cases = {{"a deep folder", deep + "/gen/"}, {"a short folder", path("short") + "/"},
                               {"a deep folder, relative", relative}};
#if defined(_WIN32)
    const std::string absolute = fs::path(path("q")).make_preferred().string();
    cases.push_back({"a new \\\\?\\ folder", "\\\\?\\" + absolute + "\\new\\deeper\\"});
    cases.push_back({"a new \\\\?\\ folder deep down", "\\\\?\\" + fs::path(deep).make_preferred().string() + "\\q\\new\\"});
#endif
    const fs::path home = fs::current_path();
    fs::current_path(_scratch.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> args = {"--model", model, "--out", c.out, "--date", "2024-03-05"};
        for (const char* newline : {"lf", "crlf"}) {
            std::vector<std::string> run = args;
            run.insert(run.end(), {"--newline", newline});
            const Outcome written = wrapgen(run);
            ASSERT_EQ(written.exitCode, 0) << written.err;
            EXPECT_EQ(written.out, pathsOf(c.out, {"Item", longTable}, "20240305"));
            EXPECT_EQ(written.err, "wrapgen: 6 files: 6 written, 0 up to date\n");
            run.push_back("--check");
            const Outcome checked = wrapgen(run);
            EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
        }
        // Listed through a handle: Wine lists the current directory for a folder of 260 characters
        // or more that is searched by its path.
        std::error_code ec;
        const std::unique_ptr<sys::Directory> dir = sys::Directory::open(sys::systemPath(sys::nativePath(c.out)), ec);
        ASSERT_TRUE(dir) << ec.message();
        const std::optional<std::vector<std::string>> names = dir->listing();
        ASSERT_TRUE(names);
        EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
                  std::set<std::string>({"ItemWrapper.h", "ItemWrapper.cpp", "Test_ItemWrapper_20240305.cs", longTable + "Wrapper.h",
                                         longTable + "Wrapper.cpp", "Test_" + longTable + "Wrapper_20240305.cs",
                                         testing_support::kManifest}));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(sys::systemPath(sys::nativePath(deep + "/rel/ItemWrapper.h")))));
    fs::current_path(home);

    // A name longer than any file system takes: refused before anything in the folder changes.
    const std::string out = path("short") + "/";
    const auto before = listing(out);
    const std::string tooLong(300, 'N');
    writeFile(path("too-long.json"), R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "c", "type": 1}]},
                                                     {"name": ")" + tooLong + R"("}]})");
    const Outcome refused = wrapgen({"--model", path("too-long.json"), "--out", out, "--date", "2024-03-06"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("wrapgen: error: cannot write " + out + tooLong + "Wrapper.h", 0), 0u) << refused.err;
    EXPECT_EQ(listing(out), before);
}

// A file that another program holds open cannot be replaced on Windows until it is released: the
// run waits about a second for it, then puts back the files it has replaced and says that nothing
// was changed. On POSIX systems an open file is replaced like any other.
TEST_F(Cli, TargetHeldOpenByAnotherProgram) {
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05"};
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05"}).exitCode, 0);
    // An older generation with other line ends: every file of the run differs from it.
    const std::string older = path("older") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", older, "--date", "2024-03-05", "--newline", "lf"}).exitCode, 0);
    const std::set<std::string> names = namesIn(listing(reference));
    // The fifth file of the run, in run order.
    const std::string held = out + "ItemWrapper.cpp";
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released after a moment" : "held throughout");
        fs::remove_all(out);
        fs::copy(path("older"), path("out"));
        const std::string old = readFile(held);

        const Outcome run = [&] {
            testing_support::HeldOpen holder(held);
            EXPECT_TRUE(holder.held());
            if (released) holder.releaseAfter(std::chrono::milliseconds(300));
            return wrapgen(args);
        }();
        std::size_t fromNew = 0;
        for (const std::string& name : names) {
            const std::string bytes = readFile(out + name);
            if (bytes == readFile(reference + name)) ++fromNew;
            else EXPECT_EQ(bytes, readFile(older + name)) << name << " is neither old nor new";
        }
        EXPECT_EQ(namesIn(listing(out)), names);
        if (testing_support::kOpenFilesBlockRenames && !released) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "wrapgen: error: cannot replace " + held + ": it is in use by another program; nothing was changed\n");
            EXPECT_EQ(fromNew, 0u);
            EXPECT_EQ(readFile(held), old);
            EXPECT_TRUE(stagingIn(path("out")).empty());
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(fromNew, names.size());
        }
    }
}

// The same, with the file held by another program (the helper hold_file on Windows) with each kind
// of sharing. Without delete sharing Windows refuses the move, and the run changes nothing; with it,
// the run may replace the file or, as Wine does, be refused all the same: never a mix.
TEST_F(Cli, TargetHeldWithEachKindOfSharing) {
    using testing_support::Sharing;
    const std::string out = path("out") + "/";
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05"}).exitCode, 0);
    const std::string older = path("older") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", older, "--date", "2024-03-05", "--newline", "lf"}).exitCode, 0);
    const std::set<std::string> names = namesIn(listing(reference));
    const std::string held = out + "SalesOrderWrapper.h";
    // Held without sharing reading, the file cannot even be compared: the run stops before it has
    // replaced anything.
    const std::string unread = "wrapgen: error: cannot write " + held + ": it is in use by another program\n";
    const std::string unmoved = "wrapgen: error: cannot replace " + held + ": it is in use by another program; nothing was changed\n";
    const struct {
        const char* what;
        Sharing sharing;
        bool mayBeReplaced;
        const std::string& refusal;
    } cases[] = {
        {"no sharing", Sharing::None, false, unread},
        {"reading shared", Sharing::Read, false, unmoved},
        {"reading and writing shared", Sharing::ReadWrite, false, unmoved},
        {"delete access shared too", Sharing::ReadWriteDelete, true, unmoved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        fs::copy(path("older"), path("out"));
        const Outcome run = [&] {
            const testing_support::HeldOpen holder(held, c.sharing, true);
            EXPECT_TRUE(holder.held());
            return wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05"});
        }();
        const bool replaced = run.exitCode == 0;
        if (!testing_support::kOpenFilesBlockRenames) {
            EXPECT_TRUE(replaced) << run.err;
        } else if (!c.mayBeReplaced) {
            EXPECT_FALSE(replaced);
        }
        if (!replaced) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, c.refusal);
        }
        for (const std::string& name : names)
            EXPECT_EQ(readFile(out + name), readFile((replaced ? reference : older) + name)) << name;
        // A holder that shares delete access may keep the link to the old file in the staging
        // directory until it lets go (Wine does): the directory keeps its marker, and the next run
        // removes it.
        const std::vector<fs::path> left = stagingIn(path("out"));
        if (!c.mayBeReplaced) {
            EXPECT_TRUE(left.empty());
        }
        for (const fs::path& dir : left) EXPECT_TRUE(fs::is_regular_file(dir / ".wrapgen-lock")) << dir;
        const Outcome next = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--quiet"});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(stagingIn(path("out")).empty());
        RecordProperty(c.what, replaced ? "replaced" : left.empty() ? "refused" : "refused, staging directory left with its marker");
    }
}

// A rename that the system refuses part-way through the batch: the files already replaced are put
// back, each the very file it was (a new one goes again), and the run says that nothing was changed;
// should a file not go back either, the message says which files are new and which are old. The
// same with hard links and without them (a file system that has none).
TEST_F(Cli, RefusedRenamePutsBackEveryFileAlreadyReplaced) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "refuses renames with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const std::string out = path("out") + "/";
    const std::string reference = path("reference") + "/";
    ASSERT_EQ(wrapgen({"--model", kShop, "--out", reference, "--date", "2024-03-05"}).exitCode, 0);
    // In run order: a new file, two changed ones, then the one that cannot be replaced.
    const std::vector<std::string> runOrder = {"CustomerWrapper.h", "CustomerWrapper.cpp", "Test_CustomerWrapper_20240305.cs",
                                               "ItemWrapper.h", "ItemWrapper.cpp"};
    const std::string refused = "ItemWrapper.cpp";
    const struct {
        const char* what;
        std::vector<std::string> alsoRefused;  // renames of the put back
        std::string state;
        std::set<std::string> leftNew;
    } cases[] = {
        {"every file goes back", {}, "nothing was changed", {}},
        {"two files do not go back",
         {".wrapgen-old-CustomerWrapper.cpp", out + "CustomerWrapper.h"},
         "putting back the files already replaced failed too (" + out + "CustomerWrapper.cpp: Permission denied) (" + out +
             "CustomerWrapper.h: Permission denied); new: " + out + "CustomerWrapper.cpp, " + out +
             "CustomerWrapper.h; old: " + out + "Test_CustomerWrapper_20240305.cs, " + out + "ItemWrapper.h, " + out +
             "ItemWrapper.cpp, " + out + "Test_ItemWrapper_20240305.cs",
         {"CustomerWrapper.h", "CustomerWrapper.cpp"}},
    };
    const ScopedEnv preload("LD_PRELOAD", WRAPGEN_RENAME_SHIM);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ScopedEnv asanOrder("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
    for (const bool links : {true, false}) {
        const ScopedEnv noLinks("WRAPGEN_REFUSE_LINKS", links ? std::nullopt : std::optional<std::string>("1"));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (links ? ", with hard links" : ", without hard links"));
            // An older generation of two tables, with other line ends, less its first file.
            fs::remove_all(out);
            ASSERT_EQ(wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--newline", "lf", "--table", "Customer",
                               "--table", "Item"}).exitCode, 0);
            fs::remove(out + runOrder[0]);
            fs::permissions(out + runOrder[1], fs::perms::owner_read | fs::perms::group_read);
            ageFiles(out);
            const auto before = listing(out);

            std::string lines = refused;
            for (const std::string& also : c.alsoRefused) lines += "\n" + also;
            const ScopedEnv refuse("WRAPGEN_REFUSE_RENAMES", lines);
            const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Customer", "--table", "Item"});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "wrapgen: error: cannot replace " + out + refused + ": Permission denied; " + c.state + "\n");
            EXPECT_TRUE(stagingIn(out).empty());
            if (c.leftNew.empty()) {
                EXPECT_EQ(listing(out), before);
            } else {
                for (const std::string& name : runOrder) {
                    SCOPED_TRACE(name);
                    if (c.leftNew.count(name)) EXPECT_EQ(readFile(out + name), readFile(reference + name));
                    else EXPECT_EQ(listing(out).at(name), before.at(name));
                }
            }
            EXPECT_EQ(fs::status(out + runOrder[1]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::group_read);
        }
    }
#endif
}

// The README's library example is this program, and it runs.
TEST(LibraryExample, IsTheReadmeExampleAndGeneratesATable) {
    const std::string source = readFile(std::string(WRAPGEN_SOURCE_DIR) + "/examples/library_host.cpp");
    ASSERT_FALSE(source.empty());
    EXPECT_NE(readFile(std::string(WRAPGEN_SOURCE_DIR) + "/README.md").find(source), std::string::npos)
        << "README.md must quote examples/library_host.cpp whole";

    const ScratchDir dir;
    const std::string out = dir.prefix();
    const Outcome run = runProgram(WRAPGEN_HOST_EXAMPLE, {out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find(out + "ItemWrapper.h\n" + out + "ItemWrapper.cpp\n" + out + "Test_ItemWrapper_"), 0u) << run.out;
    EXPECT_TRUE(fs::exists(out + "ItemWrapper.cpp"));
}

// "(line,column)" of the first byte of `value` in text, both counted from 1.
std::string placeOf(const std::string& text, const std::string& value) {
    const std::size_t at = text.find(value);
    const std::size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    return "(" + std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1) +
           "," + std::to_string(at - lineStart + 1) + ")";
}

// --message-format msbuild: each error in the canonical form MSBuild reads, with its code, and at the
// place in the model file that the fault is at. A generator's refusal of an interface points at that
// table's interface of that name, not at an earlier one of the same name.
TEST_F(Cli, MSBuildMessageFormatPlacesEachFaultWithItsCode) {
    const std::string good = "{\"name\": \"Good\", \"columns\": [{\"id\": 1, \"name\": \"code\", \"type\": 1}],\n"
                             "  \"findInterfaces\": [{\"name\": \"Q\", \"paraSpec\": \"1\"}]}";
    const std::string columns = R"("columns": [{"id": 2, "name": "code", "type": 1}, {"id": 3, "name": "photo", "type": 4}])";
    const std::string blobFind = "{\n  \"tables\": [\n  " + good + ",\n  {\"name\": \"Bad\", " + columns +
                                 ",\n   \"findInterfaces\": [{\"name\": \"Q\", \"paraSpec\": \"2#3\"}]}]}";
    const std::string ghost = "{\n  \"tables\": [\n  " + good + ",\n  {\"name\": \"Bad\", " + columns +
                              ",\n   \"findInterfaces\": [{\"name\": \"Q\", \"paraSpec\": \"2#99\"}]}]}";
    const std::string blobKey = "{\"tables\": [\n  " + good + ",\n  {\"name\": \"Bad\", " + columns +
                                ",\n   \"delInterfaces\": [{\"name\": \"Q\", \"paraSpec\": \"3\"}]}]}";
    const std::string goodModel = "{\"tables\": [" + good + "]}";
    const std::string wrongType = "{\"tables\": [\n {\"name\": \"Item\", \"columns\": [{\"id\": 1, \"name\": \"n\", \"type\": \"string\"}]}]}";
    const std::string out = path("out") + "/";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> args;
        std::string origin;  // after the model file's path, or the whole origin when that is not in it
        std::string rest;
    } cases[] = {
        {"a find interface the generator refuses", blobFind, {}, placeOf(blobFind, "\"2#3\""),
         ": error WG1001: table Bad: interface Q: column 3 (photo) has type code 4; key parameters must be of type 1, 2 or 3"},
        {"a find interface that names no column", ghost, {}, placeOf(ghost, "\"2#99\""),
         ": error WG2001: /tables/1/findInterfaces/0/paraSpec: no column has the ID 99"},
        {"a del interface the generator refuses", blobKey, {}, placeOf(blobKey, "\"3\"}]}]}"),
         ": error WG1001: table Bad: interface Q: column 3 (photo) has type code 4; key parameters must be of type 1, 2 or 3"},
        {"a model fault", wrongType, {}, placeOf(wrongType, "\"string\""),
         ": error WG2001: /tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
        {"a table the model lacks", goodModel, {"--table", "Nope"}, " ", ": error WG2004: no table named Nope"},
        {"a bad date", goodModel, {"--date", "2024-02-30"}, "wrapgen ",
         ": error WG3001: --date: \"2024-02-30\" is not a calendar date written YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = model("model.json", c.text);
        std::vector<std::string> args = {"--model", file, "--out", out, "--message-format", "msbuild"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = wrapgen(args);
        EXPECT_NE(run.exitCode, 0);
        const std::string expected = (c.origin.starts_with("wrapgen") ? c.origin : file + c.origin) + c.rest;
        EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }

    // A JSON fault at the place the tool's own form gives it; a file that cannot be read, named alone.
    const std::string notJson = model("broken.json", "{\"tables\": [\n  {\"name\": \"Item\",}\n]}");
    const std::string gnu = wrapgen({"--model", notJson, "--out", out}).err;
    const std::string gnuPlace = notJson + ":2:19: error: ";
    ASSERT_EQ(gnu.rfind(gnuPlace + "parse error: ", 0), 0u) << gnu;
    EXPECT_EQ(wrapgen({"--model", notJson, "--out", out, "--message-format", "msbuild"}).err,
              notJson + "(2,19): error WG2002: " + gnu.substr(gnuPlace.size()));
    const Outcome missing = wrapgen({"--model", path("missing.json"), "--out", out, "--message-format", "msbuild"});
    EXPECT_EQ(missing.err.rfind(path("missing.json") + " : error WG2003: cannot read: ", 0), 0u) << missing.err;

    // A file that cannot be put in place.
    fs::create_directories(out + "GoodWrapper.h/sub");
    const Outcome blocked = wrapgen({"--model", model("good.json", goodModel), "--out", out, "--message-format", "msbuild"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_EQ(blocked.err, "wrapgen : error WG4001: cannot replace " + out + "GoodWrapper.h: a directory is in the way\n");
}

// A switch text that turns no section of the test scaffold on is warned of at its place, in either
// form; the run goes on and succeeds.
TEST_F(Cli, SwitchTextThatTurnsNoSectionOnIsWarnedOf) {
    const std::string file = model("m.json", "{\"tables\": [{\"name\": \"A\",\n  \"whiteBoxSet\": \"1,1,1\"}]}");
    const std::string said = "/tables/0/whiteBoxSet: \"1,1,1\" turns no section of the test scaffold on: item n of the "
                             "first seven turns section n on when its third character is \"1\" (\"..1\"); \"\" turns every "
                             "section off\n";
    const std::string out = path("out") + "/";
    const Outcome run = wrapgen({"--model", file, "--out", out, "--date", "2024-03-05", "--quiet"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, pathsOf(out, {"A"}, "20240305"));
    EXPECT_EQ(run.err, file + ":2:18: warning: " + said);
    const Outcome msbuild = wrapgen({"--model", file, "--out", out, "--date", "2024-03-05", "--check", "--message-format", "msbuild"});
    EXPECT_EQ(msbuild.exitCode, 0);
    EXPECT_EQ(msbuild.err, file + "(2,18): warning WG2005: " + said);
}

// An output folder that cannot be written, or one to be made in a folder that cannot be written, is
// named as the user gave it.
TEST_F(Cli, OutputFolderThatCannotBeWrittenIsNamedAsGiven) {
#if defined(_WIN32)
    GTEST_SKIP() << "takes the write permission of a folder away with chmod";
#else
    // Root may write anywhere: a root test runs the tool as nobody, from a copy that nobody can reach.
    const std::vector<std::string> prefix = asNobody();
    std::vector<std::string> tool = {WRAPGEN_EXE};
    std::string shop = kShop;
    fs::permissions(_scratch.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    if (!prefix.empty()) {
        tool = testing_support::copyForEveryUser(WRAPGEN_EXE, _scratch.path() / "tool");
        if (const std::string why = testing_support::whyUserCannotRun(kNobody, tool); !why.empty())
            GTEST_SKIP() << "nobody cannot run the tool copied to " << tool.back() << ": " << why;
        shop = model("shop.json", readFile(kShop));
        fs::permissions(shop, fs::perms::others_read, fs::perm_options::add);
    }
    const std::string readOnly = path("ro");
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    for (const std::string& out : {readOnly + "/x", readOnly}) {
        SCOPED_TRACE(out);
        std::vector<std::string> words = prefix;
        words.insert(words.end(), tool.begin(), tool.end());
        for (const std::string& arg : {std::string("--model"), shop, std::string("--out"), out}) words.push_back(arg);
        const Outcome run = runProgram(words.front(), std::vector<std::string>(words.begin() + 1, words.end()));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "wrapgen: error: cannot write the output folder " + out + ": Permission denied\n");
    }
    EXPECT_TRUE(fs::is_empty(readOnly));
#endif
}

// --model - reads the model from standard input, named <stdin> in messages; its bytes come as they
// are (on Windows too, where a stream in text mode would end at a Ctrl+Z).
TEST_F(Cli, ModelFromStandardInput) {
    using testing_support::OutputTo;
    const std::string out = path("out") + "/";
    const Outcome good = runProgram(WRAPGEN_EXE, {"--model", "-", "--out", out, "--date", "2024-03-05"}, OutputTo::File, kShop);
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out, pathsOf(out, kShopTables, "20240305"));
    const Outcome same = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--check"});
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;

    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> args;
        int exitCode;
        std::string err;  // its start
    } cases[] = {
        {"a model fault", "{\"tables\": [{\"name\": \"Item\",\r\n \"colums\": []}]}", {}, 2,
         "<stdin>:2:2: error: /tables/0/colums: unknown key; did you mean \"columns\"?\n"},
        {"a Ctrl+Z after the model", "{\"tables\": []}\x1A", {}, 2, "<stdin>:1:15: error: parse error: syntax error"},
        {"a generation fault",
         R"({"tables": [{"name": "T", "columns": [{"id": 1, "name": "b", "type": 4}], "findInterfaces": [{"name": "Q", "paraSpec": "1"}]}]})",
         {}, 1, "<stdin>:1:120: error: table T: interface Q: column 1 (b) has type code 4"},
        {"a table it lacks", R"({"tables": [{"name": "Item"}]})", {"--table", "Itme"}, 2,
         "wrapgen: error: <stdin>: no table named Itme; did you mean Item?\n"},
        {"in the MSBuild form", "{\"tables\": 1}", {"--message-format", "msbuild"}, 2,
         "<stdin>(1,12): error WG2001: /tables: must be an array (found number)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string input = model("input.json", c.text);
        std::vector<std::string> args = {"--model", "-", "--out", path("bad")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = runProgram(WRAPGEN_EXE, args, OutputTo::File, input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    }
    EXPECT_FALSE(fs::exists(path("bad")));
}

#if !defined(_WIN32)
// A generation fault is placed by what the run loaded: the model file is read once, so a model that
// cannot be read again, from a FIFO, is placed too (a second reading would wait for a writer).
TEST_F(Cli, GenerationFaultOfAModelFromAFifoIsPlacedWithoutReadingItAgain) {
    const std::string text = "{\"tables\": [{\"name\": \"T\", \"columns\": [{\"id\": 1, \"name\": \"b\", \"type\": 4}],\n"
                             " \"findInterfaces\": [{\"name\": \"Q\", \"paraSpec\": \"1\"}]}]}";
    const std::string fault = "table T: interface Q: column 1 (b) has type code 4; key parameters must be of type 1, 2 or 3\n";
    const std::string fifo = path("model.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    for (const std::string form : {"gnu", "msbuild"}) {
        SCOPED_TRACE(form);
        // The writer's open waits for the run's.
        std::thread writer([&] { std::ofstream(fifo) << text; });
        BackgroundRun run({"--model", fifo, "--out", path("out"), "--message-format", form}, _scratch.path());
        if (!run.started()) close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));  // lets the writer go
        writer.join();
        ASSERT_TRUE(run.started());
        const std::optional<int> status = run.waitAtMost(std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << "the run did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
        EXPECT_EQ(run.err(), form == "gnu" ? fifo + ":2:47: error: " + fault : fifo + "(2,47): error WG1001: " + fault);
    }
}
#endif

}  // namespace
