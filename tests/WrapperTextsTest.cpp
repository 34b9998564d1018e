// The checks of a column's default and remark on their own, beside the loader's cases: the corners
// of C++'s tokens that a default may hold, each accepted or refused with its reason.

#include "WrapperTexts.h"

#include <gtest/gtest.h>

namespace texts = VantrelSpace::wrapper_texts;

namespace {

TEST(WrapperTexts, DefaultsLexAsCppWithinTheirInitializer) {
    const struct {
        const char* value;
        const char* fault;  // a part of the reason, or null when the default is accepted
    } cases[] = {
        {"", nullptr},
        {"1'000 + 0x1p+3 - 1e-3 + .5f", nullptr},
        {"u8'a' + L'\\'' + U'\\U0001F600'", nullptr},
        {"\"\\0\\x41g\\u00e9\\\\\" \"next\"", nullptr},
        {"sizeof(int[2]) + f(a, b) ? x : y", nullptr},
        {"a <::b", nullptr},
        {"a<:1:>", nullptr},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<std::string> fault = texts::defaultFault(c.value);
        if (!c.fault) {
            EXPECT_FALSE(fault) << *fault;
            continue;
        }
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

TEST(WrapperTexts, RemarksStayWithinTheirComment) {
    EXPECT_FALSE(texts::remarkFault("C:\\temp\\x"));
    EXPECT_FALSE(texts::remarkFault("?\?/ inside, \\ inside"));
    EXPECT_FALSE(texts::remarkFault(""));
    EXPECT_TRUE(texts::remarkFault("a\\"));
    EXPECT_TRUE(texts::remarkFault("a\\\t \t"));
    EXPECT_TRUE(texts::remarkFault("why?\?/ "));
}

}  // namespace
