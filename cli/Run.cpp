#include "Run.h"

#include "CodeGenerator.h"
#include "DateStamp.h"
#include "ExitCode.h"
#include "Files.h"
#include "InterfaceRefusal.h"
#include "LoaderJudgedRun.h"
#include "Manifest.h"
#include "Process.h"
#include "ThreadPlacement.h"
#include "WriterThread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;
using namespace VantrelSpace;

namespace {

// Up to this many generating threads, a thread that only writes pays: see docs/performance.md.
constexpr std::size_t kJobsWithWriterThread = 1;

// The files of one table's run, and its failure, if it failed.
struct TableFiles {
    std::vector<GeneratedFile> files;
    std::string error;
    std::string fileError;  // the failure of one of its files, which names the file
    Fault fault = Fault::Internal;
    std::string generatorMessage;  // what the generator said when it refused the table
    std::exception_ptr thrown;     // what ended its run, if an exception did
    bool done = false;
};


// What the run does with one file that the generator hands over: the path is the file's target. A
// staged file is written by the writer thread when `writes` feeds one, else at once.
ResultMsg takeFile(TableFiles& table, std::size_t tableIndex, const std::string& path, const std::string& bytes,
                   const Options& options, FileHandling handling, StagingArea* staging, WriterThread::Feed* writes,
                   std::string& held) {
    auto failed = [&table](const std::string& message) {
        table.fileError = message;
        return ResultMsg{4, message};
    };
    GeneratedFile file;
    file.targetPath = path;
    file.hash = contentHash(bytes);
    // Into an output directory that was not there every file is new: nothing to look at.
    const bool known = handling == FileHandling::Stage && staging->stagesNewDirectory();
    if (handling != FileHandling::List && !known) {
        std::string reason;
        // --always-write replaces whatever regular file is there: its bytes do not matter.
        const bool bytesToo = handling != FileHandling::Stage || !options.alwaysWrite;
        file.comparison = compareWithTarget(bytes, path, bytesToo, held, reason);
        // A missing file that no run could make is no file to report missing, but a failure.
        const bool checking = handling == FileHandling::Compare || handling == FileHandling::Diff;
        if (checking && file.comparison == Comparison::Missing) {
            if (const std::error_code ec = sys::whyCannotBeMade(path)) reason = ec.message();
        }
        if (!reason.empty()) return failed((checking ? "cannot check " : "cannot write ") + path + ": " + reason);
    }
    const bool replace = file.comparison != Comparison::Blocked &&
                         (file.comparison != Comparison::Same || options.alwaysWrite);
    if (handling == FileHandling::Stage && replace) {
        const std::string error = staging->prepare();
        if (!error.empty()) return failed(error);
        file.stagedPath = staging->stagedPathOf(path);
        // The staging file is the run's own until it is renamed into place, so it is written directly.
        const std::error_code ec = writes ? writes->write(tableIndex, path, file.stagedPath, bytes) : staging->write(path, bytes);
        if (ec) return failed("cannot write " + path + " (" + file.stagedPath + "): " + ec.message());
    }
    if (handling == FileHandling::Diff && file.comparison != Comparison::Same) file.bytes = bytes;
    table.files.push_back(std::move(file));
    return {};
}

// Where the model file says what the generator refused: the paraSpec of the interface that its
// message names (InterfaceRefusal.h), else the table's name; the file alone when neither is known.
FaultPlace generationFaultPlace(const LoadedModel& model, const std::string& modelPath, const M_EntityTableDAO* table,
                                const std::string& generatorMessage) {
    const std::string interfaceName = refusedInterface(generatorMessage);
    FaultPlace place{modelPath};
    if (const std::optional<ModelFilePlace> found = placeInModel(model, table, interfaceName)) {
        place.line = found->line;
        place.column = found->column;
    }
    return place;
}

}  // namespace

RunOutcome generateTables(const LoadedModel& model, const Options& options, FileHandling handling,
                          StagingArea* staging) {
    const std::size_t tableCount = model.tables.size();
    std::vector<TableFiles> results(tableCount);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{tableCount};
    // Once for the run: a run that goes past midnight still stamps every scaffold with one date.
    const CalendarDate date = options.date ? *options.date : localToday();

    // No table after the i-th need be generated.
    auto stopBefore = [&](std::size_t i) {
        for (std::size_t seen = firstFailure; i < seen && !firstFailure.compare_exchange_weak(seen, i);) {
        }
    };
    auto fail = [&](std::size_t i, std::string error) {
        results[i].error = std::move(error);
        stopBefore(i);
    };
    // Beside the threads that generate, one that writes the staged files, where it pays.
    std::optional<WriterThread> writer;
    if (handling == FileHandling::Stage && options.jobs <= kJobsWithWriterThread) writer.emplace(*staging, stopBefore);
    // Each worker takes the next table in file order until none is left, one has failed before it,
    // or a signal has come. The work database is only read while the tables are generated. Nothing
    // leaves a worker but its results: an exception fails the table it came from, and is worded by
    // the run's first thread, since the memory to word it may be what ran out.
    auto work = [&] {
        std::size_t i = tableCount;
        try {
            CodeGenerator generator;
            std::string held;  // what a target holds, while it is compared
            std::optional<WriterThread::Feed> writes;
            if (writer) writes.emplace(*writer);
            generator.setDateSource([date] { return date; });
            generator.setLineEnd(options.lineEnd);
            generator.setScaffoldForm(options.scaffold);
            generator.setByteOrderMark(options.byteOrderMark);
            generator.setCompilableScaffold(options.compilableScaffold);
            for (i = next++; i < tableCount && i < firstFailure && !sys::interruption(); i = next++) {
                TableFiles& result = results[i];
                generator.setFileSink([&](const std::string& path, const std::string& bytes) {
                    return takeFile(result, i, path, bytes, options, handling, staging, writes ? &*writes : nullptr, held);
                });
                std::vector<std::string> paths;
                // The loader judged the names of every table of the model it accepted.
                const ResultMsg rm = LoaderJudgedRun::generate(generator, model.tables[i], model.model, options.outDir, paths);
                result.done = true;
                if (rm.rCode != 0) {
                    result.fault = result.fileError.empty() ? Fault::Generation : Fault::Output;
                    if (result.fileError.empty()) result.generatorMessage = rm.rMsg;
                    fail(i, result.fileError.empty() ? "table " + model.tables[i]->_name + ": " + rm.rMsg : result.fileError);
                }
            }
            if (writes) writes->handOver();
        } catch (...) {
            // Before the first table (no generator could be made) the next one is charged with it.
            if (i >= tableCount) i = next++;
            if (i >= tableCount) return;
            results[i].thrown = std::current_exception();
            results[i].done = true;
            stopBefore(i);
        }
    };
    // As many helpers as can be made, up to the number asked for.
    if (tableCount > 0) sys::workOnThreads(std::min<std::size_t>(options.jobs, tableCount), work);
    // A write that failed is its table's failure: its files came before anything else of the table failed.
    const std::optional<WriterThread::Failure> writeFailure = writer ? writer->finish() : std::nullopt;

    RunOutcome outcome;
    for (std::size_t i = 0; i < tableCount; ++i) {
        TableFiles& table = results[i];
        if (!table.done) {  // a signal came before this table
            outcome.signal = sys::interruption();
            break;
        }
        if (table.thrown) table.error = describeException(table.thrown, "table " + model.tables[i]->_name);
        if (writeFailure && writeFailure->table == i) {
            outcome.error = writeFailure->exception
                                ? describeException(writeFailure->exception, "table " + model.tables[i]->_name)
                                : writeFailure->message;
            outcome.errorFault = writeFailure->exception ? Fault::Internal : Fault::Output;
            break;
        }
        if (!table.error.empty()) {
            outcome.error = table.error;
            outcome.errorFault = table.fault;
            if (table.fault == Fault::Generation)
                outcome.errorPlace = generationFaultPlace(model, options.modelPath, model.tables[i], table.generatorMessage);
            break;
        }
        for (GeneratedFile& file : table.files) {
            file.table = model.tables[i]->_name;
            outcome.files.push_back(std::move(file));
        }
    }
    if (writer && writer->interrupted() && outcome.error.empty() && !outcome.signal) outcome.signal = sys::interruption();
    return outcome;
}

void printRunError(const RunOutcome& outcome) { printFault(outcome.errorFault, outcome.error, outcome.errorPlace); }

int reportInterruption(int signal, const std::string& state) {
    printFault(Fault::Interrupted, "interrupted by " + sys::signalName(signal) + ": " + state);
    return interruptedExitCode(signal);
}

int reportPaths(const RunOutcome& outcome) {
    if (outcome.signal) return reportInterruption(outcome.signal, "nothing was done");
    if (!outcome.error.empty()) {
        printRunError(outcome);
        return EXIT_FAILED;
    }
    printPaths(outcome.files);
    return EXIT_OK;
}

void printPaths(const std::vector<GeneratedFile>& files) {
    for (const GeneratedFile& file : files) std::cout << file.targetPath << '\n';
    std::cout.flush();
}
