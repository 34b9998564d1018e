// End-to-end tests of targets and output folders that cannot be looked at, read, written or
// replaced: permissions, modes, and files that another program holds open.

#include "CliTests.h"

namespace {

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
    // With one job the files are written by the writer thread beside the generating one.
    for (const std::vector<std::string>& jobs : {std::vector<std::string>{}, std::vector<std::string>{"--jobs", "1"}}) {
        SCOPED_TRACE(jobs.empty() ? "default jobs" : "one job");
        std::vector<std::string> runArgs = args;
        runArgs.insert(runArgs.end(), jobs.begin(), jobs.end());
        // With SIGXFSZ ignored, a write past the file-size limit (a block or two) fails with EFBIG.
        const Outcome run = shell("trap '' XFSZ; ulimit -f 1 && exec \"$@\"", runArgs);
        EXPECT_EQ(run.exitCode, 1);
        const std::string start = "wrapgen: error: cannot write " + out + "ItemWrapper.h (" + out + ".wrapgen-staging-";
        const std::string end = "/ItemWrapper.h): File too large\n";
        EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
        EXPECT_TRUE(run.err.size() > end.size() && run.err.compare(run.err.size() - end.size(), end.size(), end) == 0) << run.err;
        EXPECT_EQ(listing(out), before);
    }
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

}  // namespace
