#pragma once

// The checks across the records of a model that either reader read: names and IDs that must be
// unique, in the file and in the work database, and the members of each table's wrapper class,
// which must not clash.

#include "ModelDescription.h"
#include "Refusal.h"
#include "WorkDatabase.h"

#include <optional>

namespace VantrelSpace::model_file {

// The refusal of the first fault, in file order: tables, each with its columns, then the tables'
// members. threads: at most that many judge the tables' members; 0, one for each processor.
std::optional<Refusal> checkAcrossRecords(const ModelDescription& model, const WorkDatabase& db, unsigned threads);

}  // namespace VantrelSpace::model_file
