#pragma once

// The rules of a model file, stated once for both readers: the members of each of its objects, which
// are required, what each value must be and where it goes in the model description; and the checks of
// texts and numbers. The checking reader (CheckingReader.h) applies them to word what is wrong, the
// fast reader (FastReader.h) to accept a file. A new key is a line in one of the tables below, a
// field of the description (ModelDescription.h) and where it is stored (Store.cpp).

#include "EntityDAO.h"
#include "ModelDescription.h"
#include "TableVerdict.h"
#include "WrapperNames.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace VantrelSpace::model_file {

// What a member's value must be.
enum class Kind : unsigned char {
    text,        // a string without control characters other than tab
    identifier,  // a text that is a C++ identifier: table and interface names (TableVerdict.h)
    columnName,  // a text of letters, digits and _: column names (TableVerdict.h)
    paraSpec,    // a text of column IDs (readParaSpec)
    initializer, // a column's default, which the constructor assigns to its member (WrapperTexts.h); its
                 // kind is judged against the column's type once both are read (judgeDefaultKind)
    remark,      // a text that ends a member's line as its comment (WrapperTexts.h)
    anyString,   // any string: the file's JSON schema, for editors, which the loader ignores
    int32,       // an integer of 32 bits
    typeCode,    // 1..5 or the name of one
    findable,    // an integer of 32 bits or a boolean
    tables,      // an array of table objects
    columns,     // an array of column objects
    interfaces,  // an array of interface objects
};

// A member of an object of the model, Record being the description it is read into.
template <typename Record>
struct MemberRule {
    std::string_view key;
    Kind kind;
    bool required = false;
    Text Record::*text = nullptr;                              // of a text kind: where it goes
    std::int32_t Record::*number = nullptr;                    // of int32, typeCode, findable
    FileOffset Record::*at = nullptr;                          // where the value's place is kept, if it is
    std::vector<InterfaceDescription> Record::*interfaces = nullptr;  // of a list of interfaces
};

// The members of each object, in the order that messages list them.
inline constexpr MemberRule<ModelDescription> kModelMembers[] = {
    {"name", Kind::text, false, &ModelDescription::name},
    {"tables", Kind::tables, true},
    {"$schema", Kind::anyString},
};
inline constexpr MemberRule<TableDescription> kTableMembers[] = {
    {"name", Kind::identifier, true, &TableDescription::name, nullptr, &TableDescription::nameAt},
    {"whiteBoxSet", Kind::text, false, &TableDescription::whiteBoxSet, nullptr, &TableDescription::whiteBoxSetAt},
    {"columns", Kind::columns},
    {"findInterfaces", Kind::interfaces, false, nullptr, nullptr, nullptr, &TableDescription::findInterfaces},
    {"delInterfaces", Kind::interfaces, false, nullptr, nullptr, nullptr, &TableDescription::delInterfaces},
};
inline constexpr MemberRule<ColumnDescription> kColumnMembers[] = {
    {"id", Kind::int32, true, nullptr, &ColumnDescription::id, &ColumnDescription::idAt},
    {"name", Kind::columnName, true, &ColumnDescription::name, nullptr, &ColumnDescription::nameAt},
    {"type", Kind::typeCode, true, nullptr, &ColumnDescription::dataType},
    {"default", Kind::initializer, false, &ColumnDescription::defaultValue},
    {"remark", Kind::remark, false, &ColumnDescription::remark},
    {"findable", Kind::findable, false, nullptr, &ColumnDescription::findable},
};
inline constexpr MemberRule<InterfaceDescription> kInterfaceMembers[] = {
    {"name", Kind::identifier, true, &InterfaceDescription::name, nullptr, &InterfaceDescription::nameAt},
    {"paraSpec", Kind::paraSpec, false, &InterfaceDescription::paraSpec, nullptr, &InterfaceDescription::paraSpecAt},
};

// Bit i: members[i] is required.
template <typename Record, std::size_t N>
constexpr unsigned requiredMembers(std::span<const MemberRule<Record>, N> members) {
    unsigned required = 0;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].required) required |= 1u << i;
    return required;
}

// The index of key among members, or members.size().
template <typename Record, std::size_t N>
constexpr std::size_t memberIndex(std::span<const MemberRule<Record>, N> members, std::string_view key) {
    std::size_t i = 0;
    while (i < members.size() && members[i].key != key) ++i;
    return i;
}

// "name, tables, $schema": the keys an unknown key is told it should be.
template <typename Record, std::size_t N>
std::string keyList(std::span<const MemberRule<Record>, N> members) {
    std::string keys;
    for (const MemberRule<Record>& m : members) keys += (keys.empty() ? "" : ", ") + std::string(m.key);
    return keys;
}

// Calls visit(record.*text) for every text member of a record, in the order of its members.
template <typename Record, std::size_t N, typename Visit>
void forEachTextOf(Record& record, std::span<const MemberRule<std::remove_const_t<Record>>, N> members, Visit& visit) {
    for (const auto& m : members)
        if (m.text) visit(record.*m.text);
}

// Calls visit with every text of a table (a TableDescription, const or not) and of its records.
template <typename Table, typename Visit>
void forEachTextOfTable(Table& table, Visit&& visit) {
    forEachTextOf(table, std::span(kTableMembers), visit);
    for (auto& c : table.columns) forEachTextOf(c, std::span(kColumnMembers), visit);
    for (auto* list : {&table.findInterfaces, &table.delInterfaces})
        for (auto& i : *list) forEachTextOf(i, std::span(kInterfaceMembers), visit);
}

// Calls visit with every text of a model (a ModelDescription, const or not), in file order.
template <typename Model, typename Visit>
void forEachText(Model& model, Visit&& visit) {
    forEachTextOf(model, std::span(kModelMembers), visit);
    for (auto& t : model.tables) forEachTextOfTable(t, visit);
}

// Whether two models hold the same records and texts (the places of their values aside): what two
// readers of one file must agree on.
bool sameModel(const ModelDescription& a, const ModelDescription& b);

// The rules of the values that go into the generated code are the naming rules' (TableVerdict.h),
// which the generator applies to the tables of a host's work database too.
using wrapper_names::controlCharacterIn;
using wrapper_names::judgeDefaultKind;
using wrapper_names::readParaSpec;
using wrapper_names::textFault;
using wrapper_names::TextVerdict;

inline bool fitsInt32(std::int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }
inline bool fitsInt32(std::uint64_t n) { return n <= static_cast<std::uint64_t>(INT32_MAX); }

inline bool isTypeCode(std::int32_t code) { return code >= TYPE_INT && code <= TYPE_DOUBLES; }

// The type code of a type name, or 0 for a name that is none.
std::int32_t typeNamed(std::string_view name);

// Whether s is a text of that kind; ids is room for a paraSpec's IDs.
TextVerdict judgeText(Kind kind, std::string_view s, std::vector<std::int32_t>& ids);

}  // namespace VantrelSpace::model_file
