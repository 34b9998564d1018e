#pragma once

#include "Files.h"
#include "Manifest.h"
#include "ManifestLock.h"
#include "Options.h"
#include "Run.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A file that the manifest lists for this run's model and this run does not make, of a table that
// the run covers: every table of the model in a run of them all, and tables that the model no
// longer has; only the tables named in a run with --table, unless --prune-other-tables is given too.
struct LeftFile {
    ManifestEntry entry;
    std::string path;  // the output directory's prefix and the name
    enum class State {
        NotLookedAt,  // a run without --prune that writes leaves the file unread, and listed
        Unchanged,    // exactly the bytes a run wrote, when it was looked at: --check calls it extra
        Removed,      // --prune removed it, or found it gone already
        Changed,      // changed since, or no regular file of the running user's now: the user's,
                      // named once and no longer listed
        Unreadable,   // could not be looked at (too many open files, say): still listed, for a later run
    } state = State::NotLookedAt;
    std::string keptBecause;  // of Changed and Unreadable
};

// What the output directory's manifest says of the runs of this run's model before it, read through
// one handle of the directory, which --prune then removes files through. A manifest that is missing
// is none; one that cannot be used (damaged, not a regular file of the running user's, not readable)
// is none too, after a warning: nothing is then removed or called extra, and a writing run replaces
// it. The entries of other models (and those of no model known whose table this run does not make)
// are neither looked at nor changed, only carried into the new manifest; the file of one that this
// run makes is this model's from now on.
class EarlierRuns {
public:
    // `files` are what this run makes (names and tables), in the run's order. Looks at each left file
    // (one open at a time) when the run prunes or compares.
    EarlierRuns(const Options& options, const std::vector<GeneratedFile>& files);

    // In the manifest's order.
    const std::vector<LeftFile>& leftFiles() const { return _left; }
    bool anyUnchanged() const;
    // The manifest's bytes as they were last read, when it is a regular file of the user's that
    // could be read.
    const std::optional<std::string>& manifestBytes() const { return _manifestBytes; }
    // After a successful staging.prepare(), once every changed file is in place: moves each unchanged
    // left file into the staging directory, one open file at a time, after a last look that it still
    // holds what a run wrote (and another after the move, for a change made meanwhile through a file
    // already open). A file gone already counts as removed. Empty, or the error that fails the run.
    std::string removeUnchanged(StagingArea& staging);
    // The new manifest: this run's files; the entries of this model's tables that the run does not
    // cover, and of the left files that stay, as they are; and the other models' entries as the
    // manifest holds them now (read again, as another model's run may have written it meanwhile).
    // From that reading on, the run holds the manifest's lock, until releaseManifest() or the end:
    // it is to be put in place meanwhile. Empty, with the reason in error, when the lock could not
    // be taken.
    std::string newManifest(const std::vector<GeneratedFile>& files, std::string& error);
    void releaseManifest() { _manifestLock.reset(); }

private:
    // Whether an entry is this model's: its own, or of no model known and of a table that this run
    // makes files of.
    bool ours(const ManifestEntry& entry) const;
    // Whether this run makes the entry's file: its very name, or, where names that differ in case
    // only are one file, the same file by another case.
    bool makes(const ManifestEntry& entry) const;
    // Sets the left file's state from what its file holds now; the file, held open, while it is
    // unchanged (for a move through the same handle), else none.
    std::unique_ptr<sys::HeldFile> lookAt(LeftFile& left) const;

    std::string _outDir;
    std::string _model;  // modelKey of this run's model
    bool _prunes;
    std::unordered_set<std::string> _madeNames;
    std::unordered_map<std::string, std::string> _madeByFolded;  // folded name: the name made
    std::unordered_set<std::string> _madeTables;
    std::unordered_set<std::string> _coveredTables;  // empty: every table
    std::unique_ptr<sys::Directory> _dir;
    std::optional<std::string> _manifestBytes;
    std::vector<ManifestEntry> _otherTables;  // this model's, of tables that the run does not cover
    std::vector<ManifestEntry> _otherModels;  // as first read
    std::vector<LeftFile> _left;
    std::unique_ptr<ManifestLock> _manifestLock;  // from the last reading of the manifest until it is written
};
