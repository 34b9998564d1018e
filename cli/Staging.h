#pragma once

#include "LockedFile.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Makes a directory with its missing parents the way `mkdir -p` does: part by part, as given, so that
// "..", "." and symbolic links mean what the file system says. Unless keep() is called, the object
// removes again what it made, deepest first and each only while empty, so that a run that fails
// leaves no trace.
class MadeDirectories {
public:
    MadeDirectories() = default;
    ~MadeDirectories();
    MadeDirectories(const MadeDirectories&) = delete;
    MadeDirectories& operator=(const MadeDirectories&) = delete;

    // Empty when the directory is there, else the reason.
    std::string make(const std::filesystem::path& dir);
    void keep() { _made.clear(); }

private:
    std::vector<std::filesystem::path> _made;  // deepest first
};

// Where a run's new and changed files wait until every table has succeeded: a directory
// ".wrapgen-staging-<process ID>-<number>" inside the output directory, or beside it when the output
// directory is not there yet. The directory holds a marker file, written first and locked for the
// run's whole life; a run removes the staging directories that hold a marker nobody has locked
// (their runs were killed) and touches nothing else. Nothing is made before the first file is staged,
// so a run with nothing to write changes nothing at all.
class StagingArea {
public:
    // outDir as the user gave it, ending with a separator.
    explicit StagingArea(std::string outDir) : _outDir(std::move(outDir)) {}
    // Removes the staging directory, and the directories made for it unless finish() kept them.
    ~StagingArea();
    StagingArea(const StagingArea&) = delete;
    StagingArea& operator=(const StagingArea&) = delete;

    // On the first call makes the output directory (for a new one, its parent), removes the staging
    // directories that killed runs left there, and creates this run's. Every call returns what the
    // first one did: empty, or the error. Safe to call from several threads at once.
    std::string prepare();
    // After a successful prepare(): the staging path of a file whose target path starts with outDir.
    std::string stagedPathOf(const std::string& targetPath) const;
    bool prepared() const;
    // Whether prepare() has made the staging directory of an output directory that is not there:
    // every file of the run is then new, and none needs to be compared. Safe from any thread.
    bool stagesNewDirectory() const { return _stagesNewDirectory.load(std::memory_order_acquire); }

    // Whether the output directory was not there, so that the staging directory can become it.
    bool forNewDirectory() const { return _forNewDirectory; }
    // Renames the staging directory, without its marker, into the output directory's place; false,
    // with the reason in ec, when that fails (another run may have made it meanwhile).
    bool becomeOutputDirectory(std::error_code& ec);
    // Removes the staging directory and keeps the directories made for the run.
    void finish();

private:
    std::string _outDir;
    std::mutex _mutex;
    bool _tried = false;
    std::string _error;
    bool _forNewDirectory = false;
    std::filesystem::path _outputDirectory;
    MadeDirectories _made;
    std::filesystem::path _path;         // the staging directory, while it is there
    std::string _stagedPrefix;           // _path with a separator, as a narrow path
    std::atomic<bool> _stagesNewDirectory{false};
    std::unique_ptr<sys::LockedFile> _marker;  // while the staging directory is ours
};
