#include "WriterThread.h"

#include "Process.h"

#include <limits>
#include <utility>

WriterThread::WriterThread(const StagingArea& staging, std::function<void(std::size_t table)> stopBefore)
    : _staging(staging), _stopBefore(std::move(stopBefore)), _failedTable(std::numeric_limits<std::size_t>::max()) {
    try {
        _thread = std::thread([this] { run(); });
    } catch (const std::exception&) {
        _noThread = true;  // no more threads, or no memory for one
    }
}

WriterThread::~WriterThread() { finish(); }

std::error_code WriterThread::Feed::write(std::size_t table, const std::string& targetPath, const std::string& stagedPath,
                                          const std::string& bytes) {
    if (_writer._noThread) return _writer._staging.write(targetPath, bytes);
    _files.push_back({table, targetPath, stagedPath, bytes});
    _bytes += bytes.size();
    if (_bytes >= kBatchBytes) handOver();
    return {};
}

// Writing a batch here, rather than waiting for room in the queue, keeps the generating thread busy
// and has two threads creating files while the writer alone cannot keep up.
void WriterThread::Feed::handOver() {
    if (_files.empty()) return;
    if (!_writer.enqueue(_files)) _writer.writeBatch(_files);
    _files = {};
    _bytes = 0;
}

// A batch that cannot be queued (no memory) fails the table of its first file, as its write would.
bool WriterThread::enqueue(Batch& batch) {
    std::unique_lock lock(_mutex);
    if (_queue.size() >= kQueuedBatches) return false;
    try {
        _queue.push_back(std::move(batch));
    } catch (...) {
        lock.unlock();
        fail(batch.front().table, {}, std::current_exception());
        return true;
    }
    lock.unlock();
    _filled.notify_one();
    return true;
}

std::optional<WriterThread::Batch> WriterThread::nextBatch() {
    std::lock_guard lock(_mutex);
    if (_queue.empty()) return std::nullopt;
    std::optional<Batch> batch = std::move(_queue.front());
    _queue.pop_front();
    return batch;
}

std::optional<WriterThread::Failure> WriterThread::finish() {
    // The thread that waits for the writer writes what is still queued beside it.
    while (std::optional<Batch> batch = nextBatch()) writeBatch(*batch);
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _filled.notify_one();
    if (_thread.joinable()) _thread.join();
    std::lock_guard lock(_mutex);
    return _failure;
}

void WriterThread::run() {
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(_mutex);
            _filled.wait(lock, [this] { return !_queue.empty() || _closing; });
            if (_queue.empty()) return;
            batch = std::move(_queue.front());
            _queue.pop_front();
        }
        writeBatch(batch);
    }
}

void WriterThread::writeBatch(Batch& batch) {
    for (StagedFile& file : batch) {
        // The files of a table after one that failed are of no use: the run fails at that one.
        if (file.table >= _failedTable.load(std::memory_order_acquire)) continue;
        if (sys::interruption()) {
            _interrupted.store(true, std::memory_order_relaxed);
            return;
        }
        try {
            if (const std::error_code ec = _staging.write(file.targetPath, file.bytes))
                fail(file.table, "cannot write " + file.targetPath + " (" + file.stagedPath + "): " + ec.message());
        } catch (...) {
            fail(file.table, {}, std::current_exception());
        }
        std::string().swap(file.bytes);  // given back at once, not with the whole batch
    }
}

void WriterThread::fail(std::size_t table, std::string message, std::exception_ptr exception) {
    {
        std::lock_guard lock(_mutex);
        if (_failure && _failure->table <= table) return;
        _failure = Failure{table, std::move(message), std::move(exception)};
        _failedTable.store(table, std::memory_order_release);
    }
    _stopBefore(table);
}
