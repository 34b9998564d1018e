#pragma once

// The steps of a load, for the entry points (ModelFile.cpp) and for the tests and fuzz targets that
// check the readers against each other.

#include "ModelDescription.h"
#include "Refusal.h"
#include "Slices.h"
#include "WorkDatabase.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace VantrelSpace::model_file {

// Reads a model text and checks it against db; described holds the model when it is valid. The
// fast reader reads it first, where the build has it, its tables in slices when the text can be
// sliced; the checking reader reads it whole when the fast one gives up, to word the refusal.
// padded: kReadPadding bytes after the text may be read; threads as in ModelFileReading;
// tablesAPiece, the tables a thread reads at once.
std::optional<Refusal> readModel(std::string_view text, bool padded, const WorkDatabase& db, ModelDescription& described,
                                 unsigned threads, std::size_t tablesAPiece = kTablesAPiece);

}  // namespace VantrelSpace::model_file
