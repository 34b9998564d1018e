#pragma once

// Places in a model file as messages give them, the way editors count: lines from 1, columns from
// 1, each character (a UTF-8 code point; a tab too) one column. A byte order mark takes no column,
// and a line break is the last character of the line it ends.

#include "ModelDescription.h"
#include "ModelFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::model_file {

// Counts the places of characters of a text in one pass when they are asked for in file order:
// each is counted on from the one before it (one before that, from the start again).
class PlaceCounter {
public:
    explicit PlaceCounter(std::string_view text);

    // The place of the character that ends the first `count` bytes of the text: the byte count - 1
    // belongs to it. A count beyond the text places the end of the text, where a parser that wanted
    // more would place it.
    ModelFilePlace placeOf(std::size_t count);

private:
    void restart();
    // Counts the lines and columns of the bytes up to `to`.
    void advance(std::size_t to);

    std::string_view _text;
    std::size_t _start = 0;   // past a byte order mark
    std::size_t _at = 0;      // the bytes counted
    std::size_t _line = 1;    // of the byte _at
    std::size_t _column = 0;  // the characters before the byte _at on its line
};

// The place of the character that ends the first `count` bytes of text.
ModelFilePlace positionOf(std::string_view text, std::size_t count);
// The same as "line 3, column 5".
std::string positionText(std::string_view text, std::size_t count);
// A place as messages give it: "line 3, column 5".
std::string lineAndColumn(const ModelFilePlace& place);

// The places of each table of a model read from text (without their records, which the store makes):
// its name and its interfaces, counted in one pass.
std::vector<TablePlaces> tablePlaces(const ModelDescription& model, std::string_view text);

}  // namespace VantrelSpace::model_file
