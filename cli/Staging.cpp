#include "Staging.h"

#include "Digits.h"
#include "Files.h"
#include "LeftFolders.h"
#include "Process.h"

#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string kStagingPrefix = ".wrapgen-staging-";
// No generated file can have this name: theirs start with a letter or "_", the first of a C++ name.
const std::string kMarkerName = ".wrapgen-lock";
// Nor a name of this beginning: a replaced file waits under it while the run may still put it back.
const std::string kOldPrefix = ".wrapgen-old-";
// Nor this: a file that --prune removes waits under it, likewise.
const std::string kPrunedPrefix = ".wrapgen-pruned-";

// ".wrapgen-staging-<digits>-<digits>", and nothing else.
bool isStagingName(const std::string& name) {
    if (name.rfind(kStagingPrefix, 0) != 0) return false;
    const std::size_t dash = name.find('-', kStagingPrefix.size());
    if (dash == std::string::npos) return false;
    const std::string_view text = name;
    return allDigits(text.substr(kStagingPrefix.size(), dash - kStagingPrefix.size())) &&
           allDigits(text.substr(dash + 1));
}

// Whether a directory of this path can be made by renaming another one to it: not "x/..", not ".".
bool endsInAName(const fs::path& dir) {
    const fs::path name = dir.filename();
    return !name.empty() && name != "." && name != "..";
}

}  // namespace

fs::path directoryOf(const std::string& outDir) {
    fs::path dir = sys::nativePath(outDir);
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    return dir;
}

MadeDirectories::~MadeDirectories() {
    for (const fs::path& dir : _made) sys::removeEmptyDirectory(dir);
}

namespace {

// The directories on the way to dir that are not there, from dir up to the first that is (the
// deepest first), found by looking only; or the reason why dir cannot be made: a file in the way, or
// a symbolic link to nothing. The walk goes up the path as given, so that "..", "." and symbolic
// links mean what the file system says, and stops at the first directory: a root, a drive ("C:\",
// "\\?\C:\") or a share ("\\server\share") is there when anything under it is.
std::string missingOnTheWay(const fs::path& dir, std::vector<fs::path>& missing) {
    for (fs::path at = dir; !at.empty(); at = at.parent_path()) {
        const std::string shown = sys::narrowPath(at);
        const sys::PathLook look = sys::lookThrough(shown);
        if (look.kind == sys::PathLook::Kind::Directory) return {};
        if (look.kind != sys::PathLook::Kind::Missing) return look.error ? look.error.message() : shown + " is not a directory";
        if (sys::lookAt(shown).kind == sys::PathLook::Kind::Link) {
            std::error_code ec;
            return shown + " is a symbolic link to " + sys::narrowPath(fs::read_symlink(at, ec)) + ", which is not there";
        }
        if (at.has_filename()) missing.push_back(at);  // not the empty name after a trailing separator
        if (at.parent_path() == at) break;
    }
    return {};
}

}  // namespace

std::string MadeDirectories::make(const fs::path& dir) {
    std::vector<fs::path> missing;
    if (std::string reason = missingOnTheWay(dir, missing); !reason.empty()) return reason;
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        const std::error_code ec = sys::makeDirectory(*at);
        if (!ec) {
            _made.insert(_made.begin(), *at);
            continue;
        }
        // Made meanwhile, or "x/.." of a directory just made: there all the same.
        if (sys::lookThrough(sys::narrowPath(*at)).kind == sys::PathLook::Kind::Directory) continue;
        return ec == std::errc::file_exists ? sys::narrowPath(*at) + " is not a directory" : ec.message();
    }
    return {};
}

std::string MadeDirectories::refusal(const fs::path& dir) {
    std::vector<fs::path> missing;
    return missingOnTheWay(dir, missing);
}

std::string StagingArea::refusal() const {
    const std::string reason = MadeDirectories::refusal(directoryOf(_outDir));
    return reason.empty() ? reason : "cannot create the output directory " + _outDir + ": " + reason;
}

StagingArea::~StagingArea() { removeOwn(); }

void StagingArea::removeOwn() {
    if (!_staging) return;
    // Without its marker no run removes it: what it holds is for the user to look at.
    if (_keptForTheUser) {
        if (_marker) _marker->remove(*_staging);
        _marker.reset();
        _staging.reset();
        return;
    }
    sys::removeRunFolder(*_home, _name, std::move(_staging), std::move(_marker), kMarkerName);
}

std::string StagingArea::prepare() {
    const std::lock_guard<std::mutex> guard(_mutex);
    if (!_tried) {
        _error = makeStaging();
        _tried = true;
    }
    return _error;
}

std::string StagingArea::makeStaging() {
    // A new output directory is staged beside it, in its parent, and renamed into place at the end.
    _outputDirectory = directoryOf(_outDir);
    std::error_code ec;
    const sys::PathLook output = sys::lookThrough(sys::narrowPath(_outputDirectory));
    _forNewDirectory = output.kind == sys::PathLook::Kind::Missing && !output.error && endsInAName(_outputDirectory);
    const fs::path home = !_forNewDirectory                ? _outputDirectory
                          : _outputDirectory.has_parent_path() ? _outputDirectory.parent_path()
                                                               : fs::path(".");
    const std::string madeError = _made.make(home);
    if (!madeError.empty()) return _error = "cannot create the output directory " + _outDir + ": " + madeError;
    // Everything in it from here on is done through this one handle.
    _home = sys::Directory::open(home, ec);
    if (!_home) return _error = "cannot create the output directory " + _outDir + ": " + ec.message();
    sys::removeLeftRunFolders(*_home, isStagingName, kMarkerName);

    // On the output directory's file system, so that files move into place by a rename.
    std::random_device entropy;
    sys::RunFolder made = sys::makeRunFolder(
        *_home, [&] { return kStagingPrefix + std::to_string(sys::currentProcessId()) + "-" + std::to_string(entropy()); },
        kMarkerName);
    if (made.dir) {
        _name = std::move(made.name);
        _staging = std::move(made.dir);
        _marker = std::move(made.marker);
        _path = home / _name;
        _stagedPrefix = sys::narrowPath(_path / "");
        _stagesNewDirectory.store(_forNewDirectory, std::memory_order_release);
        return _error;
    }
    const std::string& reason = made.reason;
    // The folder the user gave, which the staging directory is in or beside: without the separator
    // that the run put at its end.
    std::string given = _outDir;
    if (given.size() > 1 && (given.back() == '/' || given.back() == '\\') && given[given.size() - 2] != ':') given.pop_back();
    return _error = "cannot write the output folder " + given + ": " + reason;
}

std::string StagingArea::stagedPathOf(const std::string& targetPath) const {
    std::string staged = _stagedPrefix;
    staged.append(targetPath, _outDir.size());
    return staged;
}

std::error_code StagingArea::write(const std::string& targetPath, std::string_view bytes) const {
    return _staging->writeNewFile(targetPath.substr(_outDir.size()), bytes);
}

void StagingArea::discard(const std::string& targetPath) const { _staging->removeNewFile(targetPath.substr(_outDir.size())); }

std::string StagingArea::moveIntoPlace(const std::string& targetPath, bool targetWasMissing) {
    const std::string name = targetPath.substr(_outDir.size());
    // Known before the move, so that putting back can tell the new file from one that came since.
    const std::optional<sys::FileIdentity> placed = _staging->identityOf(name);
    const sys::Directory::Replacement done =
        _staging->replaceKeepingOld(name, targetPath, kOldPrefix + name, targetWasMissing);
    if (done.reason.empty() || done.oldKept)
        _moved.push_back({targetPath, done.oldKept, done.reason.empty(), kOldPrefix + name, placed});
    return done.reason;
}

sys::CheckedMove StagingArea::moveAway(const sys::Directory& dir, const std::string& name, const sys::HeldFile& file) {
    const std::string keptAs = kPrunedPrefix + name;
    const sys::CheckedMove moved = dir.moveHeldFile(name, file, *_staging, keptAs);
    if (moved.result == sys::CheckedMove::Result::Moved) _moved.push_back({_outDir + name, true, false, keptAs, std::nullopt});
    if (moved.result == sys::CheckedMove::Result::Stranded) _keptForTheUser = true;
    return moved;
}

std::string StagingArea::returnLastMovedAway() {
    const Moved last = _moved.back();
    _moved.pop_back();
    if (const std::error_code ec = _staging->moveFileOutToNothing(last.keptAs, last.targetPath)) {
        // Another file has its name now: it waits in the staging directory, which stays for the user.
        _keptForTheUser = true;
        return ec.message();
    }
    return {};
}

std::vector<StagingArea::NotPutBack> StagingArea::putBack() {
    std::vector<NotPutBack> failed;
    for (auto moved = _moved.rbegin(); moved != _moved.rend(); ++moved) {
        const std::string name = moved->targetPath.substr(_outDir.size());
        const std::optional<sys::FileIdentity> now = sys::identityAt(moved->targetPath);
        // Another run's file has come since: it stays, and what this run kept goes with the staging
        // directory (a file moved away by --prune holds only what a run wrote).
        const bool ours = now && moved->placed && *now == *moved->placed;
        if (now && !ours) continue;
        std::string reason;
        if (!moved->oldKept) {
            // The new file back to where it was staged, if it is still the one placed.
            if (now) {
                const sys::CheckedMove back = _staging->moveFileInIf(moved->targetPath, name, *moved->placed);
                if (back.result == sys::CheckedMove::Result::Stranded) {
                    _keptForTheUser = true;
                    reason = back.reason + " (it is in " + sys::narrowPath(_path) + ")";
                }
                if (back.result == sys::CheckedMove::Result::Failed) reason = back.reason;
            }
        } else if (ours) {
            // The old file, as it is, over the new one.
            reason = _staging->moveFileOut(moved->keptAs, moved->targetPath);
        } else if (const std::error_code ec = _staging->moveFileOutToNothing(moved->keptAs, moved->targetPath);
                   ec && ec != std::errc::file_exists) {
            reason = ec.message();
        }
        if (!reason.empty()) failed.push_back({moved->targetPath, reason, moved->newPlaced});
    }
    _moved.clear();
    return failed;
}

bool StagingArea::prepared() const { return _staging != nullptr; }

bool StagingArea::becomeOutputDirectory(std::error_code& ec) {
    // From here on no other run removes the directory: it no longer has a marker.
    if (_marker) _marker->remove(*_staging);
    _marker.reset();
    // Closed first: on Windows it is held without delete sharing, which no rename gets past.
    std::unique_ptr<sys::Directory> staging = std::move(_staging);
    staging.reset();
    ec = sys::renameDirectory(_path, _outputDirectory);
    if (!ec) return true;
    // Should another run have made the directory meanwhile, the files move one by one after all.
    staging = _home->openOwnSubdirectory(_name);
    if (staging) {
        _staging = std::move(staging);
        // Marked again, so that a run stopped from here on leaves a directory that the next one removes.
        std::string reason;
        _marker = sys::LockedFile::create(*_staging, kMarkerName, reason);
    }
    return false;
}

void StagingArea::finish() {
    removeOwn();
    _made.keep();
}
