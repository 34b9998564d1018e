// wrapgen: reads a model file into the platform's work database and generates the wrapper class and
// test scaffold of each of its tables.

#include "Check.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "Messages.h"
#include "ModelFile.h"
#include "Options.h"
#include "Process.h"
#include "Run.h"
#include "Spelling.h"
#include "StandardOutput.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

using namespace VantrelSpace;

namespace {

// Makes db the process's current work database, which the platform's operations consult, for the
// guard's lifetime.
class CurrentWorkDB {
public:
    explicit CurrentWorkDB(WorkDatabase& db) { setCurrentWorkDB(&db); }
    ~CurrentWorkDB() { setCurrentWorkDB(nullptr); }
    CurrentWorkDB(const CurrentWorkDB&) = delete;
    CurrentWorkDB& operator=(const CurrentWorkDB&) = delete;
};

// What is said of a table name that the model lacks: the tables it may be a misspelling of, else
// the model's tables.
std::string noTableNamed(const std::string& name, const LoadedModel& model) {
    std::vector<std::string_view> names;
    names.reserve(model.tables.size());
    for (const M_EntityTableDAO* t : model.tables) names.push_back(t->_name);
    const std::vector<std::string_view> meant = spelling::likelyMeant(name, names);
    std::string text = "no table named " + quotedValue(name);
    if (!meant.empty()) return text + "; " + spelling::didYouMean(std::vector<std::string>(meant.begin(), meant.end()));
    // A big model's names would fill the screen: the first few tell the user enough.
    constexpr std::size_t kShown = 10;
    text += " (the tables are: ";
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) text += (i ? ", " : "") + std::string(names[i]);
    if (names.size() > kShown) text += ", and " + std::to_string(names.size() - kShown) + " more";
    return text + ")";
}

// Keeps the tables named on the command line, in file order; false after reporting a name that
// the model lacks.
bool selectTables(LoadedModel& model, const Options& options) {
    if (options.tables.empty()) return true;
    for (const std::string& name : options.tables) {
        const bool known = std::any_of(model.tables.begin(), model.tables.end(),
                                       [&name](const M_EntityTableDAO* t) { return t->_name == name; });
        if (!known) {
            const std::string said = noTableNamed(name, model);
            printFault(Fault::UnknownTable, options.modelPath + ": " + said, {options.modelPath}, said);
            return false;
        }
    }
    std::erase_if(model.tables, [&options](const M_EntityTableDAO* t) {
        return std::find(options.tables.begin(), options.tables.end(), t->_name) == options.tables.end();
    });
    return true;
}

// The work database of the run. It lives as long as the process: its records would be freed one by
// one at exit for nothing, since the system takes the process's memory back whole.
WorkDatabase& processWorkDatabase() {
    static WorkDatabase* const db = new WorkDatabase;
    return *db;
}

RunEnd run(const Options& options) {
    WorkDatabase& db = processWorkDatabase();
    const CurrentWorkDB current(db);
    LoadedModel model;
    ModelFileReading reading;
    reading.stopRequested = [] { return sys::interruption() != 0; };
    reading.threads = options.jobs;
    reading.standardInput = options.modelFromStandardInput;
    const ResultMsg loaded = loadModelFile(options.modelPath, db, model, reading);
    if (const int signal = sys::interruption()) return reportInterruption(signal, "nothing was done");
    if (loaded.rCode != 0) {
        printModelRefusal(loaded, options.modelPath);
        return EXIT_USAGE;
    }
    for (const std::string& warning : model.warnings) printModelWarning(warning, options.modelPath);
    if (!selectTables(model, options)) return EXIT_USAGE;

    switch (options.mode) {
        case Mode::Check: return checkFiles(generateTables(model, options, FileHandling::Compare), options, false);
        case Mode::Diff: return checkFiles(generateTables(model, options, FileHandling::Diff), options, true);
        case Mode::DryRun: return reportPaths(generateTables(model, options, FileHandling::List));
        case Mode::Write: break;
    }
    return writeFiles(model, options);
}

// --check and --diff exit as diff does, with 2 for whatever went wrong; a run that writes, with 1.
int failedExitCode(Mode mode) { return compares(mode) ? EXIT_TROUBLE : EXIT_FAILED; }

// mode is the command line's, once it has been read.
RunEnd runOrReport(int argc, char** argv, Mode& mode) {
    // Before anything is printed, --help and --version included: a closed pipe fails a write rather
    // than killing the process, and a signal is reported with its exit code.
    sys::catchInterruptions();
    Options options;
    if (const std::optional<int> exit = parseCommandLine(argc, argv, options)) return *exit;
    mode = options.mode;
    try {
        return run(options);
    } catch (...) {
        printFault(Fault::Internal, describeException(std::current_exception()));
        return failedExitCode(mode);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // What goes to standard output is a result too (--dry-run is how builds learn the file list):
    // output that did not arrive fails the run.
    StandardOutput output;
    Mode mode = Mode::Write;
    const RunEnd end = runOrReport(argc, argv, mode);
    const int exitCode = end.exitCode;
    const std::string lost = output.error();
    if (!lost.empty()) printFault(Fault::Output, "cannot write standard output: " + lost);
    // A signal that came while the output was written (or later), and that the run has not reported.
    const int signal = sys::interruption();
    if (signal && exitCode != interruptedExitCode(signal)) return reportInterruption(signal, end.done);
    // Differences that --check found but could not print are trouble too.
    const bool resultLost = exitCode == EXIT_OK || (compares(mode) && exitCode == EXIT_DIFFERENCES);
    return !lost.empty() && resultLost ? failedExitCode(mode) : exitCode;
}
