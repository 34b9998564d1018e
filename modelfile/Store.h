#pragma once

// Storing a checked model spec in a work database.

#include "ModelFile.h"
#include "ModelSpec.h"

#include <exception>
#include <thread>

namespace VantrelSpace::model_file {

// Stores a checked model in db; with release, each table's spec is released once it is stored, and
// otherwise the spec is only read.
ResultMsg storeModel(ModelSpec& described, bool release, WorkDatabase& db, LoadedModel& loaded);

// A model stored on a thread of its own while its checks across records run, into a database of
// its own, which the caller's empty database takes over once the checks have passed.
class StoredAlongside {
public:
    // Starts storing described, which the thread only reads; false when no thread can be had.
    bool start(ModelSpec& described);
    bool started() const { return _thread.joinable() || _joined; }

    // Waits for the thread; its result, or what it threw, rethrown.
    ResultMsg finish();

    // After a successful finish(): hands the stored model over to db, which must be empty.
    void handOver(WorkDatabase& db, LoadedModel& loaded);

private:
    WorkDatabase _db;
    LoadedModel _loaded;
    ResultMsg _result;
    std::exception_ptr _failure;
    bool _joined = false;
    std::jthread _thread;  // last: it goes first, before what it writes
};

}  // namespace VantrelSpace::model_file
