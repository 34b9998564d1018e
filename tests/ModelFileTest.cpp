#include "ModelCases.h"
#include "CheckingReader.h"
#include "ModelFile.h"
#include "ModelDescription.h"
#include "Places.h"
#include "Rules.h"
#include "Warnings.h"
#if WRAPGEN_FAST_MODEL_READER
#include "FastReader.h"
#include "SlicedReading.h"
#endif
#include "CpuTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

using namespace VantrelSpace;
using namespace model_cases;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

// The platform's copies of a table's records, as values.
template <typename Record, typename Fetch>
std::vector<Record> copiesOf(Fetch fetch) {
    std::vector<Record*> heap;
    fetch(heap);
    std::vector<Record> values;
    for (Record* r : heap) {
        values.push_back(*r);
        delete r;
    }
    return values;
}

std::vector<M_NormalColumnDAO> columnsOf(const M_EntityTableDAO* table, const M_EntityModelDAO* model) {
    return copiesOf<M_NormalColumnDAO>([&](auto& list) { table->getNormalColumnDAOList(model, list); });
}

std::vector<M_FindByInterfaceDAO> findsOf(const M_EntityTableDAO* table, const M_EntityModelDAO* model) {
    return copiesOf<M_FindByInterfaceDAO>([&](auto& list) { table->getFindByInterfaceDAOList(model, list); });
}

std::vector<M_DelByInterfaceDAO> delsOf(const M_EntityTableDAO* table, const M_EntityModelDAO* model) {
    return copiesOf<M_DelByInterfaceDAO>([&](auto& list) { table->getDelByInterfaceDAOList(model, list); });
}

TEST(ModelFile, LoadsEveryFieldInFileOrder) {
    TestModel work;
    LoadedModel loaded;
    const ResultMsg rm = loadModelText(kEveryField, "m.json", work.db, loaded);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;

    ASSERT_NE(loaded.model, nullptr);
    EXPECT_EQ(loaded.model->_name, "Shop");
    ASSERT_EQ(loaded.tables.size(), 2u);
    const M_EntityTableDAO* item = loaded.tables[0];
    EXPECT_EQ(item->_name, "Item");
    EXPECT_EQ(item->_whiteBoxSet, "..1,..0");
    EXPECT_EQ(item->_modelID, loaded.model->_ID);

    const std::vector<M_NormalColumnDAO> columns = columnsOf(item, loaded.model);
    ASSERT_EQ(columns.size(), 5u);
    struct Expected {
        std::int32_t id;
        const char* name;
        std::int32_t type;
        const char* defaultValue;
        const char* remark;
        std::int32_t findable;
    };
    const Expected expected[] = {{7, "code", TYPE_INT, "0", "item\tcode", 1},
                                 {2147483647, "title", TYPE_TEXT, "", "", 1},
                                 {-2147483647 - 1, "price", TYPE_DOUBLE, "", "", 0},
                                 {3, "photo", TYPE_BYTES, "", "", 0},
                                 {4, "_9", TYPE_DOUBLES, "", "", -1}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i]._ID, expected[i].id);
        EXPECT_EQ(columns[i]._name, expected[i].name);
        EXPECT_EQ(columns[i]._dataType, expected[i].type);
        EXPECT_EQ(columns[i]._defaultValue, expected[i].defaultValue);
        EXPECT_EQ(columns[i]._remark, expected[i].remark);
        EXPECT_EQ(columns[i]._findable, expected[i].findable);
    }
    // Column IDs are global, as the interfaces need them.
    M_NormalColumnDAO* byId = nullptr;
    EXPECT_EQ(M_NormalColumnDAO::FindByID(2147483647, byId).rCode, 0);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->_name, "title");

    const std::vector<M_FindByInterfaceDAO> finds = findsOf(item, loaded.model);
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[0]._name, "QueryByCode");
    EXPECT_EQ(finds[0]._paraSpec, "7");
    EXPECT_EQ(finds[1]._name, "All");
    EXPECT_EQ(finds[1]._paraSpec, "");
    const std::vector<M_DelByInterfaceDAO> dels = delsOf(item, loaded.model);
    ASSERT_EQ(dels.size(), 1u);
    EXPECT_EQ(dels[0]._name, "DelByCode");
    EXPECT_EQ(dels[0]._paraSpec, "7#3,ignored");  // the generator judges the key types, not the loader

    const M_EntityTableDAO* bare = loaded.tables[1];
    EXPECT_EQ(bare->_name, "Bare");
    EXPECT_EQ(bare->_whiteBoxSet, "");
    EXPECT_TRUE(columnsOf(bare, loaded.model).empty());
    EXPECT_TRUE(findsOf(bare, loaded.model).empty());
    EXPECT_TRUE(delsOf(bare, loaded.model).empty());
}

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

// A loaded model keeps where its tables and interfaces are written, counted in characters, so that
// a fault found later (the generator's) is placed without reading the file again: in a file that has
// gone too, and whichever of a table's interface lists comes first.
TEST(ModelFile, KeepsThePlacesOfTablesAndInterfaces) {
    const std::string model = "{\"name\": \"\xC3\xA9t\xC3\xA9\", \"tables\": [\n"
                              "  {\"name\": \"A\", \"columns\": [{\"id\": 1, \"name\": \"a\", \"type\": 1}],\n"
                              "   \"delInterfaces\": [{\"name\": \"D\", \"paraSpec\": \"1\"}],\n"
                              "\t\"findInterfaces\": [{\"name\": \"All\"}, {\"name\": \"Q\", \"paraSpec\": \"1\"}]},\n"
                              "  {\"name\": \"B\"}]}";
    for (const std::string& written : {model, "\xEF\xBB\xBF" + model}) {
        SCOPED_TRACE(written.substr(0, 3));
        TestModel work;
        LoadedModel loaded;
        ASSERT_EQ(loadModelText(written, "m.json", work.db, loaded).rCode, 0);
        ASSERT_EQ(loaded.places.size(), 2u);
        auto place = [](const std::optional<ModelFilePlace>& p) {
            return p ? std::to_string(p->line) + ":" + std::to_string(p->column) : std::string("none");
        };
        const M_EntityTableDAO* a = loaded.tables[0];
        EXPECT_EQ(loaded.places[0].table, a);
        EXPECT_EQ(place(placeInModel(loaded, a)), "2:12");
        EXPECT_EQ(place(placeInModel(loaded, a, "D")), "3:48");
        EXPECT_EQ(place(placeInModel(loaded, a, "Q")), "4:64");
        EXPECT_EQ(place(placeInModel(loaded, a, "All")), "4:30");  // no paraSpec: at its name
        EXPECT_EQ(place(placeInModel(loaded, a, "Nope")), "2:12");
        EXPECT_EQ(place(placeInModel(loaded, loaded.tables[1])), "5:12");
        // A table of another load has no place in this one.
        LoadedModel other;
        ASSERT_EQ(loadModelText(R"({"tables": [{"name": "C"}]})", "n.json", work.db, other).rCode, 0);
        EXPECT_EQ(place(placeInModel(loaded, other.tables[0])), "none");
    }
}

// A switch text that turns no section of the test scaffold on is taken, with a warning at its place;
// one that turns a section on, or none at all, is taken without. Many such tables get a few warnings,
// the last of which counts the rest.
TEST(ModelFile, WarnsOfASwitchTextThatTurnsNoSectionOn) {
    for (const GoodModel& warned : kWarnedModels) {
        SCOPED_TRACE(warned.what);
        TestModel work;
        LoadedModel loaded;
        ASSERT_EQ(loadModelText(warned.text, "m.json", work.db, loaded).rCode, 0);
        EXPECT_EQ(loaded.warnings.size(), 1u);
    }
    for (const GoodModel& switched : kSwitchedModels) {
        SCOPED_TRACE(switched.what);
        TestModel work;
        LoadedModel loaded;
        ASSERT_EQ(loadModelText(switched.text, "m.json", work.db, loaded).rCode, 0);
        EXPECT_EQ(loaded.warnings, std::vector<std::string>());
    }
    {
        TestModel work;
        LoadedModel loaded;
        ASSERT_EQ(loadModelText("{\"tables\": [{\"name\": \"A\",\n  \"whiteBoxSet\": \"1,1,1\"}]}", "m.json", work.db, loaded).rCode, 0);
        EXPECT_EQ(loaded.warnings,
                  std::vector<std::string>{"m.json: line 2, column 18: /tables/0/whiteBoxSet: \"1,1,1\" turns no section of the "
                                           "test scaffold on: item n of the first seven turns section n on when its third "
                                           "character is \"1\" (\"..1\"); \"\" turns every section off"});
    }
    std::string many = R"({"tables": [{"name": "On", "whiteBoxSet": "..1"})";
    for (int t = 0; t < 25; ++t) many += R"(, {"name": "T)" + std::to_string(t) + R"(", "whiteBoxSet": "1"})";
    TestModel work;
    LoadedModel loaded;
    ASSERT_EQ(loadModelText(many + "]}", "m.json", work.db, loaded).rCode, 0);
    ASSERT_EQ(loaded.warnings.size(), 10u);
    EXPECT_EQ(loaded.warnings[0].rfind("m.json: line 1, column 81: /tables/1/whiteBoxSet: \"1\" turns no section", 0), 0u)
        << loaded.warnings[0];
    EXPECT_NE(loaded.warnings[9].find("/tables/10/whiteBoxSet: this table and 15 more after it have a whiteBoxSet that "
                                      "turns no section of the test scaffold on"),
              std::string::npos)
        << loaded.warnings[9];
}

// Every valid model loads, however it is written, beside columns already in the database.
TEST(ModelFile, LoadsEveryValidModel) {
    for (const GoodModel& good : goodModels()) {
        SCOPED_TRACE(good.what);
        TestModel work;
        LoadedModel first;
        ASSERT_EQ(loadModelText(R"({"tables": [{"name": "Z", "columns": [{"id": 99999, "name": "z", "type": 1}]}]})",
                                "first.json", work.db, first)
                      .rCode,
                  0);
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(good.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        EXPECT_NE(loaded.model, nullptr);
    }
}

// The fast reader, where the build has it, takes exactly the models that the checking reader takes,
// and reads the same records and texts from them; it is always the checking reader that words a
// refusal, so a model the fast reader gave up on would load, only slower.
TEST(ModelFile, ReadersAgreeOnEveryModel) {
#if WRAPGEN_FAST_MODEL_READER
    std::vector<std::string> texts;
    for (const GoodModel& good : goodModels()) texts.push_back(good.text);
    for (const GoodModel& good : kCloseButLegalModels) texts.push_back(good.text);
    for (const GoodModel& good : kWarnedModels) texts.push_back(good.text);
    for (const GoodModel& good : kSwitchedModels) texts.push_back(good.text);
    for (const BadModel& bad : kBadModels) texts.push_back(bad.text);
    for (const BadModel& bad : kClashingModels) texts.push_back(bad.text);
    texts.push_back("{\"tables\": [{\"name\": \"A\", \"whiteBoxSet\": \"a\tb\"}]}");  // a raw tab
    texts.push_back("{\"$schema\": \"a\nb\", \"tables\": []}");  // a raw line break where anything goes
    texts.push_back("{\"tables\": []}  \n");
    // Escaped texts in several tables, each read into a store of its own piece before the merge.
    texts.push_back(R"({"name": "M\u00e9", "tables": [{"name": "A", "whiteBoxSet": "\u002e.1", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "\u00e9"}]},
                    {"name": "B", "columns": [{"id": 2, "name": "b", "type": 1, "remark": "plain"}, {"id": 3, "name": "c", "type": 2, "remark": "x\ty"}]},
                    {"name": "C", "columns": [{"id": 4, "name": "d", "type": 1, "default": "\"q\""}], "findInterfaces": [{"name": "Q", "paraSpec": "4\u0023"}]}]})");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 120));
        std::string padded = text + std::string(model_file::kReadPadding, ' ');
        model_file::ModelDescription fast, checked;
        const bool fastAccepted = model_file::readFast(std::string_view(padded).substr(0, text.size()), fast);
        const std::optional<model_file::Refusal> refusal = model_file::readChecking(text, checked);
        EXPECT_EQ(fastAccepted, !refusal) << (refusal ? refusal->message : "");
        // In slices, each table a piece of its own on three threads, where the text can be sliced.
        model_file::ModelDescription sliced;
        const model_file::SlicedVerdict slicedVerdict =
            model_file::readFastInSlices(std::string_view(padded).substr(0, text.size()), {.threads = 3, .tablesAPiece = 1}, sliced);
        if (slicedVerdict != model_file::SlicedVerdict::notSliced) {
            EXPECT_EQ(slicedVerdict == model_file::SlicedVerdict::valid, !refusal);
            if (slicedVerdict == model_file::SlicedVerdict::valid && !refusal) {
                EXPECT_TRUE(model_file::sameModel(sliced, checked));
            }
        }
        if (fastAccepted && !refusal) {
            EXPECT_TRUE(model_file::sameModel(fast, checked));
            // The places that a loaded model keeps, and its warnings, whichever reader read it.
            auto placesOf = [&text](const model_file::ModelDescription& model) {
                std::string places;
                auto add = [&places](const ModelFilePlace& p) { places += std::to_string(p.line) + ":" + std::to_string(p.column) + " "; };
                for (const TablePlaces& table : model_file::tablePlaces(model, text)) {
                    add(table.name);
                    for (const auto* list : {&table.findInterfaces, &table.delInterfaces})
                        for (const ModelFilePlace& p : *list) add(p);
                }
                return places;
            };
            EXPECT_EQ(placesOf(fast), placesOf(checked));
            if (slicedVerdict == model_file::SlicedVerdict::valid) {
                EXPECT_EQ(placesOf(sliced), placesOf(checked));
            }
            EXPECT_EQ(model_file::warningsOf(fast, text, "m.json"), model_file::warningsOf(checked, text, "m.json"));
        }
    }
#else
    GTEST_SKIP() << "a build without the fast reader has the checking reader only";
#endif
}

TEST(ModelFile, SecondFileMayNotReuseAColumnIdOfTheDatabase) {
    TestModel work;
    LoadedModel first;
    ASSERT_EQ(loadModelText(R"({"tables": [{"name": "A", "columns": [{"id": 7, "name": "a", "type": 1}]}]})",
                            "first.json", work.db, first)
                  .rCode,
              0);
    const long recordsBefore = DAORecord::liveCount();
    LoadedModel second;
    const ResultMsg rm = loadModelText(
        R"({"tables": [{"name": "B", "columns": [{"id": 8, "name": "b", "type": 1}, {"id": 7, "name": "a", "type": 1}]}]})",
        "second.json", work.db, second);
    EXPECT_EQ(rm.rCode, MODEL_FILE_INVALID);
    EXPECT_EQ(rm.rMsg, "second.json: line 1, column 81: /tables/0/columns/1/id: column ID 7 is in the work database already");
    EXPECT_EQ(DAORecord::liveCount(), recordsBefore);
    EXPECT_EQ(work.db.findColumn(8), nullptr);
    EXPECT_EQ(work.db.findColumn(7)->_name, "a");
}

// A file's texts are views of it while it is read, then copied into the database's store before it
// is released: written and escaped texts alike must come out whole, in every record.
TEST(ModelFile, StoresEveryTextOfAFileWhetherWrittenOrEscaped) {
    ScratchDir dir;
    const std::string path = (dir.path() / "shop.json").string();
    testing_support::writeFile(path, R"({"name": "Sh\u00f6p", "tables": [
        {"name": "Item", "whiteBoxSet": "..1", "columns": [
            {"id": 5, "name": "code", "type": "int", "default": "7", "remark": "a \"quoted\" note", "findable": 1},
            {"id": 6, "name": "t\u0069tle", "type": 2, "remark": "plain"}],
         "findInterfaces": [{"name": "ByCode", "paraSpec": "5,the code"}],
         "delInterfaces": [{"name": "DelByTitle", "paraSpec": "6"}]}]})");
    TestModel work;
    LoadedModel loaded;
    const ResultMsg rm = loadModelFile(path, work.db, loaded);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(loaded.model->_name, "Sh\xC3\xB6p");
    ASSERT_EQ(loaded.tables.size(), 1u);
    const M_EntityTableDAO* item = loaded.tables[0];
    EXPECT_EQ(item->_name, "Item");
    EXPECT_EQ(item->_whiteBoxSet, "..1");

    std::vector<M_NormalColumnDAO*> columns;
    std::vector<M_FindByInterfaceDAO*> finds;
    std::vector<M_DelByInterfaceDAO*> dels;
    ASSERT_EQ(work.db.copyColumns(item->_ID, loaded.model->_ID, columns).rCode, 0);
    ASSERT_EQ(work.db.copyFindInterfaces(item->_ID, loaded.model->_ID, finds).rCode, 0);
    ASSERT_EQ(work.db.copyDelInterfaces(item->_ID, loaded.model->_ID, dels).rCode, 0);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->_ID, 5);
    EXPECT_EQ(columns[0]->_tableID, item->_ID);
    EXPECT_EQ(columns[0]->_name, "code");
    EXPECT_EQ(columns[0]->_dataType, TYPE_INT);
    EXPECT_EQ(columns[0]->_defaultValue, "7");
    EXPECT_EQ(columns[0]->_remark, "a \"quoted\" note");
    EXPECT_EQ(columns[0]->_findable, 1);
    EXPECT_EQ(columns[1]->_name, "title");
    EXPECT_EQ(columns[1]->_remark, "plain");
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0]->_name, "ByCode");
    EXPECT_EQ(finds[0]->_paraSpec, "5,the code");
    ASSERT_EQ(dels.size(), 1u);
    EXPECT_EQ(dels[0]->_paraSpec, "6");
    for (auto* r : columns) delete r;
    for (auto* r : finds) delete r;
    for (auto* r : dels) delete r;

    // The record of a column that FindByID gives is made once and stays the database's.
    M_NormalColumnDAO* found = work.db.findColumn(6);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->_name, "title");
    EXPECT_EQ(found->_tableID, item->_ID);
    EXPECT_EQ(work.db.findColumn(6), found);
    EXPECT_EQ(work.db.findColumn(99), nullptr);
    // Columns added after it leave the record where it is.
    for (std::int32_t id = 100; id < 200; ++id)
        ASSERT_EQ(work.db.addColumn(item, id, "extra" + std::to_string(id), 1, "", "", 0).rCode, 0);
    EXPECT_EQ(work.db.findColumn(6), found);
    EXPECT_EQ(found->_name, "title");
    ASSERT_NE(work.db.findColumn(199), nullptr);
    EXPECT_EQ(work.db.findColumn(199)->_name, "extra199");
}

// On one thread a model is stored after its checks; on more it is stored while they run, into a
// database that the caller's takes over. Both give the same records, escaped texts included.
TEST(ModelFile, StoresTheSameRecordsOnOneThreadAsOnMany) {
    ScratchDir dir;
    const std::string path = (dir.path() / "many.json").string();
    std::string text = R"({"name": "M\u00e9", "tables": [)";
    for (int t = 0; t < 600; ++t) {
        const std::string id = std::to_string(2 * t + 1), next = std::to_string(2 * t + 2);
        text += (t ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(t) + R"(", "columns": [{"id": )" + id +
                R"(, "name": "code", "type": 1, "findable": 1}, {"id": )" + next +
                R"(, "name": "title", "type": 2, "default": "a\tb", "remark": "\"q\" )" + id +
                R"("}], "findInterfaces": [{"name": "ByTitle", "paraSpec": ")" + next +
                R"("}], "delInterfaces": [{"name": "ByBoth", "paraSpec": ")" + id + "," + next + "\"}]}";
    }
    text += "]}";
    testing_support::writeFile(path, text);

    auto recordsOf = [&](unsigned threads) {
        TestModel work;
        LoadedModel loaded;
        ModelFileReading reading;
        reading.threads = threads;
        const ResultMsg rm = loadModelFile(path, work.db, loaded, reading);
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        std::string all = loaded.model ? loaded.model->_name : "";
        for (const M_EntityTableDAO* table : loaded.tables) {
            all += "|" + table->_name + "#" + std::to_string(table->_ID);
            for (const M_NormalColumnDAO& c : columnsOf(table, loaded.model))
                all += ";" + std::to_string(c._ID) + c._name + std::to_string(c._dataType) + c._defaultValue + c._remark +
                       std::to_string(c._findable) + "@" + std::to_string(c._tableID);
            for (const M_FindByInterfaceDAO& f : findsOf(table, loaded.model)) all += ";f" + f._name + f._paraSpec;
            for (const M_DelByInterfaceDAO& d : delsOf(table, loaded.model)) all += ";d" + d._name + d._paraSpec;
        }
        EXPECT_EQ(work.db.findColumn(1200)->_remark, "\"q\" 1199");
        return all;
    };
    const std::string one = recordsOf(1);
    EXPECT_NE(one.find("|T599#600;1199code11@600;1200title2a\tb\"q\" 11990@600;fByTitle1200;dByBoth1199,1200"),
              std::string::npos);
    EXPECT_EQ(recordsOf(4), one);
    EXPECT_EQ(recordsOf(0), one);
}

TEST(ModelFile, ReadsAFileAndNamesOneItCannotRead) {
    ScratchDir dir;
    const std::string path = (dir.path() / "shop.json").string();
    testing_support::writeFile(path, "\xEF\xBB\xBF{\"name\": \"Sh\xC3\xB6p\", \"tables\": [{\"name\": \"Item\"}]}");
    TestModel work;
    LoadedModel loaded;
    ResultMsg rm = loadModelFile(path, work.db, loaded);
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(loaded.model->_name, "Sh\xC3\xB6p");
    ASSERT_EQ(loaded.tables.size(), 1u);

    for (const std::string& unreadable : {(dir.path() / "missing.json").string(), dir.path().string()}) {
        SCOPED_TRACE(unreadable);
        LoadedModel none;
        rm = loadModelFile(unreadable, work.db, none);
        EXPECT_EQ(rm.rCode, MODEL_FILE_UNREADABLE);
        EXPECT_EQ(rm.rMsg.rfind(unreadable + ": cannot read: ", 0), 0u) << rm.rMsg;
        EXPECT_EQ(none.model, nullptr);
    }

    // Bytes that are no UTF-8 are refused by the parser with their place.
    testing_support::writeFile(path, "{\"name\": \"Sh\xF6p\", \"tables\": []}");
    rm = loadModelFile(path, work.db, loaded);
    EXPECT_EQ(rm.rCode, MODEL_FILE_NOT_JSON);
    EXPECT_NE(rm.rMsg.find("line 1, column 13"), std::string::npos) << rm.rMsg;
}

// A host may lift the size limit altogether: a pipe of more than the first piece that is read goes
// on being read to its end.
TEST(ModelFile, ReadsAPipeWithoutASizeLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "a Windows program is given no pipe by a path";
#else
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "{\"tables\": [" + std::string(3 << 20, ' ') + "{\"name\": \"Item\"}]}";
    std::thread writer([&] {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(ends[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    TestModel work;
    LoadedModel loaded;
    ModelFileReading reading;
    reading.sizeLimit = UINT64_MAX;
    const ResultMsg rm = loadModelFile("/dev/fd/" + std::to_string(ends[0]), work.db, loaded, reading);
    writer.join();
    close(ends[0]);
    EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
    EXPECT_EQ(loaded.tables.size(), 1u);
#endif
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
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.what);
        ASSERT_LT(h.text.size(), 2u << 20);
        const double took = secondsToLoad(h.text, rm);
        EXPECT_EQ(rm.rCode, h.code) << rm.rMsg.substr(0, 300);
        // A message stays readable, whatever the size of what it names.
        EXPECT_LT(rm.rMsg.size(), 400u) << rm.rMsg.substr(0, 300);
        EXPECT_LT(took, 20 * validTime + 0.1) << "valid 1 MB model: " << validTime << " s";
    }
}

TEST(WorkDatabase, RefusesATableRecordItDidNotMake) {
    WorkDatabase mine, other;
    M_EntityTableDAO* table = mine.addTable(mine.addModel("M"), "Item");
    M_EntityTableDAO* foreign = other.addTable(other.addModel("O"), "Order");
    ASSERT_EQ(table->_ID, foreign->_ID);  // the lookup by ID alone would take it
    const M_EntityTableDAO copy = *table;
    M_NormalColumnDAO column;
    column._ID = 7;
    column._name = "code";
    column._dataType = TYPE_INT;
    for (const M_EntityTableDAO* record : {static_cast<const M_EntityTableDAO*>(foreign), &copy,
                                           static_cast<const M_EntityTableDAO*>(nullptr)}) {
        EXPECT_NE(mine.addColumn(record, column).rCode, 0);
        EXPECT_NE(mine.addFindInterface(record, "Q", "7").rCode, 0);
        EXPECT_NE(mine.addDelInterface(record, "D", "7").rCode, 0);
    }
    EXPECT_EQ(mine.findColumn(7), nullptr);
    std::vector<M_FindByInterfaceDAO*> finds;
    ASSERT_EQ(mine.copyFindInterfaces(table->_ID, table->_modelID, finds).rCode, 0);
    EXPECT_TRUE(finds.empty());
    // The database's own record is taken.
    EXPECT_EQ(mine.addColumn(table, column).rCode, 0);
    EXPECT_EQ(mine.findColumn(7)->_tableID, table->_ID);
}

}  // namespace
