// The checks of a column's default and remark on their own, beside the loader's cases: the corners
// of C++'s tokens and expressions that a default may hold, and the kinds of value that each column
// type takes, each accepted or refused with its reason.

#include "EntityDAO.h"
#include "WrapperTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace texts = VantrelSpace::wrapper_texts;
using VantrelSpace::TYPE_BYTES;
using VantrelSpace::TYPE_DOUBLE;
using VantrelSpace::TYPE_INT;
using VantrelSpace::TYPE_TEXT;

namespace {

// A row passes in one of two ways: a null fault means that judgeDefault must accept the value, and
// a text must occur within the reason it gives. Several rows come in near pairs that mark a
// border. In "a <::b" the C++ token rules read "<" and then "::", so no bracket opens, while "<:1"
// starts with "<:", another spelling of "[", and leaves it open. The comma of "f(a, b)" stays
// within its brackets, but the one in "1, 2" would end the assignment.
TEST(WrapperTexts, DefaultsAreOneCppExpressionWithinTheirStatement) {
    const struct {
        // A std::string and not a plain pointer, because the last rows are built at run time. They
        // mark the nesting limit from both sides: 40 brackets around "1" are accepted and 300 are
        // refused. The row of 500 minus signs has no bracket and is refused too, so prefix
        // operators must count towards the depth.
        std::string value;
        const char* fault;  // a part of the reason, or null when the default is accepted
    } cases[] = {
        {"", nullptr},
        {"1'000 + 0x1p+3 - 1e-3 + .5f", nullptr},
        {"u8'a' + L'\\'' + U'\\U0001F600'", nullptr},
        {"\"\\0\\x41g\\u00e9\\\\\" \"next\"", nullptr},
        {"sizeof(int[2]) + f(a, b) ? x : y", nullptr},
        {"a <::b", nullptr},
        {"a<:1:>", nullptr},
        {"\t-1 ", nullptr},
        {"sizeof(int) * 2", nullptr},
        {"sizeof x + sizeof(unsigned long)", nullptr},
        {"std::numeric_limits<int>::max()", nullptr},
        {"static_cast<double>(INT_MAX) / 2", nullptr},
        {"(int)'a' + (unsigned char)1 - (Item::Kind)kFirst", nullptr},
        {"gcnew String(\"x\")", nullptr},
        {"a.b->c[1]++ - --d + ~e + !f + *g + &h", nullptr},
        {"x = y += 1", nullptr},
        {"c ? (1, 2) : ::g(3, h())", nullptr},
        {"\"s\"s + 1_km", nullptr},
        {"\"\\u00e\"", "has the escape \"\\u\""},
        {"'\\'", "character literal that is not closed"},
        {"''", "empty character literal"},
        {"LR\"(x)\"", "raw string literal"},
        {"\"a\" \"b", "string literal that is not closed"},
        {"<:1", "has \"[\" that is not closed"},
        {"a:>", "has \":>\" that closes no bracket"},
        {"(1]", "has \"]\" that closes no bracket"},
        {"%:define", "has \"%:\", which no C++ statement has"},
        {"<%", "has \"<%\", which would end"},
        {"$x", "has \"$\" outside"},
        {"`x`", "has \"`\" outside"},
        {"1, 2", "has \",\" outside brackets, which would end the assignment"},
        // Blanks only, and tokens that make no one expression.
        {" ", "is blanks only, which would leave the member's assignment without a value; a default is empty or one C++ "
              "expression (literals, names, calls, operators and brackets)"},
        {"\t", "is blanks only"},
        {"%d%s%%", "has \"%\" where an operand should be; a default is empty or one C++ expression"},
        {"5 5", "has \"5\" right after \"5\", with no operator between them"},
        {"a b", "has \"b\" right after \"a\", with no operator between them"},
        {"\"x\" y", "has \"y\" right after \"\"x\"\""},
        {"f(1) 2", "has \"2\" right after \")\""},
        {"f(1,)", "has \")\" where an operand should be"},
        {"f(a b)", "has \"b\" right after \"a\""},
        {"()", "has \")\" where an operand should be"},
        {"1 +", "ends after \"+\", where an operand should follow"},
        {"= 5", "has \"=\" where an operand should be"},
        {"a ? b", "has \"?\" without its \":\""},
        {"a : b", "has \":\" where an operator or the end should be"},
        {"a...", "has \"...\" where an operator or the end should be"},
        {"(5) 5", "has \"5\" right after \")\""},
        {"(a, b) c", "has \"c\" right after \")\""},
        {"return 0", "has \"0\" right after \"return\""},
        {"a.1", "has \".1\" right after \"a\""},
        {"a->", "ends after \"->\""},
        {"::", "ends after \"::\""},
        {std::string(40, '(') + "1" + std::string(40, ')'), nullptr},
        {std::string(300, '(') + "1" + std::string(300, ')'), "nests its brackets and operators too deep"},
        {std::string(500, '-') + "1", "nests its brackets and operators too deep"},
    };
    for (const auto& c : cases) {
        // Adds the value to each failure message of this pass, since the checks in the loop body
        // are the same lines for every row.
        SCOPED_TRACE(c.value);
        const texts::DefaultForm form = texts::judgeDefault(c.value);
        if (!c.fault) {
            // The streamed part is evaluated only when the check fails, and then there is a fault
            // to read, so an accepted row never reads through an empty fault.
            EXPECT_FALSE(form.fault) << *form.fault;
            continue;
        }
        // An ASSERT and not an EXPECT, because the next line reads the fault. When a value that
        // should be refused is accepted, the test ends here and the rows after it are not run.
        ASSERT_TRUE(form.fault);
        // Only a part is looked for, so a row can pin the words that tell its case apart and leave
        // out the advice that follows them.
        EXPECT_NE(form.fault->find(c.fault), std::string::npos) << *form.fault;
    }
}

// A literal's kind must suit the column; a name, a call or a cast is for the compiler to judge.
TEST(WrapperTexts, DefaultsSuitTheirColumnsType) {
    // The kind that counts is that of the whole expression, not of a token in it. "-(1 + 2) * 3"
    // is refused for a text column as a number, and true || "a" == "b" as a truth value although
    // it holds two string literals. "a + 1" is accepted there, because the type of the name a is
    // not known from the text.
    const struct {
        const char* value;
        // The refusals are for int, double and text columns. A bytes column accepts a string
        // literal, and the code 9, written as a bare number, accepts "5".
        std::int32_t type;
        const char* fault;  // the whole reason, or null when the default is accepted
    } cases[] = {
        {"-1", TYPE_INT, nullptr},
        {"1.5e3", TYPE_DOUBLE, nullptr},
        {"'a' + true", TYPE_INT, nullptr},
        {"NULL", TYPE_INT, nullptr},
        {"1 < 2 ? 0.5 : 'a'", TYPE_DOUBLE, nullptr},
        {"\"it's\"", TYPE_TEXT, nullptr},
        {"L\"w\" \"x\"", TYPE_TEXT, nullptr},
        {"nullptr", TYPE_TEXT, nullptr},
        {"INT_MAX", TYPE_INT, nullptr},
        {"kDefaultName", TYPE_TEXT, nullptr},
        {"kDefault", TYPE_DOUBLE, nullptr},
        {"sizeof(int) * 2", TYPE_INT, nullptr},
        {"f(5)", TYPE_TEXT, nullptr},
        {"(String^)x", TYPE_TEXT, nullptr},
        {"a + 1", TYPE_TEXT, nullptr},
        {"c ? \"a\" : nullptr", TYPE_TEXT, nullptr},
        {"\"x\"", TYPE_BYTES, nullptr},
        {"5", 9, nullptr},
        {"\"quoted\"", TYPE_INT,
         "is a string literal, which an int member cannot take; the default of an int column is a number, a character, "
         "a name or empty (0)"},
        {"(\"quoted\")", TYPE_DOUBLE,
         "is a string literal, which a double member cannot take; the default of a double column is a number, a "
         "character, a name or empty (0.0)"},
        {"nullptr", TYPE_INT, "is nullptr, which an int member cannot take; the default of an int column is a number, "
                              "a character, a name or empty (0)"},
        {"5", TYPE_TEXT,
         "is a number, which a String^ handle cannot take; the default of a text column is a string literal (\"EUR\"), "
         "nullptr, a name or empty (\"\")"},
        {"'a'", TYPE_TEXT, "is a character literal, which a String^ handle cannot take; the default of a text column is a "
                           "string literal (\"EUR\"), nullptr, a name or empty (\"\")"},
        {"NULL", TYPE_TEXT, "is NULL, which is 0, which a String^ handle cannot take; the default of a text column is a "
                            "string literal (\"EUR\"), nullptr, a name or empty (\"\")"},
        {"-(1 + 2) * 3", TYPE_TEXT, "is a number, which a String^ handle cannot take; the default of a text column is a "
                                    "string literal (\"EUR\"), nullptr, a name or empty (\"\")"},
        {"sizeof(int) * 2", TYPE_TEXT, "is a number, which a String^ handle cannot take; the default of a text column is "
                                       "a string literal (\"EUR\"), nullptr, a name or empty (\"\")"},
        {"true || \"a\" == \"b\"", TYPE_TEXT, "is a truth value, which a String^ handle cannot take; the default of a "
                                              "text column is a string literal (\"EUR\"), nullptr, a name or empty (\"\")"},
    };
    for (const auto& c : cases) {
        // The type belongs in the trace because the same value stands in several rows with
        // different results: "nullptr" is accepted for a text column and refused for an int
        // column.
        SCOPED_TRACE(std::string(c.value) + " of type " + std::to_string(c.type));
        const std::optional<std::string> fault = texts::defaultFault(c.value, c.type);
        // In the other branch, value_or turns a missing fault into the word "accepted", so a row
        // that should be refused fails with a readable comparison instead of reading an empty
        // optional. The reason is compared whole, so a change to its wording must be made here as
        // well.
        if (!c.fault) EXPECT_FALSE(fault) << *fault;
        else EXPECT_EQ(fault.value_or("accepted"), c.fault);
    }
}

// A backslash at the end of a line joins the next line to it, so a remark that ends with one would
// draw the following line of generated code into its comment. Only the end matters.
TEST(WrapperTexts, RemarksStayWithinTheirComment) {
    EXPECT_FALSE(texts::remarkFault("C:\\temp\\x"));
    // The source writes "?\?/" so that this file's own compiler sees no trigraph; the value holds
    // two question marks and a slash, which stand for a backslash where trigraphs are read. Inside
    // a remark both forms are harmless.
    EXPECT_FALSE(texts::remarkFault("?\?/ inside, \\ inside"));
    EXPECT_FALSE(texts::remarkFault(""));
    EXPECT_TRUE(texts::remarkFault("a\\"));
    // Blanks after the backslash do not help, since some compilers still join the lines, so the
    // remark is judged by its last character that is not blank.
    EXPECT_TRUE(texts::remarkFault("a\\\t \t"));
    // The trigraph form at the end, with a blank after it, is refused like the backslash itself.
    EXPECT_TRUE(texts::remarkFault("why?\?/ "));
}

}  // namespace
