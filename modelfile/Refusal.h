#pragma once

// A refused model file: where in the file the fault is and how it is worded. Every message of the
// loader is worded here, so that both readers and the checks across records say the same thing the
// same way, and each places its fault by the byte it starts at.

#include "ModelFile.h"
#include "Places.h"
#include "ResultMsg.h"
#include "TableVerdict.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::model_file {

// A fault of a model file. A JSON fault (MODEL_FILE_NOT_JSON) is worded whole, its place included,
// as the parser words it; a model fault (MODEL_FILE_INVALID) has the byte its value, key or closing
// bracket starts at and the JSON pointer of the value, shown as placeText() shows it.
struct Refusal {
    std::int32_t code = 0;
    std::size_t offset = 0;  // of a model fault
    std::string place;       // of a model fault: the pointer as a message shows it
    std::string message;
};

// A message about the value at `offset` of the file named fileName, whose text is text, at the place
// that counter counts in it (a refusal's, or a warning's):
//   "shop.json: line 4, column 21: /tables/0/columns/2/type: must be 1..5 or one of ..."
std::string placedMessage(const std::string& fileName, PlaceCounter& counter, std::size_t offset, const std::string& place,
                          const std::string& message);

// The whole message of a refusal of the file named fileName, whose text is text:
//   "shop.json: line 4, column 21: /tables/0/columns/2/type: must be 1..5 or one of ..."
//   "shop.json: parse error at line 3, column 2: syntax error ..."
ResultMsg refusalMessage(const Refusal& refusal, std::string_view text, const std::string& fileName);

// A text as a message shows it, as the naming rules' messages show it (TableVerdict.h).
using wrapper_names::shown;

// A JSON pointer (as it is written, "/tables/0/name") as a message shows it: cut to a readable
// length, control characters in keys spelt out so that a message stays on one line, and the top
// level named.
std::string placeText(const std::string& pointer);

// The types of JSON values, as messages name them.
enum class JsonType : unsigned char { null, boolean, number, string, array, object };

// The wording of each fault.
namespace says {
std::string mustBeAnObject(JsonType found);
std::string mustBeAnArray(JsonType found);
std::string mustBeAString(JsonType found);
std::string mustBeAnInteger(JsonType found);
std::string mustBeAnIntegerOrABoolean(JsonType found);
std::string mustFitIn32Bits();
std::string mustBeATypeCode();
std::string noColumnHasTheID(std::int32_t id);
std::string beyondTheTextStore();
std::string unknownKey(std::string_view expectedKeys);
std::string unknownKeyMeant(const std::vector<std::string_view>& meant);
std::string duplicateKey();
std::string missingKey();
std::string nulByte(std::string_view text, std::size_t offset);
std::string noComments();
std::string commaBeforeBracket(char bracket);  // "]" or "}"
std::string turnsNoSectionOn(std::string_view whiteBoxSet);
std::string moreTurnNoSectionOn(std::size_t more);
std::string otherEncoding(std::string_view encoding);
std::string duplicateTableName(std::string_view name, const std::string& firstPlace);
std::string tableNamesDifferInCase(std::string_view name, std::string_view earlier, const std::string& firstPlace);
std::string duplicateColumnID(std::int32_t id, const std::string& firstPlace);
std::string columnIDInTheDatabase(std::int32_t id);
std::string duplicateColumnName(std::string_view name, const std::string& firstPlace);
}  // namespace says

}  // namespace VantrelSpace::model_file
