/*
 * Judges whether a column's default and remark can stand unchanged in generated code, and words
 * any fault as a phrase that begins with a verb ("has", "is", "ends"). A default is lexed twice: a
 * first pass refuses bad tokens and unpaired brackets, then a recursive-descent reader checks that
 * the text is one expression and finds what kind of value it gives. That kind is compared with the
 * column's type last. The order matters, since the reader relies on tokens and brackets that the
 * first pass has accepted. A remark takes a path of its own, a look at how its text ends.
 */
#include "WrapperTexts.h"

#include "DefaultTokens.h"
#include "EntityDAO.h"

#include <cstddef>
#include <utility>

namespace VantrelSpace::wrapper_texts {

namespace {

std::string quoted(std::string_view token) { return "\"" + std::string(token) + "\""; }

// Endings of the two sorts of message: this one follows a fault of tokens or brackets, the next
// one a text that lexes but is not one expression.
constexpr std::string_view kAsItStands = "; a default is written into the constructor's line as it stands";
constexpr std::string_view kOneExpression =
    "; a default is empty or one C++ expression (literals, names, calls, operators and brackets)";

// What no C++ text in the constructor's line may hold: a token that is none, one that would end or
// change the code around it, and brackets that do not pair.
std::optional<std::string> lexicalFault(std::string_view value) {
    // Used as a stack, innermost bracket last: "f(a[1])" takes it through "(", "([", "(" and back
    // to empty.
    std::string open;  // the brackets open at this point: "(" and "["
    DefaultLexer lexer(value);
    for (Token t = lexer.next(); t.kind != Token::end; t = lexer.next()) {
        if (t.kind == Token::fault) return *lexer.fault();
        if (t.is("(") || t.is("[")) {
            open += t.spelling;
        } else if (t.is(")") || t.is("]")) {
            // A closing bracket must match the innermost open one, so "(a]" is refused although
            // its counts agree.
            if (open.empty() || open.back() != (t.is(")") ? '(' : '['))
                return "has " + quoted(t.text) + " that closes no bracket opened before it";
            open.pop_back();
        } else if (t.is(",") && open.empty()) {
            // In "_x = 1, 2;" the member would get 1 and the 2 would be dropped. Within brackets,
            // as in "f(1, 2)", a comma is allowed.
            return std::string("has \",\" outside brackets, which would end the assignment to the member");
        }
    }
    if (!open.empty()) return "has " + quoted(open.substr(open.size() - 1)) + " that is not closed";
    return std::nullopt;
}

// NULL counts as arithmetic because it stands for 0; nullptr does not.
bool isArithmetic(ValueKind k) {
    return k == ValueKind::number || k == ValueKind::character || k == ValueKind::truthValue || k == ValueKind::nullMacro;
}
bool isKnown(ValueKind k) { return k != ValueKind::unknown && k != ValueKind::none; }

// The binding of a binary operator, higher binding tighter; -1 for a token that is none.
int precedence(const Token& t) {
    // Assignment operators, "?", ":" and "," are left out on purpose: binary() stops at them and
    // leaves them to its callers.
    constexpr std::pair<std::string_view, int> operators[] = {
        {"||", 0}, {"&&", 1}, {"|", 2},  {"^", 3},   {"&", 4},  {"==", 5}, {"!=", 5}, {"<", 6},  {">", 6},   {"<=", 6},  {">=", 6},
        {"<=>", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}, {".*", 11}, {"->*", 11},
    };
    if (t.kind != Token::punctuator) return -1;
    for (const auto& [spelling, binding] : operators)
        if (t.spelling == spelling) return binding;
    // Below 0, the lowest binding binary() is ever called with, so a token that is no operator
    // ends its loop.
    return -1;
}

bool isAssignment(const Token& t) {
    for (const std::string_view op : {"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="})
        if (t.is(op)) return true;
    return false;
}

// The kind of a binary operation's value, as far as its operands' kinds tell.
ValueKind combined(std::string_view op, ValueKind left, ValueKind right) {
    for (const std::string_view arithmetic : {"*", "/", "%", "+", "-", "<<", ">>", "&", "^", "|"})
        if (op == arithmetic) return isArithmetic(left) && isArithmetic(right) ? ValueKind::number : ValueKind::unknown;
    for (const std::string_view truth : {"<", ">", "<=", ">=", "==", "!=", "&&", "||"})
        if (op == truth) return isKnown(left) && isKnown(right) ? ValueKind::truthValue : ValueKind::unknown;
    return ValueKind::unknown;
}

// Leaves out "+", "-", "*" and "&", which may also be binary: in "(a) - 1" the brackets must not
// be taken for a cast of -1.
bool beginsAnOperand(const Token& t) {
    return t.kind == Token::name || t.kind == Token::number || t.kind == Token::character || t.kind == Token::string ||
           t.kind == Token::userLiteral || t.is("(") || t.is("::") || t.is("!") || t.is("~");
}

// Reads the one expression of a default whose tokens lex (lexicalFault), by the grammar of C++
// expressions: literals, names (qualified too), calls, subscripts, members, casts, sizeof, new and
// gcnew, and the prefix, postfix, binary, conditional and assignment operators. A template's
// arguments read as comparisons, which is as much as a default needs.
class ExpressionReader {
public:
    // Loads the first token. From here on each reading method starts with _token at the first
    // token of its part and, if it succeeds, leaves it at the first token after that part.
    explicit ExpressionReader(std::string_view value) : _lexer(value) { advance(); }

    // The kind of the value, or none when there is a fault (fault()).
    std::optional<ValueKind> whole() {
        const std::optional<ValueKind> kind = expression(false);
        // A complete expression may still have tokens behind it: "5 5" reads the first 5 and is
        // refused at the second.
        if (kind && _token.kind != Token::end) return unexpected();
        return kind;
    }

    const std::string& fault() const { return _fault; }

private:
    using Read = std::optional<ValueKind>;

    // Deeper nesting (of brackets and operators, about half as many brackets) is refused rather
    // than read on the stack of a thread that may be small: a default is a short text.
    static constexpr int kDeepest = 100;

    void advance() {
        _last = _token;
        _token = _lexer.next();
    }

    // Returns the empty result so that callers can write "return failed(...)". Each level above
    // passes an empty result on without reading further, so the first fault is the one reported.
    Read failed(std::string what) {
        _fault = std::move(what);
        return std::nullopt;
    }
    Read missingOperand() {
        // _last is a real token here, because judgeDefault() turns away empty and blank texts
        // before a reader is made.
        if (_token.kind == Token::end) return failed("ends after " + quoted(_last.text) + ", where an operand should follow");
        return failed("has " + quoted(_token.text) + " where an operand should be");
    }
    Read unexpected() {
        if (beginsAnOperand(_token))
            return failed("has " + quoted(_token.text) + " right after " + quoted(_last.text) + ", with no operator between them");
        return failed("has " + quoted(_token.text) + " where an operator or the end should be");
    }
    bool expect(std::string_view closing) {
        if (!_token.is(closing)) {
            // Called for the message it stores; the failure itself goes back as false.
            unexpected();
            return false;
        }
        advance();
        return true;
    }

    // An assignment expression, or with commas a comma expression (within brackets only).
    Read expression(bool commas) {
        Read kind = assignment();
        while (kind && commas && _token.is(",")) {
            advance();
            // The last operand gives the kind, as in C++: (1, "a") is a string literal.
            kind = assignment();
        }
        return kind;
    }

    Read assignment() {
        // A bracket costs two levels, one here and one in unary(): a number in 49 brackets reaches
        // 2 * 50 = 100 and passes, a 50th bracket is refused. Returns on a fault skip the
        // decrement below, which is harmless as reading ends there. binary() need not count
        // itself, since its lowest binding rises with each nested call.
        if (++_depth > kDeepest) return failed("nests its brackets and operators too deep");
        Read kind = binary(0);
        if (kind && _token.is("?")) {
            advance();
            const Read whenTrue = expression(true);
            if (!whenTrue) return whenTrue;
            if (!_token.is(":")) return _token.kind == Token::end ? failed("has \"?\" without its \":\"") : unexpected();
            advance();
            // Reads a further conditional as part of this branch, so "a ? 1 : b ? 2 : 3" groups to
            // the right.
            const Read whenFalse = assignment();
            if (!whenFalse) return whenFalse;
            // The condition has no say in the kind. 'x' and 1 give a number; a string literal and
            // nullptr differ and are not both arithmetic, so they give unknown.
            kind = *whenTrue == *whenFalse                             ? *whenTrue
                   : isArithmetic(*whenTrue) && isArithmetic(*whenFalse) ? ValueKind::number
                                                                         : ValueKind::unknown;
        } else if (kind && isAssignment(_token)) {
            advance();
            kind = assignment();
            if (kind) kind = ValueKind::unknown;
        }
        --_depth;
        return kind;
    }

    Read binary(int lowest) {
        Read left = unary();
        while (left && precedence(_token) >= lowest) {
            const Token op = _token;
            advance();
            // One more than the operator's own binding makes equal operators group to the left. In
            // "8 - 4 - 2" the right side is read with 10 and stops at the second "-" (9), giving
            // (8 - 4) - 2; in "1 + 2 * 3" it takes in the "*" (10).
            const Read right = binary(precedence(op) + 1);
            if (!right) return right;
            left = combined(op.spelling, *left, *right);
        }
        return left;
    }

    Read unary() {
        if (++_depth > kDeepest) return failed("nests its brackets and operators too deep");
        Read kind;
        const Token op = _token;
        if (op.is("+") || op.is("-") || op.is("~") || op.is("!")) {
            advance();
            kind = unary();
            if (kind && op.is("!")) kind = isKnown(*kind) ? ValueKind::truthValue : ValueKind::unknown;
            else if (kind) kind = isArithmetic(*kind) ? ValueKind::number : ValueKind::unknown;
        } else if (op.is("*") || op.is("&") || op.is("++") || op.is("--") ||
                   (op.kind == Token::name && (op.spelling == "new" || op.spelling == "gcnew"))) {
            advance();
            // After new or gcnew the type reads as a name and its arguments as a call, so "gcnew
            // String('a', 3)" needs no grammar of its own.
            kind = unary();
            if (kind) kind = ValueKind::unknown;
        } else if (op.kind == Token::name && op.spelling == "sizeof") {
            advance();
            // A type is skipped, since "char*" would not read as an expression. Brackets with
            // anything else in them, as in "sizeof(a + 1)", are left to unary().
            if (_token.is("(") && typeInParentheses(false)) kind = skipParenthesized();
            else kind = unary();
            if (kind) kind = ValueKind::number;
        } else if (op.is("(") && typeInParentheses(true)) {
            skipParenthesized();
            kind = unary();
            // What a cast gives is left to the compiler, even over a literal: "(int)5" is unknown,
            // not a number.
            if (kind) kind = ValueKind::unknown;
        } else {
            kind = postfix();
        }
        --_depth;
        return kind;
    }

    // Whether the brackets at the current "(" hold a type (names, "::", "*", "&", "^", "<" and
    // ">"), followed, for a cast, by its operand.
    bool typeInParentheses(bool cast) const {
        // Looks ahead on a copy, so the reader's own position stays put. The lexer is already past
        // the "(" held in _token.
        DefaultLexer ahead = _lexer;
        bool named = false;
        for (Token t = ahead.next();; t = ahead.next()) {
            if (t.is(")")) break;
            if (t.kind == Token::name) named = true;
            else if (!(t.is("::") || t.is("*") || t.is("&") || t.is("&&") || t.is("^") || t.is("<") || t.is(">")))
                return false;
        }
        // "()" holds no name and is no type. For a cast the next token decides: "(a)" at the end
        // of the text is a bracketed name.
        return named && (!cast || beginsAnOperand(ahead.next()));
    }
    // Has no test for the end of the text: call it only after typeInParentheses() has returned
    // true, which proves that a ")" follows.
    Read skipParenthesized() {
        while (!_token.is(")")) advance();
        advance();
        return ValueKind::unknown;
    }

    Read postfix() {
        Read kind = primary();
        while (kind) {
            if (_token.is("(")) {
                advance();
                // A call may be empty, "f()", while a subscript may not. Arguments read as a comma
                // expression, whose kind is replaced below.
                if (!_token.is(")") && !(kind = expression(true))) return kind;
                if (!expect(")")) return std::nullopt;
            } else if (_token.is("[")) {
                advance();
                if (!(kind = expression(true))) return kind;
                if (!expect("]")) return std::nullopt;
            } else if (_token.is(".") || _token.is("->")) {
                advance();
                if (_token.is("~")) advance();
                if (_token.kind != Token::name) return missingOperand();
                advance();
            } else if (_token.is("++") || _token.is("--")) {
                advance();
            } else {
                break;
            }
            // Any suffix hides the literal it follows: "abc"[0] is a character, not a string, so
            // the kind of the primary no longer holds.
            kind = ValueKind::unknown;
        }
        return kind;
    }

    Read primary() {
        switch (_token.kind) {
            case Token::number: advance(); return ValueKind::number;
            case Token::character: advance(); return ValueKind::character;
            case Token::userLiteral: advance(); return ValueKind::unknown;
            case Token::string: {
                // Adjacent string literals are one.
                ValueKind kind = ValueKind::string;
                for (; _token.kind == Token::string || _token.kind == Token::userLiteral; advance())
                    if (_token.kind == Token::userLiteral) kind = ValueKind::unknown;
                return kind;
            }
            case Token::name: return name();
            default: break;
        }
        if (_token.is("::")) return name();
        if (!_token.is("(")) return missingOperand();
        advance();
        const Read kind = expression(true);
        // Brackets keep the kind of what they hold, so ("EUR") is still refused for an int column.
        if (!kind || !expect(")")) return std::nullopt;
        return kind;
    }

    // A name, qualified or not: NULL, nullptr, true and false are values of their own.
    Read name() {
        const bool qualified = _token.is("::");
        if (qualified) advance();
        if (_token.kind != Token::name) return missingOperand();
        const std::string_view first = _token.spelling;
        advance();
        // These words count as values only when they stand alone; "::NULL" or "NULL::x" is read as
        // an ordinary name.
        if (!qualified && !_token.is("::")) {
            if (first == "NULL") return ValueKind::nullMacro;
            if (first == "nullptr") return ValueKind::nullPointer;
            if (first == "true" || first == "false") return ValueKind::truthValue;
        }
        while (_token.is("::")) {
            advance();
            if (_token.is("~")) advance();
            if (_token.kind != Token::name) return missingOperand();
            advance();
        }
        return ValueKind::unknown;
    }

    DefaultLexer _lexer;
    // The token to be read next and the one before it; the latter serves the messages alone.
    Token _token, _last;
    int _depth = 0;
    std::string _fault;
};

const char* described(ValueKind kind) {
    switch (kind) {
        case ValueKind::number: return "a number";
        case ValueKind::character: return "a character literal";
        case ValueKind::truthValue: return "a truth value";
        case ValueKind::nullMacro: return "NULL, which is 0";
        case ValueKind::string: return "a string literal";
        case ValueKind::nullPointer: return "nullptr";
        // Not reached from kindFault(), which finds a reason for the six kinds above and for no
        // other.
        default: return "";
    }
}

}  // namespace

DefaultForm judgeDefault(std::string_view value) {
    if (value.empty()) return {};
    if (value.find_first_not_of(" \t") == std::string_view::npos)
        return {"is blanks only, which would leave the member's assignment without a value" + std::string(kOneExpression)};
    // Must come before the reader, whose skipping of bracketed types counts on paired brackets and
    // valid tokens.
    if (std::optional<std::string> fault = lexicalFault(value)) return {*fault + std::string(kAsItStands)};
    ExpressionReader reader(value);
    const std::optional<ValueKind> kind = reader.whole();
    if (!kind) return {reader.fault() + std::string(kOneExpression)};
    return {std::nullopt, *kind};
}

std::optional<std::string> kindFault(ValueKind kind, std::int32_t type) {
    const bool pointer = kind == ValueKind::string || kind == ValueKind::nullPointer;
    // Type codes other than these three, and the kinds unknown and none, fall through to null and
    // are accepted. A 0 for a text column is refused as a number; 'a' for a double column passes.
    const char* why = type == TYPE_INT && pointer ? "an int member cannot take; the default of an int column is a number, "
                                                    "a character, a name or empty (0)"
                      : type == TYPE_DOUBLE && pointer ? "a double member cannot take; the default of a double column is a "
                                                         "number, a character, a name or empty (0.0)"
                      : type == TYPE_TEXT && isArithmetic(kind) ? "a String^ handle cannot take; the default of a text column "
                                                                  "is a string literal (\"EUR\"), nullptr, a name or empty (\"\")"
                                                                : nullptr;
    if (!why) return std::nullopt;
    return "is " + std::string(described(kind)) + ", which " + why;
}

std::optional<std::string> defaultFault(std::string_view value, std::int32_t type) {
    DefaultForm form = judgeDefault(value);
    if (form.fault) return std::move(form.fault);
    return kindFault(form.kind, type);
}

std::optional<std::string> remarkFault(std::string_view remark) {
    // Trailing blanks are looked past because some compilers still join the lines when blanks
    // stand between the backslash and the line break. An empty or blank remark leaves an empty
    // text, which passes.
    std::size_t end = remark.size();
    while (end > 0 && (remark[end - 1] == ' ' || remark[end - 1] == '\t')) --end;
    const std::string_view text = remark.substr(0, end);
    const char* const why = ", which would join the next line of the header to the member's comment";
    if (text.ends_with('\\')) return std::string("ends with a backslash") + why;
    // The escaped question mark keeps the trigraph from being replaced in this source itself.
    if (text.ends_with("?\?/")) return std::string("ends with \"?\?/\", the trigraph of a backslash") + why;
    return std::nullopt;
}

}  // namespace VantrelSpace::wrapper_texts
