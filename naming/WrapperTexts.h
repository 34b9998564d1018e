#pragma once

// The texts of a column that the generated code takes as they stand: its default, the initializer
// of the constructor's line "\t\t<type>  _<name> = <default>; ", and its remark, the comment that
// ends the member's line "\t\t<type>\t\t_<name>;\t//<remark>". A default must lex as C++ and stay
// within its initializer; a remark must stay within its comment.

#include <optional>
#include <string>
#include <string_view>

namespace VantrelSpace::wrapper_texts {

// What is wrong with a default, if anything, worded for a user: a literal left open, an escape
// that C++ does not know, a character outside a literal that begins no C++ token (a stray
// backslash, "@", "$", a non-ASCII character), or a token that would end or change the code
// around it (";", a brace or its digraph, "#", a comment, a raw string literal, which may run
// on past its line, a "," or a bracket left open or closed at the top). Numbers, names, operators
// and literals stay legal, whatever the column's type: "-1", "1.5e3", "\"it's\"", "INT_MAX".
std::optional<std::string> defaultFault(std::string_view value);

// What is wrong with a remark, if anything: a backslash at its end, blanks after it or not, or
// the trigraph of one, would join the next line of the header to the comment.
std::optional<std::string> remarkFault(std::string_view remark);

}  // namespace VantrelSpace::wrapper_texts
