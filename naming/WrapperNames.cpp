#include "WrapperNames.h"

namespace VantrelSpace::wrapper_names {

std::string paramTypeText(ParamType type, std::string_view wrapperClass) {
    switch (type) {
        case untyped: return {};
        case intParam:
        case textParam:
        case doubleParam: return memberTypeText(type);
        case resultList: return "List<" + std::string(wrapperClass) + "^>^%";
        case wrapperRef: return std::string(wrapperClass) + "^%";
        case bytes: return "cli::array<Byte>^";
        case bytesRef: return "cli::array<Byte>^%";
        case intRef: return "int%";
    }
    return {};
}

}  // namespace VantrelSpace::wrapper_names
