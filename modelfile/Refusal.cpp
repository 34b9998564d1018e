// The wording of the loader's refusals and of the places they point at.

#include "Refusal.h"

#include "ModelFile.h"
#include "Spelling.h"

#include <cstdio>

namespace VantrelSpace::model_file {

namespace {

// Builds the sentences that a refused model file is reported with. The functions in says word the
// bare fault, placeText() makes a JSON pointer printable, and refusalMessage() puts the file name
// in front, with line, column and place through placedMessage() for a model fault. The callers
// pass in what they found; no model is judged here. The type name is picked by the enumerator's
// value, so names must keep the order of JsonType: number is 2 and gives " (found number)".
std::string found(JsonType type) {
    static constexpr const char* names[] = {"null", "boolean", "number", "string", "array", "object"};
    return std::string(" (found ") + names[static_cast<int>(type)] + ")";
}

}  // namespace

std::string placedMessage(const std::string& fileName, PlaceCounter& counter, std::size_t offset, const std::string& place,
                          const std::string& message) {
    // The offset counts from 0 and is passed on as offset + 1, as in nulByte(). The counter must
    // stand over the text that the offset was measured in.
    return fileName + ": " + lineAndColumn(counter.placeOf(offset + 1)) + ": " + place + ": " + message;
}

ResultMsg refusalMessage(const Refusal& refusal, std::string_view text, const std::string& fileName) {
    // Any other code carries its place in the message already, so offset and place are not read
    // for it.
    if (refusal.code != MODEL_FILE_INVALID) return {refusal.code, fileName + ": " + refusal.message};
    PlaceCounter counter(text);
    return {refusal.code, placedMessage(fileName, counter, refusal.offset, refusal.place, refusal.message)};
}

std::string placeText(const std::string& pointer) {
    if (pointer.empty()) return "(top level)";
    std::string text;
    // The escapes are written after shown() has cut the pointer, so a cut never splits one, though
    // the result can be longer than the cut text.
    for (const char c : shown(pointer)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // letters would be escaped like control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

namespace says {

std::string mustBeAnObject(JsonType type) { return "must be an object" + found(type); }
std::string mustBeAnArray(JsonType type) { return "must be an array" + found(type); }
std::string mustBeAString(JsonType type) { return "must be a string" + found(type); }
std::string mustBeAnInteger(JsonType type) { return "must be an integer" + found(type); }
std::string mustBeAnIntegerOrABoolean(JsonType type) { return "must be an integer or a boolean" + found(type); }
std::string mustFitIn32Bits() { return "must fit in 32 bits (-2147483648..2147483647)"; }
// These are the names that typeNamed() accepts, in code order; the two lists must change together.
std::string mustBeATypeCode() { return "must be 1..5 or one of int, text, double, bytes, doubles"; }

std::string noColumnHasTheID(std::int32_t id) { return "no column has the ID " + std::to_string(id); }

std::string beyondTheTextStore() { return "is beyond the 2 GiB of texts that a model may have"; }
std::string unknownKey(std::string_view expectedKeys) { return "unknown key; expected one of " + std::string(expectedKeys); }
// meant must hold at least one key, or the question names no word. Two keys read: unknown key; did
// you mean "name" or "tables"?
std::string unknownKeyMeant(const std::vector<std::string_view>& meant) {
    std::vector<std::string> quoted;
    for (const std::string_view key : meant) quoted.push_back("\"" + shown(key) + "\"");
    return "unknown key; " + spelling::didYouMean(quoted);
}

std::string duplicateKey() { return "duplicate key"; }
std::string missingKey() { return "missing; it is required"; }

// The position is part of this text, as refusalMessage() expects for a code other than
// MODEL_FILE_INVALID.
std::string nulByte(std::string_view text, std::size_t offset) {
    return "parse error at " + positionText(text, offset + 1) +
           ": a NUL byte; JSON text has none (in a string it is written \\u0000)";
}

std::string noComments() { return "JSON has no comments"; }

std::string commaBeforeBracket(char bracket) { return std::string("a comma before '") + bracket + "': JSON allows none"; }

std::string turnsNoSectionOn(std::string_view whiteBoxSet) {
    return "\"" + shown(whiteBoxSet) +
           "\" turns no section of the test scaffold on: item n of the first seven turns section n on when its third "
           "character is \"1\" (\"..1\"); \"\" turns every section off";
}

// more counts the table that the message is about, so it must be at least 1: 5 reads "this table
// and 4 more after it".
std::string moreTurnNoSectionOn(std::size_t more) {
    return "this table and " + std::to_string(more - 1) +
           " more after it have a whiteBoxSet that turns no section of the test scaffold on";
}

std::string otherEncoding(std::string_view encoding) {
    return "the file is in " + std::string(encoding) + "; a model file is UTF-8: save it as UTF-8";
}

std::string duplicateTableName(std::string_view name, const std::string& firstPlace) {
    return "duplicate table name \"" + shown(name) + "\"; it is used at " + firstPlace + " already";
}

std::string tableNamesDifferInCase(std::string_view name, std::string_view earlier, const std::string& firstPlace) {
    return "table name \"" + shown(name) + "\" differs from \"" + shown(earlier) + "\" at " + firstPlace +
           " only in case; on Windows and macOS their files would be the same files";
}

std::string duplicateColumnID(std::int32_t id, const std::string& firstPlace) {
    return "duplicate column ID " + std::to_string(id) + "; it is used at " + firstPlace + " already";
}

std::string columnIDInTheDatabase(std::int32_t id) {
    return "column ID " + std::to_string(id) + " is in the work database already";
}

std::string duplicateColumnName(std::string_view name, const std::string& firstPlace) {
    return "duplicate column name \"" + shown(name) + "\"; it is used at " + firstPlace + " already";
}

}  // namespace says

}  // namespace VantrelSpace::model_file
