#include "Run.h"

#include <iostream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;
using namespace VantrelSpace;

RunOutcome generateTables(const LoadedModel& model, const Options& options, const std::string& prefix) {
    CodeGenerator generator;
    if (options.date) generator.setDateSource([date = *options.date] { return date; });

    RunOutcome outcome;
    for (M_EntityTableDAO* table : model.tables) {
        std::vector<std::string> paths;
        const ResultMsg rm = generator.generateCSharpCode(table, model.model, prefix, paths);
        // A failed run may still have written (and listed) the files before the one that failed.
        for (const std::string& path : paths)
            outcome.files.push_back({path, options.outDir + path.substr(prefix.size())});
        if (rm.rCode != 0) {
            outcome.error = "table " + table->_name + ": " + rm.rMsg;
            break;
        }
    }
    return outcome;
}

ScratchDirectory::ScratchDirectory(const fs::path& parent) {
    std::random_device entropy;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = parent / ("wrapgen-" + std::to_string(entropy()));
        if (fs::create_directory(candidate, ec)) {
            _path = candidate;
            return;
        }
        if (ec) break;
    }
    _error = "cannot create a scratch directory in " + parent.string() + ": " +
             (ec ? ec.message() : std::string("every name tried exists"));
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    if (created()) fs::remove_all(_path, ec);
}

std::string ScratchDirectory::prefix() const { return (_path / "").string(); }

int runInScratch(const LoadedModel& model, const Options& options,
                 const std::function<int(const RunOutcome&)>& use) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        printError("no temporary directory: " + ec.message());
        return EXIT_FAILED;
    }
    const ScratchDirectory scratch(temp);
    if (!scratch.created()) {
        printError(scratch.error());
        return EXIT_FAILED;
    }
    return use(generateTables(model, options, scratch.prefix()));
}

int reportPaths(const RunOutcome& outcome) {
    for (const GeneratedFile& file : outcome.files) std::cout << file.targetPath << '\n';
    std::cout.flush();
    if (outcome.error.empty()) return EXIT_OK;
    printError(outcome.error);
    return EXIT_FAILED;
}

int writeFiles(const LoadedModel& model, const Options& options) {
    // The generator makes one level of directory at most; the tool makes the whole path.
    std::error_code ec;
    const fs::path dir(options.outDir);
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        printError("cannot create the output directory " + options.outDir + ": " +
                   (ec ? ec.message() : std::string("a file of that name is in the way")));
        return EXIT_FAILED;
    }
    return reportPaths(generateTables(model, options, options.outDir));
}
