// End-to-end tests of the wrapgen tool: the real binary, run as a user runs it.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;

namespace {

const std::string kShop = std::string(WRAPGEN_SOURCE_DIR) + "/examples/shop.json";
const std::vector<std::string> kShopTables = {"Customer", "Item", "SalesOrder", "OrderLine"};

// Sets an environment variable (none: removes it) for the object's lifetime; the tool inherits it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        set(value);
    }
    ~ScopedEnv() { set(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
#if defined(_WIN32)
        _putenv_s(_name.c_str(), value ? value->c_str() : "");
#else
        if (value) setenv(_name.c_str(), value->c_str(), 1);
        else unsetenv(_name.c_str());
#endif
    }

    std::string _name;
    std::optional<std::string> _old;
};

std::string shellQuoted(const std::string& arg) {
#if defined(_WIN32)
    return "\"" + arg + "\"";
#else
    std::string quoted = "'";
    for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

Outcome runProgram(const std::string& program, const std::vector<std::string>& args) {
    const ScratchDir capture;
    const fs::path out = capture.path() / "stdout";
    const fs::path err = capture.path() / "stderr";
    std::string command = shellQuoted(program);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd /c strips one pair of quotes
#endif
    const int status = std::system(command.c_str());
#if defined(_WIN32)
    const int exitCode = status;
#else
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return {exitCode, readFile(out), readFile(err)};
}

Outcome wrapgen(const std::vector<std::string>& args) { return runProgram(WRAPGEN_EXE, args); }

// The paths a run of these tables into prefix lists, in run order.
std::string pathsOf(const std::string& prefix, const std::vector<std::string>& tables, const std::string& stamp) {
    std::string listed;
    for (const std::string& t : tables)
        listed += prefix + t + "Wrapper.h\n" + prefix + t + "Wrapper.cpp\n" + prefix + "Test_" + t + "Wrapper_" +
                  stamp + ".cs\n";
    return listed;
}

// Every file under dir, with its bytes.
std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    if (!fs::exists(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files.emplace_back(fs::relative(entry.path(), dir).generic_string(),
                           entry.is_regular_file() ? readFile(entry.path()) : std::string("<dir>"));
    std::sort(files.begin(), files.end());
    return files;
}

// The tool runs with no SOURCE_DATE_EPOCH unless a test sets one.
class Cli : public ::testing::Test {
protected:
    ScopedEnv _noEpoch{"SOURCE_DATE_EPOCH", std::nullopt};
    ScratchDir _scratch;

    std::string path(const std::string& name) const { return (_scratch.path() / name).string(); }
    std::string model(const std::string& name, const std::string& text) const {
        writeFile(path(name), text);
        return path(name);
    }
};

TEST_F(Cli, ExampleModelGeneratesEveryTableAndThenChecksClean) {
    // No trailing separator and two missing parents.
    const std::string out = path("a/b/gen");
    const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, pathsOf(out + "/", kShopTables, "20240305"));

    // Exactly the listed files, each with content; no temporary left behind.
    std::set<std::string> listed;
    for (const std::string& t : kShopTables)
        listed.insert({t + "Wrapper.h", t + "Wrapper.cpp", "Test_" + t + "Wrapper_20240305.cs"});
    std::set<std::string> present;
    for (const auto& [name, bytes] : snapshot(out)) {
        present.insert(name);
        EXPECT_FALSE(bytes.empty()) << name;
    }
    EXPECT_EQ(present, listed);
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
    const auto before = snapshot(out);

    const Outcome check = wrapgen(checkArgs);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "stale: " + out + "ItemWrapper.h\n" + "stale: " + out + "SalesOrderWrapper.cpp\n" +
                             "missing: " + out + "Test_OrderLineWrapper_20240305.cs\n");
    EXPECT_EQ(snapshot(out), before);

    // Another day's scaffolds are not there; an output folder that is not there is not made.
    const Outcome otherDay = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-06", "--check", "--table", "Customer"});
    EXPECT_EQ(otherDay.exitCode, 1);
    EXPECT_EQ(otherDay.out, "missing: " + out + "Test_CustomerWrapper_20240306.cs\n");
    const Outcome nowhere = wrapgen({"--model", kShop, "--out", path("none"), "--check", "--table", "Item"});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_EQ(nowhere.out.find("missing: " + path("none") + "/ItemWrapper.h\n"), 0u) << nowhere.out;
    EXPECT_FALSE(fs::exists(path("none")));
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
    const auto before = snapshot(out);
    EXPECT_EQ(wrapgen(dryArgs).exitCode, 0);
    EXPECT_EQ(snapshot(out), before);
}

TEST_F(Cli, TableOptionSelectsTablesInFileOrder) {
    const std::string out = path("out") + "/";
    const Outcome run = wrapgen({"--model", kShop, "--out", out, "--date", "2024-03-05", "--table", "OrderLine",
                                 "--table", "Customer", "--table", "OrderLine"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, pathsOf(out, {"Customer", "OrderLine"}, "20240305"));
    EXPECT_EQ(snapshot(out).size(), 6u);

    const auto before = snapshot(out);
    const Outcome unknown = wrapgen({"--model", kShop, "--out", out, "--table", "Item", "--table", "item"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "wrapgen: error: " + kShop +
                               ": no table named item (the tables are: Customer, Item, SalesOrder, OrderLine)\n");
    EXPECT_EQ(snapshot(out), before);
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
        EXPECT_EQ(run.err, "wrapgen: error: --date " + std::string(date) +
                               ": must be a calendar date written YYYY-MM-DD\n");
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
    const auto before = snapshot(out);

    const std::string column = R"({"id": 1, "name": "code", "type": 1})";
    const struct {
        const char* what;
        std::string text;  // empty: no file at all
        std::string place;
    } cases[] = {
        {"no file", "", ": cannot read: "},
        {"invalid JSON", "{\"tables\": [\n  {\"name\": \"Item\",}\n]}", ": parse error at line 2, column 19: "},
        {"misspelt key", R"({"tables": [{"name": "Item", "findInterface": []}]})", ": /tables/0/findInterface: unknown key"},
        {"wrong type", R"({"tables": [{"name": "Item", "columns": [)" + column + R"(, {"id": 2, "name": "n", "type": "string"}]}]})",
         ": /tables/0/columns/1/type: must be 1..5 or one of int, text, double, bytes, doubles\n"},
        {"duplicate ID", R"({"tables": [{"name": "Item", "columns": [)" + column + R"(]}, {"name": "Order", "columns": [)" +
                             column + R"(]}]})",
         ": /tables/1/columns/0/id: duplicate column ID 1"},
        {"line break in a remark", R"({"tables": [{"name": "Item", "columns": [{"id": 1, "name": "code", "type": 1, "remark": "a\nb"}]}]})",
         ": /tables/0/columns/0/remark: contains the control character U+000A"},
        {"duplicate key", R"({"tables": [{"name": "Item", "name": "Order"}]})", ": /tables/0/name: duplicate key\n"},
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
            EXPECT_EQ(run.err.rfind("wrapgen: error: " + file + c.place, 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        EXPECT_EQ(snapshot(out), before);
    }
}

TEST_F(Cli, FailedRunExitsOneAndStopsAtThatTable) {
    const std::string file = model("m.json", R"({"tables": [
        {"name": "Good", "columns": [{"id": 1, "name": "code", "type": 1}]},
        {"name": "Bad", "findInterfaces": [{"name": "QueryByGhost", "paraSpec": "99"}]},
        {"name": "After"}]})");
    const std::string out = path("out") + "/";
    const std::string error = "wrapgen: error: table Bad: interface QueryByGhost: no column has the ID 99\n";

    const Outcome run = wrapgen({"--model", file, "--out", out, "--date", "2024-03-05"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, pathsOf(out, {"Good"}, "20240305"));
    EXPECT_EQ(run.err, error);
    std::set<std::string> present;
    for (const auto& entry : snapshot(out)) present.insert(entry.first);
    EXPECT_EQ(present, (std::set<std::string>{"GoodWrapper.h", "GoodWrapper.cpp", "Test_GoodWrapper_20240305.cs"}));

    const Outcome dry = wrapgen({"--model", file, "--out", path("dry"), "--date", "2024-03-05", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_EQ(dry.out, pathsOf(path("dry") + "/", {"Good"}, "20240305"));
    EXPECT_EQ(dry.err, error);
    const Outcome check = wrapgen({"--model", file, "--out", out, "--date", "2024-03-05", "--check"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.err, error);
}

TEST_F(Cli, OutputDirectoryThatCannotBeMadeExitsOne) {
    writeFile(path("file"), "in the way");
    for (const std::string& out : {path("file"), path("file/sub")}) {
        SCOPED_TRACE(out);
        const Outcome run = wrapgen({"--model", kShop, "--out", out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("wrapgen: error: cannot create the output directory " + out + "/: ", 0), 0u) << run.err;
    }
    EXPECT_EQ(readFile(path("file")), "in the way");
}

TEST_F(Cli, UsageErrorsExitTwo) {
    const std::string out = path("out");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--model", kShop},
        {"--out", out},
        {"--model", kShop, "--out", out, "--check", "--dry-run"},
        {"--model", kShop, "--out", out, "--force"},
        {"--model", kShop, "--out", out, "extra"},
        {"--model", kShop, "--out", out, "--table", "Item", "Customer"},
        {"--model", kShop, "--model", kShop, "--out", out},
        {"--model", kShop, "--out", ""},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome run = wrapgen(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("wrapgen: error: ", 0), 0u) << run.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, HelpAndVersion) {
    const Outcome help = wrapgen({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--model FILE", "--out DIR", "--table NAME", "--date YYYY-MM-DD", "--check", "--dry-run", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");

    const Outcome version = wrapgen({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "wrapgen " WRAPGEN_VERSION "\n");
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
