// End-to-end tests of what the tool says: usage errors, --help, refused model files, the message
// forms and their places, and the model read from standard input.

#include "CliTests.h"

namespace {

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
        {"invalid JSON", "{\"tables\": [\n  {\"name\": \"Item\",}\n]}", ":2:18: error: parse error: a comma before '}': JSON allows none\n"},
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
        // A slip in a longer name that begins with another option's: the slip is meant.
        {{"--model", kShop, "--out", out, "--scaffold-namespce", "Shop"},
         "unknown option --scaffold-namespce; did you mean --scaffold-namespace?"},
        // The classic form keeps its bytes: the compilable file's settings need the compilable form.
        {{"--model", kShop, "--out", out, "--scaffold-namespace", "Shop.Tests"},
         "--scaffold-namespace shapes the compilable scaffold only: give --scaffold compilable too"},
        {{"--model", kShop, "--out", out, "--scaffold", "classic", "--scaffold-framework", "nunit"},
         "--scaffold-framework shapes the compilable scaffold only: give --scaffold compilable too"},
        {{"--model", kShop, "--out", out, "--scaffold-using", "Vantrel", "--scaffold=classic"},
         "--scaffold-using shapes the compilable scaffold only: give --scaffold compilable too"},
        {{"--model", kShop, "--out", out, "--scaffold", "compilable", "--scaffold-framework", "junit"},
         "--scaffold-framework: \"junit\" is neither none, nunit, xunit nor mstest"},
        {{"--model", kShop, "--out", out, "--scaffold", "compilable", "--scaffold-namespace", "Shop Tests"},
         "--scaffold-namespace: \"Shop Tests\" is not a C# namespace name (identifiers [A-Za-z_][A-Za-z0-9_]* "
         "joined by \".\")"},
        {{"--model", kShop, "--out", out, "--scaffold", "compilable", "--scaffold-using", "Shop.Tests",
          "--scaffold-using", "Vantrel.static"},
         "--scaffold-using: \"Vantrel.static\": static is a C# keyword"},
        {{"--model", kShop, "--out", out, "--scaffold", "compilable", "--scaffold-namespace", "Shop.System"},
         "--scaffold-namespace: \"Shop.System\": a part after the first is named System, which \"using "
         "System.Collections.Generic;\" would then find instead of the namespace System"},
        {{"--model", "--out", out}, "--model needs a value: FILE"},
        {{"--model", kShop, "--out="}, "--out needs a value: DIR"},
        {{"--model", kShop, "--out", out, "--quiet=maybe"}, "--quiet takes no value"},
        {{"--model", kShop, "--model", kShop, "--out", out}, "--model is given more than once"},
        {{"--model", kShop, "--out", out, "extra"}, "unexpected argument \"extra\"; wrapgen --help lists the options"},
        {{"--model", kShop, "--out", out, "--", "x"}, "unexpected argument \"--\"; wrapgen --help lists the options"},
        {{"--model", kShop, "--out", out, "--table", "Item", "Customer"},
         "unexpected argument \"Customer\"; give --table once for each NAME"},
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
                               "--scaffold classic|compilable", "--scaffold-namespace NAME",
                               "--scaffold-using NAMESPACE", "--scaffold-framework none|nunit|xunit|mstest",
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
        {"a table the model lacks", goodModel, {"--table", "Nope"}, " ", ": error WG2004: no table named \"Nope\""},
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
    const std::string gnuPlace = notJson + ":2:18: error: ";
    ASSERT_EQ(gnu.rfind(gnuPlace + "parse error: ", 0), 0u) << gnu;
    EXPECT_EQ(wrapgen({"--model", notJson, "--out", out, "--message-format", "msbuild"}).err,
              notJson + "(2,18): error WG2002: " + gnu.substr(gnuPlace.size()));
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
         "wrapgen: error: <stdin>: no table named \"Itme\"; did you mean Item?\n"},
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
