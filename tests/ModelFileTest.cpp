// The model file loader: what it loads from a file and how it stores it in the work database.

#include "ModelCases.h"
#include "ModelFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VantrelSpace;
using namespace model_cases;
using testing_support::copiesOf;
using testing_support::ScratchDir;
using testing_support::TestModel;

namespace {

// The getter is given both the table and its model and fills the list that copiesOf passes in. The
// result is a vector of record values, so a test can compare fields without deleting anything. The
// two helpers below do the same for the find and delete interfaces.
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
    // A fatal check, because the lines after it go through the loaded model and its tables. The
    // streamed rMsg shows the loader's own message when the load is refused.
    ASSERT_EQ(rm.rCode, 0) << rm.rMsg;

    ASSERT_NE(loaded.model, nullptr);
    EXPECT_EQ(loaded.model->_name, "Shop");
    ASSERT_EQ(loaded.tables.size(), 2u);
    const M_EntityTableDAO* item = loaded.tables[0];
    EXPECT_EQ(item->_name, "Item");
    EXPECT_EQ(item->_whiteBoxSet, "..1,..0");
    EXPECT_EQ(item->_modelID, loaded.model->_ID);

    const std::vector<M_NormalColumnDAO> columns = columnsOf(item, loaded.model);
    // The count must hold before the loop below, which uses one index for both the loaded columns
    // and the five expected rows.
    ASSERT_EQ(columns.size(), 5u);
    struct Expected {
        std::int32_t id;
        const char* name;
        std::int32_t type;
        const char* defaultValue;
        const char* remark;
        std::int32_t findable;
    };
    // The IDs are deliberately not ascending, so a list sorted by ID would fail. They include both
    // ends of the 32-bit range; the lowest is written as -2147483647 - 1 because 2147483648 does
    // not fit an int before the minus is applied. The findable values cover 1, 0 and -1.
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
    // This lookup is given an ID alone, with neither a table nor a model, so the ID must be enough
    // to find the column.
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

    // A table without columns or interfaces still loads, with an empty switch text and three empty
    // lists.
    const M_EntityTableDAO* bare = loaded.tables[1];
    EXPECT_EQ(bare->_name, "Bare");
    EXPECT_EQ(bare->_whiteBoxSet, "");
    EXPECT_TRUE(columnsOf(bare, loaded.model).empty());
    EXPECT_TRUE(findsOf(bare, loaded.model).empty());
    EXPECT_TRUE(delsOf(bare, loaded.model).empty());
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
    // The second text is the same model behind a UTF-8 byte order mark. Both must load and give
    // identical places.
    for (const std::string& written : {model, "\xEF\xBB\xBF" + model}) {
        SCOPED_TRACE(written.substr(0, 3));
        TestModel work;
        LoadedModel loaded;
        ASSERT_EQ(loadModelText(written, "m.json", work.db, loaded).rCode, 0);
        ASSERT_EQ(loaded.places.size(), 2u);
        // Turns a place into text such as "2:12", so that a failed comparison prints both
        // positions, and a missing place compares as "none" instead of being dereferenced.
        auto place = [](const std::optional<ModelFilePlace>& p) {
            return p ? std::to_string(p->line) + ":" + std::to_string(p->column) : std::string("none");
        };
        const M_EntityTableDAO* a = loaded.tables[0];
        EXPECT_EQ(loaded.places[0].table, a);
        EXPECT_EQ(place(placeInModel(loaded, a)), "2:12");
        EXPECT_EQ(place(placeInModel(loaded, a, "D")), "3:48");
        EXPECT_EQ(place(placeInModel(loaded, a, "Q")), "4:64");
        EXPECT_EQ(place(placeInModel(loaded, a, "All")), "4:30");  // no paraSpec: at its name
        // A name that no interface of the table has falls back to the place of the table itself.
        EXPECT_EQ(place(placeInModel(loaded, a, "Nope")), "2:12");
        EXPECT_EQ(place(placeInModel(loaded, loaded.tables[1])), "5:12");
        // A table of another load has no place in this one.
        LoadedModel other;
        // The second model goes into the same database on purpose: what decides is whether the
        // table belongs to the LoadedModel asked, not whether the database holds it.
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
        // Comparing with an empty vector, rather than calling empty(), makes a failure print the
        // unexpected warnings.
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
    // Table "On" takes index 0 and gets no warning, so the 25 tables added here stand at indexes 1
    // to 25.
    for (int t = 0; t < 25; ++t) many += R"(, {"name": "T)" + std::to_string(t) + R"(", "whiteBoxSet": "1"})";
    TestModel work;
    LoadedModel loaded;
    ASSERT_EQ(loadModelText(many + "]}", "m.json", work.db, loaded).rCode, 0);
    ASSERT_EQ(loaded.warnings.size(), 10u);
    // rfind with a start position of 0 can match only at the beginning, so this is a prefix test.
    // The first warning belongs to index 1, since index 0 has a valid switch text.
    EXPECT_EQ(loaded.warnings[0].rfind("m.json: line 1, column 81: /tables/1/whiteBoxSet: \"1\" turns no section", 0), 0u)
        << loaded.warnings[0];
    // Nine warnings cover indexes 1 to 9. The tenth names index 10 and counts the tables at 11 to
    // 25, which are 15, so all 25 are accounted for.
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
        // Puts a column with ID 99999 into the database first, so each model is loaded into one
        // that is not empty. A model added to the list must not use that ID, or it would be
        // refused as a duplicate.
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

TEST(ModelFile, SecondFileMayNotReuseAColumnIdOfTheDatabase) {
    TestModel work;
    LoadedModel first;
    ASSERT_EQ(loadModelText(R"({"tables": [{"name": "A", "columns": [{"id": 7, "name": "a", "type": 1}]}]})",
                            "first.json", work.db, first)
                  .rCode,
              0);
    // Taken after the first load, so the records held for that model are part of the baseline and
    // only what the second load leaves behind would change the count.
    const long recordsBefore = DAORecord::liveCount();
    LoadedModel second;
    // The new column 8 comes before the clashing 7, so the fault is met after a valid column.
    // Column 7 repeats the stored name and type as well, which does not excuse the reused ID.
    const ResultMsg rm = loadModelText(
        R"({"tables": [{"name": "B", "columns": [{"id": 8, "name": "b", "type": 1}, {"id": 7, "name": "a", "type": 1}]}]})",
        "second.json", work.db, second);
    EXPECT_EQ(rm.rCode, MODEL_FILE_INVALID);
    EXPECT_EQ(rm.rMsg, "second.json: line 1, column 81: /tables/0/columns/1/id: column ID 7 is in the work database already");
    EXPECT_EQ(DAORecord::liveCount(), recordsBefore);
    // The refusal covers the whole file: column 8 is valid by itself and still must not have
    // reached the database.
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

    // The copy calls fill these vectors with records that belong to the caller, which is why the
    // test deletes them further down, unlike the record from findColumn.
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
    // After a hundred more columns the lookup must return the same address, and the name is then
    // read through the old pointer. Callers may therefore keep such a pointer while columns are
    // being added.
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
    // Table t gets the column IDs 2t + 1 and 2t + 2, unique across the file: 1 and 2 for the first
    // table, 1199 and 1200 for the last.
    for (int t = 0; t < 600; ++t) {
        const std::string id = std::to_string(2 * t + 1), next = std::to_string(2 * t + 2);
        text += (t ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(t) + R"(", "columns": [{"id": )" + id +
                R"(, "name": "code", "type": 1, "findable": 1}, {"id": )" + next +
                R"(, "name": "title", "type": 2, "default": "\"a\tb\"", "remark": "\"q\" )" + id +
                R"("}], "findInterfaces": [{"name": "ByTitle", "paraSpec": ")" + next +
                R"("}], "delInterfaces": [{"name": "ByBoth", "paraSpec": ")" + id + "," + next + "\"}]}";
    }
    text += "]}";
    testing_support::writeFile(path, text);

    // Loads the file into a fresh database and joins every stored field into one string, table IDs
    // included. Two runs are equal only if the values, their order and the assigned IDs all agree.
    auto recordsOf = [&](unsigned threads) {
        TestModel work;
        LoadedModel loaded;
        ModelFileReading reading;
        reading.threads = threads;
        const ResultMsg rm = loadModelFile(path, work.db, loaded, reading);
        // A non-fatal check, since the fatal ones return without a value and cannot be used in a
        // lambda that returns a string. That is also why the model is tested for null below.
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
        // Checks the lookup by ID as well as the lists: column 1200 is the second one of the last
        // table, and its remark carries the ID of the first, 1199.
        EXPECT_EQ(work.db.findColumn(1200)->_remark, "\"q\" 1199");
        return all;
    };
    const std::string one = recordsOf(1);
    // Anchors the comparison to known content, so that runs that were equally wrong would not
    // pass. In "1199code11@600" the ID and name are followed by type 1, findable 1 and table ID
    // 600. In "11990@600" the remark ends in 1199 and the 0 is the findable value of a column that
    // sets none.
    EXPECT_NE(one.find("|T599#600;1199code11@600;1200title2\"a\tb\"\"q\" 11990@600;fByTitle1200;dByBoth1199,1200"),
              std::string::npos);
    EXPECT_EQ(recordsOf(4), one);
    // A thread count of 0 is accepted too and must not change the result.
    EXPECT_EQ(recordsOf(0), one);
}

TEST(WorkDatabase, RefusesATableRecordItDidNotMake) {
    WorkDatabase mine, other;
    M_EntityTableDAO* table = mine.addTable(mine.addModel("M"), "Item");
    M_EntityTableDAO* foreign = other.addTable(other.addModel("O"), "Order");
    ASSERT_EQ(table->_ID, foreign->_ID);  // the lookup by ID alone would take it
    // The copy has the same field values as the accepted record but another address, so comparing
    // fields could not tell them apart.
    const M_EntityTableDAO copy = *table;
    M_NormalColumnDAO column;
    column._ID = 7;
    column._name = "code";
    column._dataType = TYPE_INT;
    // The casts give all three entries one type, which the braced list needs for its element type
    // to be deduced. The cases are a record of another database, a copy of an own record, and
    // null.
    for (const M_EntityTableDAO* record : {static_cast<const M_EntityTableDAO*>(foreign), &copy,
                                           static_cast<const M_EntityTableDAO*>(nullptr)}) {
        EXPECT_NE(mine.addColumn(record, column).rCode, 0);
        EXPECT_NE(mine.addFindInterface(record, "Q", "7").rCode, 0);
        EXPECT_NE(mine.addDelInterface(record, "D", "7").rCode, 0);
    }
    // A refused add must store nothing, so ID 7 is still free for the accepted add at the end.
    EXPECT_EQ(mine.findColumn(7), nullptr);
    std::vector<M_FindByInterfaceDAO*> finds;
    ASSERT_EQ(mine.copyFindInterfaces(table->_ID, table->_modelID, finds).rCode, 0);
    // The foreign record and the copy carry this table's ID, so an interface wrongly stored under
    // that ID would show up here.
    EXPECT_TRUE(finds.empty());
    // The database's own record is taken.
    EXPECT_EQ(mine.addColumn(table, column).rCode, 0);
    // The column passed in had no table ID set; the stored one takes it from the table record it
    // was added to.
    EXPECT_EQ(mine.findColumn(7)->_tableID, table->_ID);
}

}  // namespace
