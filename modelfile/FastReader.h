#pragma once

// The fast reader, in builds with simdjson: its On-Demand parser over a padded model text, each
// value checked against the rules of its member (Rules.h) and read straight into a model description. It
// words nothing: at the first thing that no valid model has, a JSON fault included, it gives up, and
// the checking reader reads the text again to say what is wrong. Files are seldom refused, and the
// messages stay in one place.

#include "ModelDescription.h"
#include "Slices.h"

#include <span>

#include <string_view>

namespace VantrelSpace::model_file {

// Whether text is a valid model as far as its values go; if so, described holds it. The
// kReadPadding bytes after the text must be readable. The checks across records are not made here.
bool readFast(std::string_view text, ModelDescription& described);

// The same of a model text in slices (Slices.h): the members of its frame into described, and the
// records of its tables, each read on its own, after part's tables. Texts written in text are views
// of it; those with escapes go into the texts of the description read into.
bool readFastFrame(std::string_view text, std::span<const FrameMember> frame, ModelDescription& described);
bool readFastTables(std::string_view text, std::span<const Span> records, ModelDescription& part);

}  // namespace VantrelSpace::model_file
