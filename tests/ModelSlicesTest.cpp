// The slices of a model text (the records of its tables, found past strings and escapes), and loads
// on one thread and on many, a record a piece: the same verdict, fault and place.

#include "ModelCases.h"
#include "Loading.h"
#include "ModelDescription.h"
#include "Places.h"
#include "Refusal.h"
#include "Slices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VantrelSpace;
using namespace model_cases;
using model_file::sliceModel;

namespace {

// Checks sliceModel by turning the spans it returns back into text and comparing that with the
// records expected, then checks that it returns nothing for frames it does not take. The later
// tests go through verdictOf, which condenses a whole readModel run into one string, so that runs
// with different thread counts and piece sizes compare with a single equality. Each verdict gets
// its own work database, so no run sees what an earlier one stored.
std::vector<std::string> recordsOf(std::string_view text, const model_file::ModelSlices& slices) {
    std::vector<std::string> records;
    for (const model_file::Span& s : slices.tables) records.emplace_back(text.substr(s.begin, s.end - s.begin));
    return records;
}

}  // namespace

TEST(ModelFile, SlicesTheRecordsOfTablesPastStringsAndEscapes) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> records;
    };
    // Spans count from the first byte of the text, a byte order mark included. The last case shows
    // that brackets are counted without matching their kinds: in {"a": [}] the depth goes 1, 2, 1,
    // 0, so the record ends at the square bracket and its faults are left to the record's reader.
    const Case cases[] = {
        {"no tables", R"({"tables": []})", {}},
        {"a frame around the tables", "\xEF\xBB\xBF {\"name\": \"M\",\r\n\t\"tables\" : [ {\"name\": \"A\"} ,{\"name\": \"B\", \"columns\": [{\"id\": 1}]}], \"$schema\": \"s\"} \n",
         {R"({"name": "A"})", R"({"name": "B", "columns": [{"id": 1}]})"}},
        {"brackets and quotes in strings", R"({"tables": [{"name": "a}\"]{[", "remark": "\\", "x": "\\\"}"}, {"name": "]"}]})",
         {R"({"name": "a}\"]{[", "remark": "\\", "x": "\\\"}"})", R"({"name": "]"})"}},
        {"what the records' readers refuse", R"({"tables": [{"a": [}], {1 2}]})", {R"({"a": [}])", "{1 2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<model_file::ModelSlices> slices = sliceModel(c.text);
        ASSERT_TRUE(slices);
        EXPECT_EQ(recordsOf(c.text, *slices), c.records);
    }
    const std::string framed = R"({"name": "M\"", "$schema": "", "tables": []})";
    const std::optional<model_file::ModelSlices> frame = sliceModel(framed);
    ASSERT_TRUE(frame);
    // The frame holds the members beside "tables", in file order; "tables" itself is not among
    // them.
    ASSERT_EQ(frame->frame.size(), 2u);
    EXPECT_EQ(frame->frame[0].key, "name");
    // A frame value is still raw text: its span takes in the quotes, and the escape is not
    // decoded.
    EXPECT_EQ(framed.substr(frame->frame[0].value.begin, frame->frame[0].value.end - frame->frame[0].value.begin), R"("M\"")");
    EXPECT_EQ(frame->frame[1].key, "$schema");
}

// Escapes and strings that cross the blocks the slicer looks at: each place of a record's end.
TEST(ModelFile, SlicesRecordsWhateverTheirLength) {
    for (std::size_t pad = 0; pad < 200; ++pad) {
        // The name holds three backslashes and a quote: an escaped backslash, then an escaped
        // quote, so the brackets after it are still string. The two backslashes that follow are a
        // pair, so the next quote does end it. The 0 to 6 open braces in "r" would upset the depth
        // if strings were counted.
        const std::string first = R"({"name": ")" + std::string(pad, 'x') + R"(\\\"}]\\", "r": ")" + std::string(pad % 7, '{') + R"("})";
        const std::string second = R"({"name": "B"})";
        const std::string text = R"({"tables": [)" + first + ", " + second + "]}";
        SCOPED_TRACE(pad);
        const std::optional<model_file::ModelSlices> slices = sliceModel(text);
        ASSERT_TRUE(slices);
        EXPECT_EQ(recordsOf(text, *slices), (std::vector<std::string>{first, second}));
    }
}

// Texts the slicer leaves to the whole-file readers, which word what is wrong.
TEST(ModelFile, LeavesAnyOtherFrameToTheWholeFileReaders) {
    const char* const texts[] = {
        "",
        "[]",
        "{}",
        R"({"name": "M"})",
        R"({"tables": {}})",
        R"({"tables": [1]})",
        R"({"tables": [{"name": "A"}, ]})",
        R"({"tables": [], "tables": []})",
        R"({"t\u0061bles": []})",
        R"({"tables": [], "other": 1})",
        R"({"tables": [], "name": null})",
        R"({"tables": [{"name": "A"})",
        R"({"tables": [{"name": "A}]})",
        R"({"tables": []} x)",
        R"({"tables": []}})",
        R"({"tables": [] "name": "M"})",
        R"({"name": "M)",
        "{\"tables\": []\f}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(sliceModel(text));
    }
}

namespace {

// The refusal of readModel, in full, or "valid".
std::string verdictOf(const std::string& text, unsigned threads, std::size_t tablesAPiece) {
    testing_support::TestModel work;
    model_file::ModelDescription described;
    const std::optional<model_file::Refusal> refusal = model_file::readModel(text, false, work.db, described, threads, tablesAPiece);
    // The table count makes a piece lost or read twice show up as a different verdict.
    if (!refusal) return "valid, " + std::to_string(described.tables.size()) + " tables";
    // The offset counts from 0 and positionText from 1, hence the added one.
    return std::to_string(refusal->code) + " " + model_file::positionText(text, refusal->offset + 1) + " " + refusal->place + " " +
           refusal->message;
}

}  // namespace

// Every case reads alike on one thread and on eight, each table a piece of its own.
TEST(ModelFile, ReadsAlikeOnOneThreadAndOnEight) {
    std::vector<std::string> texts;
    for (const GoodModel& good : goodModels()) texts.push_back(good.text);
    for (const GoodModel& good : kCloseButLegalModels) texts.push_back(good.text);
    for (const BadModel& bad : kBadModels) texts.push_back(bad.text);
    for (const BadModel& bad : kClashingModels) texts.push_back(bad.text);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 120));
        // This compares the two runs only; whether a model is rightly accepted or refused is not
        // checked here.
        EXPECT_EQ(verdictOf(text, 8, 1), verdictOf(text, 1, model_file::kTablesAPiece));
    }
}

// A fault in a late table is the one refused, whichever thread reads it first, though a later table
// has one too.
TEST(ModelFile, RefusesTheFirstFaultOfALateSliceOnAnyNumberOfThreads) {
    std::string text = "{\"name\": \"M\", \"tables\": [\n";
    for (int t = 0; t < 40; ++t) {
        const std::string type = t == 29 ? "9" : "\"int\"";
        // IDs step by ten a table, 291 and 292 in table 29, so no clash of IDs adds a third fault.
        const std::string id = t == 35 ? "\"x\"" : std::to_string(t * 10 + 2);
        text += std::string(t ? ",\n" : "") + "{\"name\": \"T" + std::to_string(t) + "\", \"columns\": [{\"id\": " +
                std::to_string(t * 10 + 1) + ", \"name\": \"a\", \"type\": 1}, {\"id\": " + id + ", \"name\": \"b\", \"type\": " + type + "}]}";
    }
    text += "\n]}\n";
    const std::size_t bad = text.find("\"type\": 9") + 8;
    const std::string expected = "3 " + model_file::positionText(text, bad + 1) + " /tables/29/columns/1/type must be";
    EXPECT_EQ(model_file::positionText(text, bad + 1), "line 31, column 99");
    for (const unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(verdictOf(text, threads, 1).substr(0, expected.size()), expected);
        // With three tables a piece, the faulty table shares its piece with sound ones, so the
        // place must still count from the start of the whole list, not of the piece.
        EXPECT_EQ(verdictOf(text, threads, 3).substr(0, expected.size()), expected);
    }
}
