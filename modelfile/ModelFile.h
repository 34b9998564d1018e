#pragma once

#include "EntityDAO.h"
#include "ModelFileExport.h"
#include "ResultMsg.h"
#include "WorkDatabase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VantrelSpace {

// A place in a model file, counted as the loader's messages count: lines from 1, columns from 1,
// each character (UTF-8 code point) one column.
struct ModelFilePlace {
    std::size_t line = 0;
    std::size_t column = 0;
};

// Where a table that was loaded is written in its model file, for messages about it after the file
// is gone (the generator's refusal of an interface, say).
struct TablePlaces {
    const M_EntityTableDAO* table = nullptr;
    ModelFilePlace name;
    // Of each find and each del interface, in file order: its paraSpec, or its name when it has none.
    std::vector<ModelFilePlace> findInterfaces, delInterfaces;
};

// A model read from a model file: the database's records, which stay the database's.
struct LoadedModel {
    M_EntityModelDAO* model = nullptr;
    std::vector<M_EntityTableDAO*> tables;  // in file order
    std::vector<TablePlaces> places;        // of each table loaded, in file order
    // What the loader took but doubts, each worded as a refusal is, its place included:
    //   "shop.json: line 3, column 40: /tables/0/whiteBoxSet: switches no section on; ..."
    std::vector<std::string> warnings;
};

// Result codes of the model file loader. Of several faults, the first in the file is reported;
// uniqueness and clashes of names are judged once the whole file has been read.
enum ModelFileError : std::int32_t {
    MODEL_FILE_UNREADABLE = 1,  // the file cannot be opened or read, or is too large
    MODEL_FILE_NOT_JSON = 2,    // not valid JSON (a NUL byte too); the message gives line and column
    MODEL_FILE_INVALID = 3,     // a key or value that no model has; the message gives line and column
                                // and the value's JSON pointer
};

// How loadModelFile reads its file.
struct ModelFileReading {
    // A larger file is refused (MODEL_FILE_UNREADABLE): a regular file unread, anything else (a pipe,
    // a device) once that much has come.
    std::uint64_t sizeLimit = std::uint64_t{1} << 30;  // 1 GiB
    // Asked before each read and after one that a signal interrupted; true ends the reading
    // (MODEL_FILE_UNREADABLE). None: an interrupted read is tried again.
    std::function<bool()> stopRequested;
    // At most that many threads judge the tables of a large model, the calling one included; 0: one
    // for each processor of the machine.
    unsigned threads = 0;
    // Read the model from standard input, not from the file at path; the path names it in messages.
    bool standardInput = false;
};

// Reads the model file at path into db: one model, its tables, their columns and interfaces, each in
// file order. The whole file is checked before anything is added, so a file that is refused adds
// nothing to db. A refusal's message starts with the path as given, then the place in the file:
//   "shop.json: line 9, column 52: /tables/0/columns/2/type: must be 1..5 or one of int, text, ..."
MODELFILE_API ResultMsg loadModelFile(const std::string& path, WorkDatabase& db, LoadedModel& loaded,
                                     const ModelFileReading& reading = {});

// The same for a model file's text; fileName is only used in messages.
MODELFILE_API ResultMsg loadModelText(const std::string& text, const std::string& fileName,
                                     WorkDatabase& db, LoadedModel& loaded);

// Where in its model file a table of a loaded model says what interfaceName names: the paraSpec of
// its find or del interface of that name, when it has one (its name, when that has no paraSpec),
// else the table's name. None when the table is not one of loaded's. It asks the current work
// database for the table's interfaces.
MODELFILE_API std::optional<ModelFilePlace> placeInModel(const LoadedModel& loaded, const M_EntityTableDAO* table,
                                                        const std::string& interfaceName = {});

}  // namespace VantrelSpace
