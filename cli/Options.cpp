#include "Options.h"

#include "Digits.h"
#include "ExitCode.h"
#include "Files.h"
#include "Messages.h"
#include "Process.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <iostream>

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
        date = parseIsoDate(text);
        if (!date) printError("--date " + text + ": must be a calendar date written YYYY-MM-DD");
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
    CLI::App app{"Generates the managed wrapper class and the C# test scaffold of each table of a "
                 "model file.",
                 "wrapgen"};
    app.set_version_flag("--version", "wrapgen " WRAPGEN_VERSION);
    // The manual page is made from this text (and cli/wrapgen.h2m): "Environment:" and "Examples:" become
    // sections of it.
    app.get_formatter()->column_width(36);
    app.footer("Environment:\n"
               "  SOURCE_DATE_EPOCH  seconds since 1970-01-01 UTC: their UTC date is the date stamp, unless\n"
               "                     --date is given\n"
               "\n"
               "Examples:\n"
               "  Every table of shop.json into gen/, the test scaffolds dated 2024-03-05:\n"
               "    $ wrapgen --model shop.json --out gen/ --date 2024-03-05\n"
               "  In CI, how the files in gen/ differ from what the model makes (exit 1 when they do):\n"
               "    $ wrapgen --model shop.json --out gen/ --date 2024-03-05 --diff");
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "wrapgen: error: " + std::string(e.what()) + "\nRun with --help for more information.\n";
    });

    std::string outDir;
    bool check = false;
    bool dryRun = false;
    bool diff = false;
    app.add_option("--model", options.modelPath, "The model file (JSON)")->required()->type_name("FILE");
    app.add_option("--out", outDir, "The output directory, created with its parents when missing")
        ->required()
        ->type_name("DIR");
    app.add_option("--table", options.tables, "Generate only this table (repeatable); default: every table")
        ->type_name("NAME")
        ->allow_extra_args(false);
    const CLI::Option* dateOption = app.add_option("--date",
                   "Date stamp of the test scaffolds; default: SOURCE_DATE_EPOCH's UTC date, else today")
        ->type_name("YYYY-MM-DD");
    CLI::Option* checkFlag =
        app.add_flag("--check", check, "Write nothing; exit 1 unless every file is there and up to date");
    CLI::Option* diffFlag = app.add_flag(
        "--diff", diff, "Like --check, and print a unified diff of each missing or stale file (CR LF read as LF)");
    diffFlag->excludes(checkFlag);
    app.add_flag("--dry-run", dryRun, "Print the paths that would be written and write nothing")
        ->excludes(checkFlag)
        ->excludes(diffFlag);
    std::string newline = "crlf";
    app.add_option("--newline", newline, "Line ends of the files: crlf (the default) or lf")
        ->check(CLI::IsMember({"crlf", "lf"}))
        ->type_name("crlf|lf");
    app.add_flag("--always-write", options.alwaysWrite,
                 "Replace every file, also those that already hold exactly the new bytes");
    app.add_flag("--quiet", options.quiet, "Leave out the summary line on standard error");
    options.jobs = sys::usableProcessors();
    app.add_option("--jobs", options.jobs,
                   "Threads at most, for reading the model and generating tables; default: the processors it may use")
        ->check(CLI::Range(1u, 1024u))
        ->type_name("N");
    std::string messageFormatName = "plain";
    app.add_option("--message-format", messageFormatName,
                   "Error lines: plain (the default), or msbuild: FILE(LINE,COLUMN): error CODE: TEXT")
        ->check(CLI::IsMember({"plain", "msbuild"}))
        ->type_name("plain|msbuild");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? EXIT_OK : EXIT_USAGE;
    }

    setMessageFormat(messageFormatName == "msbuild" ? MessageFormat::MSBuild : MessageFormat::Plain);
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
    options.mode = check ? Mode::Check : diff ? Mode::Diff : dryRun ? Mode::DryRun : Mode::Write;
    options.lineEnd = newline == "lf" ? LineEnd::Lf : LineEnd::CrLf;

    if (!runDate(*dateOption, options.date)) return EXIT_USAGE;
    return std::nullopt;
}
