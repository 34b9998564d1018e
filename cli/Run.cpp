#include "Run.h"

#include "PortableFile.h"
#include "Process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using namespace VantrelSpace;

namespace {

// A run's staging directory inside the output directory is this, the run's process id, "-" and a
// random number; the process id tells a killed run's leftover from a running one's.
const std::string kStagingPrefix = ".wrapgen-staging-";

// The directory that an output prefix ("out/", "a/b/", "/") names.
fs::path directoryOf(const std::string& outDir) {
    fs::path dir = nativePath(outDir).lexically_normal();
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

std::string replacedSoFar(std::size_t replaced, std::size_t toReplace) {
    return std::to_string(replaced) + " of the " + std::to_string(toReplace) +
           " changed files were replaced, the others are as they were";
}

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The files of one table's run, and its failure, if it failed.
struct TableFiles {
    std::vector<GeneratedFile> files;
    std::string error;
    bool done = false;
};

// Compares by size first, then byte by byte. A regular file that cannot be read differs.
Comparison compareWithTarget(const std::string& bytes, const std::string& targetPath) {
    std::error_code ec;
    const fs::file_status status = fs::status(nativePath(targetPath), ec);
    if (status.type() == fs::file_type::not_found) return Comparison::Missing;
    if (!fs::is_regular_file(status)) return Comparison::Blocked;
    if (fs::file_size(nativePath(targetPath), ec) != bytes.size() || ec) return Comparison::Differs;
    std::ifstream present(targetPath, std::ios::binary);
    std::string held(bytes.size(), '\0');
    present.read(held.data(), static_cast<std::streamsize>(held.size()));
    if (!present || present.gcount() != static_cast<std::streamsize>(held.size())) return Comparison::Differs;
    return held == bytes ? Comparison::Same : Comparison::Differs;
}

// A staging file is the run's own until it is renamed into place, so it is written directly.
ResultMsg writeStagedFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::string reason = written ? std::string() : std::generic_category().message(errno);
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        reason = std::generic_category().message(errno);
    }
    if (!written) return {4, "cannot write " + path + ": " + reason};
    return {};
}

// What the run does with one file that the generator hands over: the path is the file's target.
ResultMsg takeFile(TableFiles& table, const std::string& path, const std::string& bytes, const Options& options,
                   FileHandling handling, const ScratchDirectory* staging) {
    GeneratedFile file;
    file.targetPath = path;
    if (handling != FileHandling::List) file.comparison = compareWithTarget(bytes, path);
    const bool replace = file.comparison != Comparison::Blocked &&
                         (file.comparison != Comparison::Same || options.alwaysWrite);
    if (handling == FileHandling::Stage && replace) {
        file.stagedPath = staging->prefix() + path.substr(options.outDir.size());
        const ResultMsg rm = writeStagedFile(file.stagedPath, bytes);
        if (rm.rCode != 0) return rm;
    }
    table.files.push_back(std::move(file));
    return {};
}

}  // namespace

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
    _error = "cannot create a scratch directory in " + narrowPath(parent) + ": " +
             (ec ? ec.message() : std::string("every name tried exists"));
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    if (created()) fs::remove_all(_path, ec);
}

std::string ScratchDirectory::prefix() const { return narrowPath(_path / ""); }

bool ScratchDirectory::moveTo(const fs::path& to, std::error_code& ec) {
    fs::rename(_path, to, ec);
    if (ec) return false;
    _path.clear();
    return true;
}

RunOutcome generateTables(const LoadedModel& model, const Options& options, FileHandling handling,
                          const ScratchDirectory* staging) {
    const std::size_t tableCount = model.tables.size();
    std::vector<TableFiles> results(tableCount);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{tableCount};

    // Each worker takes the next table in file order until none is left, one has failed before it,
    // or a signal has come. The work database is only read while the tables are generated.
    auto work = [&] {
        CodeGenerator generator;
        if (options.date) generator.setDateSource([date = *options.date] { return date; });
        generator.setLineEnd(options.lineEnd);
        for (std::size_t i = next++; i < tableCount && i < firstFailure && !interruption(); i = next++) {
            TableFiles& result = results[i];
            generator.setFileSink([&](const std::string& path, const std::string& bytes) {
                return takeFile(result, path, bytes, options, handling, staging);
            });
            std::vector<std::string> paths;
            const ResultMsg rm = generator.generateCSharpCode(model.tables[i], model.model, options.outDir, paths);
            result.done = true;
            if (rm.rCode != 0) {
                result.error = "table " + model.tables[i]->_name + ": " + rm.rMsg;
                for (std::size_t seen = firstFailure; i < seen && !firstFailure.compare_exchange_weak(seen, i);) {
                }
            }
        }
    };
    const std::size_t workers = std::min<std::size_t>(options.jobs, std::max<std::size_t>(tableCount, 1));
    std::vector<std::thread> helpers;
    for (std::size_t w = 1; w < workers; ++w) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    RunOutcome outcome;
    for (TableFiles& table : results) {
        if (!table.done) {  // a signal came before this table
            outcome.signal = interruption();
            break;
        }
        if (!table.error.empty()) {
            outcome.error = table.error;
            break;
        }
        for (GeneratedFile& file : table.files) outcome.files.push_back(std::move(file));
    }
    return outcome;
}

int reportInterruption(int signal, const std::string& state) {
    printError("interrupted by " + signalName(signal) + ": " + state);
    return interruptedExitCode(signal);
}

int reportPaths(const RunOutcome& outcome) {
    if (outcome.signal) return reportInterruption(outcome.signal, "nothing was done");
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }
    for (const GeneratedFile& file : outcome.files) std::cout << file.targetPath << '\n';
    std::cout.flush();
    return EXIT_OK;
}

int writeFiles(const LoadedModel& model, const Options& options) {
    // The generator makes one level of directory at most; the tool makes the whole path. A new
    // output directory is staged beside it, in its parent, and renamed into place whole at the end.
    const fs::path dir = directoryOf(options.outDir);
    std::error_code ec;
    const bool fresh = !fs::exists(dir, ec) && !ec;
    const fs::path stagingParent = fresh ? (dir.has_parent_path() ? dir.parent_path() : fs::path(".")) : dir;
    MadeDirectories made(stagingParent);
    if (!made.error().empty()) {
        printError("cannot create the output directory " + options.outDir + ": " + made.error());
        return EXIT_FAILED;
    }
    removeStaleStaging(stagingParent);
    // On the output directory's file system, so that files move into place by a rename.
    ScratchDirectory staging(stagingParent, kStagingPrefix + std::to_string(currentProcessId()) + "-");
    if (!staging.created()) {
        printError(staging.error());
        return EXIT_FAILED;
    }

    const RunOutcome outcome = generateTables(model, options, FileHandling::Stage, &staging);
    if (outcome.signal) return reportInterruption(outcome.signal, "no file was replaced");
    if (!outcome.error.empty()) {
        printError(outcome.error);
        return EXIT_FAILED;
    }

    // All that can be found wrong is found before the first file is replaced.
    std::vector<const GeneratedFile*> changed;
    for (const GeneratedFile& file : outcome.files) {
        if (file.comparison == Comparison::Blocked) {
            printError("cannot replace " + file.targetPath + ": it is no regular file");
            return EXIT_FAILED;
        }
        if (!file.stagedPath.empty()) changed.push_back(&file);
    }

    // Every file of a new directory is new: the staging directory becomes the output directory.
    // Should another run have made the directory meanwhile, the files move one by one after all.
    bool moved = false;
    if (fresh) {
        if (const int signal = interruption()) return reportInterruption(signal, "no file was replaced");
        moved = staging.moveTo(dir, ec);
    }

    // A rename replaces a file whole, so a run stopped between two leaves each file old or new.
    for (std::size_t replaced = 0; !moved && replaced < changed.size(); ++replaced) {
        if (const int signal = interruption()) return reportInterruption(signal, replacedSoFar(replaced, changed.size()));
        const GeneratedFile& file = *changed[replaced];
        const std::string notReplaced = replaceFile(file.stagedPath, file.targetPath);
        if (!notReplaced.empty()) {
            printError("cannot replace " + file.targetPath + ": " + notReplaced + "; " +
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
