// End-to-end tests of the staging directory through which a run writes all or nothing: the
// leftovers of killed runs, other users' tricks with them, and a run that fails part-way.

#include "CliTests.h"

namespace {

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

}  // namespace
