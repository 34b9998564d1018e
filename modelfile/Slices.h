#pragma once

// Where the records of a model text's tables are, found in one pass that reads no value, so that
// each record can be read on its own (on several threads, each with a parser's index of its record
// only). Only a model written as one object whose tables member is a list of objects, and whose
// other members are strings with plain keys, is sliced; of any other text (a JSON fault in the
// frame among them) nothing is said: it is read whole, by the readers that word faults.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace VantrelSpace::model_file {

// A span of bytes of the text: [begin, end).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A member of the model object other than its tables: its key as written between its quotes (it has
// no escapes), and its value, a string from its opening quote to its closing one.
struct FrameMember {
    std::string_view key;
    Span value;
};

// The records of tables that a thread reads at once: fewer would not pay for the taking.
inline constexpr std::size_t kTablesAPiece = 64;

struct ModelSlices {
    std::vector<FrameMember> frame;  // in file order
    std::vector<Span> tables;        // each table's object, from its "{" to its "}", in file order
};

// The slices of text, or none when it is not written as above. The records themselves are not
// checked beyond their brackets and strings: a reader of each record does that.
std::optional<ModelSlices> sliceModel(std::string_view text);

}  // namespace VantrelSpace::model_file
