#pragma once

// What the loader takes but doubts, in a model that it accepts: a value that is allowed but does
// nothing, which is most likely not what its author meant.

#include "ModelDescription.h"

#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::model_file {

// The warnings about a model read from text, in file order, each worded as a refusal is, its place
// included: a table's whiteBoxSet that is not empty but turns no section of the test scaffold on.
// A model with many of them gets the first few, and one that counts the rest.
std::vector<std::string> warningsOf(const ModelDescription& model, std::string_view text, const std::string& fileName);

}  // namespace VantrelSpace::model_file
