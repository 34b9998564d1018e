// The model file loader's refusals: each fault with its message and place, the first in the file, in
// time linear in the file's size; and the names close to a fault that it takes.

#include "ModelCases.h"
#include "ModelFile.h"

#include "CpuTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

using namespace VantrelSpace;
using namespace model_cases;
using testing_support::TestModel;

namespace {

// The character that a message's "line L, column C: " points at in text, or NUL when it has none.
char pointedAt(const std::string& text, const std::string& message) {
    unsigned line = 0, column = 0;
    const std::size_t at = message.find(": line ");
    if (at == std::string::npos || std::sscanf(message.c_str() + at, ": line %u, column %u: ", &line, &column) != 2) return '\0';
    std::size_t lineStart = 0;
    for (unsigned l = 1; l < line; ++l) lineStart = text.find('\n', lineStart) + 1;
    return column >= 1 && lineStart + column - 1 < text.size() ? text[lineStart + column - 1] : '\0';
}

// Each model is refused with its message, whose place points at what is at fault: a key, the
// bracket that closes an object without a required key, or the start of a value.
void expectRefused(std::span<const BadModel> models) {
    for (const BadModel& bad : models) {
        SCOPED_TRACE(bad.what);
        TestModel work;
        const long recordsBefore = DAORecord::liveCount();
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(bad.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, MODEL_FILE_INVALID);
        const std::size_t placeEnd = rm.rMsg.find(": ", rm.rMsg.find(", column "));
        ASSERT_NE(placeEnd, std::string::npos) << rm.rMsg;
        EXPECT_EQ(rm.rMsg.substr(0, 13), "m.json: line ");
        EXPECT_EQ(rm.rMsg.substr(placeEnd + 2), bad.message);
        const std::string message = bad.message;
        const char c = pointedAt(bad.text, rm.rMsg);
        if (message.find("unknown key") != std::string::npos || message.find("duplicate key") != std::string::npos)
            EXPECT_EQ(c, '"') << rm.rMsg;
        else if (message.find("missing; it is required") != std::string::npos)
            EXPECT_EQ(c, '}') << rm.rMsg;
        else
            EXPECT_NE(std::string_view("\"[{-0123456789tfn").find(c), std::string_view::npos) << rm.rMsg;
        // Everything is checked before anything is added.
        EXPECT_EQ(DAORecord::liveCount(), recordsBefore);
        EXPECT_EQ(loaded.model, nullptr);
        EXPECT_TRUE(loaded.tables.empty());
        EXPECT_EQ(work.db.findColumn(1), nullptr);
        EXPECT_EQ(work.db.findColumn(7), nullptr);
    }
}

TEST(ModelFile, RefusesBadModelsNamingThePlace) { expectRefused(kBadModels); }

// Names that would not compile, or files that would be one, named with the place of the second
// name and that of the first.
TEST(ModelFile, RefusesModelsWhoseWrapperMembersClash) { expectRefused(kClashingModels); }

// A large model's tables are judged on several threads: whichever clash is found first, the one
// refused is that of the first table that has one. The first table is the slowest to judge, with
// thousands of columns, so that a clash after it is found before its own.
TEST(ModelFile, RefusesTheFirstClashInFileOrderOfALargeModel) {
    constexpr int kTables = 3000;
    constexpr int kFirstTableColumns = 20000;
    const struct {
        std::vector<int> clashing;  // tables whose find interface is named like their class
        int refused;
    } cases[] = {{{2999}, 2999}, {{1500, 700, 2999}, 700}, {{0, 2998}, 0}, {{0, 64}, 0}, {{64, 63}, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        std::string text = R"({"tables": [)";
        for (int t = 0; t < kTables; ++t) {
            const std::string name = "T" + std::to_string(t);
            const bool clashes = std::find(c.clashing.begin(), c.clashing.end(), t) != c.clashing.end();
            std::string columns = R"({"id": )" + std::to_string(t + 1) + R"(, "name": "code", "type": 1})";
            for (int k = 0; t == 0 && k < kFirstTableColumns; ++k)
                columns += R"(, {"id": )" + std::to_string(kTables + 1 + k) + R"(, "name": "c)" + std::to_string(k) +
                           R"(", "type": 2})";
            text += (t ? ", " : "") + std::string(R"({"name": ")") + name + R"(", "columns": [)" + columns +
                    R"(], "findInterfaces": [{"name": ")" + (clashes ? name + "Wrapper" : "ByCode") +
                    R"(", "paraSpec": ")" + std::to_string(t + 1) + "\"}]}";
        }
        text += "]}";
        TestModel work;
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(text, "m.json", work.db, loaded);
        const std::string at = "/tables/" + std::to_string(c.refused);
        const std::string name = "T" + std::to_string(c.refused) + "Wrapper";
        EXPECT_EQ(rm.rCode, MODEL_FILE_INVALID);
        EXPECT_EQ(rm.rMsg, "m.json: line 1, column " + std::to_string(text.find('"' + name + '"') + 1) + ": " + at +
                               "/findInterfaces/0/name: " + name + " is the name of the class (" + at +
                               "/name); no member may have it");
        EXPECT_TRUE(loaded.tables.empty());
    }
}

// What C++ and C# take as overloads or different names passes, and the generator declares it.
TEST(ModelFile, AcceptsCloseButLegalNames) {
    for (const GoodModel& good : kCloseButLegalModels) {
        SCOPED_TRACE(good.what);
        TestModel work;
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(good.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        EXPECT_FALSE(loaded.tables.empty());
    }
}

// Faults in files of several lines, each refused at the first in the file with its line and column:
// JSON faults as the parser words them, model faults at the value, key or closing bracket at fault,
// faults across records at the value that repeats or clashes.
TEST(ModelFile, RefusesTheFirstFaultInTheFileWithItsLineAndColumn) {
    const struct {
        std::string text;
        std::int32_t code;
        const char* start;
    } cases[] = {
        {"{\n  \"tables\": [\n    }\n", MODEL_FILE_NOT_JSON, "m.json: parse error at line 3, column 5: "},
        {"", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: "},
        {"{\"tables\": []} x", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 16: "},
        // A raw line break inside a string is no JSON either: it is placed at the end of its line.
        {"{\"name\": \"\xC3\xA9\nb\", \"tables\": []}", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 12: "},
        // Columns count characters, as editors do: "é" is one, a tab is one, a byte order mark none.
        {"{\"name\": \"\xC3\xA9\xC3\xA9\xC3\xA9\", \"tables\": [], \"x\": 1}", MODEL_FILE_INVALID,
         "m.json: line 1, column 31: /x: unknown key"},
        {"{\t\"tables\": 1}", MODEL_FILE_INVALID, "m.json: line 1, column 13: /tables: must be an array"},
        {"\xEF\xBB\xBF{\"tables\": 1}", MODEL_FILE_INVALID, "m.json: line 1, column 12: /tables: must be an array"},
        {"{\"tables\": [], \"name\": \"\xE2\x82\xAC\xF0\x9F\x98\x80\"}  x", MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 1, column 31: syntax error"},
        // Comments, which JSON has not.
        {"{\n  // the shop\n  \"tables\": []}", MODEL_FILE_NOT_JSON, "m.json: parse error at line 2, column 3: JSON has no comments"},
        {"{\"tables\": [] /* none yet */}", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 15: JSON has no comments"},
        // A comma before a closing bracket, which JSON allows none of: placed at the comma.
        {"{\"tables\": [{\"name\": \"A\"},\n]}", MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 1, column 26: a comma before ']': JSON allows none"},
        {"{\"tables\": [{\"name\": \"A\", \"columns\": [{\"id\": 1, \"name\": \"a\", \"type\": 1,\r\n\t}]}]}", MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 1, column 71: a comma before '}': JSON allows none"},
        {"{\"tables\": [],}", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 14: a comma before '}': JSON allows none"},
        // Not a trailing comma: a comma with no value before it.
        {"{\"tables\": [,]}", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 13: syntax error"},
        // A file saved as UTF-16 or UTF-32 (with a byte order mark or without), which Windows tools call
        // "Unicode".
        {std::string("\xFF\xFE{\0}\0", 6), MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 1, column 1: the file is in UTF-16 (little-endian); a model file is UTF-8: save it as UTF-8"},
        {std::string("{\0\n\0}\0", 6), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-16 (little-endian)"},
        {std::string("\xFE\xFF\0{\0}", 6), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-16 (big-endian)"},
        {std::string("\0{\0}", 4), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-16 (big-endian)"},
        {std::string("\xFF\xFE\0\0{\0\0\0", 8), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-32 (little-endian)"},
        {std::string("{\0\0\0}\0\0\0", 8), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-32 (little-endian)"},
        {std::string("\0\0\xFE\xFF\0\0\0{", 8), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-32 (big-endian)"},
        {std::string("\0\0\0{\0\0\0}", 8), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: the file is in UTF-32 (big-endian)"},
        // A number too large for any number type (found by fuzzing: it used to escape as an exception).
        {"{\"tables\": [{\"name\": \"T\", \"columns\": [{\"id\": -21474e83648}]}]}", MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 1, column 57: number overflow parsing '-21474e83648'"},
        // Of a JSON fault and a model fault, the first in the file.
        {"{\"tables\": [{\"name\": \"A\"}]", MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 27: "},
        {"{\"tables\": [{\"name\": \"A\"},\n {\"name\": 1e999}]}", MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 2, column 15: number overflow parsing '1e999'"},
        {"{\"tables\": [{\"name\": \"9Lives\"}]", MODEL_FILE_INVALID,
         "m.json: line 1, column 22: /tables/0/name: must be a C++ identifier"},
        {"{\"tables\": [{\"name\": \"9Lives\"}]} {}", MODEL_FILE_INVALID, "m.json: line 1, column 22: /tables/0/name: "},
        // Nesting is refused where a value of the wrong type opens, however deep it goes on.
        {"{\"tables\": [\n" + std::string(100000, '[') + "{\"a\": 1, \"a\": 2}" + std::string(100000, ']') + "]}",
         MODEL_FILE_INVALID, "m.json: line 2, column 1: /tables/0: must be an object (found array)"},
        // A NUL byte would end the text for the parser: before, inside and after a model.
        {std::string("\0{\"tables\": []}", 15), MODEL_FILE_NOT_JSON, "m.json: parse error at line 1, column 1: a NUL byte; "},
        {std::string("{\"tables\": [{\"name\": \"A\0B\"}]}", 29), MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 1, column 24: a NUL byte; "},
        {std::string("{\"tables\": []}\n\0{\"garbage", 25), MODEL_FILE_NOT_JSON,
         "m.json: parse error at line 2, column 1: a NUL byte; "},
        {std::string("{\"tables\": [{\"name\": \"9\"}]}\n\0", 29), MODEL_FILE_INVALID, "m.json: line 1, column 22: "},
        // Model faults on later lines: a key, a value, a missing key at its object's end.
        {"{\n  \"tables\": [\n    {\"name\": \"A\",\n     \"colums\": []}]}", MODEL_FILE_INVALID,
         "m.json: line 4, column 6: /tables/0/colums: unknown key"},
        {"{\"tables\": [\r\n\t{\"name\": \"A\", \"columns\": [\r\n\t\t{\"id\": 1, \"name\": \"a\", \"type\": 6}]}]}",
         MODEL_FILE_INVALID, "m.json: line 3, column 34: /tables/0/columns/0/type: must be 1..5"},
        {"\xEF\xBB\xBF{\"tables\": [{\"columns\": []\n}]}", MODEL_FILE_INVALID,
         "m.json: line 2, column 1: /tables/0/name: missing; it is required"},
        {"{\"tables\": [{\"name\": \"A\", \"columns\": [{\"id\": 1,\n \"name\": \"a\", \"type\": 7.0}]}]}", MODEL_FILE_INVALID,
         "m.json: line 2, column 23: /tables/0/columns/0/type: must be an integer (found number)"},
        // A default of the wrong kind for its column's type, at the default, whichever comes first.
        {"{\"tables\": [{\"name\": \"A\", \"columns\": [\n  {\"id\": 1, \"name\": \"a\", \"default\": \"5\",\n   \"type\": \"text\"}]}]}",
         MODEL_FILE_INVALID, "m.json: line 2, column 37: /tables/0/columns/0/default: is a number"},
        {"{\"tables\": [{\"name\": \"A\", \"columns\": [\n  {\"id\": 1, \"type\": 1, \"name\": \"a\",\n   \"default\": \"\\\"5\\\"\"}]}]}",
         MODEL_FILE_INVALID, "m.json: line 3, column 15: /tables/0/columns/0/default: is a string literal"},
        // Faults across records, at the value that comes second.
        {"{\"tables\": [{\"name\": \"A\"},\n  {\"name\": \"A\"}]}", MODEL_FILE_INVALID,
         "m.json: line 2, column 12: /tables/1/name: duplicate table name"},
        {"{\"tables\": [{\"name\": \"A\", \"columns\": [{\"id\": 1, \"name\": \"a\", \"type\": 1},\n"
         "  {\"id\":   1, \"name\": \"b\", \"type\": 1}]}]}",
         MODEL_FILE_INVALID, "m.json: line 2, column 12: /tables/0/columns/1/id: duplicate column ID 1"},
        {"{\"tables\": [{\"name\": \"A\",\n \"findInterfaces\": [{\"name\": \"Q\", \"paraSpec\": \"299\"}]}]}", MODEL_FILE_INVALID,
         "m.json: line 2, column 47: /tables/0/findInterfaces/0/paraSpec: no column has the ID 299"},
        {"{\"tables\": [{\"name\": \"A\", \"columns\": [{\"id\": 1, \"name\": \"a\", \"type\": 1}],\n"
         " \"findInterfaces\": [{\"paraSpec\": \"1\", \"name\": \"AWrapper\"}]}]}",
         MODEL_FILE_INVALID, "m.json: line 2, column 47: /tables/0/findInterfaces/0/name: AWrapper is the name of the class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        TestModel work;
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(c.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, c.code);
        EXPECT_EQ(rm.rMsg.rfind(c.start, 0), 0u) << rm.rMsg;
        EXPECT_EQ(rm.rMsg.find('\n'), std::string::npos) << rm.rMsg;
        EXPECT_EQ(loaded.model, nullptr);
    }
}

// Hostile files of about a megabyte: each is refused within a few times the processor time that a
// valid model of that size takes to load, however its fault is made. (Processor time, not the wall
// clock, so that a loaded machine does not make the comparison.)
TEST(ModelFile, RefusesHostileFilesInTimeLinearInTheirSize) {
    auto secondsToLoad = [](const std::string& text, ResultMsg& rm) {
        TestModel work;
        LoadedModel loaded;
        const double start = testing_support::processCpuSeconds();
        rm = loadModelText(text, "m.json", work.db, loaded);
        return testing_support::processCpuSeconds() - start;
    };
    constexpr int kItems = 100000;
    auto repeated = [](const std::string& piece, int times, const char* separator = ", ") {
        std::string text;
        for (int i = 0; i < times; ++i) text += (i ? separator : "") + piece;
        return text;
    };
    auto numbered = [](const std::string& before, int times, const std::string& after) {
        std::string text;
        for (int i = 0; i < times; ++i) text += (i ? ", " : "") + before + std::to_string(i) + after;
        return text;
    };
    // A valid model of 1 MB: tables of columns, each table with interfaces.
    std::string valid = R"({"tables": [)";
    for (int t = 0, id = 0; valid.size() < (1u << 20); ++t) {
        valid += (t ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(t) + R"(", "columns": [)";
        for (int c = 0; c < 50; ++c, ++id)
            valid += (c ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "c)" +
                     std::to_string(c) + R"(", "type": )" + std::to_string(c % 5 + 1) + R"(, "findable": 1})";
        valid += R"(], "findInterfaces": [{"name": "Q", "paraSpec": ")" + std::to_string(id - 50) + R"("}]})";
    }
    const std::string validModel = valid + "]}";
    const std::string lastFaulty = valid + R"(, {"name": "Last", "columns": [{"id": -1, "name": "x", "type": 9}]}]})";

    const struct {
        const char* what;
        std::string text;
        std::int32_t code;
    } hostile[] = {
        {"100,000 unknown keys in a table", R"({"tables": [{"name": "A", )" + numbered(R"("k)", kItems, R"(": 1)") + "}]}",
         MODEL_FILE_INVALID},
        {"100,000 keys in a value that must be a string",
         R"({"tables": [{"name": "A", "whiteBoxSet": {)" + numbered(R"("k)", kItems, R"(": 1)") + "}}]}", MODEL_FILE_INVALID},
        {"a duplicate key under 100,000 arrays",
         "{\"tables\": " + std::string(kItems, '[') + R"({"a": 1, "a": 2})" + std::string(kItems, ']') + "}", MODEL_FILE_INVALID},
        {"100,000 nested objects", repeated(R"({"tables": )", kItems, "") + "[]" + std::string(kItems, '}'), MODEL_FILE_INVALID},
        {"a key of a megabyte", R"({"tables": [], ")" + std::string(1 << 20, 'k') + R"(": 1})", MODEL_FILE_INVALID},
        {"a table name of a megabyte, twice",
         R"({"tables": [{"name": "A)" + std::string(1 << 19, 'n') + R"("}, {"name": "A)" + std::string(1 << 19, 'n') + R"("}]})",
         MODEL_FILE_INVALID},
        {"100,000 tables of one name", R"({"tables": [)" + repeated(R"({"name": "T"})", kItems) + "]}", MODEL_FILE_INVALID},
        {"100,000 tables whose names differ in case only at the end",
         R"({"tables": [)" + numbered(R"({"name": "T)", kItems, R"("})") + R"(, {"name": "t99999"}]})", MODEL_FILE_INVALID},
        {"30,000 interfaces, the last of one name and key types with another",
         R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}], "findInterfaces": [)" +
             numbered(R"({"name": "Q)", 30000, R"(", "paraSpec": "1"})") + R"(, {"name": "Q29999", "paraSpec": "1"}]}]})",
         MODEL_FILE_INVALID},
        {"a paraSpec of 100,000 items naming one column twice",
         R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": ")" + repeated("1", 1, "") +
             [] { std::string items; for (int i = 2; i <= kItems; ++i) items += "#" + std::to_string(i); return items; }() +
             R"(#1"}]}]})",
         MODEL_FILE_INVALID},
        {"a valid megabyte, then a bad column", lastFaulty, MODEL_FILE_INVALID},
        {"a valid megabyte, then a NUL byte", validModel + std::string(1, '\0') + "{", MODEL_FILE_NOT_JSON},
    };

    ResultMsg rm;
    double validTime = 1e9;
    for (int i = 0; i < 3; ++i) validTime = std::min(validTime, secondsToLoad(validModel, rm));
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    // What a refusal of a megabyte costs: the readers that a refused file goes through (the fast one
    // gives up, the checking one words the fault), which a valid file alone does not take.
    double refusalTime = 1e9;
    for (int i = 0; i < 3; ++i) refusalTime = std::min(refusalTime, secondsToLoad(lastFaulty, rm));
    ASSERT_EQ(rm.rCode, MODEL_FILE_INVALID) << rm.rMsg;
    // And what 100,000 valid records cost, each with the allocations of a record (which a C runtime's
    // heap, Wine's among them, may make far dearer than the bytes of a megabyte).
    double recordsTime = 1e9;
    const std::string manyTables = R"({"tables": [)" + numbered(R"({"name": "T)", kItems, R"("})") + "]}";
    for (int i = 0; i < 3; ++i) recordsTime = std::min(recordsTime, secondsToLoad(manyTables, rm));
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    const double linearTime = std::max({validTime, refusalTime, recordsTime});
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.what);
        ASSERT_LT(h.text.size(), 2u << 20);
        const double took = secondsToLoad(h.text, rm);
        EXPECT_EQ(rm.rCode, h.code) << rm.rMsg.substr(0, 300);
        // A message stays readable, whatever the size of what it names.
        EXPECT_LT(rm.rMsg.size(), 400u) << rm.rMsg.substr(0, 300);
        EXPECT_LT(took, 20 * linearTime + 0.1) << "1 MB model: " << validTime << " s valid, " << refusalTime
                                                << " s refused; 100,000 valid tables: " << recordsTime << " s";
    }
}

}  // namespace
