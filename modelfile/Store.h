#pragma once

// Storing a checked model description in a work database.

#include "ModelFile.h"
#include "ModelDescription.h"

namespace VantrelSpace::model_file {

// Stores a checked model in db, releasing each table's description once it is stored.
ResultMsg storeModel(ModelDescription& described, WorkDatabase& db, LoadedModel& loaded);

}  // namespace VantrelSpace::model_file
