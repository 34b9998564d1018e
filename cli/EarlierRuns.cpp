#include "EarlierRuns.h"

#include "Messages.h"
#include "Staging.h"

#include <algorithm>

namespace {

// No file that a run writes is larger: the generated text of a table is some kilobytes.
constexpr std::size_t kLargestLeftFile = std::size_t{1} << 30;

// Warns that the manifest at path cannot be used, and what that means for this run.
void warnIgnored(const std::string& path, const std::string& reason, Mode mode) {
    const std::string consequence = compares(mode) ? "no file is reported extra" : "no file is pruned, and the run writes a new one";
    printFault(Fault::IgnoredManifest, "ignored " + path + ", the list of the files that earlier runs wrote: " + reason + "; " + consequence,
               {path}, "ignored: " + reason + "; " + consequence, Severity::Warning);
}

std::string nameIn(const std::string& outDir, const GeneratedFile& file) { return file.targetPath.substr(outDir.size()); }

// The folded names of the files that a run makes, to tell in one look whether it makes a name.
std::unordered_set<std::string> foldedNames(const std::vector<GeneratedFile>& files, const std::string& outDir) {
    std::unordered_set<std::string> names;
    names.reserve(files.size());
    for (const GeneratedFile& file : files) names.insert(foldedFileName(nameIn(outDir, file)));
    return names;
}

}  // namespace

EarlierRuns::EarlierRuns(const Options& options, const std::vector<GeneratedFile>& files)
    : _outDir(options.outDir), _madeNames(foldedNames(files, options.outDir)) {
    const std::filesystem::path dir = directoryOf(_outDir);
    if (sys::lookThrough(sys::narrowPath(dir)).kind != sys::PathLook::Kind::Directory) return;
    std::error_code ec;
    _dir = sys::Directory::open(dir, ec);
    if (!_dir) return;

    const std::string manifestPath = _outDir + kManifestName;
    const std::unique_ptr<sys::HeldFile> manifest = _dir->openOwnFile(kManifestName, ec);
    if (!manifest) {
        if (ec != std::errc::no_such_file_or_directory)
            warnIgnored(manifestPath, ec == std::errc::operation_not_permitted ? "it is no regular file of the running user's" : ec.message(),
                        options.mode);
        return;
    }
    std::string bytes;
    if (const std::error_code readError = manifest->readAll(bytes, kLargestManifest)) {
        warnIgnored(manifestPath, readError.message(), options.mode);
        return;
    }
    std::string reason;
    std::optional<std::vector<ManifestEntry>> entries = parseManifest(bytes, reason);
    _manifestBytes = std::move(bytes);
    if (!entries) {
        warnIgnored(manifestPath, reason, options.mode);
        return;
    }

    // --prune removes the unchanged ones, --check and --diff report them.
    const bool looksAtLeftFiles = options.prune || compares(options.mode);
    for (ManifestEntry& entry : *entries) {
        const bool covered = options.tables.empty() ||
                             std::find(options.tables.begin(), options.tables.end(), entry.table) != options.tables.end();
        if (!covered) {
            _otherTables.push_back(std::move(entry));
            continue;
        }
        if (_madeNames.contains(foldedFileName(entry.name))) continue;
        // A run that only writes keeps the entry as it is, and leaves the file unread.
        if (!looksAtLeftFiles) {
            _left.push_back({entry, _outDir + entry.name, nullptr, {}});
            continue;
        }
        LeftFile left{entry, _outDir + entry.name, _dir->openOwnFile(entry.name, ec), {}};
        if (!left.held) {
            if (ec == std::errc::no_such_file_or_directory) continue;  // gone: nothing is left to remember
            left.keptBecause = ec == std::errc::operation_not_permitted ? "it is no regular file of the running user's now" : ec.message();
        } else {
            std::string content;
            if (const std::error_code readError = left.held->readAll(content, kLargestLeftFile)) left.keptBecause = readError.message();
            else if (contentHash(content) != entry.hash) left.keptBecause = "it was changed since a run wrote it";
            if (!left.keptBecause.empty()) left.held.reset();
        }
        _left.push_back(std::move(left));
    }
    std::stable_partition(_left.begin(), _left.end(), [](const LeftFile& left) { return left.held != nullptr; });
}

std::string EarlierRuns::newManifest(const std::vector<GeneratedFile>& files, bool pruned) const {
    std::vector<ManifestEntry> entries;
    for (const GeneratedFile& file : files) entries.push_back({file.hash, file.table, nameIn(_outDir, file)});
    for (const ManifestEntry& entry : _otherTables)
        if (!_madeNames.contains(foldedFileName(entry.name))) entries.push_back(entry);
    // Until a run prunes them; then the changed ones are the user's, and named once in a warning.
    if (!pruned)
        for (const LeftFile& left : _left) entries.push_back(left.entry);
    return manifestText(std::move(entries));
}

void EarlierRuns::closeLeftFiles() {
    for (LeftFile& left : _left) left.held.reset();
}
