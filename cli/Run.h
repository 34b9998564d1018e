#pragma once

#include "Compare.h"
#include "Messages.h"
#include "ModelFile.h"
#include "Options.h"
#include "Staging.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// One file of a run, as the user sees it.
struct GeneratedFile {
    std::string targetPath;  // under the output directory
    std::string table;       // whose file it is
    std::uint64_t hash = 0;  // contentHash of its new bytes
    Comparison comparison = Comparison::Missing;
    std::string stagedPath;  // where its new bytes wait to be moved into place, when they were staged
    std::string bytes;       // its new bytes, when they were kept to be shown (FileHandling::Diff)
};

struct RunOutcome {
    std::vector<GeneratedFile> files;  // in run order: header, source, scaffold of each table
    std::string error;                 // of the first table, in file order, that failed, or of its files
    Fault errorFault = Fault::Internal;  // what kind of error that is
    FaultPlace errorPlace;             // of a generation fault: where in the model file
    int signal = 0;                    // the signal that stopped the runs early, if one did
};

// What a run does with each file the generator hands over, in memory.
enum class FileHandling {
    List,     // nothing: the path is all that is wanted
    Compare,  // compare it with the file at its target path
    Diff,     // compare it, and keep the new bytes of one that is not the same
    Stage,    // compare it, and write it into the staging directory unless it is the same (or
              // options.alwaysWrite)
};

// Runs the generator for each of the model's tables, on up to options.jobs threads (fewer when no
// more can be made), each table with a generator of its own; only `staging` writes anything, with
// one job from a thread of its own beside the generating one (WriterThread.h). Every
// table gets the one date that the run reads before the first. Stops at the first table, in file
// order, that fails, or before further tables once a signal has come. A target path that cannot be
// looked at (a name too long, a directory that cannot be searched) fails its table.
RunOutcome generateTables(const VantrelSpace::LoadedModel& model, const Options& options, FileHandling handling,
                          StagingArea* staging = nullptr);

// How a run ended: its exit code, and what it did to DIR, as the report of a signal that comes after
// it says it. Only an ordinary run that succeeded has done anything.
struct RunEnd {
    RunEnd(int code, std::string state = "nothing was done") : exitCode(code), done(std::move(state)) {}
    int exitCode;
    std::string done;
};

// Prints the outcome's error on standard error.
void printRunError(const RunOutcome& outcome);

// Reports that `signal` stopped the run, in `state`; returns the exit code that it calls for.
int reportInterruption(int signal, const std::string& state);

// Prints the target path of each file on standard output, one a line, in run order.
void printPaths(const std::vector<GeneratedFile>& files);

// Prints each target path on standard output, or the failure, if any, on standard error; returns
// the exit code that the outcome deserves.
int reportPaths(const RunOutcome& outcome);

// The ordinary run, all or nothing: generates every table, writing each file that is new or changed
// into a staging directory inside the output directory (made with its parents when the first such
// file comes), and only when all succeeded moves those into place by a rename, each keeping the mode
// of the file it replaces. An output directory that is not there yet is staged beside it instead and
// appears whole, by one rename of the staging directory. A file that already holds the new bytes is
// left alone, unless options.alwaysWrite; a run with nothing to write touches nothing. On failure or
// interruption the staging directory goes and the output directory keeps its old files (on
// interruption while moving, each file is its old or new version). The staging directory is gone
// before the paths are printed. The manifest (Manifest.h) is rewritten with the files when it
// changes, and with options.prune the files that earlier runs wrote and this one does not make, still
// as written, are moved away in the same batch (EarlierRuns.h). In WriteFiles.cpp.
RunEnd writeFiles(const VantrelSpace::LoadedModel& model, const Options& options);
