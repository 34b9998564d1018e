// End-to-end tests of the manifest as the runs of several models, and of earlier versions, leave it
// in one output folder: whose entries are whose, the first form of it, and line ends that a checkout
// may change.

#include "PruneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#  include "CliProcesses.h"

#  include <csignal>
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The names of these tables' files of that day.
std::set<std::string> filesOfAll(const std::vector<std::string>& tables, const std::string& day) {
    std::set<std::string> names;
    for (const std::string& table : tables)
        for (const std::string& name : filesOf(table, day)) names.insert(name);
    return names;
}

std::string foldedName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name;
}

// The entry lines of a manifest, its header and model lines left out.
std::string entryLines(const std::string& manifest) {
    std::string lines;
    for (std::size_t at = manifest.find('\n') + 1; at < manifest.size();) {
        const std::size_t end = manifest.find('\n', at) + 1;
        if (manifest.compare(at, 6, "model ") != 0) lines += manifest.substr(at, end - at);
        at = end;
    }
    return lines;
}

// Two models write into one folder, as two items of a build may: each one's run checks, prunes and
// reports only what its own model wrote, and a table that leaves one model takes only its own files.
TEST_F(Prune, ModelsThatShareAFolderKeepTheirFilesApart) {
    const std::vector<std::string> shop = {"Book", "Loan"};
    const std::vector<std::string> other = {"Member", "Fee"};
    ASSERT_EQ(runModel("shop.json", shop, "2024-03-04").exitCode, 0);
    ASSERT_EQ(runModel("other.json", other, "2024-03-04").exitCode, 0);

    const Outcome checked = runModel("shop.json", shop, "2024-03-04", {"--check"});
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.out, "");
    const Outcome pruned = runModel("shop.json", shop, "2024-03-05", {"--prune"});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    EXPECT_EQ(pruned.err, "wrapgen: removed " + _out + "Test_BookWrapper_20240304.cs\n" + "wrapgen: removed " + _out +
                              "Test_LoanWrapper_20240304.cs\n" + "wrapgen: 6 files: 2 written, 4 up to date, 2 removed\n");
    EXPECT_EQ(runModel("other.json", other, "2024-03-04", {"--check"}).exitCode, 0);

    // Member leaves the other model: its files go, the first model's stay.
    const Outcome left = runModel("other.json", {"Fee"}, "2024-03-04", {"--prune", "--quiet"});
    ASSERT_EQ(left.exitCode, 0) << left.err;
    std::set<std::string> expected = filesOfAll(shop, "20240305");
    expected.merge(filesOfAll({"Fee"}, "20240304"));
    EXPECT_EQ(namesIn(listing(_out)), expected);
    for (const auto& [file, tables, day] : {std::tuple{"shop.json", shop, "2024-03-05"}, {"other.json", std::vector<std::string>{"Fee"}, "2024-03-04"}}) {
        const Outcome clean = runModel(file, tables, day, {"--check"});
        EXPECT_EQ(clean.exitCode, 0) << file << ": " << clean.out;
    }
    // Each model under its path from the folder.
    const std::string manifest = readFile(_out + kManifest);
    EXPECT_NE(manifest.find("\nmodel ../other.json\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\nmodel ../shop.json\n"), std::string::npos) << manifest;
}

// Two models' runs into one folder at once, as two commands of a parallel build: the other model's
// run starts just before this one puts its manifest in place (the shim runs it there: no timing),
// and goes on while this one ends, or waits for it to end, as it says. Each manifest keeps the other
// model's newest entries, so that the other model's next run prunes what it wrote.
TEST_F(Prune, RunsOfTwoModelsAtOnceKeepEachOthersEntries) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "runs the other run from a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    ASSERT_EQ(runModel("shop.json", {"Book"}, "2024-03-04").exitCode, 0);
    ASSERT_EQ(runModel("other.json", {"Member"}, "2024-03-04").exitCode, 0);
    const std::string ended = path("other.ended");
    const std::string other = "'" + std::string(WRAPGEN_EXE) + "' --model '" + path("other.json") + "' --out '" + _out +
                              "' --date 2024-03-05 --prune 2>'" + path("other.err") + "'";
    // Until the other run has ended or waits for this one.
    const std::string race = "(" + other + "; echo $? >'" + ended + "') & while [ ! -e '" + ended + "' ] && ! grep -q 'waiting for' '" +
                             path("other.err") + "' 2>/dev/null; do sleep 0.01; done";
    {
        const Preloaded shim(WRAPGEN_RENAME_SHIM);
        const ScopedEnv at("WRAPGEN_RACE_AT", std::string(kManifest));
        const ScopedEnv run("WRAPGEN_RACE_RUN", race);
        const Outcome shop = runModel("shop.json", {"Book"}, "2024-03-05", {"--prune", "--quiet"});
        EXPECT_EQ(shop.exitCode, 0) << shop.err;
    }
    for (int waited = 0; !fs::exists(ended) && waited < 12000; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(ended)) << "the other run did not end";
    EXPECT_EQ(readFile(ended), "0\n") << readFile(path("other.err"));
    EXPECT_EQ(readFile(path("other.err")).rfind("wrapgen: waiting for another run to write " + _out + kManifest + "\n", 0), 0u)
        << readFile(path("other.err"));

    const Outcome next = runModel("other.json", {"Member"}, "2024-03-06", {"--prune", "--quiet"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    std::set<std::string> expected = filesOfAll({"Book"}, "20240305");
    expected.merge(filesOfAll({"Member"}, "20240306"));
    EXPECT_EQ(namesIn(listing(_out)), expected) << readFile(_out + kManifest);
#endif
}

// A run that waits for another to write the manifest, which a signal then stops, puts back what it
// changed, as a run stopped at any other step does. The other run is this test, which holds the lock.
TEST_F(Prune, RunStoppedWhileWaitingForTheManifestChangesNothing) {
#if defined(_WIN32)
    GTEST_SKIP() << "sends POSIX signals";
#else
    ASSERT_EQ(run({"Book"}, "2024-03-04").exitCode, 0);
    const auto before = listing(_out);
    const int lock = open((_out + ".wrapgen-manifest-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    processes::BackgroundRun other({"--model", path("model.json"), "--out", _out, "--date", "2024-03-05", "--prune"}, _scratch.path());
    ASSERT_TRUE(other.started());
    // A hang, not slowness, would end this loop by its time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!other.ended() && other.err().find("waiting for") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    other.signal(SIGINT);
    const int status = other.waitFor();
    close(lock);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status << ": " << other.err();
    EXPECT_EQ(other.err(), "wrapgen: waiting for another run to write " + _out + kManifest + "\n" +
                               "wrapgen: error: interrupted by SIGINT: nothing was changed\n");
    fs::remove(_out + ".wrapgen-manifest-lock");
    EXPECT_EQ(listing(_out), before);
#endif
}

// Two models' runs make one new folder at once, and the other model's staging folder becomes it
// first (the shim wins the race, at the moment this run renames its staging folder: no timing):
// this run's manifest, written into a folder that is there after all, keeps the other's entries.
TEST_F(Prune, RunThatLosesTheRaceForANewFolderKeepsTheOtherModelsEntries) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "wins the race with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    // The winner beside the folder, so that the other model's path from it is the same.
    const std::string winner = path("winner") + "/";
    ASSERT_EQ(wrapgen({"--model", model("other.json", modelOf({"Member"})), "--out", winner, "--date", "2024-03-04"}).exitCode, 0);
    {
        const Preloaded shim(WRAPGEN_RENAME_SHIM);
        const ScopedEnv raceOut("WRAPGEN_RACE_OUT", path("out"));
        const ScopedEnv raceWinner("WRAPGEN_RACE_WINNER", path("winner"));
        const Outcome shop = runModel("shop.json", {"Book"}, "2024-03-04", {"--quiet"});
        ASSERT_EQ(shop.exitCode, 0) << shop.err;
    }
    ASSERT_FALSE(fs::exists(winner)) << "the shim did not win the race";
    const Outcome next = runModel("other.json", {"Member"}, "2024-03-05", {"--prune", "--quiet"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    std::set<std::string> expected = filesOfAll({"Book"}, "20240304");
    expected.merge(filesOfAll({"Member"}, "20240305"));
    EXPECT_EQ(namesIn(listing(_out)), expected) << readFile(_out + kManifest);
#endif
}

// A manifest of the first form names no model. Its lines are taken over table by table: each by the
// first run of a model that makes files of that table, which prunes them as its own from then on;
// those of a table that no run makes any more stay as they are, pruned by none, and a run whose
// model lacks their table neither reports nor touches them.
TEST_F(Prune, ManifestOfTheFirstFormIsTakenOverTableByTable) {
    ASSERT_EQ(runModel("shop.json", {"Book", "Loan"}, "2024-03-04").exitCode, 0);
    ASSERT_EQ(runModel("other.json", {"Member"}, "2024-03-04").exitCode, 0);
    // A table that left its model before: its file, which a run wrote, and its line.
    const std::string lines = entryLines(readFile(_out + kManifest));
    const std::size_t book = lines.find(" Book BookWrapper.h\n");
    ASSERT_NE(book, std::string::npos) << lines;
    fs::copy_file(_out + "BookWrapper.h", _out + "GoneWrapper.h");
    writeFile(_out + kManifest, "# wrapgen manifest 1: XXH3-64 of the bytes written, table, file name\n" + lines +
                                    lines.substr(book - 16, 16) + " Gone GoneWrapper.h\n");

    const Outcome checked = runModel("shop.json", {"Book", "Loan"}, "2024-03-05", {"--check"});
    EXPECT_EQ(checked.out, "missing: " + _out + "Test_BookWrapper_20240305.cs\n" + "missing: " + _out + "Test_LoanWrapper_20240305.cs\n" +
                               "extra: " + _out + "Test_BookWrapper_20240304.cs\n" + "extra: " + _out + "Test_LoanWrapper_20240304.cs\n");
    const Outcome shop = runModel("shop.json", {"Book", "Loan"}, "2024-03-05", {"--prune"});
    ASSERT_EQ(shop.exitCode, 0) << shop.err;
    EXPECT_EQ(shop.err, "wrapgen: removed " + _out + "Test_BookWrapper_20240304.cs\n" + "wrapgen: removed " + _out +
                            "Test_LoanWrapper_20240304.cs\n" + "wrapgen: 6 files: 2 written, 4 up to date, 2 removed\n");
    const Outcome other = runModel("other.json", {"Member"}, "2024-03-05", {"--prune"});
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(other.err, "wrapgen: removed " + _out + "Test_MemberWrapper_20240304.cs\n" + "wrapgen: 3 files: 1 written, 2 up to date, 1 removed\n");

    std::set<std::string> expected = filesOfAll({"Book", "Loan", "Member"}, "20240305");
    expected.insert("GoneWrapper.h");
    EXPECT_EQ(namesIn(listing(_out)), expected);
    EXPECT_EQ(runModel("shop.json", {"Book", "Loan"}, "2024-03-05", {"--check"}).out, "");
    EXPECT_EQ(runModel("other.json", {"Member"}, "2024-03-05", {"--check"}).out, "");
    // The line of no model's first, then each model's.
    const std::string manifest = readFile(_out + kManifest);
    EXPECT_EQ(manifest.substr(manifest.find('\n') + 1, 17 + 19), lines.substr(book - 16, 17) + "Gone GoneWrapper.h\n") << manifest;
}

// A manifest whose lines end in CR LF, as a checkout may give a folder that is checked in, is read as
// it is, and the next run that writes gives it LF line ends again.
TEST_F(Prune, ManifestWithCrLfLineEndsIsRead) {
    ASSERT_EQ(run({"Book"}, "2024-03-04").exitCode, 0);
    std::string manifest = readFile(_out + kManifest);
    std::string crlf;
    for (const char c : manifest) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(_out + kManifest, crlf);
    EXPECT_EQ(run({"Book"}, "2024-03-05", {"--check"}).out,
              "missing: " + _out + "Test_BookWrapper_20240305.cs\n" + "extra: " + _out + "Test_BookWrapper_20240304.cs\n");
    const Outcome pruned = run({"Book"}, "2024-03-05", {"--prune"});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    EXPECT_EQ(pruned.err, "wrapgen: removed " + _out + "Test_BookWrapper_20240304.cs\n" + "wrapgen: 3 files: 1 written, 2 up to date, 1 removed\n");
    EXPECT_EQ(readFile(_out + kManifest).find('\r'), std::string::npos);
}

// A table renamed in case only ("item" to "Item") makes files whose names differ from the old ones in
// case only: two files where the file system tells them apart, and --check and --prune deal with the
// old ones as with any other table's that left; one file where it does not, which is then the new
// table's, and nothing is extra.
TEST_F(Prune, TableRenamedInCaseOnlyLeavesNoFileUnlisted) {
    ASSERT_EQ(run({"item"}, "2024-03-04").exitCode, 0);
    // Whether names that differ in case only are one file here.
    writeFile(_out + "probe", "");
    const bool foldsCase = fs::exists(_out + "PROBE");
    fs::remove(_out + "probe");

    const std::string extra = "extra: " + _out + "Test_itemWrapper_20240304.cs\n" + "extra: " + _out + "itemWrapper.cpp\n" + "extra: " +
                              _out + "itemWrapper.h\n";
    // Without --prune the old files stay, and listed.
    ASSERT_EQ(run({"Item"}, "2024-03-04", {"--quiet"}).exitCode, 0);
    const Outcome checked = run({"Item"}, "2024-03-04", {"--check"});
    EXPECT_EQ(checked.out, foldsCase ? "" : extra);
    const Outcome pruned = run({"Item"}, "2024-03-04", {"--prune"});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err;
    // Where names fold alike, a file replaced keeps the name it had.
    std::set<std::string> names;
    for (const std::string& name : namesIn(listing(_out))) names.insert(foldsCase ? foldedName(name) : name);
    std::set<std::string> expected;
    for (const std::string& name : filesOfAll({"Item"}, "20240304")) expected.insert(foldsCase ? foldedName(name) : name);
    EXPECT_EQ(names, expected);
    if (!foldsCase) {
        EXPECT_EQ(pruned.err, "wrapgen: removed " + _out + "Test_itemWrapper_20240304.cs\n" + "wrapgen: removed " + _out +
                                  "itemWrapper.cpp\n" + "wrapgen: removed " + _out + "itemWrapper.h\n" +
                                  "wrapgen: 3 files: 0 written, 3 up to date, 3 removed\n");
    }
    EXPECT_EQ(run({"Item"}, "2024-03-04", {"--check"}).out, "");
}

}  // namespace
