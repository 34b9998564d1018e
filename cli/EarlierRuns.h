#pragma once

#include "Files.h"
#include "Manifest.h"
#include "Options.h"
#include "Run.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// A file that the manifest lists and this run does not make, of a table that the run covers: every
// table of the model in a run of them all, and tables that the model no longer has; only the tables
// named in a run with --table.
struct LeftFile {
    ManifestEntry entry;
    std::string path;  // the output directory's prefix and the name
    // Unchanged: exactly the bytes a run wrote, held open, for --prune to remove and --check to call
    // extra. Otherwise why it stays: changed since, no regular file of the running user's now, or
    // unreadable; a file that is gone is not kept at all. A run without --prune that writes does not
    // look at the file: null, and no reason.
    std::unique_ptr<sys::HeldFile> held;
    std::string keptBecause;
};

// What the output directory's manifest says of the runs before this one, read through one handle of
// the directory, which --prune then removes files through. A manifest that is missing is none; one
// that cannot be used (damaged, not a regular file of the running user's, not readable) is none too,
// after a warning: nothing is then removed or called extra, and a writing run replaces it.
class EarlierRuns {
public:
    // `files` are what this run makes (names and tables), in the run's order.
    EarlierRuns(const Options& options, const std::vector<GeneratedFile>& files);

    // The unchanged ones first, each in the manifest's order.
    const std::vector<LeftFile>& leftFiles() const { return _left; }
    // The directory that they are in, held open; null when it is not there.
    const sys::Directory* directory() const { return _dir.get(); }
    // The manifest's bytes as they are, when it is a regular file of the user's that could be read.
    const std::optional<std::string>& manifestBytes() const { return _manifestBytes; }
    // The new manifest: this run's files, the entries of the tables that it does not cover as they
    // are, and each unchanged left file that stays (all of them, unless pruned).
    std::string newManifest(const std::vector<GeneratedFile>& files, bool pruned) const;
    // Closes the left files, which on Windows must be closed before they can go.
    void closeLeftFiles();

private:
    std::string _outDir;
    std::unordered_set<std::string> _madeNames;  // folded, of the files that this run makes
    std::unique_ptr<sys::Directory> _dir;
    std::optional<std::string> _manifestBytes;
    std::vector<ManifestEntry> _otherTables;  // of tables that the run does not cover
    std::vector<LeftFile> _left;
};
