#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

// Most key parameters one generated method can take.
inline constexpr int kMaxKeyParams = 20;

// One generated find, del or blob accessor method of the wrapper class. Key parameters are those
// that carry the query's or deletion's values; only the first paraCount slots hold anything.
struct FuncInfo {
    std::int32_t paraCount = -1;
    std::array<std::int32_t, kMaxKeyParams> paraTypes{};
    std::array<std::string, kMaxKeyParams> paraNames;
    std::string funcName;
    std::string funcDecl;  // name and parameter list, as declared
    std::string bufName;   // blob accessors only: the managed byte-array parameter

    // The key parameters a reader may walk: none for -1, never more than the slots.
    int keyParamCount() const { return std::clamp(paraCount, 0, kMaxKeyParams); }
};
