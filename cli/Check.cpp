#include "Check.h"

#include <iostream>

int checkFiles(const RunOutcome& outcome) {
    if (outcome.signal) return reportInterruption(outcome.signal, "nothing was done");
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }
    int result = EXIT_OK;
    for (const GeneratedFile& file : outcome.files) {
        if (file.comparison == Comparison::Same) continue;
        std::cout << (file.comparison == Comparison::Missing ? "missing: " : "stale: ") << file.targetPath << '\n';
        result = EXIT_FAILED;
    }
    std::cout.flush();
    return result;
}
