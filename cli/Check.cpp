#include "Check.h"

#include "Diff.h"
#include "EarlierRuns.h"
#include "ExitCode.h"
#include "Files.h"
#include "Messages.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace {

// The word that a line of --check starts with, and what the MSBuild form says of the file.
struct Finding {
    Fault fault;
    const char* word;
    const char* text;
};

const Finding kMissing{Fault::MissingFile, "missing", "missing: not there; a run of the model makes it"};
const Finding kStale{Fault::StaleFile, "stale", "stale: not what the model makes; a run replaces it"};
const Finding kExtra{Fault::ExtraFile, "extra", "extra: an earlier run wrote it, the model no longer makes it; --prune removes it"};

// "stale: PATH" in the tool's own forms, where --diff shows the diff alone; in the MSBuild form a
// canonical line of its own for each file, placed at the file, so that a build lists it with its code.
void printFinding(const Finding& finding, const std::string& path, bool showDiffs) {
    if (messageFormat() == MessageFormat::MSBuild)
        std::cout << faultLine(finding.fault, std::string(finding.word) + ": " + path, {path}, finding.text) << '\n';
    else if (!showDiffs)
        std::cout << finding.word << ": " << path << '\n';
}

// The diff of one file that is not the same, or a line saying why it cannot be compared; false when
// the file could not be read, which is no difference found but a failure.
bool printDifferences(const GeneratedFile& file) {
    if (file.comparison == Comparison::Missing) {
        std::cout << unifiedDiff(file.targetPath, std::nullopt, file.bytes);
        return true;
    }
    if (file.comparison == Comparison::Blocked) {
        std::cout << "Cannot compare " + file.targetPath + ": not a regular file\n";
        return true;
    }
    if (file.comparison == Comparison::Link) {
        std::cout << "Cannot compare " + file.targetPath + ": a symbolic link, which a run replaces by a regular file\n";
        return true;
    }
    std::ifstream in(sys::systemPath(sys::nativePath(file.targetPath)), std::ios::binary);
    if (!in) {
        printFault(Fault::Output, "cannot check " + file.targetPath + ": " + std::generic_category().message(errno));
        return false;
    }
    const std::string present{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::cout << unifiedDiff(file.targetPath, present, file.bytes);
    return true;
}

}  // namespace

int checkFiles(const RunOutcome& outcome, const Options& options, bool showDiffs) {
    if (outcome.signal) return reportInterruption(outcome.signal, "nothing was done");
    if (!outcome.error.empty()) {
        printRunError(outcome);
        return EXIT_TROUBLE;
    }
    int result = EXIT_OK;
    for (const GeneratedFile& file : outcome.files) {
        if (file.comparison == Comparison::Same) continue;
        printFinding(file.comparison == Comparison::Missing ? kMissing : kStale, file.targetPath, showDiffs);
        if (showDiffs && !printDifferences(file)) return EXIT_TROUBLE;
        result = EXIT_DIFFERENCES;
    }
    // What --prune would remove; it has no diff to show, only its name.
    const EarlierRuns earlier(options, outcome.files);
    for (const LeftFile& left : earlier.leftFiles()) {
        if (left.state == LeftFile::State::Unreadable) {
            printFault(Fault::Output, "cannot check " + left.path + ": " + left.keptBecause);
            return EXIT_TROUBLE;
        }
        if (left.state != LeftFile::State::Unchanged) continue;
        printFinding(kExtra, left.path, showDiffs);
        if (showDiffs && messageFormat() != MessageFormat::MSBuild)
            std::cout << "Extra file " << left.path << ": an earlier run wrote it, the model no longer makes it; --prune removes it\n";
        result = EXIT_DIFFERENCES;
    }
    std::cout.flush();
    return result;
}
