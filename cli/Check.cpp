#include "Check.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// The bytes of a file; none when it cannot be read.
std::optional<std::string> contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

}  // namespace

int checkFiles(const RunOutcome& outcome) {
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }
    int result = EXIT_OK;
    for (const GeneratedFile& file : outcome.files) {
        const std::optional<std::string> wanted = contents(file.writtenPath);
        const std::optional<std::string> present = contents(file.targetPath);
        if (!wanted) {
            printError("cannot read back " + file.writtenPath);
            return EXIT_FAILED;
        }
        if (present == wanted) continue;
        std::error_code ec;
        std::cout << (std::filesystem::exists(file.targetPath, ec) ? "stale: " : "missing: ") << file.targetPath << '\n';
        result = EXIT_FAILED;
    }
    std::cout.flush();
    return result;
}
