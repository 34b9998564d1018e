#pragma once

// The steps of a load, for the entry points (ModelFile.cpp) and for the tests and fuzz targets that
// check the readers against each other.

#include "ModelDescription.h"
#include "Refusal.h"
#include "WorkDatabase.h"

#include <optional>
#include <string_view>

namespace VantrelSpace::model_file {

// Reads a model text and checks it against db; described holds the model when it is valid. The
// fast reader reads it first, where the build has it; the checking reader reads it when the fast
// one gives up, to word the refusal. padded: kReadPadding bytes after the text may be read; threads
// as in ModelFileReading.
std::optional<Refusal> readModel(std::string_view text, bool padded, const WorkDatabase& db, ModelDescription& described,
                                 unsigned threads);

}  // namespace VantrelSpace::model_file
