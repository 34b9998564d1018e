#include "Check.h"

#include <iostream>

int checkFiles(const RunOutcome& outcome) {
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }
    int result = EXIT_OK;
    for (const GeneratedFile& file : outcome.files) {
        std::string error;
        const std::optional<Comparison> comparison = compareWithTarget(file, error);
        if (!comparison) {
            printError(error);
            return EXIT_FAILED;
        }
        if (*comparison == Comparison::Same) continue;
        std::cout << (*comparison == Comparison::Missing ? "missing: " : "stale: ") << file.targetPath << '\n';
        result = EXIT_FAILED;
    }
    std::cout.flush();
    return result;
}
