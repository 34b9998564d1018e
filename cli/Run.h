#pragma once

#include "ModelFile.h"
#include "Options.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One file of a run: where the generator wrote it, and the path under the output directory that it
// stands for, which is what the user is shown.
struct GeneratedFile {
    std::string writtenPath;
    std::string targetPath;
};

struct RunOutcome {
    std::vector<GeneratedFile> files;  // in run order: header, source, scaffold of each table
    std::string error;                 // "table NAME: MESSAGE" of the run that failed, if one did
    int signal = 0;                    // the signal that stopped the runs early, if one did
};

// Runs the generator for each of the model's tables, in order, writing into `prefix`; stops at the
// first run that fails, or before the next table once a signal has come. The files' target paths
// are under options.outDir.
RunOutcome generateTables(const VantrelSpace::LoadedModel& model, const Options& options,
                          const std::string& prefix);

// A fresh directory inside `parent`, named namePrefix and a random number, removed with its
// contents when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory(const std::filesystem::path& parent, const std::string& namePrefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool created() const { return !_path.empty(); }
    const std::string& error() const { return _error; }
    // The directory with a trailing separator, as the generator's output prefix.
    std::string prefix() const;

private:
    std::filesystem::path _path;
    std::string _error;
};

// How a generated file compares with the file at its target path.
enum class Comparison { Same, Differs, Missing };

// Compares by size first, then byte by byte. A target that exists but cannot be read, or is no
// regular file, differs. None, with `error` set, when the generated file cannot be read.
std::optional<Comparison> compareWithTarget(const GeneratedFile& file, std::string& error);

// Runs the generator into a scratch directory under the system's temporary directory, so that
// nothing under the output directory is touched, and hands the outcome to `use` while the files
// exist. Returns what `use` returns; EXIT_FAILED when no scratch directory can be made, and the
// interruption's exit code when a signal stopped the runs.
int runInScratch(const VantrelSpace::LoadedModel& model, const Options& options,
                 const std::function<int(const RunOutcome&)>& use);

// Prints each target path on standard output, or the failure, if any, on standard error; returns
// the exit code that the outcome deserves.
int reportPaths(const RunOutcome& outcome);

// The ordinary run, all or nothing: makes the output directory and its parents, generates every
// table into a staging directory inside it, and only when all succeeded moves each file that is new
// or changed into place by a rename. A file that already holds the new bytes is left alone, unless
// options.alwaysWrite. On failure or interruption the staging directory goes and the output
// directory keeps its old files (on interruption while moving, each file is its old or new version).
int writeFiles(const VantrelSpace::LoadedModel& model, const Options& options);
