// The library route's checks of names: a host's records whose names would not compile are refused
// as the loader refuses a model file's, and other texts are written as they stand.
#include "CodeGenerator.h"
#include "ModelCases.h"
#include "ModelFile.h"
#include "WorkDatabase.h"
#include "library_checks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace VantrelSpace;
using namespace library_checks;

namespace {

// Names that would not compile are refused as a model file's are: rCode 2, the record's place and
// the rule, nothing written. The table Item has the column code (ID 1, int) before each case's records.
TEST(LibraryNames, NamesThatWouldNotCompileAreRefusedWithTheRecordAndTheRule) {
    struct Case {
        const char* what;
        const char* table;
        void (*add)(WorkDatabase&, M_EntityTableDAO*);
        const char* message;
    } cases[] = {
        {"a column name with a blank", "Item", [](WorkDatabase& db, M_EntityTableDAO* t) { db.addColumn(t, column(2, "a b", TYPE_INT)); },
         "table Item: /columns/1/name: must be non-empty, of letters, digits and _ only"},
        {"a remark with a line break", "Item",
         [](WorkDatabase& db, M_EntityTableDAO* t) { db.addColumn(t, column(2, "note", TYPE_TEXT, "one\ntwo")); },
         "table Item: /columns/1/remark: contains the control character U+000A; line breaks and control characters "
         "other than tab are not allowed"},
        {"an interface named like a C++ keyword", "Item",
         [](WorkDatabase& db, M_EntityTableDAO* t) { db.addDelInterface(t, "delete", "1"); },
         "table Item: /delInterfaces/0/name: the method delete would be named like a C++ keyword"},
        {"a paraSpec naming a column twice", "Item",
         [](WorkDatabase& db, M_EntityTableDAO* t) { db.addFindInterface(t, "Q", "1#1"); },
         "table Item: /findInterfaces/0/paraSpec: names the column 1 twice; a method takes each key column once"},
        {"a table named like a C++ keyword", "class", [](WorkDatabase&, M_EntityTableDAO*) {},
         "table class: /name: the DAO class class would be named like a C++ keyword"},
        // A host may store any type code; the constructor gives a member of an unknown one no type.
        {"a column of type code 9", "Item", [](WorkDatabase& db, M_EntityTableDAO* t) { db.addColumn(t, column(2, "legacy", 9)); },
         "table Item: /columns/1/type: is 9, which is no type code: the column's member would have no type; a type code "
         "is 1..5 (int, text, double, bytes, doubles)"},
        {"a column of type code 0 before a bad default", "Item",
         [](WorkDatabase& db, M_EntityTableDAO* t) { db.addColumn(t, 2, "none", 0, "1;", "", 0); },
         "table Item: /columns/1/type: is 0, which is no type code: the column's member would have no type; a type code "
         "is 1..5 (int, text, double, bytes, doubles)"},
        {"a text default of an int column", "Item",
         [](WorkDatabase& db, M_EntityTableDAO* t) { db.addColumn(t, 2, "count", TYPE_INT, "\"quoted\"", "", 0); },
         "table Item: /columns/1/default: is a string literal, which an int member cannot take; the default of an int "
         "column is a number, a character, a name or empty (0)"},
        {"two columns of one name", "Item", [](WorkDatabase& db, M_EntityTableDAO* t) { db.addColumn(t, column(2, "code", TYPE_TEXT)); },
         "table Item: /columns/1/name: ItemWrapper would have two members named _code; the first is a data member, from "
         "/columns/0/name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentDatabase current;
        M_EntityModelDAO* model = current.db.addModel("M");
        M_EntityTableDAO* table = current.db.addTable(model, c.table);
        ASSERT_EQ(current.db.addColumn(table, column(1, "code", TYPE_INT)).rCode, 0);
        c.add(current.db, table);
        Scratch dir;
        CodeGenerator generator;
        std::vector<std::string> files;
        const ResultMsg rm = generator.generateCSharpCode(table, model, dir.prefix() + "out/", files);
        EXPECT_EQ(rm.rCode, 2);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_TRUE(files.empty());
        EXPECT_TRUE(entriesOf(dir.path()).empty());
    }
}

// A "%" in a remark or a default is text like any other: written as it stands.
TEST(LibraryNames, PercentSignsAreWrittenAsTheyStand) {
    CurrentDatabase current;
    M_EntityModelDAO* model = current.db.addModel("M");
    M_EntityTableDAO* item = current.db.addTable(model, "Item");
    ASSERT_EQ(current.db.addColumn(item, 1, "rate", TYPE_TEXT, "\"100%d\"", "%d %s %%", 0).rCode, 0);
    Scratch dir;
    CodeGenerator generator;
    std::vector<std::string> files;
    ASSERT_EQ(generator.generateCSharpCode(item, model, dir.prefix(), files).rCode, 0);
    EXPECT_NE(readFile(files[0]).find("_rate;\t//%d %s %%\r\n"), std::string::npos);
    EXPECT_NE(readFile(files[1]).find("\"100%d\""), std::string::npos);
}

// A model file's records as a host would put them into its work database, without the loader:
// none when the file is no model that a work database can hold (JSON that the loader refuses for
// its form: a value of the wrong type or range, an unknown or a duplicate key).
struct DirectModel {
    std::unique_ptr<WorkDatabase> db = std::make_unique<WorkDatabase>();
    M_EntityModelDAO* model = nullptr;
    std::vector<M_EntityTableDAO*> tables;
};

std::optional<DirectModel> putDirectly(const std::string& text) {
    using nlohmann::json;
    bool duplicateKey = false;
    std::vector<std::set<std::string>> keys;
    const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end) keys.pop_back();
        if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second) duplicateKey = true;
        return true;
    };
    const json model = json::parse(text, noteKeys, false);
    if (model.is_discarded() || duplicateKey || !model.is_object()) return std::nullopt;
    auto only = [](const json& object, std::set<std::string> allowed, std::set<std::string> required) {
        if (!object.is_object()) return false;
        for (const auto& [key, value] : object.items())
            if (!allowed.count(key)) return false;
        for (const std::string& key : required)
            if (!object.contains(key)) return false;
        return true;
    };
    auto textOr = [](const json& object, const char* key, std::optional<std::string>& to) {
        if (!object.contains(key)) return to = std::string(), true;
        if (!object[key].is_string()) return false;
        to = object[key].get<std::string>();
        return true;
    };
    auto int32 = [](const json& v, std::int32_t& to) {
        if (!v.is_number_integer()) return false;
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > INT32_MAX : (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX))
            return false;
        to = static_cast<std::int32_t>(v.get<std::int64_t>());
        return true;
    };
    if (!only(model, {"name", "tables", "$schema"}, {"tables"}) || !model["tables"].is_array()) return std::nullopt;
    std::optional<std::string> modelName;
    if (!textOr(model, "name", modelName)) return std::nullopt;
    if (model.contains("$schema") && !model["$schema"].is_string()) return std::nullopt;

    DirectModel direct;
    direct.model = direct.db->addModel(*modelName);
    for (const json& t : model["tables"]) {
        std::optional<std::string> name, whiteBoxSet;
        if (!only(t, {"name", "whiteBoxSet", "columns", "findInterfaces", "delInterfaces"}, {"name"}) ||
            !t["name"].is_string() || !textOr(t, "name", name) || !textOr(t, "whiteBoxSet", whiteBoxSet))
            return std::nullopt;
        M_EntityTableDAO* table = direct.db->addTable(direct.model, *name, *whiteBoxSet);
        direct.tables.push_back(table);
        if (t.contains("columns")) {
            if (!t["columns"].is_array()) return std::nullopt;
            for (const json& c : t["columns"]) {
                if (!only(c, {"id", "name", "type", "default", "remark", "findable"}, {"id", "name", "type"})) return std::nullopt;
                M_NormalColumnDAO record;
                std::optional<std::string> columnName, defaultValue, remark;
                if (!int32(c["id"], record._ID) || !c["name"].is_string() || !textOr(c, "name", columnName) ||
                    !textOr(c, "default", defaultValue) || !textOr(c, "remark", remark))
                    return std::nullopt;
                const json& type = c["type"];
                const std::vector<std::string> typeNames = {"int", "text", "double", "bytes", "doubles"};
                if (type.is_string()) {
                    const auto at = std::find(typeNames.begin(), typeNames.end(), type.get<std::string>());
                    if (at == typeNames.end()) return std::nullopt;
                    record._dataType = static_cast<std::int32_t>(at - typeNames.begin()) + TYPE_INT;
                } else if (!int32(type, record._dataType) || record._dataType < TYPE_INT || record._dataType > TYPE_DOUBLES) {
                    return std::nullopt;
                }
                if (c.contains("findable")) {
                    const json& findable = c["findable"];
                    if (findable.is_boolean()) record._findable = findable.get<bool>() ? 1 : 0;
                    else if (!int32(findable, record._findable)) return std::nullopt;
                }
                record._name = *columnName;
                record._defaultValue = *defaultValue;
                record._remark = *remark;
                // The work database holds each column ID once.
                if (direct.db->addColumn(table, record).rCode != 0) return std::nullopt;
            }
        }
        for (const char* list : {"findInterfaces", "delInterfaces"}) {
            if (!t.contains(list)) continue;
            if (!t[list].is_array()) return std::nullopt;
            for (const json& i : t[list]) {
                std::optional<std::string> interfaceName, paraSpec;
                if (!only(i, {"name", "paraSpec"}, {"name"}) || !i["name"].is_string() || !textOr(i, "name", interfaceName) ||
                    !textOr(i, "paraSpec", paraSpec))
                    return std::nullopt;
                if (std::string(list) == "findInterfaces") direct.db->addFindInterface(table, *interfaceName, *paraSpec);
                else direct.db->addDelInterface(table, *interfaceName, *paraSpec);
            }
        }
    }
    return direct;
}

// The rules that only a whole model file has, and no table given to the generator: the names of its
// tables, unique whatever their case, its own name, and the column IDs that its paraSpecs name, which
// may be another table's (the generator refuses an ID without a column when it reaches it, as its
// own fault, not as a name).
bool isModelWide(const std::string& loaderMessage) {
    for (const char* rule : {"duplicate table name", "only in case", "/name: ", "no column has the ID"})
        if (loaderMessage.find(rule) != std::string::npos && (std::string(rule) != "/name: " || loaderMessage.rfind(rule, 0) == 0))
            return true;
    return false;
}

// The loader's verdict on every model of its tests, against the generator's on the same records put
// into a work database directly: a table is refused for its names (rCode 2) on the library route
// exactly when the loader refuses the file, and then with the same place and message.
TEST(LibraryNames, VerdictsAgreeWithTheLoaders) {
    struct Verdict {
        std::string what, text, loaderMessage;
    };
    std::vector<Verdict> models;
    for (const model_cases::BadModel& m : model_cases::kBadModels) models.push_back({m.what, m.text, m.message});
    for (const model_cases::BadModel& m : model_cases::kClashingModels) models.push_back({m.what, m.text, m.message});
    for (const model_cases::GoodModel& m : model_cases::goodModels()) models.push_back({m.what, m.text, ""});
    for (const model_cases::GoodModel& m : model_cases::kCloseButLegalModels) models.push_back({m.what, m.text, ""});

    int compared = 0;
    for (const Verdict& m : models) {
        SCOPED_TRACE(m.what);
        bool loaderAccepts = false;
        {
            CurrentDatabase current;
            LoadedModel loaded;
            loaderAccepts = loadModelText(m.text, "m.json", current.db, loaded).rCode == 0;
        }
        ASSERT_EQ(loaderAccepts, m.loaderMessage.empty());
        std::optional<DirectModel> direct = putDirectly(m.text);
        if (!direct || isModelWide(m.loaderMessage)) continue;
        ++compared;
        setCurrentWorkDB(direct->db.get());
        CodeGenerator generator;
        generator.setFileSink([](const std::string&, const std::string&) { return ResultMsg{}; });
        std::optional<std::string> refusal;
        for (std::size_t t = 0; t < direct->tables.size() && !refusal; ++t) {
            std::vector<std::string> files;
            const ResultMsg rm = generator.generateCSharpCode(direct->tables[t], direct->model, "out/", files);
            if (rm.rCode != 2) continue;
            // "table A: /columns/0/name: ... (/name) ..." is the loader's "/tables/<t>/columns/0/name: ...
            // (/tables/<t>/name) ...": the places of the library's messages are the table's own.
            const std::string head = "table " + direct->tables[t]->_name + ": ";
            if (rm.rMsg.rfind(head + "/", 0) != 0) {
                refusal = rm.rMsg;
                continue;
            }
            const std::string table = "/tables/" + std::to_string(t);
            refusal = table;
            const std::string rest = rm.rMsg.substr(head.size());
            for (std::size_t i = 0; i < rest.size(); ++i) {
                if (rest[i] == '/' && i > 0 && (rest[i - 1] == ' ' || rest[i - 1] == '(')) *refusal += table;
                *refusal += rest[i];
            }
        }
        setCurrentWorkDB(nullptr);
        EXPECT_EQ(refusal.has_value(), !loaderAccepts) << (refusal ? *refusal : m.loaderMessage);
        // The loader names two columns of one name as a duplicate, before it judges the members.
        if (refusal && refusal->rfind("/tables/", 0) == 0 && m.loaderMessage.find("duplicate column name") == std::string::npos) {
            EXPECT_EQ(*refusal, m.loaderMessage);
        }
    }
    // Most of the models are made of records that a work database can hold.
    EXPECT_GT(compared, 100);
}

}  // namespace
