#include "WrapperNames.h"

namespace VantrelSpace::wrapper_names {

std::string headerFileName(std::string_view dao) { return wrapperClassName(dao) + ".h"; }

std::string sourceFileName(std::string_view dao) { return wrapperClassName(dao) + ".cpp"; }

std::string scaffoldClassName(std::string_view dao, std::string_view stamp) {
    std::string name = "Test_";
    name += wrapperClassName(dao);
    name += '_';
    name += stamp;
    return name;
}

std::string scaffoldFileName(std::string_view dao, std::string_view stamp) { return scaffoldClassName(dao, stamp) + ".cs"; }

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
