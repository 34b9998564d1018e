#pragma once

// The naming rules over one table's records, whichever route they come by: the values that go into
// the generated code (each text on its own), then the members of the wrapper class
// (WrapperMembers.h). The model file loader applies the rules of values to each value as it reads
// it, where it knows the value's line; the generator applies the whole verdict to every table it is
// given (firstFault), so that a host's work database gets the same verdicts as a model file.

#include "WrapperMembers.h"
#include "WrapperTexts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelSpace::wrapper_names {

// What a value of a table's records must be.
enum class TextRule : unsigned char {
    text,        // no control characters other than tab
    identifier,  // a C++ identifier: table and interface names (isIdentifier)
    columnName,  // letters, digits and _: column names, members after a "_" (isColumnName)
    paraSpec,    // column IDs (readParaSpec)
    initializer, // a column's default, which the constructor assigns to its member (WrapperTexts.h)
    remark,      // a column's remark, which ends its member's line as a comment (WrapperTexts.h)
};

// What is wrong with a value, if anything.
struct TextVerdict {
    enum What : unsigned char {
        fine,
        controlCharacter,  // at
        notIdentifier,
        notColumnName,
        itemIsNoID,   // a paraSpec's item
        columnTwice,  // a paraSpec's id
        badDefault,   // textFault words why
        badRemark,    // textFault words why
        defaultOfOtherKind,  // id: the column's type code; valueKind
    } what = fine;
    std::size_t at = 0;
    std::string_view item{};
    std::int32_t id = 0;
    wrapper_texts::ValueKind valueKind = wrapper_texts::ValueKind::none;  // of a fine default: its value's kind

    bool isFine() const { return what == fine; }
};

// Where a string has a control character other than tab, if it has one: a line break in a remark or
// a default value would end the comment or line of generated code that it is written into.
// Eight bytes at a time are passed over while none of them is below 0x20.
inline std::size_t controlCharacterIn(std::string_view s) {
    constexpr std::uint64_t ones = 0x0101010101010101, highBits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (((word - 0x20 * ones) & ~word & highBits) != 0) break;  // a byte below 0x20 (a tab maybe)
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 && s[i] != '\t') return i;
    return std::string_view::npos;
}

// A paraSpec's column IDs, in parameter order, into ids (the caller's, so that its room serves
// many), and what is wrong with it. Its items are separated by "#" (empty items are skipped, as the
// generator skips them); each is a decimal 32-bit column ID, optionally followed by "," and a note.
// The generator reads any text as an ID (an item "x" would name the column 0), so the rules refuse
// what is none, and a column named twice, which would be two parameters of one name.
TextVerdict readParaSpec(std::string_view paraSpec, std::vector<std::int32_t>& ids);

// Whether s keeps the rule; ids is room for a paraSpec's IDs.
TextVerdict judgeText(TextRule rule, std::string_view s, std::vector<std::int32_t>& ids);

// Whether a column of that type code takes a default whose form is fine and of that kind (the
// valueKind of judgeText's verdict on it). It needs the column's type, which a model file may give
// after the default.
TextVerdict judgeDefaultKind(wrapper_texts::ValueKind kind, std::int32_t type);

// The message of a value's fault, after its place.
std::string textFault(const TextVerdict& verdict, std::string_view s);

// A text as a message shows it: a long one (a key or name of a hostile file can be a megabyte) is
// cut to its start and its end, between UTF-8 characters.
std::string shown(std::string_view s);

}  // namespace VantrelSpace::wrapper_names

namespace VantrelSpace::wrapper_members {

// One table's records as the platform gives them, for the whole verdict.
struct TableRecords {
    struct Column {
        std::string_view name;
        std::string_view member;  // the DAO attribute's name, as the platform's NameToDAOAttriName gives it
        std::int32_t type;
        bool findable;
        std::string_view defaultValue;
        std::string_view remark;
    };
    struct Interface {
        std::string_view name;
        std::string_view paraSpec;
    };
    std::string_view dao;  // the DAO class name
    std::string_view whiteBoxSet;
    std::vector<Column> columns;
    std::vector<Interface> finds;
    std::vector<Interface> dels;
    // The type code and name of the column with that ID, wherever it is; false for none.
    std::function<bool(std::int32_t id, std::int32_t& type, std::string_view& name)> column;
};

// The first fault of the table's records: a value that breaks its rule, in the order of the records
// (the DAO name and the switch text, each column's name, type code, default and remark, each find and then
// del interface's name and paraSpec), else the first clash of the wrapper's members. Its place is
// the JSON pointer of the value in the table's records ("/columns/2/name"), as the loader would
// write it after the table's own ("/tables/0").
struct Fault {
    std::string place;
    std::string message;
};
std::optional<Fault> firstFault(const TableRecords& table);

}  // namespace VantrelSpace::wrapper_members
