#pragma once

#include "EntityDAO.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The naming rules of the generated wrapper class of one table: which names it declares, after
// which records of the model, and the types of their parameters. The method catalogue, the header
// and source emitters and the model file loader's check of clashing members all derive the names a
// model gives here, so the loader judges the very names the generator writes. The fixed names (the
// class's own members, the parameters no column names, the parameter types) the templates write
// literally; the loader judges them as listed here, and the scopes' test reads them back from the
// generated text. The helpers that run for every name of a model stay inline. The names that the
// templates declare themselves, by scope, and those they use, are stated beside these, in
// WrapperScopes.h.
namespace VantrelSpace::wrapper_names {

// Identifiers.

constexpr bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool isIdentifierCharacter(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

// The identifier characters among the 256 bytes, which each name of a model is read against.
inline constexpr auto kIdentifierCharacters = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = isIdentifierCharacter(static_cast<char>(c));
    return table;
}();

// Column names become member names after a "_" (as the stand-in platform names the DAO's
// attributes), so they may start with a digit:
// [A-Za-z0-9_]+.
constexpr bool isColumnName(std::string_view name) {
    for (const char c : name)
        if (!kIdentifierCharacters[static_cast<unsigned char>(c)]) return false;
    return !name.empty();
}

// Table and interface names become C++ class and method names: [A-Za-z_][A-Za-z0-9_]*.
constexpr bool isIdentifier(std::string_view name) { return isColumnName(name) && isIdentifierStart(name.front()); }

// The class.

// The wrapper class of the DAO class `dao`: "ItemWrapper" of "Item".
inline void appendWrapperClassName(std::string& to, std::string_view dao) {
    to += dao;
    to += "Wrapper";
}
inline std::string wrapperClassName(std::string_view dao) {
    std::string name;
    appendWrapperClassName(name, dao);
    return name;
}

// The files of a table, each named after the wrapper class; the emitters put the output folder
// before them as it is given: the header "ItemWrapper.h", the source "ItemWrapper.cpp" and the test
// scaffold of the date stamp `stamp` (YYYYMMDD) "Test_ItemWrapper_20240305.cs".
std::string headerFileName(std::string_view dao);
std::string sourceFileName(std::string_view dao);
std::string scaffoldFileName(std::string_view dao, std::string_view stamp);
// The compilable scaffold's class, named after its file: "Test_ItemWrapper_20240305".
std::string scaffoldClassName(std::string_view dao, std::string_view stamp);

// The members and methods of a column.

// A column other than a blob is a data member named like the DAO attribute it mirrors, as the
// platform's NameToDAOAttriName names it ("_code" of "code" on the stand-in platform): the callers
// of the rules ask the platform, and hand its names in (WrapperMembers.h).

// The column's name with its first letter upper-cased, as method names carry it and as a find-by
// method names its parameter: "Photo" of "photo"; a first character other than a-z stays.
inline void appendCapitalised(std::string& to, std::string_view column) {
    const std::size_t first = to.size();
    to += column;
    if (to.size() > first && to[first] >= 'a' && to[first] <= 'z') to[first] = static_cast<char>(to[first] - 'a' + 'A');
}
inline std::string capitalised(std::string_view column) {
    std::string name;
    appendCapitalised(name, column);
    return name;
}

// The methods a column gets: a find-by method of a findable column other than a blob, a save and a
// get accessor of a blob column.
enum class ColumnMethod { findBy, save, get };

constexpr std::string_view prefixOf(ColumnMethod method) {
    switch (method) {
        case ColumnMethod::findBy: return "FindBy";
        case ColumnMethod::save: return "save";
        default: return "get";
    }
}

// The prefix, then the column's name capitalised: "FindByCode", "savePhoto", "getPhoto".
inline void appendColumnMethodName(std::string& to, ColumnMethod method, std::string_view column) {
    to += prefixOf(method);
    appendCapitalised(to, column);
}
inline std::string columnMethodName(ColumnMethod method, std::string_view column) {
    std::string name;
    appendColumnMethodName(name, method, column);
    return name;
}

// Which of a blob column's two accessors the method named `method` is: the save accessor's name
// begins with its prefix, the get accessor's with its own.
constexpr bool isSaveAccessor(std::string_view method) { return method.starts_with(prefixOf(ColumnMethod::save)); }

// The managed byte-array parameter of a blob accessor: "p" and the column's name, case unchanged:
// "pphoto" of "photo".
inline std::string blobArrayName(std::string_view column) {
    std::string name = "p";
    name += column;
    return name;
}

// A key parameter of an interface's method is named as its column is.
constexpr std::string_view keyParamName(std::string_view column) { return column; }

// Types.

// Blob columns are no members: they get a save and a get accessor instead.
constexpr bool isBlobColumn(std::int32_t dataType) { return dataType == TYPE_BYTES || dataType == TYPE_DOUBLES; }

// The managed type of the member of a column, and of a key parameter that names the column; null
// for a code without one (blobs, unknown codes).
constexpr const char* memberTypeText(std::int32_t dataType) {
    switch (dataType) {
        case TYPE_INT: return "int";
        case TYPE_TEXT: return "String^";
        case TYPE_DOUBLE: return "double";
        default: return nullptr;
    }
}

// The types of the parameters the wrapper's methods declare. A key parameter has its column's type
// code (1, 2 or 3); the others are numbered above every type code.
enum ParamType : char {
    untyped = 0,                // a key of a column whose type code has no member type: no type text
    intParam = TYPE_INT,        // int: key columns of type 1, the commit type, FindByID's id, a blob's size
    textParam = TYPE_TEXT,      // String^
    doubleParam = TYPE_DOUBLE,  // double
    resultList = 100,           // List<<Dao>Wrapper^>^%: a find method's results
    wrapperRef,                 // <Dao>Wrapper^%: FindByID's result
    bytes,                      // cli::array<Byte>^: a save accessor's data
    bytesRef,                   // cli::array<Byte>^%: a get accessor's data
    intRef,                     // int%: a get accessor's size
};

// The type as declared in the class `wrapperClass`.
std::string paramTypeText(ParamType type, std::string_view wrapperClass);

// The type of a key parameter that names a column of the type code.
constexpr ParamType keyParamType(std::int32_t dataType) {
    return memberTypeText(dataType) ? static_cast<ParamType>(dataType) : untyped;
}

// A parameter that no column names.
struct Param {
    ParamType type;
    std::string_view name;
};
// The last parameter of every find method (FindAll's only one), and of every del method.
inline constexpr Param kResultList{resultList, "pnewlist"};
inline constexpr Param kCommitType{intParam, "commitType"};
// A member of a managed class can have no default argument: each del method has an overload
// without the commit type, of its key parameters alone, which calls it with this commit type.
inline constexpr std::string_view kOverloadsCommitType = "COMMIT_T_IMMEDIATELY";

// The names of the other parameters that no column names.
inline constexpr std::string_view kBlobSizeParam = "dataSize";  // of an accessor, after its array
inline constexpr std::string_view kFindByIDParam = "id";
inline constexpr std::string_view kFoundParam = "pnewdao";  // FindByID's result

// The types of a method's parameters, in order.
struct ParamList {
    std::array<ParamType, 2> types{};
    std::size_t count = 0;
};
// A find-by method takes a key of its column's type and the result list; a save accessor the data
// and its size; a get accessor the data and the size to fill.
constexpr ParamList paramsOf(ColumnMethod method, std::int32_t dataType) {
    switch (method) {
        case ColumnMethod::findBy: return {{keyParamType(dataType), kResultList.type}, 2};
        case ColumnMethod::save: return {{bytes, intParam}, 2};
        default: return {{bytesRef, intRef}, 2};
    }
}

// The members every wrapper class declares, whatever its table, besides its constructor and
// destructor.
namespace own {
inline constexpr std::string_view save = "save";
inline constexpr std::string_view delself = "delself";
inline constexpr std::string_view delAll = "delAll";
inline constexpr std::string_view findAll = "FindAll";
inline constexpr std::string_view findByID = "FindByID";
inline constexpr std::string_view load = "load";
inline constexpr std::string_view savetoDao = "savetoDao";
inline constexpr std::string_view daoPointer = "_pdao";  // the data member that holds the DAO object

struct Method {
    std::string_view name;
    ParamList params;
};
inline constexpr Method methods[] = {
    {save, {}}, {delself, {}}, {delAll, {}}, {load, {}}, {savetoDao, {}},
    {findAll, {{kResultList.type}, 1}}, {findByID, {{intParam, wrapperRef}, 2}},
};
}  // namespace own

}  // namespace VantrelSpace::wrapper_names
