#include "DateStamp.h"
#include "TextFormat.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Pieces = std::vector<std::string>;

TEST(SplitString, KeepsOnlyNonEmptyRunsBetweenDelimiters) {
    const struct {
        std::string text;
        Pieces expected;
    } cases[] = {
        {"", {}},
        {"#", {}},
        {"a#", {"a"}},
        {"#a##b#", {"a", "b"}},
        {"12,a##7#", {"12,a", "7"}},
        {"abc", {"abc"}},
    };
    for (const auto& c : cases) {
        Pieces pieces;
        splitString(c.text, '#', pieces);
        EXPECT_EQ(pieces, c.expected) << "text: " << c.text;
    }
}

TEST(SplitString, AppendsBehindExistingEntries) {
    Pieces pieces{"old"};
    splitString("x,y", ',', pieces);
    EXPECT_EQ(pieces, (Pieces{"old", "x", "y"}));
}

TEST(JoinStrings, PutsOneCommaBetweenNeighbours) {
    const struct {
        Pieces pieces;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "b", "c"}, "a,b,c"},
        {{"a", ""}, "a,"},
    };
    for (const auto& c : cases) EXPECT_EQ(joinStrings(c.pieces), c.expected);
}

TEST(LeadingInteger, ReadsLikeAtoiWithoutOverflow) {
    const struct {
        std::string text;
        std::int64_t expected;
    } cases[] = {
        {"12", 12},
        {"  \t-7x", -7},
        {"+3,a", 3},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"99999999999", 99999999999},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingInteger(c.text), c.expected) << "text: " << c.text;

    // Far too many digits saturate instead of wrapping into the 32-bit range.
    EXPECT_GT(leadingInteger(std::string(400, '9')), INT32_MAX);
    EXPECT_LT(leadingInteger("-" + std::string(400, '9')), INT32_MIN);
}

TEST(Formatting, WritesLongPiecesWholeAndPercentOnce) {
    const std::string name(5000, 'n');
    std::string out = "head:";
    appendFormatted(out, "\t\t%s\t\t%s;%%\n", "int", name.c_str());
    EXPECT_EQ(out, "head:\t\tint\t\t" + name + ";%\n");
    EXPECT_EQ(formatted("%04d%02d%02d", 2024, 3, 5), "20240305");
}

// The formatter expands the generator's own conversions itself; it must agree with printf on each
// of them, and hand the others (here %-4d and %x) to printf.
TEST(Formatting, AgreesWithPrintf) {
    const char* const formats[] = {"%d=%s;", "%04d|%s", "%02d%s", "%5d%s", "%-4d|%s", "%x and %s", "100%% of %d: %s"};
    for (const char* fmt : formats) {
        for (int n : {0, 5, -5, 123, -12345}) {
            char expected[256];
            std::snprintf(expected, sizeof expected, fmt, n, "name");
            EXPECT_EQ(formatted(fmt, n, "name"), expected) << fmt << " with " << n;
        }
    }
}

TEST(DerivedNames, ByAttrAndBlobArrayName) {
    const struct {
        std::string attName, byAttr, arrayName;
    } cases[] = {
        {"_photo", "Photo", "pphoto"},
        {"_code", "Code", "pcode"},
        {"_", "", "p"},
        {"_9lives", "9lives", "p9lives"},
        {"_Already", "Already", "pAlready"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byAttrName(c.attName), c.byAttr);
        EXPECT_EQ(blobArrayName(c.attName), c.arrayName);
    }
}

TEST(DerivedNames, CppIdentifiers) {
    for (const char* good : {"Item", "_x", "a1_b2", "_"}) EXPECT_TRUE(isCppIdentifier(good)) << good;
    for (const char* bad : {"", "a/b", "..", "Foo Bar", "1abc", "na\xC3\xAFve", "a-b"})
        EXPECT_FALSE(isCppIdentifier(bad)) << bad;
}

TEST(DateStamp, AlwaysEightDigits) {
    EXPECT_EQ(dateStamp({2024, 3, 5}), "20240305");
    EXPECT_EQ(dateStamp({2023, 12, 31}), "20231231");
    EXPECT_EQ(dateStamp({987, 1, 1}), "09870101");
}

}  // namespace
