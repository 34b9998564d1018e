// The writer thread of a run's staged files: every file handed over is written with its bytes, from
// any number of generating threads, and a write that fails is charged to the earliest table in file
// order, whatever order the files came in.

#include "Staging.h"
#include "TestSupport.h"
#include "WriterThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ScratchDir;

namespace {

struct Staged {
    ScratchDir scratch;
    std::string out = scratch.prefix() + "out" + testing_support::kFolderSeparator;
    StagingArea staging{out};
    std::mutex mutex;
    std::set<std::size_t> stopped;  // the tables that the writer said need not be generated past

    std::string target(std::size_t table) const { return out + "T" + std::to_string(table) + ".h"; }
    // Bytes of many batches' worth over the tables, so the queue fills and the hand-over waits.
    static std::string bytesOf(std::size_t table) { return std::string(40 * 1024, static_cast<char>('a' + table % 26)); }
    // Something in the way of the table's staged file: creating it fails.
    void blockWriteOf(std::size_t table) { fs::create_directory(staging.stagedPathOf(target(table))); }
};

TEST(WriterThread, WritesEveryFileThatSeveralThreadsHandOver) {
    Staged run;
    ASSERT_EQ(run.staging.prepare(), "");
    constexpr std::size_t kTables = 300;
    WriterThread writer(run.staging, [&](std::size_t table) { run.stopped.insert(table); });
    {
        std::vector<std::jthread> generating;
        for (std::size_t first = 0; first < 3; ++first) {
            generating.emplace_back([&, first] {
                WriterThread::Feed feed(writer);
                for (std::size_t table = first; table < kTables; table += 3)
                    EXPECT_FALSE(feed.write(table, run.target(table), run.staging.stagedPathOf(run.target(table)), Staged::bytesOf(table)));
                feed.handOver();
            });
        }
    }
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(run.stopped.empty());
    for (std::size_t table = 0; table < kTables; ++table)
        ASSERT_EQ(testing_support::readFile(run.staging.stagedPathOf(run.target(table))), Staged::bytesOf(table)) << table;
}

TEST(WriterThread, AFailedWriteIsChargedToTheEarliestTable) {
    Staged run;
    ASSERT_EQ(run.staging.prepare(), "");
    run.blockWriteOf(30);
    run.blockWriteOf(12);
    WriterThread writer(run.staging, [&](std::size_t table) {
        std::lock_guard lock(run.mutex);
        run.stopped.insert(table);
    });
    {
        // Table 30's file comes first, as it may from another generating thread; then 0 to 29.
        WriterThread::Feed feed(writer);
        for (std::size_t table : {std::size_t{30}, std::size_t{31}})
            EXPECT_FALSE(feed.write(table, run.target(table), run.staging.stagedPathOf(run.target(table)), Staged::bytesOf(table)));
        feed.handOver();
        for (std::size_t table = 0; table < 30; ++table)
            EXPECT_FALSE(feed.write(table, run.target(table), run.staging.stagedPathOf(run.target(table)), Staged::bytesOf(table)));
        feed.handOver();
    }
    const std::optional<WriterThread::Failure> failure = writer.finish();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->table, 12u);
    const std::string named = "cannot write " + run.target(12) + " (" + run.staging.stagedPathOf(run.target(12)) + "): ";
    EXPECT_EQ(failure->message.rfind(named, 0), 0u) << failure->message;
    EXPECT_FALSE(failure->exception);
    EXPECT_EQ(*run.stopped.begin(), 12u);
    for (std::size_t table = 0; table < 12; ++table)
        EXPECT_EQ(testing_support::readFile(run.staging.stagedPathOf(run.target(table))), Staged::bytesOf(table)) << table;
}

// A writer that cannot go on (here: held in its report of a failed write) must not hold up the
// generating thread: once the queue is full, the thread writes its batches itself.
TEST(WriterThread, AThreadThatFindsTheQueueFullWritesItsBatchItself) {
    Staged run;
    ASSERT_EQ(run.staging.prepare(), "");
    constexpr std::size_t kFailing = 1000;
    run.blockWriteOf(kFailing);
    std::mutex mutex;
    std::condition_variable changed;
    bool writerHeld = false;
    bool allHandedOver = false;
    bool releasedByTheThread = false;
    WriterThread writer(run.staging, [&](std::size_t) {
        std::unique_lock lock(mutex);
        writerHeld = true;
        changed.notify_all();
        // Without the thread's own writes this wait ends only by its timeout, and says so.
        releasedByTheThread = changed.wait_for(lock, std::chrono::seconds(20), [&] { return allHandedOver; });
    });
    WriterThread::Feed feed(writer);
    EXPECT_FALSE(feed.write(kFailing, run.target(kFailing), run.staging.stagedPathOf(run.target(kFailing)), Staged::bytesOf(0)));
    feed.handOver();
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return writerHeld; });
    }
    // More batches than the queue holds, of tables before the failed one.
    const std::size_t tables = (WriterThread::kQueuedBatches + 3) * WriterThread::kBatchBytes / Staged::bytesOf(0).size();
    for (std::size_t table = 0; table < tables; ++table)
        EXPECT_FALSE(feed.write(table, run.target(table), run.staging.stagedPathOf(run.target(table)), Staged::bytesOf(table)));
    feed.handOver();
    {
        std::lock_guard lock(mutex);
        allHandedOver = true;
    }
    changed.notify_all();
    const std::optional<WriterThread::Failure> failure = writer.finish();
    EXPECT_TRUE(releasedByTheThread) << "the thread waited for the writer instead of writing its batches";
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->table, kFailing);
    for (std::size_t table = 0; table < tables; ++table)
        ASSERT_EQ(testing_support::readFile(run.staging.stagedPathOf(run.target(table))), Staged::bytesOf(table)) << table;
}

}  // namespace
