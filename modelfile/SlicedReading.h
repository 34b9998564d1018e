#pragma once

// The fast reader over a model text in slices (Slices.h): the records of its tables read on several
// threads, a piece of them at a time, each record with a parser's index of that record only, and
// merged in file order. Like the fast reader it words nothing.

#include "ModelDescription.h"
#include "Slices.h"

#include <cstddef>
#include <string_view>

namespace VantrelSpace::model_file {

enum class SlicedVerdict {
    valid,      // described holds the model
    invalid,    // a record or the frame holds what no valid model has
    notSliced,  // the text is not written so that it can be sliced; described is untouched
};

struct SliceReading {
    unsigned threads = 1;  // at most that many read, the calling one included; 0, one for each processor
    std::size_t tablesAPiece = kTablesAPiece;
};

// Reads a model text as readFast does (the kReadPadding bytes after it must be readable); the checks
// across records are not made here.
SlicedVerdict readFastInSlices(std::string_view text, const SliceReading& reading, ModelDescription& described);

}  // namespace VantrelSpace::model_file
