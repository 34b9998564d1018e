// End-to-end tests of a run stopped by a signal, of a standard output that cannot be written, and of
// a run whose memory runs out.

#include "CliTests.h"

namespace {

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
        bool oneJob;  // the files written by the writer thread beside the generating one
    } cases[] = {{SIGTERM, When::Generating, false}, {SIGINT, When::Generating, true}, {SIGINT, When::Replacing, false},
                 {SIGKILL, When::Replacing, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.when == When::Generating ? " while generating" : " while replacing") +
                     (c.oneJob ? ", one job" : ""));
        fs::remove_all(out);
        fs::copy(old, out, fs::copy_options::recursive);

        std::vector<std::string> runArgs = args;
        if (c.oneJob) runArgs.insert(runArgs.end(), {"--jobs", "1"});
        BackgroundRun run(runArgs, _scratch.path());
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

// A run whose memory runs out on a helper thread, while it reads the model, checks it or generates
// tables, ends as a failed run does: exit 1, "out of memory", and the output folder as it was. The
// preloaded shim makes every allocation fail on a helper thread once it has made a given number, and
// marks that it did: a helper thread that the system started only once the first thread had done all
// the work was never refused anything, and the run then succeeds. A model of 60 tables is read by one
// thread, so that only the generating threads are refused; one of 600 is read and checked by several.
TEST_F(Cli, MemoryThatRunsOutOnAHelperThreadFailsTheRun) {
#if !defined(WRAPGEN_ALLOCATION_SHIM)
    GTEST_SKIP() << "fails allocations with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const struct {
        int tables;
        const char* allowed;
    } cases[] = {{60, "0"}, {60, "20"}, {60, "300"}, {600, "0"}, {600, "300"}, {600, "5000"}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.tables) + "-" + c.allowed;
        SCOPED_TRACE(std::to_string(c.tables) + " tables, allocations allowed on a helper thread: " + c.allowed);
        const std::string file = model("model.json", largeModel(c.tables));
        const std::string out = path("out" + name) + "/";
        const std::string mark = path("refused" + name);
        ASSERT_EQ(wrapgen({"--model", file, "--date", "2024-03-04", "--out", out}).exitCode, 0);
        const auto before = listing(out);
        const Preloaded shim(WRAPGEN_ALLOCATION_SHIM);
        const ScopedEnv failing("WRAPGEN_FAIL_ALLOCATIONS_AFTER", c.allowed);
        const ScopedEnv marking("WRAPGEN_REFUSED_ALLOCATION_MARK", mark);
        const Outcome run = wrapgen({"--model", file, "--date", "2024-03-05", "--out", out, "--jobs", "4"});
        EXPECT_TRUE(stagingIn(out).empty());
        if (!fs::exists(mark)) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "wrapgen: error: out of memory\n");
        EXPECT_EQ(listing(out), before);
    }
#endif
}

}  // namespace
