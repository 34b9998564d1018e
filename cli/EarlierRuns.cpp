#include "EarlierRuns.h"

#include "Messages.h"
#include "Staging.h"

#include <algorithm>

namespace {

// No file that a run writes is larger: the generated text of a table is some kilobytes.
constexpr std::size_t kLargestLeftFile = std::size_t{1} << 30;

const std::string kChanged = "it was changed since a run wrote it";
const std::string kNotOwn = "it is no regular file of the running user's now";

// Warns that the manifest at path cannot be used, and what that means for this run.
void warnIgnored(const std::string& path, const std::string& reason, Mode mode) {
    const std::string consequence = compares(mode) ? "no file is reported extra" : "no file is pruned, and the run writes a new one";
    printFault(Fault::IgnoredManifest, "ignored " + path + ", the list of the files that earlier runs wrote: " + reason + "; " + consequence,
               {path}, "ignored: " + reason + "; " + consequence, Severity::Warning);
}

std::string nameIn(const std::string& outDir, const GeneratedFile& file) { return file.targetPath.substr(outDir.size()); }

// The manifest of dir: its bytes and entries; none when it is missing, or (with the reason) when it
// cannot be used.
struct ReadManifest {
    std::optional<std::string> bytes;
    std::optional<std::vector<ManifestEntry>> entries;
    std::string reason;
};

ReadManifest readManifest(const sys::Directory& dir) {
    ReadManifest read;
    std::error_code ec;
    const std::unique_ptr<sys::HeldFile> manifest = dir.openOwnFile(kManifestName, ec);
    if (!manifest) {
        if (ec != std::errc::no_such_file_or_directory)
            read.reason = ec == std::errc::operation_not_permitted ? "it is no regular file of the running user's" : ec.message();
        return read;
    }
    std::string bytes;
    if (const std::error_code readError = manifest->readAll(bytes, kLargestManifest)) {
        read.reason = readError.message();
        return read;
    }
    read.entries = parseManifest(bytes, read.reason);
    read.bytes = std::move(bytes);
    return read;
}

// What a file that is (still) the one a run wrote holds: none when it is, else why it stays.
std::optional<LeftFile::State> unchangedOrWhy(const sys::HeldFile& held, const ManifestEntry& entry, std::string& why) {
    std::string content;
    if (const std::error_code readError = held.readAll(content, kLargestLeftFile)) {
        why = readError.message();
        return LeftFile::State::Unreadable;
    }
    if (contentHash(content) != entry.hash) {
        why = kChanged;
        return LeftFile::State::Changed;
    }
    return std::nullopt;
}

// Why a left file could not be opened, as what it means for the file: gone, no longer the run's, or
// not to be looked at now.
LeftFile::State stateOfUnopened(const std::error_code& ec, std::string& why) {
    if (ec == std::errc::no_such_file_or_directory) return LeftFile::State::Removed;
    if (ec == std::errc::operation_not_permitted) {
        why = kNotOwn;
        return LeftFile::State::Changed;
    }
    why = ec.message();
    return LeftFile::State::Unreadable;
}

// The output directory of DIR, when it is there.
std::unique_ptr<sys::Directory> openIfThere(const std::string& outDir) {
    const std::filesystem::path dir = directoryOf(outDir);
    if (sys::lookThrough(sys::narrowPath(dir)).kind != sys::PathLook::Kind::Directory) return nullptr;
    std::error_code ec;
    return sys::Directory::open(dir, ec);
}

}  // namespace

EarlierRuns::EarlierRuns(const Options& options, const std::vector<GeneratedFile>& files)
    : _outDir(options.outDir),
      _model(modelKey(options.modelPath, options.modelFromStandardInput, options.outDir)),
      _prunes(options.prune),
      _coveredTables(options.pruneOtherTables ? std::unordered_set<std::string>{}
                                              : std::unordered_set<std::string>(options.tables.begin(), options.tables.end())) {
    for (const GeneratedFile& file : files) {
        const std::string name = nameIn(_outDir, file);
        _madeNames.insert(name);
        _madeByFolded.emplace(foldedFileName(name), name);
        _madeTables.insert(file.table);
    }
    _dir = openIfThere(_outDir);
    if (!_dir) return;

    ReadManifest read = readManifest(*_dir);
    _manifestBytes = std::move(read.bytes);
    if (!read.entries) {
        if (!read.reason.empty()) warnIgnored(_outDir + kManifestName, read.reason, options.mode);
        return;
    }

    // --prune removes the unchanged ones, --check and --diff report them.
    const bool looksAtLeftFiles = options.prune || compares(options.mode);
    for (ManifestEntry& entry : *read.entries) {
        if (makes(entry)) continue;
        if (!ours(entry)) {
            _otherModels.push_back(std::move(entry));
            continue;
        }
        entry.model = _model;
        if (!_coveredTables.empty() && !_coveredTables.contains(entry.table)) {
            _otherTables.push_back(std::move(entry));
            continue;
        }
        LeftFile left{entry, _outDir + entry.name, LeftFile::State::NotLookedAt, {}};
        // A run that only writes keeps the entry as it is, and leaves the file unread.
        if (looksAtLeftFiles) lookAt(left);
        if (left.state != LeftFile::State::Removed) _left.push_back(std::move(left));  // gone: nothing to remember
    }
}

bool EarlierRuns::ours(const ManifestEntry& entry) const {
    return entry.model == _model || (entry.model.empty() && _madeTables.contains(entry.table));
}

bool EarlierRuns::makes(const ManifestEntry& entry) const {
    if (_madeNames.contains(entry.name)) return true;
    const auto folded = _madeByFolded.find(foldedFileName(entry.name));
    if (folded == _madeByFolded.end()) return false;
    // "itemWrapper.h" after a table's name became "Item": one file where names fold alike, two where
    // they do not. Both are asked of the file system, through the directory's handle.
    std::error_code ec;
    const std::unique_ptr<sys::HeldFile> listed = _dir->openOwnFile(entry.name, ec);
    if (!listed) return ec == std::errc::no_such_file_or_directory;
    const std::unique_ptr<sys::HeldFile> made = _dir->openOwnFile(folded->second, ec);
    return made && listed->identity() && listed->identity() == made->identity();
}

// One open file at a time, closed again by the caller: a folder of thousands of stale files needs
// no more.
std::unique_ptr<sys::HeldFile> EarlierRuns::lookAt(LeftFile& left) const {
    std::error_code ec;
    std::unique_ptr<sys::HeldFile> held = _dir->openOwnFile(left.entry.name, ec);
    std::optional<LeftFile::State> state = held ? unchangedOrWhy(*held, left.entry, left.keptBecause) : stateOfUnopened(ec, left.keptBecause);
    left.state = state.value_or(LeftFile::State::Unchanged);
    if (state) held.reset();
    return held;
}

bool EarlierRuns::anyUnchanged() const {
    return std::any_of(_left.begin(), _left.end(), [](const LeftFile& left) { return left.state == LeftFile::State::Unchanged; });
}

std::string EarlierRuns::removeUnchanged(StagingArea& staging) {
    for (LeftFile& left : _left) {
        if (left.state != LeftFile::State::Unchanged) continue;
        // Looked at again: it may have changed since, or gone with another run's --prune.
        const std::unique_ptr<sys::HeldFile> held = lookAt(left);
        if (!held) continue;
        const sys::CheckedMove moved = staging.moveAway(*_dir, left.entry.name, *held);
        if (moved.result == sys::CheckedMove::Result::Gone) {
            left.state = LeftFile::State::Removed;
            continue;
        }
        if (moved.result != sys::CheckedMove::Result::Moved) {
            const std::string kept = staging.keptForTheUser();
            return "cannot remove " + left.path + ": " + moved.reason + (kept.empty() ? "" : " (it is in " + kept + ")");
        }
        // Changed through a file that was open already, between the last look and the move: it goes
        // back, and is the user's.
        if (const std::optional<LeftFile::State> state = unchangedOrWhy(*held, left.entry, left.keptBecause)) {
            if (const std::string reason = staging.returnLastMovedAway(); !reason.empty())
                return "cannot remove " + left.path + ": it was changed while it was moved away, and cannot go back: " + reason +
                       " (it is in " + staging.keptForTheUser() + ")";
            left.state = *state;
            continue;
        }
        left.state = LeftFile::State::Removed;
    }
    return {};
}

std::string EarlierRuns::newManifest(const std::vector<GeneratedFile>& files, std::string& error) {
    std::vector<ManifestEntry> entries;
    for (const GeneratedFile& file : files) entries.push_back({file.hash, _model, file.table, nameIn(_outDir, file)});
    for (const ManifestEntry& entry : _otherTables) entries.push_back(entry);
    // Until a run prunes them; then the changed ones are the user's, and named once in a warning.
    for (const LeftFile& left : _left) {
        const bool stays = !_prunes || left.state == LeftFile::State::NotLookedAt || left.state == LeftFile::State::Unreadable ||
                           left.state == LeftFile::State::Unchanged;
        if (stays) entries.push_back(left.entry);
    }
    // The other models' entries as they are now: another model's run may have written the manifest
    // since this one read it.
    std::vector<ManifestEntry> others = _otherModels;
    // A directory that was missing when the run began may have been made since by another run, with
    // a manifest of its own.
    if (!_dir) _dir = openIfThere(_outDir);
    if (_dir) {
        if (!_manifestLock) _manifestLock = ManifestLock::take(*_dir, _outDir, error);
        if (!_manifestLock) return {};
        ReadManifest now = readManifest(*_dir);
        if (now.entries) {
            others.clear();
            for (ManifestEntry& entry : *now.entries)
                if (!ours(entry) && !makes(entry)) others.push_back(std::move(entry));
        }
        _manifestBytes = std::move(now.bytes);
    }
    // A name once only: a file that another model's run has made meanwhile is that model's.
    std::unordered_set<std::string> listed;
    for (const ManifestEntry& entry : others) listed.insert(entry.name);
    std::erase_if(entries, [&](const ManifestEntry& entry) { return listed.contains(entry.name) && !_madeNames.contains(entry.name); });
    entries.insert(entries.end(), others.begin(), others.end());
    return manifestText(std::move(entries));
}
