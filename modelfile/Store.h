#pragma once

// Storing a checked model spec in a work database.

#include "ModelFile.h"
#include "ModelSpec.h"

namespace VantrelSpace::model_file {

// Stores a checked model in db, releasing each table's spec once it is stored.
ResultMsg storeModel(ModelSpec& described, WorkDatabase& db, LoadedModel& loaded);

}  // namespace VantrelSpace::model_file
