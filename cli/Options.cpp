#include "Options.h"

#include "CommandLine.h"
#include "CompilableScaffoldFile.h"
#include "Digits.h"
#include "ExitCode.h"
#include "Files.h"
#include "Messages.h"
#include "Process.h"
#include "ResponseFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

namespace {

int number(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    std::from_chars(text.data() + from, text.data() + from + count, value);
    return value;
}

std::optional<CalendarDate> validDate(int year, unsigned month, unsigned day) {
    // The stamp has room for four digits of year.
    if (year < 1 || year > 9999) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!date.ok()) return std::nullopt;
    return CalendarDate{year, static_cast<int>(month), static_cast<int>(day)};
}

// --date, else SOURCE_DATE_EPOCH; neither leaves the generator's own clock, today's local date.
// False after reporting a value that is no date.
bool runDate(const CLI::Option& dateOption, std::optional<CalendarDate>& date) {
    if (dateOption.count() > 0) {
        const std::string text = dateOption.as<std::string>();
        // Checked already, when the command line was read.
        date = parseIsoDate(text);
        return date.has_value();
    }
    // An empty value counts as unset, as it does for most tools that honour the variable.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch && *epoch) {
        date = dateOfEpochSeconds(epoch);
        if (!date)
            printError(std::string("SOURCE_DATE_EPOCH=") + epoch +
                       ": must be a whole number of seconds since 1970-01-01 UTC, up to the year 9999");
        return date.has_value();
    }
    return true;
}

// What the help text and the check of the words need to know of each option, in the order of the
// help text: help and version close the list, after the options that do the work.
std::vector<OptionText> optionTexts(const CLI::App& app) {
    std::vector<OptionText> texts;
    for (const CLI::Option* option : app.get_options()) {
        OptionText text;
        for (const std::string& name : option->get_snames()) text.names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) text.names.push_back("--" + name);
        // A flag takes no value. CLI11 adds the description of each value check to the type name;
        // the checks here have none, so it is the name of the value alone.
        if (option->get_expected_min() > 0) text.value = option->get_type_name();
        text.repeatable = option->get_items_expected_max() > 1;
        text.required = option->get_required();
        text.description = option->get_description();
        texts.push_back(text);
    }
    std::stable_partition(texts.begin(), texts.end(), [](const OptionText& t) {
        return t.names.back() != "--help" && t.names.back() != "--version";
    });
    return texts;
}

class PlainHelp : public CLI::FormatterBase {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
        return helpText(name, app->get_description(), optionTexts(*app), app->get_footer());
    }
};

// A value check for CLI11, whose message it reports after the option's name.
CLI::Validator checked(ValueCheck check) { return CLI::Validator(std::move(check), ""); }

// The form that --message-format asks for among the words, as "--message-format msbuild" or
// "--message-format=msbuild"; the GNU form unless it asks for msbuild.
MessageFormat messageFormatIn(const std::vector<std::string>& words) {
    const std::string option = "--message-format";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == option && i + 1 < words.size() && words[i + 1] == "msbuild") return MessageFormat::MSBuild;
        if (words[i] == option + "=msbuild") return MessageFormat::MSBuild;
    }
    return MessageFormat::GNU;
}

}  // namespace

void printError(const std::string& message) { printFault(Fault::Usage, message); }

std::optional<CalendarDate> parseIsoDate(const std::string& text) {
    const std::string_view date = text;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !allDigits(date.substr(0, 4)) ||
        !allDigits(date.substr(5, 2)) || !allDigits(date.substr(8, 2)))
        return std::nullopt;
    return validDate(number(text, 0, 4), static_cast<unsigned>(number(text, 5, 2)),
                     static_cast<unsigned>(number(text, 8, 2)));
}

std::optional<CalendarDate> dateOfEpochSeconds(const std::string& text) {
    if (!allDigits(text)) return std::nullopt;
    std::int64_t seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::int64_t kLastSecondOf9999 = 253402300799;  // 9999-12-31T23:59:59Z
    if (seconds > kLastSecondOf9999) return std::nullopt;
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
    return CalendarDate{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"Writes, for each entity table of the JSON model FILE, a managed C++/CLI wrapper class "
                 "(<Dao>Wrapper.h, <Dao>Wrapper.cpp) and a C# test scaffold (Test_<Dao>Wrapper_<YYYYMMDD>.cs) "
                 "into the directory DIR. A run writes all of its files or none, and leaves a file that "
                 "already holds the new bytes untouched. An argument @ARGS stands for the lines of the "
                 "file ARGS, one argument a line.",
                 "wrapgen"};
    app.formatter(std::make_shared<PlainHelp>());
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", "wrapgen " WRAPGEN_VERSION, "print the version and exit");
    // The manual page is made from this text and cli/wrapgen.h2m: "Environment:" and "Examples:"
    // become sections of it. wrapgen.h2m gives the page its own ENVIRONMENT section, which takes in
    // the "Exit status:" block below (help2man makes it a part of the section before it) and
    // replaces it with its EXIT STATUS section: change the text of either in both places.
    app.footer("Environment:\n"
               "  SOURCE_DATE_EPOCH  seconds since 1970-01-01 UTC: their UTC date is the date in\n"
               "                     the test scaffolds' names, unless --date is given\n"
               "\n"
               "Exit status:\n"
               "  0      success; with --check or --diff, every file is up to date\n"
               "  1      a table's run failed, or a file could not be written or put in place;\n"
               "         with --check or --diff: only that a file is missing, stale or extra\n"
               "  2      a usage error, or a model file that was refused; nothing was written.\n"
               "         With --check or --diff: whatever went wrong (a table's run failed, a\n"
               "         file could not be read)\n"
               "  128+N  stopped by signal N (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP);\n"
               "         each file of DIR is its old or its new version\n"
               "\n"
               "Examples:\n"
               "  Every table of shop.json into gen/, the test scaffolds dated 2024-03-05:\n"
               "    $ wrapgen --model shop.json --out gen/ --date 2024-03-05\n"
               "  Only the table Item, with LF line ends:\n"
               "    $ wrapgen --model shop.json --out gen/ --table Item --newline lf\n"
               "  In CI, how the files in gen/ differ from the model's (exit 1 when they do):\n"
               "    $ wrapgen --model shop.json --out gen/ --date 2024-03-05 --diff");

    std::string outDir;
    bool check = false;
    bool dryRun = false;
    bool diff = false;
    app.add_option("--model", options.modelPath,
                   "the model file (JSON, 1 GiB at most; a pipe or FIFO too), or - for standard input, named "
                   "<stdin> in messages")
        ->required()
        ->type_name("FILE");
    app.add_option("--out", outDir, "the output directory, made with its parents when missing")
        ->required()
        ->type_name("DIR");
    app.add_option("--table", options.tables, "generate only this table; repeat it for more (default: every table)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    const CLI::Option* dateOption =
        app.add_option("--date",
                       "the date in the test scaffolds' names (default: the UTC date of SOURCE_DATE_EPOCH, "
                       "else today)")
            ->check(checked([](std::string& text) {
                return parseIsoDate(text) ? std::string()
                                          : quotedValue(text) + " is not a calendar date written YYYY-MM-DD";
            }))
            ->type_name("YYYY-MM-DD");
    std::string newline = "crlf";
    app.add_option("--newline", newline, "the line ends of the files: crlf (the default) or lf")
        ->check(checked(oneOf({"crlf", "lf"})))
        ->type_name("crlf|lf");
    std::string scaffold = "classic";
    app.add_option("--scaffold", scaffold,
                   "the form of the C# test scaffolds: classic (the default), the test method alone, a "
                   "starting point to complete by hand; or compilable, the same test as a whole C# file, a "
                   "class that a test project compiles as it stands against the wrappers")
        ->check(checked(oneOf({"classic", "compilable"})))
        ->type_name("classic|compilable");
    // The compilable form's file around the test method.
    CompilableScaffold& file = options.compilableScaffold;
    const CLI::Option* namespaceOption =
        app.add_option("--scaffold-namespace", file.namespaceName,
                       "with --scaffold compilable: the namespace of the scaffolds' test classes, a C# name "
                       "such as Shop.Tests (default: none, the global namespace)")
            ->type_name("NAME");
    const CLI::Option* usingOption =
        app.add_option("--scaffold-using", file.usings,
                       "with --scaffold compilable: a namespace for the scaffolds to open besides "
                       "System.Collections.Generic, System.IO and clrDBwrapper, such as that of PlatformWrapper "
                       "and RMWrapper; repeat it for more")
            ->type_name("NAMESPACE")
            ->allow_extra_args(false);
    std::string framework = "none";
    const CLI::Option* frameworkOption =
        app.add_option("--scaffold-framework", framework,
                       "with --scaffold compilable: the test framework whose attributes mark the scaffolds: none "
                       "(the default), nunit ([Test]), xunit ([Fact]) or mstest ([TestClass], [TestMethod])")
            ->check(checked(oneOf({"none", "nunit", "xunit", "mstest"})))
            ->type_name("none|nunit|xunit|mstest");
    bool noBom = false;
    app.add_flag("--no-bom", noBom,
                 "start no header or source with the UTF-8 byte order mark (by default one that holds a "
                 "character outside ASCII, in a remark or a default, starts with it, so that every compiler "
                 "reads it as UTF-8; the test scaffolds never do)");
    app.add_flag("--check", check,
                 "write nothing; name each file that is missing, stale or extra, and exit 1 when there is one "
                 "(2 when the check itself fails)");
    app.add_flag("--diff", diff, "like --check, and print a unified diff of each missing or stale file (CR LF read as LF)");
    app.add_flag("--dry-run", dryRun,
                 "print the paths that would be written, and write nothing. --check, --diff and --dry-run "
                 "exclude each other");
    app.add_flag("--always-write", options.alwaysWrite,
                 "replace every file, also one that already holds exactly the new bytes");
    app.add_flag("--prune", options.prune,
                 "remove the files that earlier runs wrote into DIR and this run does not make (another "
                 "day's test scaffold, a table's that left the model), each only while it holds exactly "
                 "what was written; a file changed since is kept, with a warning. With --table only those "
                 "tables' files; --check and --diff report such files as extra whether or not it is given");
    app.add_flag("--prune-other-tables", options.pruneOtherTables,
                 "with --table: count the files that earlier runs of the model wrote for its other tables as "
                 "left too, so that --prune removes them and --check and --diff report them as extra (for a "
                 "build that makes all that the model has in DIR from the tables it names)");
    app.add_flag("--quiet", options.quiet, "leave out the summary line on standard error");
    options.jobs = sys::usableProcessors();
    app.add_option("--jobs", options.jobs,
                   "use at most N threads, N from 1 to 1024, for reading the model and generating tables "
                   "(default: one for each processor the tool may use); the run may add one thread that only "
                   "writes files")
        ->check(checked(wholeNumberFromTo(1, 1024)))
        ->type_name("N");
    std::string messageFormatName = "gnu";
    app.add_option("--message-format", messageFormatName,
                   "the form of error and warning lines: gnu (the default; plain is its old name), "
                   "FILE:LINE:COLUMN: error: message, as compilers write it, where the fault has a place "
                   "in the model file, else wrapgen: error: message; or msbuild, the form that MSBuild "
                   "reads: FILE(LINE,COLUMN): error CODE: message")
        ->check(checked(oneOf({"gnu", "msbuild", "plain"})))
        ->type_name("gnu|msbuild");

    // The form of error lines is taken first, so that every fault of the command line comes in it:
    // from the words as given for a response file that cannot be read, then from all of them.
    std::vector<std::string> words(argv + 1, argv + argc);
    setMessageFormat(messageFormatIn(words));
    if (const std::optional<std::string> fault = expandResponseFiles(words)) {
        printError(*fault);
        return EXIT_USAGE;
    }
    setMessageFormat(messageFormatIn(words));
    // The words' own faults first, in their order: CLI11 would name a missing required option
    // before an unknown one, which is often the same option misspelt.
    if (const std::optional<std::string> fault = firstWordFault(optionTexts(app), words)) {
        printError(*fault);
        return EXIT_USAGE;
    }
    try {
        std::vector<std::string> reversed(words.rbegin(), words.rend());  // as CLI11 takes them
        app.parse(reversed);
    } catch (const CLI::RequiredError& e) {
        printError(std::string(e.what()) + " (see wrapgen --help)");
        return EXIT_USAGE;
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with their text on standard output.
        if (e.get_exit_code() == 0) return app.exit(e) == 0 ? EXIT_OK : EXIT_USAGE;
        printError(e.what());
        return EXIT_USAGE;
    }
    std::vector<std::string> modes;
    for (const auto& [given, name] : {std::pair{check, "--check"}, {diff, "--diff"}, {dryRun, "--dry-run"}})
        if (given) modes.push_back(name);
    if (modes.size() > 1) {
        printError(modes[0] + " and " + modes[1] + " cannot be used together");
        return EXIT_USAGE;
    }

    // An empty DIR would become "/", the root.
    if (outDir.empty()) {
        printError("--out: the output directory must not be empty");
        return EXIT_USAGE;
    }
    if (const std::string device = sys::deviceNameIn(outDir); !device.empty()) {
        printError("--out " + outDir + ": " + device + " is a device name on Windows, not a folder");
        return EXIT_USAGE;
    }
    options.outDir = sys::folderPrefix(outDir);
    // "-" is standard input, as other tools take it; a file of that name is "./-".
    if (options.modelPath == "-") {
        options.modelFromStandardInput = true;
        options.modelPath = "<stdin>";
    }
    options.mode = check ? Mode::Check : diff ? Mode::Diff : dryRun ? Mode::DryRun : Mode::Write;
    options.lineEnd = newline == "lf" ? LineEnd::Lf : LineEnd::CrLf;
    options.scaffold = scaffold == "compilable" ? ScaffoldForm::Compilable : ScaffoldForm::Classic;
    options.byteOrderMark = noBom ? ByteOrderMark::Never : ByteOrderMark::WhenNotAscii;
    file.framework = framework == "nunit"    ? TestFramework::NUnit
                     : framework == "xunit"  ? TestFramework::XUnit
                     : framework == "mstest" ? TestFramework::MSTest
                                             : TestFramework::None;
    // The classic form keeps its bytes: the method alone, with no namespace, using lines or class.
    for (const CLI::Option* option : {namespaceOption, usingOption, frameworkOption}) {
        if (option->count() > 0 && options.scaffold != ScaffoldForm::Compilable) {
            printError("--" + option->get_lnames().front() +
                       " shapes the compilable scaffold only: give --scaffold compilable too");
            return EXIT_USAGE;
        }
    }
    if (const auto fault = compilable_scaffold::firstFault(file)) {
        const bool ofNamespace = fault->setting == compilable_scaffold::SettingFault::Setting::Namespace;
        printError(std::string(ofNamespace ? "--scaffold-namespace: " : "--scaffold-using: ") + fault->message);
        return EXIT_USAGE;
    }

    if (!runDate(*dateOption, options.date)) return EXIT_USAGE;
    return std::nullopt;
}
