/*
 * Turns the comparison results held in a run's outcome into a report on standard output and an
 * exit code. A signal is dealt with first, then a run error, and the files are walked only when
 * there is neither. One differing file makes the result EXIT_FAILED, but the walk goes on so that
 * the rest are reported too.
 */
#include "Check.h"

#include "Diff.h"
#include "ExitCode.h"
#include "Files.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace {

// The diff of one file that is not the same, or a line saying why it cannot be compared.
std::string differences(const GeneratedFile& file) {
    if (file.comparison == Comparison::Missing) return unifiedDiff(file.targetPath, std::nullopt, file.bytes);
    if (file.comparison == Comparison::Blocked) return "Cannot compare " + file.targetPath + ": not a regular file\n";
    if (file.comparison == Comparison::Link)
        return "Cannot compare " + file.targetPath + ": a symbolic link, which a run replaces by a regular file\n";
    // Binary mode keeps CR LF as it is on disk, which unifiedDiff needs to tell a difference in
    // line ends from one in text.
    std::ifstream in(sys::systemPath(sys::nativePath(file.targetPath)), std::ios::binary);
    if (!in) return "Cannot compare " + file.targetPath + ": " + std::generic_category().message(errno) + "\n";
    const std::string present{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return unifiedDiff(file.targetPath, present, file.bytes);
}

}  // namespace

int checkFiles(const RunOutcome& outcome, bool showDiffs) {
    if (outcome.signal) return reportInterruption(outcome.signal, "nothing was done");
    if (!outcome.error.empty()) {
        printRunError(outcome);
        return EXIT_FAILED;
    }
    int result = EXIT_OK;
    for (const GeneratedFile& file : outcome.files) {
        if (file.comparison == Comparison::Same) continue;
        if (showDiffs) std::cout << differences(file);
        else std::cout << (file.comparison == Comparison::Missing ? "missing: " : "stale: ") << file.targetPath << '\n';
        result = EXIT_FAILED;
    }
    std::cout.flush();
    return result;
}
