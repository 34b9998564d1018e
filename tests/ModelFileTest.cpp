#include "ModelFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace VantrelSpace;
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

const char* const kEveryField = R"({
      "name": "Shop",
      "tables": [
        {"name": "Item", "whiteBoxSet": "..1,..0",
         "columns": [
           {"id": 7, "name": "code", "type": 1, "default": "0", "remark": "item\tcode", "findable": 1},
           {"id": 2147483647, "name": "title", "type": "text", "findable": true},
           {"id": -2147483648, "name": "price", "type": "double", "findable": false},
           {"id": 3, "name": "photo", "type": "bytes"},
           {"id": 4, "name": "_9", "type": "doubles", "findable": -1}],
         "findInterfaces": [{"name": "QueryByCode", "paraSpec": "7"}, {"name": "All"}],
         "delInterfaces": [{"name": "DelByCode", "paraSpec": "7#99,ignored"}]},
        {"name": "Bare"}
      ]})";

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
    EXPECT_EQ(dels[0]._paraSpec, "7#99,ignored");  // the generator judges the IDs, not the loader

    const M_EntityTableDAO* bare = loaded.tables[1];
    EXPECT_EQ(bare->_name, "Bare");
    EXPECT_EQ(bare->_whiteBoxSet, "");
    EXPECT_TRUE(columnsOf(bare, loaded.model).empty());
    EXPECT_TRUE(findsOf(bare, loaded.model).empty());
    EXPECT_TRUE(delsOf(bare, loaded.model).empty());
}

struct BadModel {
    const char* what;
    const char* text;
    const char* message;  // after "m.json: "
};

// Tables of one valid column, to put a fault somewhere specific.
const BadModel kBadModels[] = {
    {"top level not an object", R"([])", "(top level): must be an object (found array)"},
    {"top level a string", R"("Shop")", "(top level): must be an object (found string)"},
    {"top level null", R"(null)", "(top level): must be an object (found null)"},
    {"no tables", R"({"name": "Shop"})", "/tables: missing; it is required"},
    {"misspelt top key", R"({"tables": [], "nmae": "Shop"})",
     "/nmae: unknown key; expected one of name, tables"},
    // The whole key is shown, the NUL in it too, spelt out.
    {"top key with a NUL", R"({"tables": [], "name\u0000x": ""})",
     "/name\\u0000x: unknown key; expected one of name, tables"},
    {"tables not an array", R"({"tables": {}})", "/tables: must be an array (found object)"},
    {"model name not text", R"({"name": 1, "tables": []})", "/name: must be a string (found number)"},
    {"model name a boolean", R"({"name": true, "tables": []})", "/name: must be a string (found boolean)"},
    {"table not an object", R"({"tables": ["Item"]})", "/tables/0: must be an object (found string)"},
    {"misspelt table key", R"({"tables": [{"name": "A", "colums": []}]})",
     "/tables/0/colums: unknown key; expected one of name, whiteBoxSet, columns, findInterfaces, delInterfaces"},
    {"table without name", R"({"tables": [{"columns": []}]})", "/tables/0/name: missing; it is required"},
    {"table name with a space", R"({"tables": [{"name": "My Table"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"table name with a leading digit", R"({"tables": [{"name": "9Lives"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"empty table name", R"({"tables": [{"name": ""}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"table name with a tab", R"({"tables": [{"name": "A\tB"}]})",
     "/tables/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"table name with a line break", R"({"tables": [{"name": "A\nB"}]})",
     "/tables/0/name: contains the control character U+000A; line breaks and control characters other than tab are not allowed"},
    {"table name in an array", R"({"tables": [{"name": ["A"]}]})", "/tables/0/name: must be a string (found array)"},
    {"duplicate table name", R"({"tables": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
     "/tables/2/name: duplicate table name \"A\"; it is used at /tables/0/name already"},
    {"switch text not text", R"({"tables": [{"name": "A", "whiteBoxSet": 1}]})",
     "/tables/0/whiteBoxSet: must be a string (found number)"},
    // An object that would be a valid interface, where no object may be.
    {"switch text an object", R"({"tables": [{"name": "A", "whiteBoxSet": {"name": "Q"}}]})",
     "/tables/0/whiteBoxSet: must be a string (found object)"},
    {"columns not an array", R"({"tables": [{"name": "A", "columns": null}]})",
     "/tables/0/columns: must be an array (found null)"},
    {"misspelt column key", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remarks": ""}]}]})",
     "/tables/0/columns/0/remarks: unknown key; expected one of id, name, type, default, remark, findable"},
    {"column without ID", R"({"tables": [{"name": "A", "columns": [{"name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: missing; it is required"},
    {"ID as text", R"({"tables": [{"name": "A", "columns": [{"id": "7", "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found string)"},
    {"ID with a fraction", R"({"tables": [{"name": "A", "columns": [{"id": 7.5, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)"},
    {"ID with a zero fraction", R"({"tables": [{"name": "A", "columns": [{"id": 1.0, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)"},
    {"ID with an exponent", R"({"tables": [{"name": "A", "columns": [{"id": 1e2, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)"},
    {"ID of 64 bits", R"({"tables": [{"name": "A", "columns": [{"id": 18446744073709551615, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must fit in 32 bits (-2147483648..2147483647)"},
    {"ID above 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": 2147483648, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must fit in 32 bits (-2147483648..2147483647)"},
    {"ID below 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": -2147483649, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must fit in 32 bits (-2147483648..2147483647)"},
    {"ID beyond 64 bits", R"({"tables": [{"name": "A", "columns": [{"id": 18446744073709551616, "name": "a", "type": 1}]}]})",
     "/tables/0/columns/0/id: must be an integer (found number)"},
    {"ID of another table's column",
     R"({"tables": [{"name": "A", "columns": [{"id": 7, "name": "a", "type": 1}]},
                    {"name": "B", "columns": [{"id": 8, "name": "b", "type": 1}, {"id": 7, "name": "c", "type": 1}]}]})",
     "/tables/1/columns/1/id: duplicate column ID 7; it is used at /tables/0/columns/0/id already"},
    {"ID twice in a table",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 1, "name": "b", "type": 1}]}]})",
     "/tables/0/columns/1/id: duplicate column ID 1; it is used at /tables/0/columns/0/id already"},
    {"column in an array", R"({"tables": [{"name": "A", "columns": [[{"id": 1, "name": "a", "type": 1}]]}]})",
     "/tables/0/columns/0: must be an object (found array)"},
    {"empty column name", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "", "type": 1}]}]})",
     "/tables/0/columns/0/name: must be non-empty, of letters, digits and _ only"},
    {"column name with a hyphen", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "co-de", "type": 1}]}]})",
     "/tables/0/columns/0/name: must be non-empty, of letters, digits and _ only"},
    {"column name with a NUL", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a\u0000", "type": 1}]}]})",
     "/tables/0/columns/0/name: contains the control character U+0000; line breaks and control characters other than tab are not allowed"},
    {"duplicate column name in a table",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 2, "name": "a", "type": 2}]}]})",
     "/tables/0/columns/1/name: duplicate column name \"a\"; it is used at /tables/0/columns/0/name already"},
    {"column without type", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a"}]}]})",
     "/tables/0/columns/0/type: missing; it is required"},
    {"type code 0", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 0}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code 6", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 6}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"unknown type name", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": "string"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type as a boolean", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": true}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code -1", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": -1}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code with a zero fraction", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1.0}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"type code above 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 4294967297}]}]})",
     "/tables/0/columns/0/type: must fit in 32 bits (-2147483648..2147483647)"},
    {"type name capitalised", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": "Int"}]}]})",
     "/tables/0/columns/0/type: must be 1..5 or one of int, text, double, bytes, doubles"},
    {"findable as text", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": "yes"}]}]})",
     "/tables/0/columns/0/findable: must be an integer or a boolean (found string)"},
    {"findable above 32 bits", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": 4294967296}]}]})",
     "/tables/0/columns/0/findable: must fit in 32 bits (-2147483648..2147483647)"},
    {"findable with a fraction", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": 0.5}]}]})",
     "/tables/0/columns/0/findable: must be an integer or a boolean (found number)"},
    {"findable null", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "findable": null}]}]})",
     "/tables/0/columns/0/findable: must be an integer or a boolean (found null)"},
    {"LF in a default", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 2, "default": "\"a\nb\""}]}]})",
     "/tables/0/columns/0/default: contains the control character U+000A; line breaks and control characters other than tab are not allowed"},
    {"CR in a remark", R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1, "remark": "a\r"}]}]})",
     "/tables/0/columns/0/remark: contains the control character U+000D; line breaks and control characters other than tab are not allowed"},
    {"escape character in the model name", R"({"name": "\u001b[31m", "tables": []})",
     "/name: contains the control character U+001B; line breaks and control characters other than tab are not allowed"},
    {"control character in a paraSpec", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": "1\u0000"}]}]})",
     "/tables/0/findInterfaces/0/paraSpec: contains the control character U+0000; line breaks and control characters other than tab are not allowed"},
    {"misspelt interface key", R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraspec": "1"}]}]})",
     "/tables/0/delInterfaces/0/paraspec: unknown key; expected one of name, paraSpec"},
    {"interface without name", R"({"tables": [{"name": "A", "findInterfaces": [{"paraSpec": "1"}]}]})",
     "/tables/0/findInterfaces/0/name: missing; it is required"},
    {"interface name with a space", R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Query By"}]}]})",
     "/tables/0/findInterfaces/0/name: must be a C++ identifier ([A-Za-z_][A-Za-z0-9_]*)"},
    {"paraSpec as a number", R"({"tables": [{"name": "A", "delInterfaces": [{"name": "D", "paraSpec": 7}]}]})",
     "/tables/0/delInterfaces/0/paraSpec: must be a string (found number)"},
    {"interfaces not an array", R"({"tables": [{"name": "A", "findInterfaces": "Q"}]})",
     "/tables/0/findInterfaces: must be an array (found string)"},
    {"interface in an array", R"({"tables": [{"name": "A", "findInterfaces": [["Q"]]}]})",
     "/tables/0/findInterfaces/0: must be an object (found array)"},
    // The parser alone would keep the last of two equal keys.
    {"duplicate key", R"({"tables": [{"name": "A", "name": "B"}]})", "/tables/0/name: duplicate key"},
    {"duplicate key deep in arrays",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}], "findInterfaces": []},
                    {"name": "B", "columns": [{"id": 2, "name": "b", "type": [1, {"x": 1}]}, {"id": 3, "name": "c", "id": 4}]}]})",
     "/tables/1/columns/1/id: duplicate key"},
    {"duplicate key at the top", R"({"tables": [], "tables": []})", "/tables: duplicate key"},
    {"duplicate key spelt with an escape", R"({"tables": [], "t\u0061bles": []})", "/tables: duplicate key"},
    {"empty key", R"({"tables": [], "": 1})", "/: unknown key; expected one of name, tables"},
    // A key with a line break must not break the message's line.
    {"unknown key with a line break", R"({"tables": [], "a\nb": 1})",
     "/a\\u000Ab: unknown key; expected one of name, tables"},
    // Of several faults, the one reported comes first in a fixed order, not in the file: duplicate
    // keys, then an object's unknown keys, then its members in the order of the messages' key lists,
    // a table's columns before its interfaces.
    {"duplicate key before a bad name", R"({"tables": [{"name": "9Lives", "x": 1, "x": 2}]})", "/tables/0/x: duplicate key"},
    {"unknown key after a bad table", R"({"tables": [{"name": "9Lives"}], "nmae": 1})",
     "/nmae: unknown key; expected one of name, tables"},
    {"unknown key after a duplicate ID",
     R"({"tables": [{"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}]},
                    {"name": "B", "columns": [{"id": 1, "name": "a", "type": 1}], "nmae": 2}]})",
     "/tables/1/nmae: unknown key; expected one of name, whiteBoxSet, columns, findInterfaces, delInterfaces"},
    {"columns after a bad interface",
     R"({"tables": [{"name": "A", "findInterfaces": [{"name": "Q", "paraSpec": 1}], "columns": [{"id": "1"}]}]})",
     "/tables/0/columns/0/id: must be an integer (found string)"},
    {"ID after a bad type and name", R"({"tables": [{"name": "A", "columns": [{"type": 0, "name": "a-b", "id": "x"}]}]})",
     "/tables/0/columns/0/id: must be an integer (found string)"},
    {"missing ID after a bad type", R"({"tables": [{"name": "A", "columns": [{"type": 9, "name": "a"}]}]})",
     "/tables/0/columns/0/id: missing; it is required"},
};

TEST(ModelFile, RefusesBadModelsNamingThePlace) {
    for (const BadModel& bad : kBadModels) {
        SCOPED_TRACE(bad.what);
        TestModel work;
        const long recordsBefore = DAORecord::liveCount();
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(bad.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, MODEL_FILE_INVALID);
        EXPECT_EQ(rm.rMsg, std::string("m.json: ") + bad.message);
        // Everything is checked before anything is added.
        EXPECT_EQ(DAORecord::liveCount(), recordsBefore);
        EXPECT_EQ(loaded.model, nullptr);
        EXPECT_TRUE(loaded.tables.empty());
        EXPECT_EQ(work.db.findColumn(1), nullptr);
        EXPECT_EQ(work.db.findColumn(7), nullptr);
    }
}

TEST(ModelFile, InvalidJsonNamesLineAndColumn) {
    const struct {
        const char* text;
        const char* start;
    } cases[] = {
        {"{\n  \"tables\": [\n    }\n", "m.json: parse error at line 3, column 5: "},
        {"", "m.json: parse error at line 1, column 1: "},
        {"{\"tables\": []} x", "m.json: parse error at line 1, column 16: "},
        // A raw line break inside a string is no JSON either.
        {"{\"name\": \"a\nb\", \"tables\": []}", "m.json: parse error at line 2, column 0: "},
        // A number too large for any number type (found by fuzzing: it used to escape as an exception).
        {"{\"tables\": [{\"name\": \"T\", \"columns\": [{\"id\": -21474e83648}]}]}",
         "m.json: number overflow parsing '-21474e83648'"},
        // A JSON fault is reported before any fault of the model, wherever it is in the file.
        {"{\"tables\": [{\"name\": \"9Lives\"}]", "m.json: parse error at line 1, column 32: "},
        {"{\"tables\": [{\"name\": \"9Lives\"}, {\"id\": 1e999}]}", "m.json: number overflow parsing '1e999'"},
        {"{\"tables\": [{\"name\": \"9Lives\"}]} {}", "m.json: parse error at line 1, column 34: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestModel work;
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(c.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, MODEL_FILE_NOT_JSON);
        EXPECT_EQ(rm.rMsg.rfind(c.start, 0), 0u) << rm.rMsg;
        EXPECT_EQ(rm.rMsg.find('\n'), std::string::npos) << rm.rMsg;
        EXPECT_EQ(loaded.model, nullptr);
    }
}

// Has the loader read every text both ways, for the object's lifetime: its fast path, and the
// checking path that words refusals. The loader aborts when the two disagree on whether a text is a
// valid model or on what it holds.
class CrossCheck {
public:
    CrossCheck() {
        if (const char* old = std::getenv(kName)) _old = old;
        set("1");
    }
    ~CrossCheck() { set(_old ? _old->c_str() : nullptr); }
    CrossCheck(const CrossCheck&) = delete;
    CrossCheck& operator=(const CrossCheck&) = delete;

private:
    static constexpr const char* kName = "WRAPGEN_CROSS_CHECK_MODEL_FILES";

    static void set(const char* value) {
#if defined(_WIN32)
        _putenv_s(kName, value ? value : "");
#else
        if (value) setenv(kName, value, 1);
        else unsetenv(kName);
#endif
    }

    std::optional<std::string> _old;
};

// Many tables of many columns, the IDs falling from table to table and the column names the same
// in every table.
std::string largeModel() {
    std::string text = R"({"name": "Large", "tables": [)";
    for (int t = 0; t < 200; ++t) {
        text += (t ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(t) + R"(", "columns": [)";
        for (int c = 0; c < 25; ++c)
            text += (c ? ", " : "") + std::string(R"({"id": )") + std::to_string((200 - t) * 100 - c) +
                    R"(, "name": "c)" + std::to_string(c) + R"(", "type": )" + std::to_string(c % 5 + 1) + "}";
        text += R"(], "findInterfaces": [{"name": "Q", "paraSpec": "1"}]})";
    }
    return text + "]}";
}

// The bad models above show that the fast path refuses every fault (it reads each of them first,
// and would let it through). These show that it takes every valid model, however it is written,
// and reads it as the checking path does.
TEST(ModelFile, FastPathTakesEveryValidModelAsTheCheckingPathDoes) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"every field", kEveryField},
        {"members in any order",
         R"({"tables": [{"delInterfaces": [{"paraSpec": "1", "name": "D"}],
                         "columns": [{"findable": true, "remark": "r", "default": "d", "type": "int", "name": "a", "id": 1}],
                         "whiteBoxSet": "..1", "name": "A"}], "name": "M"})"},
        {"keys and texts with escapes",
         R"({"n\u0061me": "\u0053hop", "tables": [{"name": "A", "columns": [
               {"id": 1, "name": "a", "type": "te\u0078t", "remark": "caf\u00e9 \ud83d\ude00 \" \\ \/ \t \u007f"}]}]})"},
        {"byte order mark and white space", "\xEF\xBB\xBF \r\n\t{ \"tables\" : [ ] } \n"},
        {"integers at their limits",
         R"({"tables": [{"name": "A", "columns": [
               {"id": -0, "name": "a", "type": 5, "findable": -2147483648},
               {"id": 2147483647, "name": "b", "type": 1, "findable": 2147483647},
               {"id": -2147483648, "name": "c", "type": 4, "findable": false}]}]})"},
        {"empty texts and lists",
         R"({"name": "", "tables": [{"name": "_", "whiteBoxSet": "", "columns": [], "findInterfaces": [],
                                    "delInterfaces": []}, {"name": "B", "columns": [{"id": 1, "name": "a", "type": 1,
                                    "default": "", "remark": ""}]}]})"},
        {"names unique only where they must be",
         R"({"tables": [
               {"name": "A", "columns": [{"id": 1, "name": "a", "type": 1}, {"id": 2, "name": "A", "type": 1}],
                "findInterfaces": [{"name": "Q"}, {"name": "Q"}], "delInterfaces": [{"name": "Q"}]},
               {"name": "a", "columns": [{"id": 3, "name": "a", "type": 1}]}]})"},
        {"many tables", largeModel()},
    };
    const CrossCheck both;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel work;
        // Columns already in the database, of IDs that the model does not use.
        LoadedModel first;
        ASSERT_EQ(loadModelText(R"({"tables": [{"name": "Z", "columns": [{"id": 99999, "name": "z", "type": 1}]}]})",
                                "first.json", work.db, first)
                      .rCode,
                  0);
        LoadedModel loaded;
        const ResultMsg rm = loadModelText(c.text, "m.json", work.db, loaded);
        EXPECT_EQ(rm.rCode, 0) << rm.rMsg;
        EXPECT_NE(loaded.model, nullptr);
    }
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
    EXPECT_EQ(rm.rMsg, "second.json: /tables/0/columns/1/id: column ID 7 is in the work database already");
    EXPECT_EQ(DAORecord::liveCount(), recordsBefore);
    EXPECT_EQ(work.db.findColumn(8), nullptr);
    EXPECT_EQ(work.db.findColumn(7)->_name, "a");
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

}  // namespace
