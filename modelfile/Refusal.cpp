// The wording of the loader's refusals and of the places they point at.

#include "Refusal.h"

#include "ModelFile.h"

#include <algorithm>
#include <cstdio>

namespace VantrelSpace::model_file {

namespace {

std::string found(JsonType type) {
    static constexpr const char* names[] = {"null", "boolean", "number", "string", "array", "object"};
    return std::string(" (found ") + names[static_cast<int>(type)] + ")";
}

}  // namespace

ResultMsg refusalMessage(const Refusal& refusal, std::string_view text, const std::string& fileName) {
    if (refusal.code != MODEL_FILE_INVALID) return {refusal.code, fileName + ": " + refusal.message};
    return {refusal.code, fileName + ": " + positionText(text, refusal.offset + 1) + ": " + refusal.place + ": " +
                              refusal.message};
}

ModelFilePlace positionOf(std::string_view text, std::size_t count) {
    const std::string_view read = text.substr(0, count);
    const std::size_t lineBreak = read.rfind('\n');
    const std::size_t lineStart = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
    const auto lines = static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
    return {lines + 1, read.size() - lineStart};
}

std::string positionText(std::string_view text, std::size_t count) {
    const ModelFilePlace place = positionOf(text, count);
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

std::string placeText(const std::string& pointer) {
    if (pointer.empty()) return "(top level)";
    std::string text;
    for (const char c : shown(pointer)) {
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
std::string mustBeATypeCode() { return "must be 1..5 or one of int, text, double, bytes, doubles"; }

std::string beyondTheTextStore() { return "is beyond the 2 GiB of texts that a model may have"; }
std::string unknownKey(std::string_view expectedKeys) { return "unknown key; expected one of " + std::string(expectedKeys); }
std::string duplicateKey() { return "duplicate key"; }
std::string missingKey() { return "missing; it is required"; }

std::string nulByte(std::string_view text, std::size_t offset) {
    return "parse error at " + positionText(text, offset + 1) +
           ": a NUL byte; JSON text has none (in a string it is written \\u0000)";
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
