#include "Run.h"

#include "Process.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;
using namespace VantrelSpace;

namespace {

// A run's staging directory inside the output directory is this, the run's process id, "-" and a
// random number; the process id tells a killed run's leftover from a running one's.
const std::string kStagingPrefix = ".wrapgen-staging-";

// The directory that an output prefix ("out/", "a/b/", "/") names.
fs::path directoryOf(const std::string& outDir) {
    fs::path dir = fs::path(outDir).lexically_normal();
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    return dir;
}

// Makes a directory with its missing parents. Unless keep() is called, the object removes again
// what it made, deepest first and each only while empty, so that a run that fails leaves no trace.
class MadeDirectories {
public:
    explicit MadeDirectories(const fs::path& dir) {
        std::error_code ec;
        for (fs::path at = dir; !at.empty() && !fs::exists(at, ec) && !ec; at = at.parent_path()) {
            _made.push_back(at);
            if (at == at.parent_path()) break;
        }
        fs::create_directories(dir, ec);
        if (ec) _error = ec.message();
        else if (!fs::is_directory(dir, ec)) _error = "a file of that name is in the way";
    }
    ~MadeDirectories() {
        if (_kept) return;
        std::error_code ec;
        for (const fs::path& dir : _made) fs::remove(dir, ec);
    }
    MadeDirectories(const MadeDirectories&) = delete;
    MadeDirectories& operator=(const MadeDirectories&) = delete;

    // Empty when the directory is there.
    const std::string& error() const { return _error; }
    void keep() { _kept = true; }

private:
    std::vector<fs::path> _made;  // deepest first
    std::string _error;
    bool _kept = false;
};

// Removes the staging directories that runs which are no longer running left in dir. Those of
// running processes stay: another run may be writing into the same directory.
void removeStaleStaging(const fs::path& dir) {
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kStagingPrefix, 0) != 0) continue;
        const char* const first = name.c_str() + kStagingPrefix.size();
        long owner = 0;
        const auto [rest, parsed] = std::from_chars(first, name.c_str() + name.size(), owner);
        const bool named = parsed == std::errc() && rest != first && *rest == '-';
        if (!named || !processIsRunning(owner)) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) fs::remove_all(path, ec);
}

// Reports the interruption; returns the exit code that it calls for.
int stopped(int signal, const std::string& state) {
    printError("interrupted by " + signalName(signal) + ": " + state);
    return interruptedExitCode(signal);
}

std::string replacedSoFar(std::size_t replaced, std::size_t toReplace) {
    return std::to_string(replaced) + " of the " + std::to_string(toReplace) +
           " changed files were replaced, the others are as they were";
}

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

RunOutcome generateTables(const LoadedModel& model, const Options& options, const std::string& prefix) {
    CodeGenerator generator;
    if (options.date) generator.setDateSource([date = *options.date] { return date; });
    generator.setLineEnd(options.lineEnd);

    RunOutcome outcome;
    for (M_EntityTableDAO* table : model.tables) {
        if ((outcome.signal = interruption()) != 0) break;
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

ScratchDirectory::ScratchDirectory(const fs::path& parent, const std::string& namePrefix) {
    std::random_device entropy;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = parent / (namePrefix + std::to_string(entropy()));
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

std::optional<Comparison> compareWithTarget(const GeneratedFile& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file.writtenPath, ec);
    std::ifstream fresh(file.writtenPath, std::ios::binary);
    if (ec || !fresh) {
        error = "cannot read back " + file.writtenPath + (ec ? ": " + ec.message() : std::string());
        return std::nullopt;
    }
    const fs::file_status status = fs::status(file.targetPath, ec);
    if (status.type() == fs::file_type::not_found) return Comparison::Missing;
    if (!fs::is_regular_file(status) || fs::file_size(file.targetPath, ec) != size || ec)
        return Comparison::Differs;
    std::ifstream present(file.targetPath, std::ios::binary);
    if (!present) return Comparison::Differs;

    constexpr std::streamsize kChunk = 1 << 16;
    std::string a(kChunk, '\0');
    std::string b(kChunk, '\0');
    while (fresh && present) {
        fresh.read(a.data(), kChunk);
        present.read(b.data(), kChunk);
        const std::streamsize got = fresh.gcount();
        if (got != present.gcount() || std::memcmp(a.data(), b.data(), static_cast<std::size_t>(got)) != 0)
            return Comparison::Differs;
    }
    return fresh.eof() && present.eof() ? Comparison::Same : Comparison::Differs;
}

int runInScratch(const LoadedModel& model, const Options& options,
                 const std::function<int(const RunOutcome&)>& use) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        printError("no temporary directory: " + ec.message());
        return EXIT_FAILED;
    }
    const ScratchDirectory scratch(temp, "wrapgen-");
    if (!scratch.created()) {
        printError(scratch.error());
        return EXIT_FAILED;
    }
    const RunOutcome outcome = generateTables(model, options, scratch.prefix());
    if (outcome.signal) return stopped(outcome.signal, "nothing was done");
    return use(outcome);
}

int reportPaths(const RunOutcome& outcome) {
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }
    for (const GeneratedFile& file : outcome.files) std::cout << file.targetPath << '\n';
    std::cout.flush();
    return EXIT_OK;
}

int writeFiles(const LoadedModel& model, const Options& options) {
    // The generator makes one level of directory at most; the tool makes the whole path.
    const fs::path dir = directoryOf(options.outDir);
    MadeDirectories made(dir);
    if (!made.error().empty()) {
        printError("cannot create the output directory " + options.outDir + ": " + made.error());
        return EXIT_FAILED;
    }
    removeStaleStaging(dir);
    // Inside the output directory, so that each file moves into place by a rename on one file system.
    const ScratchDirectory staging(dir, kStagingPrefix + std::to_string(currentProcessId()) + "-");
    if (!staging.created()) {
        printError(staging.error());
        return EXIT_FAILED;
    }

    const RunOutcome outcome = generateTables(model, options, staging.prefix());
    if (outcome.signal) return stopped(outcome.signal, "no file was replaced");
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }

    // All that can be found wrong is found before the first file is replaced.
    std::vector<const GeneratedFile*> changed;
    for (const GeneratedFile& file : outcome.files) {
        if (const int signal = interruption()) return stopped(signal, "no file was replaced");
        std::string error;
        const std::optional<Comparison> comparison = compareWithTarget(file, error);
        if (!comparison) {
            printError(error);
            return EXIT_FAILED;
        }
        if (*comparison == Comparison::Same && !options.alwaysWrite) continue;
        std::error_code ec;
        if (*comparison != Comparison::Missing && !fs::is_regular_file(file.targetPath, ec)) {
            printError("cannot replace " + file.targetPath + ": it is no regular file");
            return EXIT_FAILED;
        }
        changed.push_back(&file);
    }

    // A rename replaces a file whole, so a run stopped between two leaves each file old or new.
    for (std::size_t replaced = 0; replaced < changed.size(); ++replaced) {
        if (const int signal = interruption()) return stopped(signal, replacedSoFar(replaced, changed.size()));
        const GeneratedFile& file = *changed[replaced];
        std::error_code ec;
        fs::rename(file.writtenPath, file.targetPath, ec);
        if (ec) {
            printError("cannot replace " + file.targetPath + ": " + ec.message() + "; " +
                       replacedSoFar(replaced, changed.size()));
            return EXIT_FAILED;
        }
    }
    made.keep();

    for (const GeneratedFile& file : outcome.files) std::cout << file.targetPath << '\n';
    std::cout.flush();
    if (!options.quiet)
        std::cerr << "wrapgen: " << counted(outcome.files.size(), "file") << ": " << changed.size() << " written, "
                  << outcome.files.size() - changed.size() << " up to date\n";
    return EXIT_OK;
}
