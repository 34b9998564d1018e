// End-to-end tests of what the tool does to an output folder beyond writing its files: the exit codes
// of --check and --diff, and putting back what a failed move replaced.

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// --check and --diff exit as diff does: 0 when every file is up to date, 1 only when files differ,
// 2 for whatever went wrong, so that CI can tell a stale folder from a broken model or run.
TEST_F(Cli, CheckAndDiffExitOneOnlyForDifferencesAndTwoForTrouble) {
    const std::string out = path("out") + "/";
    const std::vector<std::string> shop = {"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item"};
    ASSERT_EQ(wrapgen(shop).exitCode, 0);
    const std::string column = R"({"id": 1, "name": "code", "type": 1}, {"id": 2, "name": "photo", "type": 4})";
    // A key column of a blob type: refused by the generator, or by the loader; either way no check.
    const std::string blobKey = model("blob-key.json", R"({"tables": [{"name": "Item", "columns": [)" + column +
                                                           R"(], "delInterfaces": [{"name": "D", "paraSpec": "2"}]}]})");
    const std::string notJson = model("broken.json", "{\"tables\": [");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {"every file up to date", shop, 0},
        {"another day's scaffold is missing", {"--model", kShop, "--out", out, "--date", "2024-03-06", "--table", "Item"}, 1},
        {"a model that is no JSON", {"--model", notJson, "--out", out}, 2},
        {"a model file that is not there", {"--model", path("none.json"), "--out", out}, 2},
        {"a table that the generator refuses", {"--model", blobKey, "--out", out}, 2},
        {"an unknown table", {"--model", kShop, "--out", out, "--table", "Nope"}, 2},
#if !defined(_WIN32)
        // Its file name is longer than any file system takes: it cannot be looked at.
        {"a file that cannot be checked",
         {"--model", model("long.json", R"({"tables": [{"name": ")" + std::string(250, 'N') + R"("}]})"), "--out", out}, 2},
#endif
    };
    for (const char* mode : {"--check", "--diff"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode) + ": " + c.what);
            std::vector<std::string> args = c.args;
            args.push_back(mode);
            const Outcome run = wrapgen(args);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
            if (c.exitCode == 2) {
                EXPECT_NE(run.err.find("error"), std::string::npos) << run.err;
            } else {
                EXPECT_EQ(run.err, "");
            }
        }
        // Differences that could not be printed are trouble too: the result did not arrive.
        std::vector<std::string> args = cases[1].args;
        args.push_back(mode);
        EXPECT_EQ(runProgram(WRAPGEN_EXE, args, OutputTo::ReadOnlyFile).exitCode, 2) << mode;
    }
}

// With --message-format msbuild each file that --check finds is a canonical line of its own, placed
// at the file, which MSBuild lists as an error with its code; --diff gives the line before the diff.
TEST_F(Cli, CheckInTheMSBuildFormGivesEachFileACanonicalLine) {
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Item",
                                           "--message-format", "msbuild"};
    ASSERT_EQ(wrapgen(args).exitCode, 0);
    writeFile(out + "ItemWrapper.cpp", "edited");
    fs::remove(out + "Test_ItemWrapper_20240305.cs");
    const std::string lines = out + "ItemWrapper.cpp : error WG6002: stale: not what the model makes; a run replaces it\n" +
                              out + "Test_ItemWrapper_20240305.cs : error WG6001: missing: not there; a run of the model makes it\n";
    std::vector<std::string> check = args;
    check.push_back("--check");
    const Outcome checked = wrapgen(check);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, lines);
    check.back() = "--diff";
    const Outcome diffed = wrapgen(check);
    EXPECT_EQ(diffed.exitCode, 1);
    EXPECT_EQ(diffed.out.rfind(out + "ItemWrapper.cpp : error WG6002: ", 0), 0u) << diffed.out;
    EXPECT_NE(diffed.out.find("\n" + out + "Test_ItemWrapper_20240305.cs : error WG6001: "), std::string::npos) << diffed.out;
    EXPECT_NE(diffed.out.find("+++ b/"), std::string::npos) << diffed.out;
}

#if defined(WRAPGEN_RENAME_SHIM)
// The file names of a run of Customer and Item, in run order.
std::vector<std::string> customerAndItemFiles() {
    std::vector<std::string> names;
    for (const char* table : {"Customer", "Item"})
        names.insert(names.end(), {std::string(table) + "Wrapper.h", std::string(table) + "Wrapper.cpp",
                                   "Test_" + std::string(table) + "Wrapper_20240305.cs"});
    return names;
}
#endif

// When a rename is refused part-way and the run puts back what it replaced, a symbolic link that it
// replaced comes back itself, one that leads nowhere too, and nothing it leads to is touched: its
// mode stays what the user gave it.
TEST_F(Cli, RefusedRenamePutsBackSymbolicLinksThemselves) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "refuses renames with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const std::string out = path("out") + "/";
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Customer",
                                           "--table", "Item"};
    ASSERT_EQ(wrapgen(args).exitCode, 0);
    writeFile(path("private.h"), "the user's own");
    fs::permissions(path("private.h"), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(out + "CustomerWrapper.h");
    fs::create_symlink(path("private.h"), out + "CustomerWrapper.h");
    fs::remove(out + "CustomerWrapper.cpp");
    fs::create_symlink(path("nowhere"), out + "CustomerWrapper.cpp");
    writeFile(out + "ItemWrapper.cpp", "edited");
    const Preloaded shim(WRAPGEN_RENAME_SHIM);
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "with hard links" : "without hard links");
        const ScopedEnv noLinks("WRAPGEN_REFUSE_LINKS", links ? std::nullopt : std::optional<std::string>("1"));
        const ScopedEnv refuse("WRAPGEN_REFUSE_RENAMES", "ItemWrapper.cpp");
        const Outcome run = wrapgen(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "wrapgen: error: cannot replace " + out + "ItemWrapper.cpp: Permission denied; nothing was changed\n");
        EXPECT_EQ(fs::read_symlink(out + "CustomerWrapper.h"), path("private.h"));
        EXPECT_EQ(fs::read_symlink(out + "CustomerWrapper.cpp"), path("nowhere"));
        EXPECT_EQ(fs::status(path("private.h")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(path("private.h")), "the user's own");
        EXPECT_FALSE(fs::exists(path("nowhere")));
        EXPECT_EQ(readFile(out + "ItemWrapper.cpp"), "edited");
    }
#endif
}

// Two runs make the same new output folder at once, and the other one's staging folder becomes it
// first: this run then takes the path of a run into a folder that is there. It compares its files
// with the other run's, leaves those that hold the same bytes as they are, and keeps each file that it
// replaces, so that a refused rename puts every one of them back. The race is won by the shim, at the
// moment this run renames its staging folder: no timing.
TEST_F(Cli, RunThatLosesTheRaceForANewFolderComparesAndKeepsTheOtherRunsFiles) {
#if !defined(WRAPGEN_RENAME_SHIM)
    GTEST_SKIP() << "wins the race with a library preloaded by LD_PRELOAD, which only the Linux build has";
#else
    const std::string out = path("out");
    const std::string winner = path("winner");
    const std::vector<std::string> args = {"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "Customer",
                                           "--table", "Item"};
    const std::vector<std::string> names = customerAndItemFiles();
    const Preloaded shim(WRAPGEN_RENAME_SHIM);
    const ScopedEnv raceOut("WRAPGEN_RACE_OUT", out);
    const ScopedEnv raceWinner("WRAPGEN_RACE_WINNER", winner);
    const struct {
        const char* what;
        const char* refused;  // a rename of this run's that fails
    } cases[] = {{"every rename succeeds", nullptr}, {"a rename is refused", "Test_ItemWrapper_20240305.cs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        fs::remove_all(winner);
        // The other run's files: Customer's as this run makes them, Item's with other line ends.
        ASSERT_EQ(wrapgen({"--model", kShop, "--out", winner, "--date", "2024-03-05", "--table", "Customer"}).exitCode, 0);
        ASSERT_EQ(wrapgen({"--model", kShop, "--out", winner, "--date", "2024-03-05", "--table", "Item", "--newline", "lf"}).exitCode, 0);
        ageFiles(winner);
        const auto theirs = listing(winner);
        const ScopedEnv refuse("WRAPGEN_REFUSE_RENAMES", c.refused ? std::optional<std::string>(c.refused) : std::nullopt);
        const Outcome run = wrapgen(args);
        ASSERT_FALSE(fs::exists(winner)) << "the shim did not win the race";
        const auto after = listing(out);
        if (!c.refused) {
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "wrapgen: 6 files: 3 written, 3 up to date\n");
            for (const std::string& name : names) {
                SCOPED_TRACE(name);
                if (name.find("Customer") != std::string::npos) {
                    EXPECT_EQ(after.at(name), theirs.at(name));
                } else {
                    EXPECT_NE(readFile(out + "/" + name).find("\r\n"), std::string::npos);
                }
            }
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "wrapgen: error: cannot replace " + out + "/" + c.refused + ": Permission denied; nothing was changed\n");
            EXPECT_EQ(after, theirs);
        }
        for (const auto& entry : fs::directory_iterator(_scratch.path()))
            EXPECT_EQ(entry.path().filename().string().rfind(".wrapgen-", 0), std::string::npos) << entry.path();
    }
#endif
}

}  // namespace
