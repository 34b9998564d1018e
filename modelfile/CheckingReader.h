#pragma once

// The checking reader: one pass of the JSON parser's events over a model text, each value checked
// against the rules of its member (Rules.h) and read straight into a model description, with no document in
// between. It stops at the first fault in file order, a JSON fault or a model fault, and words it
// with its place: the line and column of the value, key or closing bracket at fault, and its JSON
// pointer. It is the one reader of a build without the fast reader, and the one that words refusals
// in a build with it.

#include "ModelDescription.h"
#include "Refusal.h"

#include <optional>
#include <string_view>

namespace VantrelSpace::model_file {

// Reads text into described; the refusal of its first fault, if it has one. The checks across
// records (AcrossRecords.h) are not made here.
std::optional<Refusal> readChecking(std::string_view text, ModelDescription& described);

}  // namespace VantrelSpace::model_file
