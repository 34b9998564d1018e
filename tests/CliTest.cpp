// End-to-end tests of the wrapgen tool: the real binary, run as a user runs it. These: what a run
// writes and checks, and the README's library example.

#include "CliTests.h"

namespace {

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

}  // namespace
