// The ordinary run: the generated files staged and moved into place all or nothing, the manifest with
// them, and with --prune the files that earlier runs wrote and this one does not make moved away in
// the same batch.

#include "EarlierRuns.h"
#include "ExitCode.h"
#include "Files.h"
#include "Manifest.h"
#include "Process.h"
#include "Run.h"

#include <algorithm>
#include <set>

using namespace VantrelSpace;

namespace {

std::string replacedSoFar(std::size_t replaced, std::size_t toReplace) {
    return std::to_string(replaced) + " of the " + std::to_string(toReplace) +
           " changed files were replaced, the others are as they were";
}

// After a move that failed, once the files already moved have been put back: that nothing was
// changed, or else which files are new and which are old (a file that is neither is missing).
std::string putBackState(const std::vector<StagingArea::NotPutBack>& failed, const std::vector<const GeneratedFile*>& changed) {
    if (failed.empty()) return "nothing was changed";
    std::string state = "putting back the files already replaced failed too";
    std::set<std::string> notOld;
    std::string isNew, missing, isOld;
    auto add = [](std::string& list, const std::string& path) { list += (list.empty() ? "" : ", ") + path; };
    for (const StagingArea::NotPutBack& file : failed) {
        state += " (" + file.targetPath + ": " + file.reason + ")";
        add(file.isNew ? isNew : missing, file.targetPath);
        notOld.insert(file.targetPath);
    }
    for (const GeneratedFile* file : changed)
        if (!notOld.count(file->targetPath)) add(isOld, file->targetPath);
    if (!isNew.empty()) state += "; new: " + isNew;
    if (!missing.empty()) state += "; missing: " + missing;
    if (!isOld.empty()) state += "; old: " + isOld;
    return state;
}

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Why the file cannot be replaced, seen by one look at it: something that is no regular file is in
// its way.
std::string blockedReason(const GeneratedFile& file) {
    return "cannot replace " + file.targetPath + ": " +
           (sys::lookAt(file.targetPath).kind == sys::PathLook::Kind::Directory ? "a directory is in the way" : "not a regular file");
}

// Once another run has made the new output directory first, with files of its own: each staged file
// is compared with the file of that run at its target, as a run into a directory that is there
// compares them, so that a file that holds the same bytes stays as it is and a file that is replaced
// is kept to be put back. Empty, or the error that stops the run before anything is replaced.
std::string compareWithFilesMadeMeanwhile(const std::vector<GeneratedFile*>& files, const Options& options) {
    std::string staged, held;
    for (GeneratedFile* file : files) {
        if (file->stagedPath.empty()) continue;
        const sys::PathLook look = sys::lookAt(file->stagedPath);
        staged.resize(look.size);
        std::size_t got = 0;
        if (const std::error_code ec = sys::readFileStart(file->stagedPath, staged.data(), staged.size(), got); ec || got != staged.size())
            return "cannot write " + file->targetPath + " (" + file->stagedPath + "): " + (ec ? ec.message() : "it changed");
        std::string reason;
        file->comparison = compareWithTarget(staged, file->targetPath, !options.alwaysWrite, held, reason);
        if (!reason.empty()) return "cannot write " + file->targetPath + ": " + reason;
        if (file->comparison == Comparison::Blocked) return blockedReason(*file);
        if (file->comparison == Comparison::Same && !options.alwaysWrite) file->stagedPath.clear();
    }
    return {};
}

// The manifest as a file of the run, its text made now, under the manifest's lock (which the run
// holds until the manifest is in place): staged when its text is not what the directory holds (or
// with --always-write); left alone (no staged path) when it is. Empty, or the error.
std::string stageManifest(const std::vector<GeneratedFile>& files, EarlierRuns& earlier, const Options& options,
                          StagingArea& staging, GeneratedFile& manifest) {
    std::string error;
    const std::string text = earlier.newManifest(files, error);
    if (!error.empty()) return error;
    manifest.targetPath = options.outDir + kManifestName;
    if (earlier.manifestBytes() == text && !options.alwaysWrite) {
        manifest.comparison = Comparison::Same;
        return {};
    }
    // Only its kind matters: a regular file there is replaced whatever it holds.
    std::string held, reason;
    manifest.comparison = compareWithTarget(text, manifest.targetPath, false, held, reason);
    if (!reason.empty()) return "cannot write " + manifest.targetPath + ": " + reason;
    if (manifest.comparison == Comparison::Blocked) return blockedReason(manifest);
    if (std::string error = staging.prepare(); !error.empty()) return error;
    manifest.stagedPath = staging.stagedPathOf(manifest.targetPath);
    if (const std::error_code ec = staging.write(manifest.targetPath, text))
        return "cannot write " + manifest.targetPath + " (" + manifest.stagedPath + "): " + ec.message();
    return {};
}

// With --prune: the files that it keeps, each named once when the next manifest forgets it, and at
// every run while it cannot be looked at.
void warnOfKeptFiles(const EarlierRuns& earlier) {
    for (const LeftFile& left : earlier.leftFiles()) {
        std::string why = left.keptBecause;
        if (left.state == LeftFile::State::Unreadable) why = "it could not be read (" + why + "); it stays listed, for a later run";
        else if (left.state != LeftFile::State::Changed) continue;
        printFault(Fault::KeptFile, "kept " + left.path + ", which the model no longer makes: " + why, {left.path},
                   "kept: the model no longer makes it, but " + why, Severity::Warning);
    }
}

}  // namespace

RunEnd writeFiles(const LoadedModel& model, const Options& options) {
    StagingArea staging(options.outDir);
    if (const std::string refused = staging.refusal(); !refused.empty()) {
        printFault(Fault::Output, refused);
        return EXIT_FAILED;
    }
    RunOutcome outcome = generateTables(model, options, FileHandling::Stage, &staging);
    if (outcome.signal) return reportInterruption(outcome.signal, "no file was replaced");
    if (!outcome.error.empty()) {
        printRunError(outcome);
        return EXIT_FAILED;
    }

    // All that can be found wrong is found before the first file is replaced.
    for (const GeneratedFile& file : outcome.files) {
        if (file.comparison == Comparison::Blocked) {
            printFault(Fault::Output, blockedReason(file));
            return EXIT_FAILED;
        }
    }
    EarlierRuns earlier(options, outcome.files);
    const bool prunes = options.prune && earlier.anyUnchanged();
    if (prunes) {
        if (const std::string error = staging.prepare(); !error.empty()) {
            printFault(Fault::Output, error);
            return EXIT_FAILED;
        }
    }
    // The manifest changes with the other files, never alone: a run with nothing else to write
    // touches nothing, not even to add a manifest that an earlier version did not write.
    GeneratedFile manifest;
    const bool anyChanged = std::any_of(outcome.files.begin(), outcome.files.end(),
                                        [](const GeneratedFile& file) { return !file.stagedPath.empty(); });
    const bool writesManifest = anyChanged || prunes;
    auto stageTheManifest = [&]() -> std::string {
        return writesManifest ? stageManifest(outcome.files, earlier, options, staging, manifest) : std::string();
    };
    std::vector<GeneratedFile*> staged;
    for (GeneratedFile& file : outcome.files) staged.push_back(&file);
    staged.push_back(&manifest);

    // Every file of a new directory is new: the staging directory becomes the output directory, the
    // manifest in it. Should another run have made the directory meanwhile, the files are compared
    // with that run's and move one by one after all, as into any directory that is there.
    bool moved = false;
    const bool stagesNewDirectory = staging.prepared() && staging.forNewDirectory();
    if (stagesNewDirectory) {
        if (const std::string error = stageTheManifest(); !error.empty()) {
            printFault(Fault::Output, error);
            return EXIT_FAILED;
        }
        if (const int signal = sys::interruption()) return reportInterruption(signal, "no file was replaced");
        std::error_code ec;
        moved = staging.becomeOutputDirectory(ec);
        if (!moved && !staging.prepared()) {
            printFault(Fault::Output, "cannot write the output directory " + options.outDir + ": " + ec.message() +
                                          ", and the staging directory beside it is gone");
            return EXIT_FAILED;
        }
        if (!moved) {
            // The manifest is made again once the files are in place, from the other run's.
            staging.discard(manifest.targetPath);
            manifest = GeneratedFile();
            staged.pop_back();
            if (const std::string error = compareWithFilesMadeMeanwhile(staged, options); !error.empty()) {
                printFault(Fault::Output, error);
                return EXIT_FAILED;
            }
        }
    }
    std::vector<const GeneratedFile*> changed;
    for (const GeneratedFile& file : outcome.files)
        if (!file.stagedPath.empty()) changed.push_back(&file);

    // A rename replaces a file whole, so a run stopped between two leaves each file old or new.
    for (std::size_t replaced = 0; !moved && replaced < changed.size(); ++replaced) {
        if (const int signal = sys::interruption()) return reportInterruption(signal, replacedSoFar(replaced, changed.size()));
        const GeneratedFile& file = *changed[replaced];
        // A link is kept itself, to be put back; it has no permissions of its own to pass on.
        const std::string reason = staging.moveIntoPlace(file.targetPath, file.comparison == Comparison::Missing);
        if (!reason.empty()) {
            printFault(Fault::Output, "cannot replace " + file.targetPath + ": " + reason + "; " +
                                          putBackState(staging.putBack(), changed));
            return EXIT_FAILED;
        }
    }
    // Then the files that --prune removes, into the staging directory, which goes at the end; and the
    // manifest last, written once they are known, so that one that a stopped run leaves still lists
    // each file that it may remove.
    if (prunes) {
        if (const std::string error = earlier.removeUnchanged(staging); !error.empty()) {
            printFault(Fault::Output, error + "; " + putBackState(staging.putBack(), changed));
            return EXIT_FAILED;
        }
    }
    if (!moved && manifest.targetPath.empty()) {
        if (const std::string error = stageTheManifest(); !error.empty()) {
            if (const int signal = sys::interruption()) return reportInterruption(signal, putBackState(staging.putBack(), changed));
            printFault(Fault::Output, error + "; " + putBackState(staging.putBack(), changed));
            return EXIT_FAILED;
        }
    }
    if (!moved && !manifest.stagedPath.empty()) {
        if (const std::string reason = staging.moveIntoPlace(manifest.targetPath, manifest.comparison == Comparison::Missing);
            !reason.empty()) {
            printFault(Fault::Output, "cannot replace " + manifest.targetPath + ": " + reason + "; " +
                                          putBackState(staging.putBack(), changed));
            return EXIT_FAILED;
        }
    }
    earlier.releaseManifest();
    const std::string done = changed.empty() ? "no file had changed, none was replaced"
                                             : counted(changed.size(), "changed file") + (changed.size() == 1 ? " was" : " were") + " replaced";
    // Before the paths are printed: a closed pipe on standard output must find nothing left to clean.
    staging.finish();
    if (options.prune) warnOfKeptFiles(earlier);

    printPaths(outcome.files);
    if (!options.quiet) {
        std::size_t removed = 0;
        for (const LeftFile& left : earlier.leftFiles()) {
            if (left.state != LeftFile::State::Removed) continue;
            printNote("removed " + left.path);
            ++removed;
        }
        std::string summary = counted(outcome.files.size(), "file") + ": " + std::to_string(changed.size()) + " written, " +
                              std::to_string(outcome.files.size() - changed.size()) + " up to date";
        if (options.prune) summary += ", " + std::to_string(removed) + " removed";
        printNote(summary);
    }
    return {EXIT_OK, done};
}
