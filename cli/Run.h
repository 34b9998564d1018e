#pragma once

#include "ModelFile.h"
#include "Options.h"

#include <filesystem>
#include <functional>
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
};

// Runs the generator for each of the model's tables, in order, writing into `prefix`; stops at the
// first run that fails. The files' target paths are under options.outDir.
RunOutcome generateTables(const VantrelSpace::LoadedModel& model, const Options& options,
                          const std::string& prefix);

// A fresh directory inside `parent`, removed with its contents when the object goes.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::filesystem::path& parent);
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

// Runs the generator into a scratch directory under the system's temporary directory, so that
// nothing under the output directory is touched, and hands the outcome to `use` while the files
// exist. Returns what `use` returns, or EXIT_FAILED when no scratch directory can be made.
int runInScratch(const VantrelSpace::LoadedModel& model, const Options& options,
                 const std::function<int(const RunOutcome&)>& use);

// Prints each target path on standard output and the failure, if any, on standard error; returns
// the exit code that the outcome deserves.
int reportPaths(const RunOutcome& outcome);

// The ordinary run: makes the output directory and its parents, then writes the files into it.
int writeFiles(const VantrelSpace::LoadedModel& model, const Options& options);
