#pragma once

// The texts of a column that the generated code takes as they stand: its default, the value that
// the constructor assigns to the column's member ("\t\t_<name> = <default>; "), and its remark, the
// comment that ends the member's line ("\t\t<type>\t\t_<name>;\t//<remark>").
//
// The rule of defaults: a default is empty (the member keeps its type's zero) or one C++
// expression, of literals, names, calls, operators and brackets, that lexes as C++ and stays within
// its statement, and whose literal kind suits the column: no string literal or nullptr for an int
// or double member, no number, character, truth value or NULL for a text column's String^ handle.
// A name stays legal whatever the column's type (INT_MAX, kDefaultName): the build environment may
// declare it, and what a name, a call or a cast gives is for the compiler to judge.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VantrelSpace::wrapper_texts {

// What a default's value is, as far as its form tells: a literal, or operators over literals only.
enum class ValueKind : unsigned char {
    none,         // an empty default
    unknown,      // anything with a name, a call or a cast in it
    number,       // a number, or arithmetic over numbers, characters and truth values
    character,    // a character literal
    truthValue,   // true, false, or a comparison of literals
    nullMacro,    // NULL, which is 0
    string,       // a string literal
    nullPointer,  // nullptr
};

// The form of a default: what is wrong with it, if anything, worded for a user, and otherwise what
// its value is. Wrong are blanks only; a literal left open, an escape that C++ does not know, a
// character outside a literal that begins no C++ token (a stray backslash, "@", "$", a non-ASCII
// character), or a token that would end or change the code around it (";", a brace or its digraph,
// "#", a comment, a raw string literal, which may run on past its line, a "," or a bracket left
// open or closed at the top); and tokens that are no one expression ("5 5", "a b", "%d%s%%").
struct DefaultForm {
    std::optional<std::string> fault;
    ValueKind kind = ValueKind::none;
};
DefaultForm judgeDefault(std::string_view value);

// What is wrong with a default of that kind for a column of that type code, if anything. Only the
// columns of codes 1, 2 and 3 are given a value by the constructor.
std::optional<std::string> kindFault(ValueKind kind, std::int32_t type);

// What is wrong with a default of a column of that type code, its form first.
std::optional<std::string> defaultFault(std::string_view value, std::int32_t type);

// What is wrong with a remark, if anything: a backslash at its end, blanks after it or not, or
// the trigraph of one, would join the next line of the header to the comment.
std::optional<std::string> remarkFault(std::string_view remark);

}  // namespace VantrelSpace::wrapper_texts
