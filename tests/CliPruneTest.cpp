// End-to-end tests of the manifest that each run leaves in the output folder, and of --prune, which
// removes through it the files that earlier runs wrote and the model no longer makes: only files
// that still hold exactly what a run wrote, and never anything that the tool did not write.

#include "PruneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include "CliProcesses.h"

#  include <unistd.h>
#endif

#include <algorithm>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Yesterday's scaffolds and the files of a table that left the model go; a scaffold that the user
// filled in stays, named in a warning; a hand-written FooWrapper.h and notes beside them, which no
// run wrote, stay whatever their names. --check names beforehand exactly what --prune removes.
TEST_F(Prune, RemovesOnlyWhatEarlierRunsWroteUnchanged) {
    ASSERT_EQ(run({"Book", "Loan", "Member"}, "2024-03-04").exitCode, 0);
    writeFile(_out + "FooWrapper.h", "// written by hand\n");
    writeFile(_out + "notes.txt", "mine");
    writeFile(_out + "Test_LoanWrapper_20240304.cs", readFile(_out + "Test_LoanWrapper_20240304.cs") + "// a test filled in\n");
    const auto before = listing(_out);

    // Member left the model; today is another day.
    const std::vector<std::string> today = {"Book", "Loan"};
    const std::string extra = "extra: " + _out + "MemberWrapper.cpp\n" + "extra: " + _out + "MemberWrapper.h\n" + "extra: " + _out +
                              "Test_BookWrapper_20240304.cs\n" + "extra: " + _out + "Test_MemberWrapper_20240304.cs\n";
    const Outcome checked = run(today, "2024-03-05", {"--check"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, "missing: " + _out + "Test_BookWrapper_20240305.cs\n" + "missing: " + _out +
                               "Test_LoanWrapper_20240305.cs\n" + extra);
    EXPECT_EQ(checked.err, "");
    const Outcome msbuild = run(today, "2024-03-05", {"--check", "--message-format", "msbuild"});
    EXPECT_NE(msbuild.out.find(_out + "MemberWrapper.h : error WG6003: extra: an earlier run wrote it, the model no longer makes it; "
                                      "--prune removes it\n"),
              std::string::npos)
        << msbuild.out;
    EXPECT_EQ(listing(_out), before);

    // Without --prune they stay, and are still known.
    ASSERT_EQ(run(today, "2024-03-05", {"--quiet"}).exitCode, 0);
    for (const auto& [name, entry] : before) {
        if (name != kManifest) {
            EXPECT_EQ(listing(_out)[name], entry) << name;
        }
    }
    EXPECT_EQ(run(today, "2024-03-05", {"--check"}).out, extra);

    const Outcome pruned = run(today, "2024-03-05", {"--prune"});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    EXPECT_EQ(pruned.out, pathsOf(_out, today, "20240305"));
    EXPECT_EQ(pruned.err, "wrapgen: warning: kept " + _out + "Test_LoanWrapper_20240304.cs, which the model no longer makes: "
                                                              "it was changed since a run wrote it\n"
                          "wrapgen: removed " + _out + "MemberWrapper.cpp\n"
                          "wrapgen: removed " + _out + "MemberWrapper.h\n"
                          "wrapgen: removed " + _out + "Test_BookWrapper_20240304.cs\n"
                          "wrapgen: removed " + _out + "Test_MemberWrapper_20240304.cs\n"
                          "wrapgen: 6 files: 0 written, 6 up to date, 4 removed\n");
    std::set<std::string> expected = {"FooWrapper.h", "notes.txt", "Test_LoanWrapper_20240304.cs"};
    for (const std::string& table : today)
        for (const std::string& name : filesOf(table, "20240305")) expected.insert(name);
    EXPECT_EQ(namesIn(listing(_out)), expected);
    for (const char* kept : {"FooWrapper.h", "notes.txt", "Test_LoanWrapper_20240304.cs"}) EXPECT_EQ(listing(_out).at(kept), before.at(kept));
    EXPECT_TRUE(stagingIn(_out).empty());

    // Named once: the filled-in scaffold is the user's now, neither extra nor warned of again.
    const Outcome again = run(today, "2024-03-05", {"--prune"});
    EXPECT_EQ(again.err, "wrapgen: 6 files: 0 written, 6 up to date, 0 removed\n");
    const Outcome clean = run(today, "2024-03-05", {"--check"});
    EXPECT_EQ(clean.exitCode, 0) << clean.out;
    EXPECT_EQ(clean.out, "");

    // A run with nothing else to write adds no manifest either: it touches nothing.
    fs::remove(_out + kManifest);
    const auto unchanged = listing(_out);
    EXPECT_EQ(run(today, "2024-03-05", {"--prune"}).err, "wrapgen: 6 files: 0 written, 6 up to date, 0 removed\n");
    EXPECT_EQ(listing(_out), unchanged);
}

// A run of some tables (--table) prunes only their files and keeps the others' in the manifest as
// they are, for a later run of those tables or of the whole model.
TEST_F(Prune, RunOfSomeTablesPrunesOnlyTheirFiles) {
    const std::vector<std::string> tables = {"Book", "Loan"};
    ASSERT_EQ(run(tables, "2024-03-04").exitCode, 0);
    const Outcome book = run(tables, "2024-03-05", {"--table", "Book", "--prune", "--quiet"});
    ASSERT_EQ(book.exitCode, 0) << book.err;
    EXPECT_FALSE(fs::exists(_out + "Test_BookWrapper_20240304.cs"));
    EXPECT_TRUE(fs::exists(_out + "Test_LoanWrapper_20240304.cs"));
    const Outcome checked = run(tables, "2024-03-05", {"--check"});
    EXPECT_EQ(checked.out, "missing: " + _out + "Test_LoanWrapper_20240305.cs\n" + "extra: " + _out + "Test_LoanWrapper_20240304.cs\n");
    const Outcome all = run(tables, "2024-03-05", {"--prune"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.err, "wrapgen: removed " + _out + "Test_LoanWrapper_20240304.cs\n" + "wrapgen: 6 files: 1 written, 5 up to date, 1 removed\n");
    EXPECT_EQ(run(tables, "2024-03-05", {"--check"}).exitCode, 0);
}

// With --prune-other-tables, a run of some tables stands for all that its model has in the folder:
// the files of the model's other tables go too (a table taken out of a build's list, one renamed in
// the model and in the list), but for one changed since; another model's files stay.
TEST_F(Prune, RunOfSomeTablesCanPruneTheModelsOtherTables) {
    ASSERT_EQ(run({"Book", "Loan", "Member"}, "2024-03-05").exitCode, 0);
    ASSERT_EQ(runModel("other.json", {"Shelf"}, "2024-03-05").exitCode, 0);
    writeFile(_out + "MemberWrapper.h", "// edited\n");

    // Loan is renamed Lending, in the model and in the list; Member leaves the list.
    const std::vector<std::string> tables = {"Book", "Lending", "Member"};
    const std::vector<std::string> named = {"--table", "Book", "--table", "Lending", "--prune-other-tables"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), named.begin(), named.end());
        return more;
    };
    const std::vector<std::string> gone = {"LoanWrapper.cpp", "LoanWrapper.h", "MemberWrapper.cpp", "Test_LoanWrapper_20240305.cs",
                                           "Test_MemberWrapper_20240305.cs"};
    std::string extra, removed;
    for (const std::string& name : gone) {
        extra += "extra: " + _out + name + "\n";
        removed += "wrapgen: removed " + _out + name + "\n";
    }
    const Outcome checked = run(tables, "2024-03-05", with({"--check"}));
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, "missing: " + _out + "LendingWrapper.h\n" + "missing: " + _out + "LendingWrapper.cpp\n" + "missing: " + _out +
                               "Test_LendingWrapper_20240305.cs\n" + extra);

    const Outcome pruned = run(tables, "2024-03-05", with({"--prune"}));
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    EXPECT_EQ(pruned.err, "wrapgen: warning: kept " + _out + "MemberWrapper.h, which the model no longer makes: "
                                                              "it was changed since a run wrote it\n" +
                              removed + "wrapgen: 6 files: 3 written, 3 up to date, 5 removed\n");
    std::set<std::string> expected = {"MemberWrapper.h"};
    for (const char* table : {"Book", "Lending", "Shelf"})
        for (const std::string& name : filesOf(table, "20240305")) expected.insert(name);
    EXPECT_EQ(namesIn(listing(_out)), expected);
    EXPECT_EQ(run(tables, "2024-03-05", with({"--check"})).exitCode, 0);
    EXPECT_EQ(runModel("other.json", {"Shelf"}, "2024-03-05", {"--check"}).exitCode, 0);
}

// The files --prune removes go in the same all-or-nothing move as the files written: when a rename is
// refused part-way, every file comes back, the removed ones too, and the manifest is as it was.
TEST_F(Prune, RefusedRemovalPutsEveryFileBack) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "refuses renames with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    ASSERT_EQ(run({"Book", "Loan"}, "2024-03-04").exitCode, 0);
    writeFile(_out + "BookWrapper.h", "edited");
    ageFiles(_out);
    const auto before = listing(_out);
    const Preloaded shim(WRAPGEN_RENAME_SHIM);
    // Loan's files go first, then its scaffold of the day before, which cannot be moved away.
    const ScopedEnv refuse("WRAPGEN_REFUSE_RENAMES", "Test_LoanWrapper_20240304.cs");
    const Outcome pruned = run({"Book"}, "2024-03-05", {"--prune"});
    EXPECT_EQ(pruned.exitCode, 1);
    EXPECT_EQ(pruned.err, "wrapgen: error: cannot remove " + _out + "Test_LoanWrapper_20240304.cs: Permission denied; nothing was changed\n");
    EXPECT_EQ(listing(_out), before);
#endif
}

// Two runs of one model with --prune into one folder at once, the other run's start to end coming
// between this run's look at the folder and its first rename (the shim runs it there: no timing).
// This run finds yesterday's scaffolds gone already, which counts as removed, and keeps the other
// run's new files whatever happens: they stay, or, when a rename of this run's is refused, come back
// as the very files the other run made.
TEST_F(Prune, TwoRunsAtOnceKeepEachOthersFiles) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "runs the other run from a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const std::vector<std::string> tables = {"Book", "Loan"};
    const std::string snapshot = path("snapshot");
    // The folder's entries with their inode numbers, but a staging directory's.
    const std::string entries = "ls -ai '" + _out + "' | grep -v wrapgen-staging";
    const struct {
        const char* what;
        const char* refused;  // a rename of this run's that fails
    } cases[] = {{"both succeed", nullptr}, {"a rename of the second is refused", "Test_LoanWrapper_20240305.cs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(_out);
        ASSERT_EQ(run(tables, "2024-03-04").exitCode, 0);
        const std::string other = "env -u WRAPGEN_REFUSE_RENAMES '" + std::string(WRAPGEN_EXE) + "' --model '" + path("model.json") +
                                  "' --out '" + _out + "' --date 2024-03-05 --prune --quiet 2>'" + path("other.err") + "'; " +
                                  entries + " >'" + snapshot + "'";
        const Preloaded shim(WRAPGEN_RENAME_SHIM);
        const ScopedEnv race("WRAPGEN_RACE_RUN", other);
        const ScopedEnv refuse("WRAPGEN_REFUSE_RENAMES", c.refused ? std::optional<std::string>(c.refused) : std::nullopt);
        const Outcome second = run(tables, "2024-03-05", {"--prune"});
        ASSERT_TRUE(fs::exists(snapshot)) << "the other run did not run";
        EXPECT_EQ(readFile(path("other.err")), "");
        if (!c.refused) {
            EXPECT_EQ(second.exitCode, 0) << second.err;
            EXPECT_EQ(second.err, "wrapgen: removed " + _out + "Test_BookWrapper_20240304.cs\n" + "wrapgen: removed " + _out +
                                      "Test_LoanWrapper_20240304.cs\n" + "wrapgen: 6 files: 2 written, 4 up to date, 2 removed\n");
        } else {
            EXPECT_EQ(second.exitCode, 1);
            EXPECT_EQ(second.err, "wrapgen: error: cannot replace " + _out + "Test_LoanWrapper_20240305.cs: Permission denied; nothing was changed\n");
            EXPECT_EQ(testing_support::processes::shell(entries, {}).out, readFile(snapshot));
        }
        std::set<std::string> expected;
        for (const std::string& table : tables)
            for (const std::string& name : filesOf(table, "20240305")) expected.insert(name);
        EXPECT_EQ(namesIn(listing(_out)), expected);
        const Outcome checked = run(tables, "2024-03-05", {"--check"});
        EXPECT_EQ(checked.exitCode, 0) << checked.out;
        // The manifest lists today's files, once each.
        const std::string manifest = readFile(_out + kManifest);
        EXPECT_EQ(std::count(manifest.begin(), manifest.end(), '\n'), 8) << manifest;
        fs::remove(snapshot);
    }
#endif
}

// A scaffold edited in place (through the same file, as an editor that writes in place does) after
// the run first looked at it, before the run removes it: it is kept, and the user's from then on.
// The edit comes at the run's first rename, from the shim.
TEST_F(Prune, FileEditedInPlaceWhileTheRunMovesIsKept) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "edits the file from a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    ASSERT_EQ(run({"Book"}, "2024-03-04").exitCode, 0);
    const std::string yesterday = _out + "Test_BookWrapper_20240304.cs";
    const Preloaded shim(WRAPGEN_RENAME_SHIM);
    const ScopedEnv race("WRAPGEN_RACE_RUN", "printf '// mine\\n' >>'" + yesterday + "'");
    const Outcome pruned = run({"Book"}, "2024-03-05", {"--prune"});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    EXPECT_EQ(pruned.err, "wrapgen: warning: kept " + yesterday + ", which the model no longer makes: it was changed since a run wrote it\n"
                          "wrapgen: 3 files: 1 written, 2 up to date, 0 removed\n");
    ASSERT_TRUE(fs::exists(yesterday));
    EXPECT_NE(readFile(yesterday).find("// mine\n"), std::string::npos);
#endif
}

// Another user who may write into the folder swaps a stale file for one of theirs just before the
// run moves it away, and puts yet another file at its name before the run can give theirs back
// (without hard links, as on a file system that has none): the run replaces nothing, fails, and
// leaves the file it moved by mistake in its staging folder, which then has no marker, so that no
// run removes it. The shim does both at the moments of the renames.
TEST_F(Prune, FileSwappedInWhileItIsRemovedIsNeitherLostNorPutOverAnother) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "swaps the file from a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    ASSERT_EQ(run({"Book"}, "2024-03-04").exitCode, 0);
    const std::string name = "Test_BookWrapper_20240304.cs";
    const std::string yesterday = _out + name;
    const Preloaded shim(WRAPGEN_RENAME_SHIM);
    const ScopedEnv noLinks("WRAPGEN_REFUSE_LINKS", "1");
    const ScopedEnv swapAt("WRAPGEN_RACE_AT", name);
    const ScopedEnv swap("WRAPGEN_RACE_RUN", "mv '" + yesterday + "' '" + path("aside") + "' && printf theirs >'" + yesterday + "'");
    const ScopedEnv takeAt("WRAPGEN_RACE_AT_2", ".wrapgen-pruned-" + name);
    const ScopedEnv take("WRAPGEN_RACE_RUN_2", "printf newcomer >'" + yesterday + "'");
    const Outcome pruned = run({"Book"}, "2024-03-05", {"--prune"});
    EXPECT_EQ(pruned.exitCode, 1);
    EXPECT_EQ(pruned.err.rfind("wrapgen: error: cannot remove " + yesterday +
                                   ": it was replaced meanwhile, and again before the file that replaced it could go back (it is in " + _out +
                                   ".wrapgen-staging-",
                               0),
              0u)
        << pruned.err;
    EXPECT_EQ(readFile(yesterday), "newcomer");
    const std::vector<fs::path> kept = stagingIn(_out);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0] / (".wrapgen-pruned-" + name)), "theirs");
    EXPECT_FALSE(fs::exists(kept[0] / ".wrapgen-lock"));
    EXPECT_FALSE(fs::exists(_out + "Test_BookWrapper_20240305.cs"));
    // No later run removes it.
    ASSERT_EQ(run({"Book"}, "2024-03-05", {"--quiet"}).exitCode, 0);
    EXPECT_EQ(stagingIn(_out), kept);
#endif
}

// --prune and --check look at one stale file at a time, and --prune removes them one at a time: a
// folder of more stale files than the run may have open at once has every one removed, and every one
// reported beforehand, none forgotten.
TEST_F(Prune, StaleFilesBeyondTheOpenFileLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "limits the open files with prlimit, which Windows does not have";
#else
    std::vector<std::string> tables;
    for (int t = 0; t < 40; ++t) tables.push_back("T" + std::to_string(t));
    for (const char* day : {"2024-03-03", "2024-03-04"}) ASSERT_EQ(run(tables, day, {"--quiet"}).exitCode, 0);
    const std::vector<std::string> today = {WRAPGEN_EXE, "--model", path("model.json"), "--out", _out, "--date", "2024-03-05"};
    auto limited = [&](const std::string& files, std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.begin(), "--nofile=" + files + ":" + files);
        args.insert(args.end(), more.begin(), more.end());
        return runProgram("prlimit", args);
    };
    const Outcome checked = limited("32", today, {"--check"});
    EXPECT_EQ(checked.exitCode, 1) << checked.err;
    EXPECT_EQ(std::count(checked.out.begin(), checked.out.end(), '\n'), 40 + 80) << checked.out;
    EXPECT_NE(checked.out.find("extra: " + _out + "Test_T39Wrapper_20240303.cs\n"), std::string::npos) << checked.out;
    const Outcome pruned = limited("32", today, {"--prune", "--quiet"});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    EXPECT_EQ(pruned.err, "");
    std::set<std::string> expected;
    for (const std::string& table : tables)
        for (const std::string& name : filesOf(table, "20240305")) expected.insert(name);
    EXPECT_EQ(namesIn(listing(_out)), expected);
#endif
}

// A staging folder that the run made but could not open (no descriptor left) goes again, and the run
// names the reason.
TEST_F(Prune, StagingFolderThatCannotBeOpenedGoesAgain) {
#if defined(_WIN32)
    GTEST_SKIP() << "limits the open files with prlimit, which Windows does not have";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's runtime needs more descriptors as the tool starts than the tool has open when it makes the folder";
#else
    writeFile(path("model.json"), modelOf({"Book"}));
    const std::string fresh = path("fresh");
    // That is at the lowest limit that the tool starts with and speaks at: the dynamic loader needs
    // one more than the descriptors that the tool inherits, and fails in words of its own without it.
    Outcome none{127, "", ""};
    for (int files = 3; files < 64 && none.err.rfind("wrapgen: ", 0) != 0; ++files)
        none = runProgram("prlimit", {"--nofile=" + std::to_string(files) + ":" + std::to_string(files), WRAPGEN_EXE, "--model",
                                      path("model.json"), "--out", fresh, "--date", "2024-03-05"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "wrapgen: error: cannot write the output folder " + fresh + ": Too many open files\n");
    EXPECT_TRUE(stagingIn(_scratch.path()).empty());
#endif
}

// A manifest that a run did not write is not followed: damaged, hostile (names that lead out of the
// folder or into another), a link, another user's. It is ignored whole, with a warning, and replaced
// by the run's own; nothing is removed, in the folder or outside it. A listed file that is a link now
// is kept, and what it leads to is not touched.
TEST_F(Prune, ManifestThatNoRunWroteRemovesNothing) {
    const std::vector<std::string> tables = {"Book"};
    ASSERT_EQ(run(tables, "2024-03-04").exitCode, 0);
    const std::string manifest = readFile(_out + kManifest);
    const std::string yesterday = "Test_BookWrapper_20240304.cs";
    // The hash and table of yesterday's scaffold, as the run wrote them: "HASH Book ".
    const std::size_t line = manifest.find(" " + yesterday + "\n");
    ASSERT_NE(line, std::string::npos) << manifest;
    const std::string hashAndTable = manifest.substr(manifest.rfind('\n', line) + 1, line - manifest.rfind('\n', line));
    const std::string header = manifest.substr(0, manifest.find('\n') + 1);
    // Files of the same bytes, where a hostile manifest points.
    fs::create_directories(path("victim"));
    fs::create_directories(_out + "sub");
    for (const std::string& at : {path("victim/") + yesterday, _out + "sub/" + yesterday}) writeFile(at, readFile(_out + yesterday));
    const std::string outside = path("victim/") + yesterday;
    const struct {
        const char* what;
        std::string text;  // of the manifest; empty: none at all
        const char* warned;
    } cases[] = {
        {"no manifest", "", nullptr},
        {"cut short", manifest.substr(0, manifest.size() - 1), "no line end"},
        {"another header", "# some other list\n" + manifest.substr(header.size()), "line 1: not the header of a manifest"},
        {"not a hash", header + "xyz Book " + yesterday + "\n", "line 2: not a hash, a table and a generated file's name"},
        {"bytes of no text", std::string("\0\x01\xff\n", 4), "line 1: not the header of a manifest"},
        {"a name twice", header + hashAndTable + yesterday + "\n" + "model a.json\n" + hashAndTable + yesterday + "\n", "is listed twice"},
        {"a model of no path", header + "model \n" + hashAndTable + yesterday + "\n", "line 2: not a model's path"},
        {"a model twice", header + "model a.json\nmodel b%2Fc\nmodel a.json\n", "line 4: the model a.json is listed twice"},
        {"a way out of the folder", header + hashAndTable + "../victim/" + yesterday + "\n", "line 2: not a hash"},
        {"an absolute path", header + hashAndTable + outside + "\n", "line 2: not a hash"},
        {"a name with a separator", header + hashAndTable + "sub/" + yesterday + "\n", "line 2: not a hash"},
        {"a name with a backslash", header + hashAndTable + "sub\\" + yesterday + "\n", "line 2: not a hash"},
        {"a stream name", header + hashAndTable + yesterday + ":hidden\n", "line 2: not a hash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text.empty()) fs::remove(_out + kManifest);
        else writeFile(_out + kManifest, c.text);
        const auto before = listing(_out);
        const Outcome pruned = run(tables, "2024-03-05", {"--prune"});
        ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
        if (c.warned) {
            EXPECT_EQ(pruned.err.rfind("wrapgen: warning: ignored " + _out + kManifest + ", the list of the files that earlier runs wrote: ", 0), 0u)
                << pruned.err;
            EXPECT_NE(pruned.err.find(c.warned), std::string::npos) << pruned.err;
        } else {
            EXPECT_EQ(pruned.err.find("warning"), std::string::npos) << pruned.err;
        }
        EXPECT_NE(pruned.err.find(", 0 removed\n"), std::string::npos) << pruned.err;
        // A listing names a link by what it leads to: the manifest's link is "../elsewhere.manifest".
        for (const auto& [name, entry] : before) {
            if (name.find("manifest") == std::string::npos) {
                EXPECT_EQ(listing(_out)[name], entry) << name;
            }
        }
        EXPECT_EQ(readFile(outside), readFile(_out + "sub/" + yesterday));
        // The run's own manifest, which knows today's files only: yesterday's scaffold is the user's.
        EXPECT_EQ(run(tables, "2024-03-05", {"--check"}).out, "");
        fs::remove(_out + "Test_BookWrapper_20240305.cs");
    }

#if !defined(_WIN32)
    // The manifest a symbolic link to a manifest of this folder that a run wrote; another user's
    // manifest; a listed file that is a link now to a file of the same bytes.
    writeFile(path("elsewhere.manifest"), manifest);
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* warned;
    } odd[] = {
        {"a link", [&] { fs::create_symlink(path("elsewhere.manifest"), _out + kManifest); }, "ignored"},
        {"another user's", [&] {
             writeFile(_out + kManifest, manifest);
             ASSERT_EQ(lchown((_out + kManifest).c_str(), 65534, 65534), 0);
         }, "ignored"},
        {"a listed file that is a link", [&] {
             writeFile(_out + kManifest, manifest);
             fs::remove(_out + yesterday);
             fs::create_symlink(outside, _out + yesterday);
         }, "kept"},
    };
    for (const auto& c : odd) {
        SCOPED_TRACE(c.what);
        if (geteuid() != 0 && std::string(c.what) == "another user's") continue;  // only root gives a file away
        fs::remove(_out + kManifest);
        if (!fs::is_symlink(_out + yesterday)) writeFile(_out + yesterday, readFile(outside));
        c.prepare();
        const auto before = listing(_out);
        const Outcome pruned = run(tables, "2024-03-06", {"--prune"});
        ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
        EXPECT_EQ(pruned.err.rfind(std::string("wrapgen: warning: ") + c.warned + " " + _out, 0), 0u) << pruned.err;
        EXPECT_NE(pruned.err.find(", 0 removed\n"), std::string::npos) << pruned.err;
        EXPECT_TRUE(fs::exists(fs::symlink_status(_out + yesterday))) << pruned.err;
        EXPECT_EQ(readFile(outside), readFile(_out + "sub/" + yesterday));
        EXPECT_EQ(readFile(path("elsewhere.manifest")), manifest);
        // A listing names a link by what it leads to: the manifest's link is "../elsewhere.manifest".
        for (const auto& [name, entry] : before) {
            if (name.find("manifest") == std::string::npos) {
                EXPECT_EQ(listing(_out)[name], entry) << name;
            }
        }
        fs::remove(_out + "Test_BookWrapper_20240306.cs");
    }
#endif
}

}  // namespace
