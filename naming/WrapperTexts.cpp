#include "WrapperTexts.h"

#include <cstddef>

namespace VantrelSpace::wrapper_texts {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool isIdentifierCharacter(char c) { return isIdentifierStart(c) || isDigit(c); }
constexpr bool isOperatorCharacter(char c) {
    return std::string_view("+-*/%^&|~!=<>?:.").find(c) != std::string_view::npos;
}

std::string quoted(std::string_view token) { return "\"" + std::string(token) + "\""; }

// The length of the escape sequence that begins with the backslash at `at`, or 0 if C++ knows no
// such escape; `at` is followed by at least one character.
std::size_t escapeLength(std::string_view s, std::size_t at) {
    const char c = s[at + 1];
    if (std::string_view("'\"?\\abfnrtv").find(c) != std::string_view::npos) return 2;
    std::size_t end = at + 2;
    if (c >= '0' && c <= '7') {
        while (end < s.size() && end < at + 4 && s[end] >= '0' && s[end] <= '7') ++end;
        return end - at;
    }
    const std::size_t digits = c == 'x' ? s.size() : c == 'u' ? 4 : c == 'U' ? 8 : 0;
    while (end < s.size() && end - at - 2 < digits && isHexDigit(s[end])) ++end;
    if (digits == 0 || end == at + 2 || (c != 'x' && end - at - 2 != digits)) return 0;
    return end - at;
}

// The end of the pp-number that begins at `at`: digits, letters, "_", ".", digit separators and
// the signs of exponents.
std::size_t numberEnd(std::string_view s, std::size_t at) {
    std::size_t i = at + 1;
    while (i < s.size()) {
        const char c = s[i];
        const bool exponent = c == 'e' || c == 'E' || c == 'p' || c == 'P';
        if (exponent && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) i += 2;
        else if (isIdentifierCharacter(c) || c == '.') ++i;
        else if (c == '\'' && i + 1 < s.size() && isIdentifierCharacter(s[i + 1])) i += 2;
        else break;
    }
    return i;
}

constexpr std::string_view kWhy = "; a default is written into the constructor's line as it stands";

}  // namespace

std::optional<std::string> defaultFault(std::string_view v) {
    std::string open;  // the brackets open at this point: "(" and "["
    auto fault = [](std::string what) { return std::optional<std::string>(what + std::string(kWhy)); };
    for (std::size_t i = 0; i < v.size();) {
        const char c = v[i];
        const char next = i + 1 < v.size() ? v[i + 1] : '\0';
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (isIdentifierStart(c)) {
            std::size_t end = i + 1;
            while (end < v.size() && isIdentifierCharacter(v[end])) ++end;
            const std::string_view word = v.substr(i, end - i);
            if (end < v.size() && v[end] == '"' && word.ends_with('R') &&
                (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R"))
                return fault("has a raw string literal, which could run on past the end of its line");
            i = end;
        } else if (isDigit(c) || (c == '.' && isDigit(next))) {
            i = numberEnd(v, i);
        } else if (c == '"' || c == '\'') {
            std::size_t end = i + 1;
            while (end < v.size() && v[end] != c) {
                if (v[end] != '\\') {
                    ++end;
                    continue;
                }
                if (end + 1 >= v.size()) break;
                const std::size_t length = escapeLength(v, end);
                if (length == 0) return fault("has the escape " + quoted(v.substr(end, 2)) + ", which C++ does not know");
                end += length;
            }
            if (end >= v.size())
                return fault(c == '"' ? "has a string literal that is not closed (a \" without its pair)"
                                      : "has a character literal that is not closed (a ' without its pair)");
            if (c == '\'' && end == i + 1) return fault("has an empty character literal ''");
            i = end + 1;
        } else if (c == '\\') {
            return fault("has a backslash outside a string or character literal");
        } else if (c == ';' || c == '{' || c == '}' || (c == '<' && next == '%') || (c == '%' && next == '>')) {
            const bool two = c == '<' || (c == '%' && next == '>');
            return fault("has " + quoted(v.substr(i, two ? 2 : 1)) + ", which would end the constructor's statement or block");
        } else if (c == '#' || (c == '%' && next == ':')) {
            return fault("has " + quoted(v.substr(i, c == '#' ? 1 : 2)) + ", which no C++ statement has");
        } else if (c == '/' && (next == '/' || next == '*')) {
            return fault("has " + quoted(v.substr(i, 2)) + ", which would begin a comment");
        } else if (c == '(' || c == '[' || (c == '<' && next == ':' && !(i + 2 < v.size() && v[i + 2] == ':'))) {
            open += c == '(' ? '(' : '[';
            i += c == '<' ? 2 : 1;
        } else if (c == ')' || c == ']' || (c == ':' && next == '>')) {
            const char pair = c == ')' ? '(' : '[';
            if (open.empty() || open.back() != pair)
                return fault("has " + quoted(v.substr(i, c == ':' ? 2 : 1)) + " that closes no bracket opened before it");
            open.pop_back();
            i += c == ':' ? 2 : 1;
        } else if (c == ',') {
            if (open.empty()) return fault("has \",\" outside brackets, which would declare another variable");
            ++i;
        } else if (isOperatorCharacter(c)) {
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return fault("has a non-ASCII character outside a string or character literal, where it begins no C++ token");
        } else {
            return fault("has " + quoted(v.substr(i, 1)) +
                         " outside a string or character literal, where it begins no C++ token");
        }
    }
    if (!open.empty()) return fault("has " + quoted(open.substr(open.size() - 1)) + " that is not closed");
    return std::nullopt;
}

std::optional<std::string> remarkFault(std::string_view remark) {
    std::size_t end = remark.size();
    while (end > 0 && (remark[end - 1] == ' ' || remark[end - 1] == '\t')) --end;
    const std::string_view text = remark.substr(0, end);
    const char* const why = ", which would join the next line of the header to the member's comment";
    if (text.ends_with('\\')) return std::string("ends with a backslash") + why;
    if (text.ends_with("?\?/")) return std::string("ends with \"?\?/\", the trigraph of a backslash") + why;
    return std::nullopt;
}

}  // namespace VantrelSpace::wrapper_texts
