#pragma once

#include "EntityDAO.h"

#include <cstdint>

// How a column appears in the wrapper class: its member, and the key parameters that name it.

// Blob columns are no members: they get a save and a get accessor instead.
inline bool isBlobColumn(std::int32_t dataType) {
    return dataType == VantrelSpace::TYPE_BYTES || dataType == VantrelSpace::TYPE_DOUBLES;
}

// The managed type of the member of a column; null for a code without one (blobs, unknown codes).
inline const char* memberTypeText(std::int32_t dataType) {
    switch (dataType) {
        case VantrelSpace::TYPE_INT: return "int";
        case VantrelSpace::TYPE_TEXT: return "String^";
        case VantrelSpace::TYPE_DOUBLE: return "double";
        default: return nullptr;
    }
}
