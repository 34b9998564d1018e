#pragma once

#include "Files.h"
#include "LockedFile.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The directory that an output prefix ("out/", "a/b/../", "/") names, as given.
std::filesystem::path directoryOf(const std::string& outDir);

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
    // Empty when make() can be expected to succeed, else the reason, found by looking only: a file or
    // a symbolic link to nothing in the way of a directory.
    static std::string refusal(const std::filesystem::path& dir);
    void keep() { _made.clear(); }

private:
    std::vector<std::filesystem::path> _made;  // deepest first
};

// Where a run's new and changed files wait until every table has succeeded: a directory
// ".wrapgen-staging-<process ID>-<number>" inside the output directory, or beside it when the output
// directory is not there yet. The directory holds a marker file, written first and locked for the
// run's whole life; a run removes the staging directories that hold a marker nobody has locked
// (their runs were killed) and touches nothing else: each directory is opened once, checked through
// its handle (the running user's, no symbolic link, its marker unlocked) and emptied through it, so
// that another user who may write into DIR cannot point the cleanup elsewhere. Nothing is made before
// the first file is staged, so a run with nothing to write changes nothing at all.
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
    // first one that ended did: empty, or the error; a call that throws (no memory) leaves it to the
    // next. Safe to call from several threads at once.
    std::string prepare();
    // Before anything is generated: empty when the output directory is there or can be made, else the
    // error, which prepare() would meet too. Looks only.
    std::string refusal() const;
    // After a successful prepare(): the staging path of a file whose target path starts with outDir.
    std::string stagedPathOf(const std::string& targetPath) const;
    // After a successful prepare(), from any thread: writes the new file of targetPath into the staging
    // directory, through its handle.
    std::error_code write(const std::string& targetPath, std::string_view bytes) const;
    // Removes the staged file of targetPath, which write() wrote and nothing has moved yet.
    void discard(const std::string& targetPath) const;
    // Renames the staged file of targetPath over targetPath, keeping the file it replaces in the
    // staging directory until putBack() or the end; empty, or the reason, with targetPath as it was.
    // From one thread, after every write().
    std::string moveIntoPlace(const std::string& targetPath, bool targetWasMissing);
    // After a successful prepare(), once every changed file is in place: moves the file name of the
    // output directory `dir`, which `file` holds, into the staging directory, to be removed with it
    // (or put back by putBack()). A file that is gone has nothing to move (Gone); any other outcome
    // but Moved leaves the file where it was, and a file of somebody else's that could not go back
    // (Stranded) keeps the staging directory, which is then left for the user, without its marker.
    sys::CheckedMove moveAway(const sys::Directory& dir, const std::string& name, const sys::HeldFile& file);
    // Puts the file that the last moveAway() moved back, where nothing has come meanwhile; empty, or
    // the reason, with the file still in the staging directory.
    std::string returnLastMovedAway();
    // The staging directory, when it holds a file of somebody else's and is kept (see moveAway()).
    std::string keptForTheUser() const { return _keptForTheUser ? sys::narrowPath(_path) : std::string(); }
    // A file that putBack() could not put back, and why.
    struct NotPutBack {
        std::string targetPath;
        std::string reason;
        bool isNew;  // the new file is there; else nothing is
    };
    // Undoes every moveIntoPlace() and moveAway() of the run, last first: a replaced or moved-away
    // file comes back, a new one goes back into the staging directory. Only what the run can show
    // is its own moves: a target that holds another file than the one the run put there (another
    // run's, since) stays as it is, and a moved-away file comes back only where nothing has come.
    // Empty when every target is as it was before the run, or as another run has made it since.
    std::vector<NotPutBack> putBack();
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
    // What prepare() does until it ends, the lock held: empty, or the error.
    std::string makeStaging();
    void removeOwn();

    std::string _outDir;
    std::mutex _mutex;
    bool _tried = false;
    std::string _error;
    bool _forNewDirectory = false;
    std::filesystem::path _outputDirectory;
    MadeDirectories _made;
    std::unique_ptr<sys::Directory> _home;     // where the staging directory is made
    std::string _name;                         // of the staging directory in _home
    std::unique_ptr<sys::Directory> _staging;  // the staging directory, while it is there
    std::filesystem::path _path;               // its path
    std::string _stagedPrefix;                 // _path with a separator, as a narrow path
    std::atomic<bool> _stagesNewDirectory{false};
    std::unique_ptr<sys::LockedFile> _marker;  // while the staging directory is ours
    struct Moved {
        std::string targetPath;
        bool oldKept;        // the replaced (or moved-away) file waits in the staging directory
        bool newPlaced;      // the new file is at targetPath
        std::string keptAs;  // the name it waits under
        std::optional<sys::FileIdentity> placed;  // of the new file, as it was staged
    };
    std::vector<Moved> _moved;  // by moveIntoPlace() and moveAway(), in order
    bool _keptForTheUser = false;
};
