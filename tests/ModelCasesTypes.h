#pragma once

// What a case of the model cases (ModelCases.h) is: a model refused with its message, or one accepted.

#include <string>

namespace model_cases {

// Whether a JSON schema can tell the fault of a refused model: most rules (types, required and
// unknown keys, ranges, the patterns of names) it can; uniqueness, duplicate keys, what the IDs of
// a paraSpec name, and an integer written as 1.0 or 1e0 it cannot.
enum class Schema { tells, cannotTell };
inline constexpr Schema kBeyondSchema = Schema::cannotTell;

struct BadModel {
    const char* what;
    const char* text;
    const char* message;  // after "m.json: "
    Schema schema = Schema::tells;
};

struct GoodModel {
    const char* what;
    std::string text;
};

}  // namespace model_cases
