#include "DateStamp.h"
#include "OutputFile.h"
#include "TextFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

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

TEST(CommaSeparated, PutsOneCommaBetweenNeighbours) {
    const struct {
        Pieces pieces;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "b", "c"}, "a,b,c"},
        {{"a", ""}, "a,"},
    };
    for (const auto& c : cases) {
        const int count = static_cast<int>(c.pieces.size());
        auto piece = [&c](OutputText& text, int i) {
            text.put<"$piece$">(slot<"piece">(c.pieces[static_cast<std::size_t>(i)]));
        };
        EXPECT_EQ(formatted<"($list$)">(slot<"list">(commaSeparated(count, piece))), "(" + c.expected + ")");
    }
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

TEST(Formatting, WritesLongPiecesWholeAndPercentAsItIs) {
    const std::string name(5000, 'n');
    OutputText out(LineEnd::Lf);
    out.put<"head:">();
    out.put<"\t\t$type$\t\t$name$;%\n">(slot<"type">("int"), slot<"name">(name));
    EXPECT_EQ(out.text(), "head:\t\tint\t\t" + name + ";%\n");
    // No C string on the way.
    EXPECT_EQ(formatted<"$text$">(slot<"text">(std::string_view("a\0b", 3))), std::string("a\0b", 3));
    EXPECT_EQ(formatted<"">(), "");
    EXPECT_EQ(formatted<"%%$text$%d">(slot<"text">("")), "%%%d");
}

// A number's text agrees with printf on every value, the sign before the zeros.
TEST(Formatting, NumberTextsAgreeWithPrintf) {
    for (int n : {0, 5, -5, 123, -12345, INT_MAX, INT_MIN}) {
        char expected[128];
        std::snprintf(expected, sizeof expected, "%d=%04d|%02d", n, n, n);
        EXPECT_EQ((formatted<"$n$=$n4$|$n2$">(slot<"n">(NumberText(n)), slot<"n4">(NumberText(n, 4)),
                                               slot<"n2">(NumberText(n, 2)))),
                  expected)
            << n;
    }
}

// Every "\n" becomes the stored line end as it is appended, those of the template and those of the
// texts put into its slots alike; a lone CR is kept as it is.
TEST(Formatting, StoresTheChosenLineEnds) {
    const struct {
        LineEnd lineEnd;
        std::string expected;
    } cases[] = {
        {LineEnd::Lf, "a\nb\n\nc\rd\r\ne\n7\n"},
        {LineEnd::CrLf, "a\r\nb\r\n\r\nc\rd\r\r\ne\r\n7\r\n"},
    };
    for (const auto& c : cases) {
        OutputText out(c.lineEnd);
        out.put<"a\n$text$">(textSlot<"text">("b\n\nc\rd\r\ne"));
        out.put<"\n$n$\n">(slot<"n">(NumberText(7)));
        EXPECT_EQ(out.text(), c.expected);
        EXPECT_EQ(storedText("a\nb\n\nc\rd\r\ne\n7\n", c.lineEnd), c.expected);
    }
}

// Texts of every length around the text's gathering of small pieces, among literal runs, keep
// their order and their bytes; reading the text midway changes nothing of what follows.
TEST(Formatting, KeepsPiecesInOrderWhateverTheirLengths) {
    std::string pattern;
    for (int i = 0; pattern.size() < 5000; ++i) pattern += i % 37 == 36 ? '\n' : static_cast<char>('a' + i % 26);
    for (const LineEnd lineEnd : {LineEnd::Lf, LineEnd::CrLf}) {
        OutputText out(lineEnd, 16);
        std::string expected;
        std::size_t at = 0;
        for (const std::size_t length : {1000, 30, 1023, 1, 1024, 1025, 0, 7, 2000, 1024, 1}) {
            const std::string piece = pattern.substr(at++, length);
            out.put<"<$piece$>\n">(textSlot<"piece">(piece));
            expected += "<" + piece + ">\n";
            if (length == 7) {
                EXPECT_EQ(out.text(), storedText(expected, lineEnd));
            }
        }
        EXPECT_EQ(out.take(), storedText(expected, lineEnd));
    }
}

// The text knows whether it holds a byte outside ASCII, from its template's literal text or from a
// textSlot, until it is taken; a slot's text is a name, which may hold neither that nor a line end.
TEST(Formatting, KnowsWhetherItHoldsBytesOutsideAscii) {
    for (const LineEnd lineEnd : {LineEnd::Lf, LineEnd::CrLf}) {
        OutputText out(lineEnd);
        out.put<"$dao$Wrapper $n$ $remark$\n">(slot<"dao">("Item"), slot<"n">(NumberText(12)),
                                              textSlot<"remark">("a\nplain remark"));
        EXPECT_FALSE(out.holdsNonAscii());
        out.put<"// $remark$\n">(textSlot<"remark">("Z\xC3\xBCrich"));
        EXPECT_TRUE(out.holdsNonAscii());
        out.take();
        EXPECT_FALSE(out.holdsNonAscii());
        out.put<"// \xC3\xA4\n">();
        EXPECT_TRUE(out.holdsNonAscii());
    }
    OutputText out(LineEnd::CrLf);
    EXPECT_DEBUG_DEATH(out.put<"//$remark$\n">(slot<"remark">("two\nlines")), "textSlot");
}

// A callable in a slot writes its piece in place, through the same line ends.
TEST(Formatting, CallableSlotsWriteInPlace) {
    OutputText out(LineEnd::CrLf);
    auto list = [](OutputText& text) {
        for (int i = 1; i <= 3; ++i) text.put<"$comma$$i$">(slot<"comma">(i > 1 ? "," : ""), slot<"i">(NumberText(i)));
        text.put<"\n">();
    };
    out.put<"call($list$);\n">(slot<"list">(list));
    EXPECT_EQ(out.text(), "call(1,2,3\r\n);\r\n");
    EXPECT_EQ(out.take(), "call(1,2,3\r\n);\r\n");
    EXPECT_EQ(out.text(), "");
}

// A slot takes the argument of its name wherever it stands, as often as the template names it,
// whatever the order of the arguments; "$$" is one "$".
TEST(Formatting, SlotsTakeTheArgumentsOfTheirNames) {
    const std::string dao = "Item";
    auto params = [](OutputText& text) { text.put<"int x,\nint y">(); };
    OutputText out(LineEnd::CrLf);
    out.put<"$n$: $dao$Wrapper::F($params$) of $dao$ $end$$$%\n">(slot<"params">(params), slot<"n">(NumberText(3)),
                                                                  slot<"dao">(dao), slot<"end">("end"));
    EXPECT_EQ(out.text(), "3: ItemWrapper::F(int x,\r\nint y) of Item end$%\r\n");
    EXPECT_EQ((formatted<"$a$$$$b$$n$">(slot<"b">(std::string("B")), slot<"a">("A"), slot<"n">(NumberText(7, 4)))),
              "A$B0007");
    EXPECT_EQ(formatted<"$$dao$$">(), "$dao$");
}

TEST(DateStamp, AlwaysEightDigits) {
    EXPECT_EQ(dateStamp({2024, 3, 5}), "20240305");
    EXPECT_EQ(dateStamp({2023, 12, 31}), "20231231");
    EXPECT_EQ(dateStamp({987, 1, 1}), "09870101");
}

}  // namespace
