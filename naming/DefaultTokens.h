#pragma once

// The C++ tokens of a column's default, one at a time, for the rule of defaults (WrapperTexts.h):
// what a default may hold as C++ text, and what its expression is made of.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace VantrelSpace::wrapper_texts {

struct Token {
    enum Kind : unsigned char {
        end,          // past the last token
        name,         // an identifier or a keyword
        number,       // a pp-number: "1'000", "0x1p+3", "1.5e3f"
        character,    // a character literal, with its encoding prefix: "'a'", "L'\\''"
        string,       // a string literal, with its encoding prefix: "\"x\"", "u8\"x\""
        userLiteral,  // a character or string literal with a suffix of its own: "\"x\"s"
        punctuator,   // an operator or a bracket: "+", "::", "<:"
        fault,        // text that no token of a default may be (the lexer's fault())
    } kind = end;
    std::string_view text;      // as written
    std::string_view spelling;  // of a punctuator, its digraph spelled out ("<:" is "["); else the text

    bool is(std::string_view punctuator) const { return kind == Token::punctuator && spelling == punctuator; }
};

// Reads the tokens of a default in order, passing over blanks. A copy reads on from the same place.
class DefaultLexer {
public:
    explicit DefaultLexer(std::string_view value) : _v(value) {}

    Token next();

    // Of a fault token: what is wrong, worded for a user ("has a backslash outside ...").
    const std::optional<std::string>& fault() const { return _fault; }

private:
    Token faulty(std::string what);
    Token literal(std::size_t from, char quote);
    Token punctuator();

    std::string_view _v;
    std::size_t _at = 0;
    std::optional<std::string> _fault;
};

}  // namespace VantrelSpace::wrapper_texts
