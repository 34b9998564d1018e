#pragma once

#include "ByteOrderMark.h"
#include "CalendarDate.h"
#include "LineEnd.h"
#include "ScaffoldForm.h"

#include <optional>
#include <string>
#include <vector>

enum class Mode { Write, Check, Diff, DryRun };

// Whether the mode compares the generated files with the output directory and writes nothing.
inline bool compares(Mode mode) { return mode == Mode::Check || mode == Mode::Diff; }

struct Options {
    std::string modelPath;             // "<stdin>" for --model -
    bool modelFromStandardInput = false;
    std::string outDir;                // ends with a separator, so the generator can use it as a prefix
    std::vector<std::string> tables;   // empty: every table
    std::optional<CalendarDate> date;  // of the test scaffolds' names; none: the generator's clock
    Mode mode = Mode::Write;
    LineEnd lineEnd = LineEnd::CrLf;   // of every file written, and of those that --check compares
    ScaffoldForm scaffold = ScaffoldForm::Classic;  // of the test scaffolds
    ByteOrderMark byteOrderMark = ByteOrderMark::WhenNotAscii;  // of the headers and sources
    CompilableScaffold compilableScaffold;          // the compilable form's namespace, usings, framework
    bool alwaysWrite = false;          // replace files that already hold the new bytes, too
    bool quiet = false;                // no summary line
    bool prune = false;                // remove what earlier runs wrote and this one does not make
    bool pruneOtherTables = false;     // with tables: the files of the model's other tables count as left too
    unsigned jobs = 1;                 // tables generated at once
};

// Fills options from the command line and the environment. Returns an exit code when the tool is
// to stop at once: after --help or --version (EXIT_OK), or after reporting a usage error.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options);

// "YYYY-MM-DD" naming a real calendar date.
std::optional<CalendarDate> parseIsoDate(const std::string& text);
// A SOURCE_DATE_EPOCH value, decimal seconds since 1970-01-01T00:00:00Z: their UTC calendar date.
std::optional<CalendarDate> dateOfEpochSeconds(const std::string& text);

// "wrapgen: error: message" on standard error.
void printError(const std::string& message);
