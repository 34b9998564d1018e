#include "Staging.h"

#include "Digits.h"
#include "Files.h"
#include "Process.h"

#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string kStagingPrefix = ".wrapgen-staging-";
// No generated file can have this name: theirs start with a letter or "_", the first of a C++ name.
const std::string kMarkerName = ".wrapgen-lock";

// ".wrapgen-staging-<digits>-<digits>", and nothing else.
bool isStagingName(const std::string& name) {
    if (name.rfind(kStagingPrefix, 0) != 0) return false;
    const std::size_t dash = name.find('-', kStagingPrefix.size());
    if (dash == std::string::npos) return false;
    const std::string_view text = name;
    return allDigits(text.substr(kStagingPrefix.size(), dash - kStagingPrefix.size())) &&
           allDigits(text.substr(dash + 1));
}

// Removes a staging directory: every entry but the marker first, so that a run stopped meanwhile
// leaves a directory that the next run still knows for a leftover; then the marker, through its lock
// (none: it is gone already); then the directory, if nothing else has come into it.
void removeStagingDirectory(const fs::path& dir, sys::LockedFile* marker) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != kMarkerName) entries.push_back(it->path());
    for (const fs::path& entry : entries) fs::remove_all(entry, ec);
    if (marker) marker->remove();
    fs::remove(dir, ec);
}

// Removes the staging directories in dir whose marker no process holds: runs that were killed left
// them. A directory of another name, or without the marker, is not wrapgen's and stays; so does
// one whose run is still running, in whatever PID namespace or container.
void removeLeftStaging(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (isStagingName(it->path().filename().string()) && it->is_directory(typeError) && !it->is_symlink(typeError))
            candidates.push_back(it->path());
    }
    for (const fs::path& candidate : candidates) {
        const fs::path marker = candidate / kMarkerName;
        if (!fs::is_regular_file(fs::symlink_status(marker, ec))) continue;
        if (std::unique_ptr<sys::LockedFile> lock = sys::LockedFile::take(marker)) removeStagingDirectory(candidate, lock.get());
    }
}

// The directory that an output prefix ("out/", "a/b/../", "/") names, as given.
fs::path directoryOf(const std::string& outDir) {
    fs::path dir = sys::nativePath(outDir);
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    return dir;
}

// Whether a directory of this path can be made by renaming another one to it: not "x/..", not ".".
bool endsInAName(const fs::path& dir) {
    const fs::path name = dir.filename();
    return !name.empty() && name != "." && name != "..";
}

}  // namespace

MadeDirectories::~MadeDirectories() {
    std::error_code ec;
    for (const fs::path& dir : _made) fs::remove(dir, ec);
}

std::string MadeDirectories::make(const fs::path& dir) {
    // From the root ("/", "C:\\"), which is there: a drive name alone ("C:") is no directory that
    // can be looked at or made.
    fs::path at = dir.root_path();
    for (const fs::path& part : dir.relative_path()) {
        at /= part;
        if (part.empty()) continue;  // after a trailing separator
        std::error_code ec;
        if (fs::is_directory(at, ec)) continue;
        if (fs::exists(at, ec)) return sys::narrowPath(at) + " is not a directory";
        if (fs::create_directory(at, ec)) {
            _made.insert(_made.begin(), at);
            continue;
        }
        if (!fs::is_directory(at)) return ec ? ec.message() : "it is not a directory";  // else made meanwhile
    }
    return {};
}

StagingArea::~StagingArea() {
    if (!_path.empty()) removeStagingDirectory(_path, _marker.get());
}

std::string StagingArea::prepare() {
    const std::lock_guard<std::mutex> guard(_mutex);
    if (_tried) return _error;
    _tried = true;

    // A new output directory is staged beside it, in its parent, and renamed into place at the end.
    _outputDirectory = directoryOf(_outDir);
    std::error_code ec;
    _forNewDirectory = fs::status(_outputDirectory, ec).type() == fs::file_type::not_found && endsInAName(_outputDirectory);
    const fs::path home = !_forNewDirectory                ? _outputDirectory
                          : _outputDirectory.has_parent_path() ? _outputDirectory.parent_path()
                                                               : fs::path(".");
    const std::string madeError = _made.make(home);
    if (!madeError.empty()) return _error = "cannot create the output directory " + _outDir + ": " + madeError;
    removeLeftStaging(home);

    // On the output directory's file system, so that files move into place by a rename.
    std::random_device entropy;
    std::string reason = "every name tried exists";
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate =
            home / (kStagingPrefix + std::to_string(sys::currentProcessId()) + "-" + std::to_string(entropy()));
        if (!fs::create_directory(candidate, ec)) {
            if (ec) {
                reason = ec.message();
                break;
            }
            continue;
        }
        // Until the marker is locked another run's cleanup may take the directory; then try another.
        _marker = sys::LockedFile::create(candidate / kMarkerName, reason);
        if (_marker) {
            _path = candidate;
            _stagedPrefix = sys::narrowPath(_path / "");
            _stagesNewDirectory.store(_forNewDirectory, std::memory_order_release);
            return _error;
        }
        fs::remove_all(candidate, ec);
    }
    return _error = "cannot create a staging directory in " + sys::narrowPath(home) + ": " + reason;
}

std::string StagingArea::stagedPathOf(const std::string& targetPath) const {
    std::string staged = _stagedPrefix;
    staged.append(targetPath, _outDir.size());
    return staged;
}

bool StagingArea::prepared() const { return !_path.empty(); }

bool StagingArea::becomeOutputDirectory(std::error_code& ec) {
    // From here on no other run removes the directory: it no longer has a marker.
    if (_marker) _marker->remove();
    _marker.reset();
    fs::rename(_path, _outputDirectory, ec);
    if (ec) return false;
    _path.clear();
    return true;
}

void StagingArea::finish() {
    if (!_path.empty()) removeStagingDirectory(_path, _marker.get());
    _path.clear();
    _marker.reset();
    _made.keep();
}
