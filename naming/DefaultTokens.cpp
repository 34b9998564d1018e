/*
 * Cuts the text of a default into C++ tokens, one per call of next(), which chooses by the first
 * character: names and numbers are read in place, quotes go to literal() and what is left to
 * punctuator(). Each reader moves _at past what it took, and a token's text is a view into the
 * lexer's input, which must outlive it. A fault stores its message and ends the reading, so a
 * caller has to check for the fault kind or fault(): the calls after it return a plain end.
 */
#include "DefaultTokens.h"

namespace VantrelSpace::wrapper_texts {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool isIdentifierCharacter(char c) { return isIdentifierStart(c) || isDigit(c); }

std::string quoted(std::string_view token) { return "\"" + std::string(token) + "\""; }

// The length of the escape sequence that begins with the backslash at `at`, or 0 if C++ knows no
// such escape; `at` is followed by at least one character.
std::size_t escapeLength(std::string_view s, std::size_t at) {
    const char c = s[at + 1];
    if (std::string_view("'\"?\\abfnrtv").find(c) != std::string_view::npos) return 2;
    std::size_t end = at + 2;
    // An octal escape takes at most three digits: in "\1234" the length is 4, and the last 4 is an
    // ordinary character.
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
        // A sign belongs to the number only right after an exponent letter: "1e+5" is one token,
        // while "1+5" stops after the 1.
        if (exponent && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) i += 2;
        else if (isIdentifierCharacter(c) || c == '.') ++i;
        else if (c == '\'' && i + 1 < s.size() && isIdentifierCharacter(s[i + 1])) i += 2;
        else break;
    }
    return i;
}

bool isEncodingPrefix(std::string_view word) { return word == "L" || word == "u" || word == "U" || word == "u8"; }

// The punctuators of C++ that an expression may hold, longest first where one begins another.
constexpr std::string_view kPunctuators[] = {
    "<=>", "->*", "<<=", ">>=", "...", "::", "->", ".*", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",
    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "+", "-", "*", "/", "%", "^", "&", "|", "~", "!", "=", "<", ">",
    "?", ":", ".", ",", "(", ")", "[", "]",
};

}  // namespace

Token DefaultLexer::faulty(std::string what) {
    _fault = std::move(what);
    // Nothing is left to read, so the next call of next() returns end.
    _at = _v.size();
    return {Token::fault, {}, {}};
}

Token DefaultLexer::next() {
    while (_at < _v.size() && (_v[_at] == ' ' || _v[_at] == '\t')) ++_at;
    if (_at >= _v.size()) return {Token::end, {}, {}};
    const std::size_t from = _at;
    const char c = _v[_at];
    // A null character stands in at the end of the text, so that the two-character tests below
    // fail there.
    const char next = _at + 1 < _v.size() ? _v[_at + 1] : '\0';
    if (isIdentifierStart(c)) {
        std::size_t end = _at + 1;
        while (end < _v.size() && isIdentifierCharacter(_v[end])) ++end;
        const std::string_view word = _v.substr(_at, end - _at);
        const char after = end < _v.size() ? _v[end] : '\0';
        if (after == '"' && (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R"))
            return faulty("has a raw string literal, which could run on past the end of its line");
        // The prefix counts only when the quote follows it directly: L'a' is one token, L 'a' a
        // name and then a character.
        if ((after == '"' || after == '\'') && isEncodingPrefix(word)) return literal(from, after);
        _at = end;
        return {Token::name, word, word};
    }
    // Must come before punctuator(), which would split ".5" into "." and a number.
    if (isDigit(c) || (c == '.' && isDigit(next))) {
        _at = numberEnd(_v, _at);
        const std::string_view text = _v.substr(from, _at - from);
        return {Token::number, text, text};
    }
    if (c == '"' || c == '\'') return literal(from, c);
    if (c == '\\') return faulty("has a backslash outside a string or character literal");
    // <% and %> are the digraphs of the braces; left to punctuator(), they would pass as two
    // operators each.
    if (c == ';' || c == '{' || c == '}' || (c == '<' && next == '%') || (c == '%' && next == '>')) {
        const bool two = c == '<' || (c == '%' && next == '>');
        return faulty("has " + quoted(_v.substr(_at, two ? 2 : 1)) + ", which would end the constructor's statement or block");
    }
    if (c == '#' || (c == '%' && next == ':')) return faulty("has " + quoted(_v.substr(_at, c == '#' ? 1 : 2)) + ", which no C++ statement has");
    if (c == '/' && (next == '/' || next == '*')) return faulty("has " + quoted(_v.substr(_at, 2)) + ", which would begin a comment");
    // Where char is signed, such a byte is negative, and without the cast the comparison would
    // never hold.
    if (static_cast<unsigned char>(c) >= 0x80)
        return faulty("has a non-ASCII character outside a string or character literal, where it begins no C++ token");
    return punctuator();
}

// The literal whose quote is at `quote`'s first place at or after `from` (after its encoding
// prefix), with a suffix of its own if one follows it.
Token DefaultLexer::literal(std::size_t from, char quote) {
    // Finds the opening quote: next() has seen it, and an encoding prefix before it holds no
    // quote.
    const std::size_t open = _v.find(quote, from);
    std::size_t end = open + 1;
    while (end < _v.size() && _v[end] != quote) {
        if (_v[end] != '\\') {
            ++end;
            continue;
        }
        if (end + 1 >= _v.size()) break;
        const std::size_t length = escapeLength(_v, end);
        if (length == 0) return faulty("has the escape " + quoted(_v.substr(end, 2)) + ", which C++ does not know");
        // Passing over the whole escape keeps an escaped quote from ending the literal.
        end += length;
    }
    if (end >= _v.size())
        return faulty(quote == '"' ? "has a string literal that is not closed (a \" without its pair)"
                                   : "has a character literal that is not closed (a ' without its pair)");
    if (quote == '\'' && end == open + 1) return faulty("has an empty character literal ''");
    _at = end + 1;
    Token::Kind kind = quote == '"' ? Token::string : Token::character;
    // A suffix directly after the quote joins the token, so "x"s does not become a string and a
    // name s.
    if (_at < _v.size() && isIdentifierStart(_v[_at])) {
        kind = Token::userLiteral;
        while (_at < _v.size() && isIdentifierCharacter(_v[_at])) ++_at;
    }
    const std::string_view text = _v.substr(from, _at - from);
    return {kind, text, text};
}

Token DefaultLexer::punctuator() {
    const std::string_view rest = _v.substr(_at);
    // The digraphs of brackets; "<::" is "<" and "::", as C++ reads it.
    if (rest.starts_with("<:") && !rest.starts_with("<::")) {
        // The spelling is "[", so is("[") holds for either form, while the text stays as written.
        _at += 2;
        return {Token::punctuator, rest.substr(0, 2), "["};
    }
    if (rest.starts_with(":>")) {
        _at += 2;
        return {Token::punctuator, rest.substr(0, 2), "]"};
    }
    // The first match wins, so the table's order matters: "<<=" has to be tried before "<<" and
    // "<".
    for (const std::string_view p : kPunctuators)
        if (rest.starts_with(p)) {
            _at += p.size();
            return {Token::punctuator, rest.substr(0, p.size()), p};
        }
    // A line break ends up here too, since next() passes over spaces and tabs only.
    return faulty("has " + quoted(rest.substr(0, 1)) + " outside a string or character literal, where it begins no C++ token");
}

}  // namespace VantrelSpace::wrapper_texts
