#pragma once

#include "Staging.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// A staged file on its way to the writer thread: the table it belongs to, by its place in the model
// file, where it goes, and its new bytes.
struct StagedFile {
    std::size_t table;
    std::string targetPath;
    std::string stagedPath;
    std::string bytes;
};

// Writes a run's staged files on a thread of its own, beside the threads that generate them, so that
// generating the next tables and writing the last ones overlap. Each generating thread gathers its
// finished files in a batch of its own (a Feed) and hands the batch over by move once it holds
// kBatchBytes; the queue holds kQueuedBatches at most, and a thread that finds it full writes its
// batch itself, beside the writer, so that the bytes waiting to be written stay bounded and no thread
// waits while there is writing to do; the thread that waits for the end writes what is still queued
// the same way. Should no thread be had, each file is written at once by the thread that hands it
// over, as it would be without this.
//
// A write that fails fails the file's table; the earliest such table, in file order, is the run's
// failure, and `stopBefore` is told of each so that later tables need not be generated. Once a signal
// has come, nothing more is written. An exception in the thread fails the table of the file it came
// from, as an exception in a generating thread fails that thread's table.
class WriterThread {
public:
    static constexpr std::size_t kBatchBytes = 256 * 1024;
    static constexpr std::size_t kQueuedBatches = 8;

    // The first table whose write failed, with the message that names the file, or the exception.
    struct Failure {
        std::size_t table;
        std::string message;
        std::exception_ptr exception;
    };

    WriterThread(const StagingArea& staging, std::function<void(std::size_t table)> stopBefore);
    // Waits for the thread (finish()).
    ~WriterThread();
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    // One generating thread's batch, which it hands over at the end of its work; what a thread that
    // failed leaves in it is dropped with it.
    class Feed {
    public:
        explicit Feed(WriterThread& writer) : _writer(writer) {}
        Feed(const Feed&) = delete;
        Feed& operator=(const Feed&) = delete;

        // Takes the new bytes of targetPath, a file of the table at `table` in file order, to be
        // written to stagedPath; an error only when it was written at once and failed.
        std::error_code write(std::size_t table, const std::string& targetPath, const std::string& stagedPath,
                              const std::string& bytes);
        // Hands over what the batch holds, or writes it here when the queue is full. Throws nothing: a
        // batch that cannot be queued fails its first file's table.
        void handOver();

    private:
        WriterThread& _writer;
        std::vector<StagedFile> _files;
        std::size_t _bytes = 0;
    };

    // Once every Feed has handed over its files: writes what is queued beside the thread, waits until
    // all is written (or given up after a failure or a signal) and ends the thread. The earliest
    // failure, if a write failed.
    std::optional<Failure> finish();
    // Whether a signal left files unwritten.
    bool interrupted() const { return _interrupted.load(std::memory_order_relaxed); }

private:
    using Batch = std::vector<StagedFile>;
    // Queues the batch, which is then moved from; false, with the batch as it was, when the queue is full.
    bool enqueue(Batch& batch);
    std::optional<Batch> nextBatch();
    void run();
    void writeBatch(Batch& batch);
    void fail(std::size_t table, std::string message, std::exception_ptr exception = nullptr);

    const StagingArea& _staging;
    std::function<void(std::size_t)> _stopBefore;
    std::mutex _mutex;
    std::condition_variable _filled;   // a batch came, or the end
    std::deque<Batch> _queue;
    bool _closing = false;
    bool _noThread = false;  // none could be made: files are written by the threads that hand them over
    std::optional<Failure> _failure;
    std::atomic<std::size_t> _failedTable;
    std::atomic<bool> _interrupted{false};
    std::thread _thread;  // last: made once the rest is ready, joined first
};
