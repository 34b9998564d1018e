// End-to-end tests of the wrapgen tool: the options that shape a run (line ends, the form of the
// scaffolds, the byte order mark, threads, the date, the tables chosen).

#include "CliTests.h"

namespace {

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

// --scaffold chooses the form of the test scaffolds only: classic, the default, or compilable, whose
// file the --scaffold-* options shape.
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

    // The compilable file's namespace, using lines and framework reach every scaffold of the run.
    const std::vector<std::string> settings = {"--scaffold",       "compilable",  "--scaffold-namespace",
                                               "Shop.Tests",       "--scaffold-using", "Vantrel.Support",
                                               "--scaffold-using", "Other",       "--scaffold-framework",
                                               "xunit"};
    const std::string framed = path("framed") + "/";
    ASSERT_EQ(into(framed, settings), 0);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        if (!name.ends_with(".cs")) {
            EXPECT_EQ(readFile(framed + name), readFile(plain + name));
            continue;
        }
        const std::string text = readFile(framed + name);
        const std::string className = name.substr(0, name.size() - 3);
        EXPECT_EQ(text.rfind("namespace Shop.Tests\r\n{\r\nusing System.Collections.Generic;\r\nusing System.IO;\r\n"
                             "using Xunit;\r\nusing clrDBwrapper;\r\nusing Vantrel.Support;\r\nusing Other;\r\n\r\n"
                             "public class " + className + "\r\n{\r\n\t[Fact]\r\n\tpublic void Test_",
                             0),
                  0u)
            << text;
        EXPECT_TRUE(text.ends_with("\r\n\t}\r\n}\r\n}\r\n")) << text;
    }
    std::vector<std::string> checked = settings;
    checked.push_back("--check");
    EXPECT_EQ(into(framed, checked), 0);
    EXPECT_EQ(into(framed, {"--scaffold", "compilable", "--check"}), 1);
}

// A header or source with a character outside ASCII starts with the UTF-8 byte order mark, unless
// --no-bom is given; the other files are the same either way.
TEST_F(Cli, NoBomOptionLeavesTheByteOrderMarkOut) {
    const std::string shop = model("shop.json", R"({"tables": [{"name": "Place", "columns": [
        {"id": 1, "name": "city", "type": "text", "remark": "Gemeinde Z\u00fcrich"}]},
        {"name": "Plain", "columns": [{"id": 2, "name": "count", "type": "int"}]}]})");
    const std::string marked = path("marked") + "/";
    const std::string unmarked = path("unmarked") + "/";
    ASSERT_EQ(wrapgen({"--model", shop, "--date", "2024-03-05", "--out", marked}).exitCode, 0);
    ASSERT_EQ(wrapgen({"--model", shop, "--date", "2024-03-05", "--out", unmarked, "--no-bom"}).exitCode, 0);

    const std::string mark = "\xEF\xBB\xBF";
    const std::string header = readFile(marked + "PlaceWrapper.h");
    EXPECT_TRUE(header.starts_with(mark + "#pragma once\r\n"));
    EXPECT_EQ(readFile(unmarked + "PlaceWrapper.h"), header.substr(mark.size()));
    for (const std::string name : {"PlaceWrapper.cpp", "Test_PlaceWrapper_20240305.cs", "PlainWrapper.h",
                                   "PlainWrapper.cpp", "Test_PlainWrapper_20240305.cs"}) {
        EXPECT_EQ(readFile(unmarked + name), readFile(marked + name)) << name;
        EXPECT_FALSE(readFile(marked + name).starts_with(mark)) << name;
    }
    // --check compares with the files as the option would write them.
    EXPECT_EQ(wrapgen({"--model", shop, "--date", "2024-03-05", "--out", unmarked, "--no-bom", "--check"}).exitCode, 0);
    const Outcome stale = wrapgen({"--model", shop, "--date", "2024-03-05", "--out", unmarked, "--check"});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.out.find("PlaceWrapper.h"), std::string::npos) << stale.out;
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
    EXPECT_EQ(unknown.err, "wrapgen: error: " + kShop + ": no table named \"item\"; did you mean Item?\n");
    // A slip or two, in case too, is named as what it was likely meant as; a name like none lists them.
    for (const auto& [name, said] : std::vector<std::pair<std::string, std::string>>{
             {"Custmer", "no table named \"Custmer\"; did you mean Customer?"},
             {"salesorder", "no table named \"salesorder\"; did you mean SalesOrder?"},
             {"Order", "no table named \"Order\" (the tables are: Customer, Item, SalesOrder, OrderLine)"}}) {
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
                               ": no table named \"T40\" (the tables are: T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, "
                               "and 30 more)\n");
}

}  // namespace

// A response file gives each of its lines as one argument, as it stands: blanks, quotes, a shell's
// and cmd.exe's expansions and a leading "@" are a name's own characters. Its byte order mark, its
// CRs before LF and its empty lines go; words of the command line around it stay.
TEST_F(Cli, ResponseFileGivesEachLineAsOneArgument) {
    const std::string out = path("@gen $(touch PWNED) `touch PWNED2` %PATH% 'q';&") + "/";
    const std::string arguments = path("run.rsp");
    writeFile(arguments, "\xEF\xBB\xBF--model\r\n" + kShop + "\n\n--out\r\n" + out + "\n--table\nItem\n--date\n2024-03-05");
    const Outcome listed = wrapgen({"--quiet", "@" + arguments, "--table", "Customer", "--dry-run"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, pathsOf(out, {"Customer", "Item"}, "20240305"));
    EXPECT_EQ(listed.err, "");
    const Outcome written = wrapgen({"@" + arguments});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(namesIn(listing(out)).size(), 3u);
    EXPECT_FALSE(fs::exists("PWNED") || fs::exists("PWNED2") || fs::exists(path("PWNED")));

    // What no response file can give is refused before anything is done, in the form asked for.
    const std::string withNul = path("zero.rsp");  // not nul.rsp: the null device on Windows
    writeFile(withNul, "--model\n" + kShop + std::string("\0x\n", 3));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } faults[] = {
        {{"@" + path("missing.rsp")},
         "wrapgen: error: cannot read the response file " + path("missing.rsp") + ": No such file or directory\n"},
        {{"--message-format", "msbuild", "@" + path("missing.rsp")},
         "wrapgen : error WG3001: cannot read the response file " + path("missing.rsp") + ": No such file or directory\n"},
        {{"@" + withNul, "--out", out}, "wrapgen: error: the response file " + withNul +
                                            ": line 2 holds a NUL character, which no argument can\n"},
    };
    for (const auto& fault : faults) {
        const Outcome run = wrapgen(fault.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, fault.err);
    }
}

// A value of the user's is quoted in a message, its line breaks as escapes, and so is a path: a
// message is one line, and no value forges a line of its own that a build would read.
TEST_F(Cli, ValuesWithLineBreaksStayInsideTheirMessage) {
    const std::string forged = "A\nx.json(1,1): warning WG0000: forged";
    const Outcome table = wrapgen({"--model", kShop, "--out", path("out"), "--table", forged, "--message-format", "msbuild"});
    EXPECT_EQ(table.exitCode, 2);
    EXPECT_EQ(table.err, kShop + " : error WG2004: no table named \"A\\nx.json(1,1): warning WG0000: forged\" (the tables "
                                 "are: Customer, Item, SalesOrder, OrderLine)\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--model", kShop, "--out", path("out"), "--jobs", "1\r\nx.json(1,1): error WG0000: x"},
          {"--model", kShop, "--out", path("out"), "x.json(1,1): error WG0000: x\n"},
          {"--model", path("no\nsuch.json"), "--out", path("out")}}) {
        const Outcome run = wrapgen(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find("\nx.json"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(path("out")));
}
