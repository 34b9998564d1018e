#pragma once

#include "EntityDAO.h"
#include "PlatformExport.h"
#include "ResultMsg.h"
#include "WorkDatabase.h"

#include <string>
#include <vector>

namespace VantrelSpace {

// A model read from a model file: the database's records, which stay the database's.
struct LoadedModel {
    M_EntityModelDAO* model = nullptr;
    std::vector<M_EntityTableDAO*> tables;  // in file order
};

// Result codes of the model file loader.
enum ModelFileError : std::int32_t {
    MODEL_FILE_UNREADABLE = 1,  // the file cannot be opened or read
    MODEL_FILE_NOT_JSON = 2,    // not valid JSON (a NUL byte too), or nested deeper than 16 levels; the
                                // message gives line and column
    MODEL_FILE_INVALID = 3,     // valid JSON that is no valid model; the message gives a JSON pointer
};

// Reads the model file at path into db: one model, its tables, their columns and interfaces, each in
// file order. The whole file is checked before anything is added, so a file that is refused adds
// nothing to db. A refusal's message starts with the path as given, then the place in the file:
//   "shop.json: /tables/0/columns/2/type: must be 1..5 or one of int, text, double, bytes, doubles"
PLATFORM_API ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded);

// The same for a model file's text; fileName is only used in messages.
PLATFORM_API ResultMsg loadModelText(const std::string& text, const std::string& fileName,
                                     WorkDatabase& db, LoadedModel& loaded);

}  // namespace VantrelSpace
